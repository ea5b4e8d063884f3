/*
 * Keeps a document's lists of canvases and master canvases, numbers canvases and layers, and turns
 * edits into undo steps and notices. An edit to a list asks ReadOnlyRule, copies the old list,
 * changes it, registers the opposite call with the undo manager and posts the old contents to
 * observers. The opposite call runs through the same methods, so undoing registers its own inverse
 * in turn. Notices pass one gate in post(); changes to graphics can also be gathered over a
 * bracket of setIsAccumulatingGraphicChanges() calls and sent as one.
 */
#include "VTPortfolio.h"

#include <TavloShapes/Model/ReadOnlyRule.h>
#include <TavloShapes/Model/UniqueName.h>
#include <TavloShapes/Notify/GraphicsChangeQueries.h>
#include <TavloShapes/UndoStrings.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/UndoManager.h>

#include <algorithm>
#include <utility>

VTPortfolio::VTPortfolio()
    : m_uuid(QUuid::createUuid())
{
    ReadOnlyRule::documentComes(this);
}

VTPortfolio::~VTPortfolio()
{
    ReadOnlyRule::documentGoes(this);
    releaseThemes();
    // Canvases are shared pointers and may be held elsewhere after the portfolio is gone, so each
    // one in the lists is invalidated here rather than left to its last owner.
    for (const VTModelPtr &model : m_models)
        model->invalidate();
    for (const VTModelPtr &model : m_masterModels)
        model->invalidate();
    if (m_referenceModel)
        m_referenceModel->invalidate();
}

NotificationCenter *VTPortfolio::notificationCenter() const
{
    return m_center ? m_center : &NotificationCenter::defaultCenter();
}

void VTPortfolio::post(const char *name, const void *sender, const QVariantMap &userInfo)
{
    // Notices raised while the gate is closed are dropped, not queued for later.
    if (!allowsNotifications())
        return;
    notificationCenter()->post(QString::fromLatin1(name), sender, userInfo);
}

void VTPortfolio::noteModelID(int id)
{
    // The counter moves up but not down, so an identifier that was read or brought back is not
    // handed out again. With the counter at 3, noting 7 makes the next one 8; noting 2 afterwards
    // leaves it at 8.
    m_nextModelID = std::max(m_nextModelID, id + 1);
}

void VTPortfolio::noteLayerID(int id)
{
    m_nextLayerID = std::max(m_nextLayerID, id + 1);
}

QString VTPortfolio::uniqueSheetTitle(const QString &title) const
{
    // Canvases and master canvases share one set of titles, so a name taken in either list counts
    // as used. The reference-objects canvas is not consulted.
    auto used = [this](const QString &candidate) {
        auto same = [&](const VTModelPtr &m) { return m->sheetTitle() == candidate; };
        return std::any_of(m_models.begin(), m_models.end(), same)
            || std::any_of(m_masterModels.begin(), m_masterModels.end(), same);
    };
    const QString base = title.isEmpty() ? UndoStrings::tr("Canvas") : title;
    return uniqueName(base, used);
}

// Ties a canvas to this portfolio and settles its identifiers. Zero means not yet numbered and
// gets a fresh number; another value is kept and the counter is raised past it. That makes a
// second call on the same canvas harmless to its numbers, which addModel() and undo both depend
// on.
void VTPortfolio::adopt(const VTModelPtr &model, bool master)
{
    model->setPortfolio(this);
    model->setIsMasterModel(master);
    if (model->uniqueID() == 0)
        model->setUniqueID(nextModelID());
    else
        noteModelID(model->uniqueID());
    for (const VTLayerPtr &layer : model->layers()) {
        if (layer->identifier() == 0)
            layer->setIdentifier(nextLayerID());
        else
            noteLayerID(layer->identifier());
    }
}

VTModel *VTPortfolio::addModel()
{
    auto model = std::make_shared<VTModel>();
    // The number is the canvas count plus one and may be taken already. With "Canvas 1" and
    // "Canvas 2", deleting the first leaves a count of 1, so "Canvas 2" is asked for again and
    // uniqueName() has to find another.
    model->internalSetSheetTitle(uniqueSheetTitle(UndoStrings::tr("Canvas") + QLatin1Char(' ')
                                                  + QString::number(m_models.size() + 1)));
    // Adopted before its layer is added, so the canvas knows its portfolio by then. insertModel()
    // adopts it again, which also numbers a layer that still has identifier 0.
    adopt(model, false);
    {
        // The first layer belongs to the new canvas; it is not an undoable step of its own.
        VFWithoutUndo(m_undoManager, [&] { model->addLayerAtIndex(0); });
    }
    insertModel(model, int(m_models.size()));
    return model.get();
}

