/*
 * Fills a new canvas from its property list in three steps: settings and layers, then graphics,
 * then joining the layers to the model. The caller repeats advance until it answers true and then
 * asks succeeded; with a finite deadline the graphics step can stop between entries and resume at
 * m_next. Graphics are placed into layers that are still outside the model, and only the joining
 * step inserts them, before anything that refers to the finished canvas is resolved. A failure
 * while reading the settings ends the loading without joining. Shared layers wait longer still,
 * for a resolution run on the whole portfolio.
 */
#include "ModelLoading.h"

#include "CanvasBackgroundCoding.h"
#include "CanvasPageCoding.h"
#include "CanvasSettingsCoding.h"
#include "CanvasThemeCoding.h"
#include "CanvasUnitsCoding.h"
#include "GeometryCoding.h"
#include "GraphicCoding.h"
#include "GraphicListBuilding.h"
#include "LayerCoding.h"
#include "ModelCoding.h"
#include "PlistKeys.h"
#include "PropertyListContexts.h"

#include <TavloShapes/Document/TavloErrors.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTLayerClone.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <QtCore/QCoreApplication>

#include <algorithm>
#include <limits>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ModelCoding", text);
}

// An entry without the key belongs to layer 0.
qint64 layerIndexOf(const Plist &entry)
{
    return entry.toDictionary().integerValue(PlistKeys::LayerIndex, 0);
}

// Clamped as 64 bits before narrowing, so a huge number cannot wrap. A missing value gives 1, and
// so does 0 or a negative one.
int pagesFrom(const Plist &value)
{
    return int(std::clamp<qint64>(value.toInteger(1), 1, VTModel::maximumPagesPerSide));
}

VTLayerPtr masterLayerFor(const VTPortfolio &portfolio, const PlistDictionary &entry)
{
    const qint64 canvasID = entry.integerValue(PlistKeys::MasterSheetID);
    const qint64 layerID = entry.integerValue(PlistKeys::LayerID);
    // Both identifiers must be positive, and the canvas one must fit an int, before the cast below
    // is meaningful.
    if (canvasID <= 0 || canvasID > std::numeric_limits<int>::max() || layerID <= 0)
        return nullptr;
    for (const VTModelPtr &master : portfolio.masterModels())
        if (master->uniqueID() == int(canvasID))
            for (const VTLayerPtr &layer : master->layers())
                if (layer->identifier() == layerID)
                    return layer;
    return nullptr;
}

// The clones are made once every master canvas exists.
void loadLayerClones(VTModel &model, const PlistArray &list, PropertyListImportContext &context)
{
    if (list.empty())
        return;
    if (qsizetype(list.size()) > ModelCoding::maximumLayers) {
        context.addWarning(tr("The canvas \"%1\" shows too many shared layers; they were left out.").arg(model.sheetTitle()));
        return;
    }
    // The closure outlives this call, so it holds the canvas weakly and does nothing if the canvas
    // has gone by then. The canvas must already be owned by a shared pointer; otherwise the weak
    // pointer is empty and no clones are made.
    std::weak_ptr<VTModel> weak = model.weak_from_this();
    context.addDeferredPortfolioResolution([weak, list](VTPortfolio &portfolio, PropertyListImportContext &reporter) {
        const VTModelPtr canvas = weak.lock();
        if (!canvas)
            return;
        qsizetype missing = 0;
        for (const Plist &value : list) {
            const VTLayerPtr master = value.isDictionary() ? masterLayerFor(portfolio, value.toDictionary()) : nullptr;
            // A canvas cannot show one of its own layers as shared; such an entry counts as
            // missing.
            if (!master || master->model() == canvas.get()) {
                ++missing;
                continue;
            }
            const PlistDictionary &entry = value.toDictionary();
            const qint64 index = std::clamp<qint64>(entry.integerValue(PlistKeys::CombinedIndex), 0,
                                                    ModelCoding::maximumLayers);
            // Entries are added in list order. The writer sorts them by combined index, so the
            // lower positions are filled before a higher one is asked for.
            if (const auto clone = canvas->addLayerClone(master, int(index))) {
                clone->setVisible(entry.boolValue(PlistKeys::Visible, true));
                clone->setPrintable(entry.boolValue(PlistKeys::Printable, true));
                clone->setLocked(entry.boolValue(PlistKeys::LayerLocked, false));
            }
        }
        // One warning carries the count, instead of one for each entry.
        if (missing)
            reporter.addWarning(tr("%1 shared layers of the canvas \"%2\" name a master canvas layer that does not "
                                   "exist; they were left out.")
                                    .arg(missing)
                                    .arg(canvas->sheetTitle()));
    });
}

} // namespace

