#include "GraphicCollectionViewModel.h"

#include <TavloShapes/Notify/GraphicsChangeQueries.h>
#include "ThemedModel.h"

#include <TavloUI/Rendering/VTGraphic2Image.h>

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Notify/ModelNotifications.h>
#include <TavloShapes/Styles/CanvasAppearanceSettings.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Color/VTColor.h>

#include <Vanta/NotificationCenter.h>

#include <algorithm>

namespace {

/// The preview size palettes draw stencil graphics at.
const QSizeF StencilPreviewSize(64, 64);

NotificationCenter &centerOf(const VTModel &model)
{
    return model.portfolio() ? *model.portfolio()->notificationCenter() : NotificationCenter::defaultCenter();
}

} // namespace

GraphicList visibleGraphics(const VTModel &model, bool showGraphicsOnNonPrintingLayers)
{
    GraphicList graphics;
    for (const GraphicPtr &graphic : model.graphics()) {
        const VTLayer *layer = graphic->layer();
        if (layer && layer->isVisible() && (showGraphicsOnNonPrintingLayers || layer->isPrintable()))
            graphics.push_back(graphic);
    }
    return graphics;
}

namespace {

void addOwnStamps(const Graphic &graphic, std::vector<quint64> &stamps)
{
    stamps.push_back(graphic.changeStamp().own);
    if (const Group *group = graphic.asGroup())
        for (const GraphicPtr &member : group->graphics())
            addOwnStamps(*member, stamps);
}

} // namespace

StencilGraphicPreviewCache::Stamp StencilGraphicPreviewCache::stampOf(const Graphic &graphic)
{
    Stamp stamp;
    stamp.shared = graphic.changeStamp().shared;
    addOwnStamps(graphic, stamp.own);
    return stamp;
}

QImage StencilGraphicPreviewCache::object(const Graphic &graphic) const
{
    const auto found = m_images.find(&graphic);
    // A live owner is this graphic: no other can be at its address while it lives.
    if (found == m_images.end() || found->second.owner.expired() || !(found->second.stamp == stampOf(graphic)))
        return QImage();
    return found->second.image;
}

void StencilGraphicPreviewCache::setObject(const Graphic &graphic, const QImage &image)
{
    std::erase_if(m_images, [](const auto &entry) { return entry.second.owner.expired(); });
    m_images[&graphic] = Entry {graphic.weak_from_this(), stampOf(graphic), image};
}

const std::shared_ptr<ObservablePreference<bool>> &GraphicCollectionViewModel::showNonPrintingGraphicsObservablePreference()
{
    static const std::shared_ptr<ObservablePreference<bool>> preference =
        ObservablePreference<bool>::observable(ShowNonPrintingPreferenceKey, false);
    return preference;
}

GraphicCollectionViewModel::GraphicCollectionViewModel(const VTModelPtr &model)
    : m_model(model), m_showNonPrinting(showNonPrintingGraphicsObservablePreference())
{
    if (m_model && m_model->portfolio()) {
        m_graphicsToken = centerOf(*m_model).addObserver(QString::fromLatin1(ModelNotifications::GraphicsDidChangeNotification),
                                                          m_model->portfolio(),
                                                          [this](const Notification &n) { graphicsDidChange(n); });
        for (const char *name : {ModelNotifications::ModelAddedGraphicsNotification, ModelNotifications::ModelRemovedGraphicsNotification,
                                 ModelNotifications::StructuralChangeNotification, ModelNotifications::LayerDidChangeInModelNotification})
            m_structureTokens.push_back(centerOf(*m_model).addObserver(QString::fromLatin1(name), m_model.get(), [this](const Notification &) {
                refreshVisibleGraphics();
            }));
    }
    observeShowNonPrintingPreference();
}

GraphicCollectionViewModel::GraphicCollectionViewModel(const VTModelPtr &model, const VTModelPtr &renderWith,
                                                       const std::shared_ptr<CanvasAppearanceSettings> &settings)
    : GraphicCollectionViewModel(model)
{
    if (renderWith && renderWith->portfolio()) {
        m_themedModel = ThemedModel::make(model, renderWith, settings);
        observeAppearanceSettings();
        observeThemedCopy();
    }
}

GraphicCollectionViewModel::~GraphicCollectionViewModel()
{
    *m_alive = false;
    m_graphicsToken.remove();
    m_structureTokens.clear();
    m_appearanceSettingsChanged.remove();
    m_themedCopyChanged.remove();
    if (m_themedModel)
        m_themedModel->invalidateThemedModel();
}

void GraphicCollectionViewModel::observeShowNonPrintingPreference()
{
    auto update = [this](bool show) {
        if (m_model)
            visibleGraphics.set(::visibleGraphics(*m_model, show));
    };
    update(m_showNonPrinting->value());
    m_showNonPrintingGraphicsChanged = m_showNonPrinting->observe(update);
}

void GraphicCollectionViewModel::observeAppearanceSettings()
{
    m_appearanceSettingsChanged.remove();
    if (!m_themedModel || !m_themedModel->canvasAppearanceSettings())
        return;
    const CanvasAppearanceSettings *watched = m_themedModel->canvasAppearanceSettings().get();
    std::weak_ptr<bool> alive = m_alive;
    m_appearanceSettingsChanged = centerOf(*m_themedModel->sourceModel())
                                      .addObserver(QString::fromLatin1(ModelNotifications::CanvasAppearanceSettingsDidChange),
                                                   watched, [this, alive](const Notification &) {
                                                       if (!alive.expired())
                                                           appearanceChanged();
                                                   });
}