VTModel *VTPortfolio::makeReferenceGraphicsModel()
{
    if (!m_referenceModel) {
        auto model = std::make_shared<VTModel>();
        model->internalSetSheetTitle(UndoStrings::tr("Symbols"));
        // Made whole before it joins the document, also a read-only one, which would refuse
        // its first layer afterwards.
        model->addLayerAtIndex(0);
        setReferenceGraphicsModel(model);
    }
    return m_referenceModel.get();
}

void VTPortfolio::setReferenceGraphicsModel(const VTModelPtr &model)
{
    if (model == m_referenceModel)
        return;
    // The outgoing canvas is detached before its pointer is replaced, since others may still hold
    // it.
    if (m_referenceModel) {
        m_referenceModel->setIsReferenceModel(false);
        m_referenceModel->invalidate();
    }
    m_referenceModel = model;
    if (model) {
        // The new canvas takes its numbers from the same counters as the others, though it stays
        // out of both lists and no undo step or notice comes of it.
        adopt(model, false);
        model->setIsReferenceModel(true);
    }
}

void VTPortfolio::insertModel(const VTModelPtr &model, int index)
{
    if (!model || ReadOnlyRule::refuses(this))
        return;
    // Copied before the insertion because the notice reports the list as it was. The copy also
    // shares ownership, so the raw pointers in that notice stay valid while it is being posted.
    const auto previous = m_models;
    // An index equal to the size appends. With three canvases, 9 becomes 3 and -1 becomes 0.
    index = std::clamp(index, 0, int(m_models.size()));
    adopt(model, false);
    m_models.insert(m_models.begin() + index, model);
    if (m_undoManager && m_undoManager->isUndoRegistrationEnabled()) {
        VTModel *raw = model.get();
        m_undoManager->registerUndo(this, [this, raw] { deleteModel(raw); });
        // The name is set for the user's own action. When this runs as the inverse of a deletion,
        // the step keeps the name it already has instead of turning into "New Canvas".
        if (!m_undoManager->isUndoing() && !m_undoManager->isRedoing())
            m_undoManager->setActionName(UndoStrings::tr("New Canvas"));
    }
    postDocumentDidChange(previous, m_masterModels);
}

void VTPortfolio::insertMasterModel(const VTModelPtr &model, int index)
{
    if (!model || ReadOnlyRule::refuses(this))
        return;
    const auto previous = m_masterModels;
    index = std::clamp(index, 0, int(m_masterModels.size()));
    // The master flag is set again on each insertion, so a canvas entering this list is marked as
    // a master whatever it was before.
    adopt(model, true);
    m_masterModels.insert(m_masterModels.begin() + index, model);
    if (m_undoManager && m_undoManager->isUndoRegistrationEnabled()) {
        VTModel *raw = model.get();
        m_undoManager->registerUndo(this, [this, raw] { deleteMasterModel(raw); });
    }
    postDocumentDidChange(m_models, previous);
}

bool VTPortfolio::deleteModel(VTModel *model)
{
    auto it = std::find_if(m_models.begin(), m_models.end(), [&](const VTModelPtr &m) { return m.get() == model; });
    // The last canvas cannot be deleted; master canvases have no such minimum, as
    // deleteMasterModel() shows.
    if (it == m_models.end() || m_models.size() <= 1 || ReadOnlyRule::refuses(this))
        return false;
    const auto previous = m_models;
    // This shared pointer goes into the undo step and keeps the deleted canvas alive, with its
    // graphics and identifiers, until that step is discarded. The index is taken before erase()
    // makes the iterator invalid.
    VTModelPtr kept = *it;
    const int index = int(it - m_models.begin());
    m_models.erase(it);
    if (m_undoManager && m_undoManager->isUndoRegistrationEnabled()) {
        m_undoManager->registerUndo(this, [this, kept, index] { insertModel(kept, index); });
        if (!m_undoManager->isUndoing() && !m_undoManager->isRedoing())
            m_undoManager->setActionName(UndoStrings::tr("Delete Canvas"));
    }
    postDocumentDidChange(previous, m_masterModels);
    return true;
}