ModelLoading::ModelLoading(VTModel &model, const PlistDictionary &plist, PropertyListImportContext &context)
    : m_model(model), m_plist(plist), m_context(context)
{
}

ModelLoading::~ModelLoading() = default;

// Also true while loading is unfinished, since no error is set yet; ask only after advance has
// returned true.
bool ModelLoading::succeeded(Error *error) const
{
    if (m_error.isNull())
        return true;
    return setError(error, m_error);
}

// Moving to the done step makes advance return true without ever joining, so layers already read
// are not inserted into the model.
void ModelLoading::fail(Error error)
{
    m_error = std::move(error);
    m_step = Step::done;
}

// Returns false only when the deadline ran out with graphics left; true means finished, whether
// loaded or failed. The settings and joining steps do not look at the deadline.
bool ModelLoading::advance(const QDeadlineTimer &deadline)
{
    if (m_step == Step::settings) {
        readSettings();
        // A failure has already set the done step; without this check the next assignment would
        // overwrite it and loading would go on.
        if (m_step == Step::done)
            return true;
        m_step = Step::graphics;
    }
    if (m_step == Step::graphics) {
        const PlistArray &graphics = m_plist.arrayValue(PlistKeys::GraphicsList);
        if (deadline.isForever()) {
            readRemainingGraphics();
        } else {
            while (m_next < graphics.size()) {
                // The index moves on before the deadline is tested, so each call makes progress.
                // With three graphics and an expired deadline, two calls return false and the
                // third places the last graphic and joins.
                const size_t index = m_next++;
                place(GraphicListBuilding::graphicOfEntry(graphics[index], m_context), layerIndexOf(graphics[index]));
                if (m_next < graphics.size() && deadline.hasExpired())
                    return false;
            }
        }
        // Raised once after the whole list, however many graphics were misplaced.
        if (m_misplaced)
            m_context.addWarning(tr("Some graphics named a layer that does not exist and were put on the top layer."));
        m_step = Step::joining;
    }
    if (m_step == Step::joining) {
        join();
        m_step = Step::done;
    }
    return true;
}

void ModelLoading::readSettings()
{
    m_context.beginModelImport(m_plist, &m_model);
    // Set early because later messages name the canvas by its title.
    m_model.internalSetSheetTitle(m_plist.stringValue(PlistKeys::SheetTitle));
    const qint64 uniqueID = m_plist.integerValue(PlistKeys::UniqueID);
    // An ID outside this range is ignored and the model keeps the one it has.
    if (uniqueID > 0 && uniqueID < std::numeric_limits<int>::max())
        m_model.setUniqueID(int(uniqueID));
    const QUuid uuid = QUuid::fromString(m_plist.stringValue(PlistKeys::CanvasUUID));
    if (!uuid.isNull())
        m_model.setUUID(uuid);
    // Text that is no size at all keeps the default silently; only a size that reads but is empty
    // gives a warning.
    if (auto size = GeometryCoding::sizeFromString(m_plist.stringValue(PlistKeys::CanvasSize))) {
        if (size->width() > 0 && size->height() > 0)
            m_model.setCanvasSize(*size);
        else
            m_context.addWarning(tr("A canvas had an empty size; the default size is used."));
    }
    const qint64 mode = m_plist.integerValue(PlistKeys::SizingMode);
    if (mode >= 0 && mode <= int(VTCanvasSizingMode::Infinite))
        m_model.setCanvasSizingMode(VTCanvasSizingMode(mode));
    m_model.setHorizontalPages(pagesFrom(m_plist.value(PlistKeys::HPages)), pagesFrom(m_plist.value(PlistKeys::VPages)));
    CanvasPageCoding::decode(m_model, m_plist);
    const PlistDictionary &userInfo = m_plist.dictionaryValue(PlistKeys::UserInfo);
    if (!userInfo.isEmpty())
        m_model.setUserData(userInfo);

    const PlistArray &layerList = m_plist.arrayValue(PlistKeys::Layers);
    // Checked before any layer is built, so an excessive list costs nothing more than this
    // comparison.
    if (qsizetype(layerList.size()) > ModelCoding::maximumLayers)
        return fail(Error(TavloErrors::Domain, TavloErrors::ParseFailed,
                          tr("The canvas \"%1\" has too many layers to be read.").arg(m_model.sheetTitle()),
                          tr("%1 layers; at most %2 are allowed.")
                              .arg(qsizetype(layerList.size()))
                              .arg(ModelCoding::maximumLayers)));
    m_layers.reserve(layerList.size());
    for (const Plist &entry : layerList) {
        if (entry.isDictionary())
            m_layers.push_back(LayerCoding::layerWithPropertyList(entry.toDictionary(), m_context));
        else
            m_context.addWarning(tr("A layer entry was not a layer and was skipped."));
    }
    if (m_layers.empty()) {
        // Every canvas has at least one layer; graphics without one go to it.
        auto layer = std::make_shared<VTLayer>(nullptr);
        layer->setName(m_model.uniqueNameForLayer({}));
        m_layers.push_back(layer);
    }

    if (qsizetype(m_plist.arrayValue(PlistKeys::GraphicsList).size()) > GraphicCoding::maximumGraphicsInList)
        return fail(Error(TavloErrors::Domain, TavloErrors::ParseFailed,
                          tr("The canvas \"%1\" has too many graphics to be read.").arg(m_model.sheetTitle())));
    // place finds layers through the context, so this must happen before the first graphic is
    // placed.
    m_context.setLayersByIndex(m_layers, false);
}