void GraphicCollectionViewModel::observeThemedCopy()
{
    m_themedCopyChanged.remove();
    VTPortfolio *stub = m_themedModel ? m_themedModel->stubPortfolio() : nullptr;
    if (!stub)
        return;
    std::weak_ptr<bool> alive = m_alive;
    m_themedCopyChanged = stub->notificationCenter()->addObserver(
        QString::fromLatin1(ModelNotifications::GraphicsDidChangeNotification), stub, [this, alive](const Notification &) {
            // Changes the collection makes itself are told once, before they start.
            if (!alive.expired() && !m_changingCopy)
                m_willChange.notify();
        });
}

void GraphicCollectionViewModel::appearanceChanged()
{
    if (!m_themedModel || !m_themedModel->canvasAppearanceSettings())
        return;
    m_willChange.notify();
    m_changingCopy = true;
    m_themedModel->applyCanvasAppearanceSettings();
    m_changingCopy = false;
    m_previewCache.removeAllObjects();
}

void GraphicCollectionViewModel::setThemedModel(const std::shared_ptr<ThemedModel> &themedModel)
{
    // A new copy draws in its own theme: previews are made again (dropping the copy keeps them).
    const bool redraw = themedModel && m_themedModel != themedModel;
    if (m_themedModel && m_themedModel != themedModel)
        m_themedModel->invalidateThemedModel();
    if (redraw)
        m_willChange.notify();
    m_themedModel = themedModel;
    observeAppearanceSettings();
    observeThemedCopy();
    if (redraw)
        m_previewCache.removeAllObjects();
    appearanceChanged();
}

void GraphicCollectionViewModel::setTheme(const VTModelPtr &theme)
{
    if (!theme) {
        setThemedModel(nullptr);
        return;
    }
    if (m_themedModel) {
        if (m_themedModel->canvasTheme() == theme)
            return;
        // Another theme: every preview is drawn again in it.
        m_willChange.notify();
        m_changingCopy = true;
        m_themedModel->setThemedBy(theme);
        m_changingCopy = false;
        m_previewCache.removeAllObjects();
        return;
    }
    // A theme of no document gives no copy: the previews keep their own styles.
    setThemedModel(ThemedModel::make(m_model, theme, nullptr));
}

void GraphicCollectionViewModel::setAppearanceSettings(const std::shared_ptr<CanvasAppearanceSettings> &settings)
{
    if (m_themedModel)
        m_themedModel->setCanvasAppearanceSettings(settings);
    observeAppearanceSettings();
    appearanceChanged();
}

void GraphicCollectionViewModel::graphicsDidChange(const Notification &notification)
{
    if (!m_model || !GraphicsDidChangeNotificationAffectsModel(notification, *m_model))
        return;
    m_willChange.notify();
    refreshVisibleGraphics();
}

void GraphicCollectionViewModel::refreshVisibleGraphics()
{
    if (!m_model)
        return;
    // Only a real difference is told: the views lay their cells out again for it.
    const GraphicList shown = ::visibleGraphics(*m_model, m_showNonPrinting->value());
    if (shown != visibleGraphics.get())
        visibleGraphics.set(shown);
}

bool GraphicCollectionViewModel::isReferenceModel() const
{
    return m_model && m_model->portfolio() && m_model->portfolio()->referenceGraphicsModel() == m_model;
}

GraphicPtr GraphicCollectionViewModel::themedGraphic(const GraphicPtr &graphic) const
{
    if (!m_themedModel || !graphic)
        return graphic;
    Graphic *twin = m_themedModel->getGraphicForUniqueID(graphic->uniqueID());
    GraphicPtr shared = twin ? twin->weak_from_this().lock() : nullptr;
    return shared ? shared : graphic;
}

QColor GraphicCollectionViewModel::stencilBackgroundColor() const
{
    if (!m_model)
        return Qt::white;
    if (m_themedModel) {
        const GraphicPtr source = m_model->canvasBackgroundGraphic();
        // A background whose fill inherits takes the look of the canvas it is shown over.
        if (source && source->fillStyle() && source->fillStyle()->inheritsStyle())
            return previewColorOfBackgroundGraphic(m_themedModel->canvasBackgroundGraphic(), StencilPreviewSize);
    }
    return previewColorOfBackgroundGraphic(m_model->canvasBackgroundGraphic(), StencilPreviewSize);
}

QColor previewColorOfBackgroundGraphic(const GraphicPtr &background, const QSizeF &previewSize)
{
    if (!background)
        return {};
    const std::shared_ptr<const FillStyleElement> fill = background->fillStyle();
    const QColor plain = fill->color().toQColor();
    switch (fill->fillType()) {
    case VTFillType::Stipple:
    case VTFillType::Squiggle:
    case VTFillType::Marker:
        return fill->lastSwatchColor().toQColor();
    case VTFillType::RadialGradient:
    case VTFillType::Gradient:
        break;
    default:
        return plain;
    }
    // Fills no stored colour sums up: the centre of a small rendering, read in a known format.
    VTGraphic2Image renderer(GraphicList {background}, nullptr);
    renderer.setBackgroundColor(QColor(Qt::transparent));
    const QRectF bounds = VTGraphic2Image::integralDrawingBoundsForGraphics({background});
    if (bounds.width() <= 0 || bounds.height() <= 0)
        return plain;
    renderer.setScale(std::min({previewSize.width() / bounds.width(), previewSize.height() / bounds.height(), 1.0}));
    const QImage image = renderer.newImage().convertToFormat(QImage::Format_RGBA8888);
    if (image.isNull() || image.width() < 1 || image.height() < 1)
        return plain;
    return image.pixelColor(image.width() / 2, image.height() / 2);
}