bool VTPortfolio::deleteMasterModel(VTModel *model)
{
    auto it = std::find_if(m_masterModels.begin(), m_masterModels.end(),
                           [&](const VTModelPtr &m) { return m.get() == model; });
    if (it == m_masterModels.end() || ReadOnlyRule::refuses(this))
        return false;
    const auto previous = m_masterModels;
    VTModelPtr kept = *it;
    const int index = int(it - m_masterModels.begin());
    m_masterModels.erase(it);
    if (m_undoManager && m_undoManager->isUndoRegistrationEnabled())
        m_undoManager->registerUndo(this, [this, kept, index] { insertMasterModel(kept, index); });
    // The canvases did not change, so the current list stands in as their previous one.
    postDocumentDidChange(m_models, previous);
    return true;
}

// The index is the place the canvas has after the move, counted with it already taken out. Moving
// A to 2 in A, B, C first leaves B, C and then gives B, C, A; undo moves A back to its old index
// 0.
void VTPortfolio::moveModel(VTModel *model, int index)
{
    const int from = indexOfModel(model);
    if (from < 0)
        return;
    // The upper limit is one less than in insertModel(), because the list does not grow. A canvas
    // was found above, so the list holds at least one and the range is valid.
    index = std::clamp(index, 0, int(m_models.size()) - 1);
    if (index == from || ReadOnlyRule::refuses(this))
        return;
    const auto previous = m_models;
    VTModelPtr kept = m_models[size_t(from)];
    m_models.erase(m_models.begin() + from);
    m_models.insert(m_models.begin() + index, kept);
    if (m_undoManager && m_undoManager->isUndoRegistrationEnabled()) {
        m_undoManager->registerUndo(this, [this, raw = kept.get(), from] { moveModel(raw, from); });
        if (!m_undoManager->isUndoing() && !m_undoManager->isRedoing())
            m_undoManager->setActionName(UndoStrings::tr("Move Canvas"));
    }
    postDocumentDidChange(previous, m_masterModels);
}

int VTPortfolio::indexOfModel(const VTModel *model) const
{
    for (size_t i = 0; i < m_models.size(); ++i)
        if (m_models[i].get() == model)
            return int(i);
    return -1;
}

VTModel *VTPortfolio::modelWithUniqueID(int uniqueID) const
{
    // Canvases are searched before masters and the first match wins. The reference-objects canvas
    // is not searched.
    for (const auto *list : {&m_models, &m_masterModels})
        for (const VTModelPtr &model : *list)
            if (model->uniqueID() == uniqueID)
                return model.get();
    return nullptr;
}

void VTPortfolio::setUserData(const PlistDictionary &userData)
{
    // An equal value returns early, so it leaves no empty undo step and posts nothing.
    if (userData == m_userData || ReadOnlyRule::refuses(this))
        return;
    const PlistDictionary old = m_userData;
    m_userData = userData;
    if (m_undoManager && m_undoManager->isUndoRegistrationEnabled()) {
        // The inverse is this same setter with the old value. When it runs, it records the value
        // it replaces, and that is what redo needs.
        m_undoManager->registerUndo(this, [this, old] { setUserData(old); });
        if (!m_undoManager->isUndoing() && !m_undoManager->isRedoing())
            m_undoManager->setActionName(UndoStrings::tr("Change Document Data"));
    }
    post(ModelNotifications::DocumentDidChangeNotification, this);
}

void VTPortfolio::setDocumentStencils(const QStringList &stencils)
{
    if (stencils == m_documentStencils || ReadOnlyRule::refuses(this))
        return;
    const QStringList old = m_documentStencils;
    m_documentStencils = stencils;
    if (m_undoManager && m_undoManager->isUndoRegistrationEnabled()) {
        m_undoManager->registerUndo(this, [this, old] { setDocumentStencils(old); });
        if (!m_undoManager->isUndoing() && !m_undoManager->isRedoing())
            m_undoManager->setActionName(UndoStrings::tr("Change Related Stencils"));
    }
    post(ModelNotifications::DocumentDidChangeNotification, this);
}

void VTPortfolio::pauseNotifications(const std::function<void()> &block)
{
    disallowNotifications();
    block();
    allowNotifications();
}

