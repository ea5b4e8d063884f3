/*
 * Holds a layer's graphics and settings and makes setting changes undoable. The public setters go
 * through changeLayerValue, which refuses no-ops and read-only documents, stores the value and
 * registers the undo; only then does changed() post the notice from the canvas. The raw insert and
 * remove calls do neither, and leave the graphic's own layer pointer to the caller.
 */
#include "VTLayer.h"

#include "ReadOnlyRule.h"
#include "VTModel.h"
#include "VTPortfolio.h"

#include <TavloShapes/Themes/StyleGraphicMemo.h>
#include <TavloShapes/UndoStrings.h>

#include <Vanta/UndoManager.h>

#include <QtGui/QColor>

VTLayer::VTLayer(VTModel *model)
    : m_model(model)
{
}

QColor VTLayer::artboardLayerColor()
{
    return QColor::fromRgbF(1.0f, 0.55f, 0.1f, 1.0f);
}

VTLayer::~VTLayer()
{
    // Graphics can outlive the layer through other shared pointers. Those that have since moved to
    // another layer keep it; the rest must not point at a destroyed one.
    for (const GraphicPtr &graphic : m_graphics)
        if (graphic->layer() == this)
            graphic->setLayer(nullptr);
}

int VTLayer::layerIndex() const
{
    if (!m_model)
        return -1;
    // A layer taken off the canvas can still name it, so the list decides: such a layer, or a
    // clone, gives -1.
    const auto &layers = m_model->layers();
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].get() == this)
            return int(i);
    return -1;
}

QString VTLayer::displayName() const
{
    return m_name.isEmpty() ? UndoStrings::tr("Layer") : m_name;
}

namespace {
/// Answers whether the value changed: a read-only document keeps the old one.
template<typename T, typename Setter>
bool changeLayerValue(VTLayer &layer, T &field, const T &value, Setter setter, const QString &actionName)
{
    // A free-standing layer has no portfolio, so null is passed; its values change with neither
    // undo nor notice.
    if (field == value || ReadOnlyRule::refuses(layer.model() ? layer.model()->portfolio() : nullptr))
        return false;
    T old = field;
    field = value;
    if (VTModel *canvas = layer.model()) {
        UndoManager *manager = canvas->undoManager();
        if (manager && manager->isUndoRegistrationEnabled()) {
            // The undo step shares ownership, so the layer survives its removal from the canvas
            // while the step exists. The setter it calls is the public one, which registers the
            // opposite change and so provides redo.
            std::shared_ptr<VTLayer> self = layer.shared_from_this();
            manager->registerUndo(&layer, [self, old, setter] { setter(*self, old); });
            if (!manager->isUndoing() && !manager->isRedoing())
                manager->setActionName(actionName);
        }
    }
    return true;
}
} // namespace

void VTLayer::setName(const QString &name)
{
    if (changeLayerValue(*this, m_name, name, [](VTLayer &l, const QString &v) { l.setName(v); },
                         UndoStrings::tr("Rename Layer")))
        changed(false);
}

void VTLayer::setVisible(bool visible)
{
    // Of the setters here, this alone reports a visibility change to the notice's listeners.
    if (changeLayerValue(*this, m_visible, visible, [](VTLayer &l, bool v) { l.setVisible(v); },
                         visible ? UndoStrings::tr("Show Layer") : UndoStrings::tr("Hide Layer")))
        changed(true);
}

void VTLayer::setPrintable(bool printable)
{
    if (changeLayerValue(*this, m_printable, printable, [](VTLayer &l, bool v) { l.setPrintable(v); },
                         UndoStrings::tr("Change Layer Printing")))
        changed(false);
}

void VTLayer::setLocked(bool locked)
{
    if (changeLayerValue(*this, m_locked, locked, [](VTLayer &l, bool v) { l.setLocked(v); },
                         locked ? UndoStrings::tr("Lock Layer") : UndoStrings::tr("Unlock Layer")))
        changed(false);
}

void VTLayer::setArtboardLayer(bool artboard)
{
    if (changeLayerValue(*this, m_artboard, artboard, [](VTLayer &l, bool v) { l.setArtboardLayer(v); },
                         artboard ? UndoStrings::tr("Convert to Artboard Layer") : UndoStrings::tr("Convert to Ordinary Layer")))
        changed(false);
}

void VTLayer::setOpacity(double opacity)
{
    if (changeLayerValue(*this, m_opacity, opacity, [](VTLayer &l, double v) { l.setOpacity(v); },
                         UndoStrings::tr("Change Layer Opacity")))
        changed(false);
}

qsizetype VTLayer::indexOfGraphic(const Graphic *graphic) const
{
    for (size_t i = 0; i < m_graphics.size(); ++i)
        if (m_graphics[i].get() == graphic)
            return qsizetype(i);
    return -1;
}

void VTLayer::insertGraphicRaw(const GraphicPtr &graphic, qsizetype index)
{
    // Any index out of range means the back: with 3 graphics, -1 and 7 both become 3.
    if (index < 0 || index > qsizetype(m_graphics.size()))
        index = qsizetype(m_graphics.size());
    m_graphics.insert(m_graphics.begin() + index, graphic);
    if (graphic)
        StyleGraphicMemo::forgetFor(m_model, *graphic);
}

GraphicPtr VTLayer::removeGraphicRaw(qsizetype index)
{
    if (index < 0 || index >= qsizetype(m_graphics.size()))
        return nullptr;
    // This copy keeps the graphic alive once the list drops its own pointer, and is handed to the
    // caller.
    GraphicPtr graphic = m_graphics[size_t(index)];
    m_graphics.erase(m_graphics.begin() + index);
    if (graphic)
        StyleGraphicMemo::forgetFor(m_model, *graphic);
    return graphic;
}

void VTLayer::changed(bool visibilityChanged)
{
    if (!m_model)
        return;
    QVariantMap info;
    info.insert(QString::fromLatin1(ModelNotifications::VTNotificationUserInfoDictionaryLayerKey),
                QVariant::fromValue(this));
    // Listeners can tell by this flag whether what is shown changed, or only a name, lock or
    // similar setting.
    info.insert(QString::fromLatin1(ModelNotifications::VTNotificationUserInfoDictionaryLayerVisibilityKey),
                visibilityChanged);
    m_model->post(ModelNotifications::LayerDidChangeInModelNotification, info);
}