void ModelLoading::readRemainingGraphics()
{
    const PlistArray &graphics = m_plist.arrayValue(PlistKeys::GraphicsList);
    // Only an untouched list is built as a whole. After a timed call has placed some graphics, the
    // rest are read singly from m_next, so none is placed twice.
    if (m_next == 0) {
        const int threads = GraphicListBuilding::threadsFor(qsizetype(graphics.size()), m_context);
        const std::vector<GraphicPtr> built = GraphicListBuilding::build(graphics, m_context, threads);
        // Results are matched to entries by position, and placing happens here in list order,
        // which keeps the stacking order whatever the number of threads.
        for (size_t i = 0; i < built.size(); ++i)
            place(built[i], layerIndexOf(graphics[i]));
    } else {
        for (; m_next < graphics.size(); ++m_next)
            place(GraphicListBuilding::graphicOfEntry(graphics[m_next], m_context), layerIndexOf(graphics[m_next]));
    }
    // Needed for the branch that builds the whole list, which does not move m_next itself.
    m_next = graphics.size();
}

// A null graphic is an entry that could not be read, and it is skipped. An unknown layer index
// falls back to the first layer, which exists because readSettings makes one when the list gave
// none.
void ModelLoading::place(const GraphicPtr &graphic, qint64 layerIndex)
{
    if (!graphic)
        return;
    VTLayerPtr layer = m_context.layerFromIdentifier(layerIndex, false);
    if (!layer) {
        m_misplaced = true;
        layer = m_layers.front();
    }
    // Inserting at the current count appends, so graphics keep the order of the file within their
    // layer.
    layer->insertGraphicRaw(graphic, layer->graphicCount());
}

// The order matters: the layers go in first, because the active index and the deferred resolutions
// refer to what the model holds.
void ModelLoading::join()
{
    for (const VTLayerPtr &layer : m_layers)
        m_model.insertLayer(layer, int(m_model.layers().size()));
    const qint64 active = m_plist.integerValue(PlistKeys::ActiveLayerIndex, 0);
    // Index 0, or one out of range, sets nothing and leaves the active layer as the insertions
    // left it.
    if (active > 0 && active < qint64(m_model.layers().size()))
        m_model.setActiveLayer(m_model.layers()[size_t(active)].get());

    CanvasSettingsCoding::decode(m_model, m_plist, m_context);
    CanvasUnitsCoding::decode(m_model, m_plist, m_context);
    // This only queues the work; the clones do not exist yet when join returns.
    loadLayerClones(m_model, m_plist.arrayValue(PlistKeys::LayerClones), m_context);
    CanvasBackgroundCoding::decode(m_model, m_plist, m_context);
    // Runs once every graphic is in the model, so links between graphics, such as glued line ends,
    // can find their targets wherever they stood in the list.
    m_context.resolveDeferred(m_model);
    CanvasThemeCoding::decode(m_model, m_plist, m_context);
    m_context.finishModelImport();
    m_layers.clear();
}