void VTPortfolio::setIsAccumulatingGraphicChanges(bool accumulating)
{
    // Brackets nest by counting: begin, begin, end, end posts at the second end. A surplus end is
    // ignored.
    if (accumulating) {
        // Each round of accumulation is told apart by the graphics' marks, across portfolios.
        static quint64 rounds = 0;
        // The round number is shared by all portfolios, so a mark a graphic got in an earlier
        // round, here or in another portfolio, cannot pass for one of this round.
        if (m_accumulating++ == 0)
            m_accumulationRound = ++rounds;
        return;
    }
    if (m_accumulating == 0 || --m_accumulating > 0)
        return;
    // The held state is moved out and reset before anything is posted. An observer that starts
    // another round in response then begins with an empty list, no kinds and the translation flag
    // back at true.
    auto held = std::move(m_accumulated);
    m_accumulated.clear();
    const unsigned kinds = std::exchange(m_accumulatedKinds, 0);
    const bool translated = std::exchange(m_accumulatedOnlyTranslations, true);
    GraphicList graphics;
    graphics.reserve(held.size());
    // Each graphic's own notice is made only for someone to hear it: a nudge of thousands would
    // otherwise post thousands that nobody follows.
    const bool eachHeard = allowsNotifications()
        && notificationCenter()->hasObservers(QString::fromLatin1(ModelNotifications::AccumulatedGraphicChangeNotification));
    // Graphics are held weakly, so one destroyed during the round drops out here. If none is left,
    // no joint notice is sent.
    for (const auto &weak : held)
        if (GraphicPtr graphic = weak.lock()) {
            graphics.push_back(graphic);
            if (eachHeard)
                post(ModelNotifications::AccumulatedGraphicChangeNotification, graphic.get());
        }
    if (graphics.empty())
        return;
    QVariantMap info;
    info.insert(QString::fromLatin1(ModelNotifications::GraphicsKey), NamedGraphicList(std::move(graphics)));
    info.insert(QString::fromLatin1(ModelNotifications::ChangeKindKey), kinds);
    // The key is left out, not set to false, when some change came outside a translation.
    if (translated)
        info.insert(QString::fromLatin1(ModelNotifications::TranslatedKey), true);
    post(ModelNotifications::GraphicsDidChangeNotification, this, info);
}

void VTPortfolio::graphicDidChange(Graphic *graphic, GraphicChangeKind kind)
{
    if (!allowsNotifications())
        return;
    // Empty when no shared pointer owns the graphic, for instance while it is being destroyed.
    // Such a graphic cannot be held for later, but outside accumulation its notice is still sent
    // with the raw pointer.
    GraphicPtr shared = graphic->weak_from_this().lock();
    if (m_accumulating > 0) {
        // Each graphic is held once, at its first change.
        if (!shared)
            return;
        // Recorded before the mark is checked, so a second change to a graphic already held still
        // adds its kind. The joint notice carries the union of kinds over all held graphics, not
        // the kinds of each.
        m_accumulatedKinds |= unsigned(kind);
        if (m_translating <= 0)
            m_accumulatedOnlyTranslations = false;
        if (graphic->changeNoticeMark().note(this, m_accumulationRound))
            m_accumulated.push_back(shared);
        return;
    }
    QVariantMap info;
    // A single change travels under GraphicKey, a gathered one as a list under GraphicsKey, both
    // in the same notification. Observers have to handle either form.
    info.insert(QString::fromLatin1(ModelNotifications::GraphicKey), QVariant::fromValue(graphic));
    info.insert(QString::fromLatin1(ModelNotifications::ChangeKindKey), unsigned(kind));
    post(ModelNotifications::GraphicsDidChangeNotification, this, info);
}

void VTPortfolio::postDocumentDidChange(const std::vector<VTModelPtr> &previousModels,
                                        const std::vector<VTModelPtr> &previousMasters)
{
    auto toList = [](const std::vector<VTModelPtr> &models) {
        QVariantList list;
        // Observers get plain pointers that own nothing; the callers' vectors keep the canvases
        // alive during the post.
        for (const VTModelPtr &m : models)
            list.push_back(QVariant::fromValue(m.get()));
        return list;
    };
    QVariantMap info;
    info.insert(QString::fromLatin1(ModelNotifications::PreviousModelsKey), toList(previousModels));
    info.insert(QString::fromLatin1(ModelNotifications::PreviousMasterModelsKey), toList(previousMasters));
    post(ModelNotifications::DocumentDidChangeNotification, this, info);
}
