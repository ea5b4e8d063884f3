#include "CanvasIcon.h"

#include "CanvasIconHold.h"

#include <TavloUI/Rendering/CanvasIconDrawing.h>
#include <TavloUI/Rendering/VTGraphic2Image.h>

#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Graphics/TextArea.h>
#include <TavloShapes/Model/VTLayerClone.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Notify/GraphicsChangeQueries.h>
#include <TavloShapes/Notify/ModelNotifications.h>
#include <TavloShapes/TextStyles/TextCommands.h>
#include <TavloShapes/TextStyles/TextEditingSessions.h>

#include <Vanta/NotificationCenter.h>

#include <QtCore/QBuffer>
#include <QtCore/QLoggingCategory>
#include <QtCore/QThreadPool>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QScreen>

#include <algorithm>
#include <functional>
#include <mutex>

namespace {

QString name(const char *notification) { return QString::fromLatin1(notification); }

// Whether a graphics notice names graphics (a list, or one graphic).
bool namesGraphics(const Notification &notification)
{
    const QVariant one = notification.userInfo.value(name(ModelNotifications::GraphicKey));
    return notification.userInfo.value(name(ModelNotifications::GraphicsKey)).canConvert<GraphicList>()
        || (one.canConvert<Graphic *>() && one.value<Graphic *>());
}

// Calls `visit` with each graphic a graphics notice names, read from the notice as it stands.
void visitNamedGraphics(const Notification &notification, const std::function<void(const GraphicPtr &)> &visit)
{
    GraphicList converted;
    for (const GraphicPtr &graphic : NotifiedGraphicList(notification, converted))
        visit(graphic);
    const QVariant one = notification.userInfo.value(name(ModelNotifications::GraphicKey));
    if (one.canConvert<Graphic *>()) {
        // A graphic being made or taken apart may have no owner yet or any more.
        if (Graphic *graphic = one.value<Graphic *>())
            if (GraphicPtr owned = graphic->weak_from_this().lock())
                visit(owned);
    }
}

// Whether a text of `graphic` is being typed; `texts` is room for its texts, used again.
bool isTyped(Graphic &graphic, std::vector<SolidGraphic *> &texts)
{
    texts.clear();
    TextCommands::addText(graphic, texts);
    return std::any_of(texts.begin(), texts.end(),
                       [](SolidGraphic *text) { return text->textArea()->personalEditor() != nullptr; });
}

bool isTyped(Graphic &graphic)
{
    std::vector<SolidGraphic *> texts;
    return isTyped(graphic, texts);
}

// Every icon there is, told when a canvas's last hold goes.
std::vector<CanvasIcon *> &livingIcons()
{
    static std::vector<CanvasIcon *> icons;
    return icons;
}

} // namespace

double canvasThumbnailSize(PaletteControlSize controlSize)
{
    switch (controlSize) {
    case PaletteControlSize::mini:
        return 24;
    case PaletteControlSize::small:
        return 48;
    default:
        return 72;
    }
}

// The main thread's side of the worker's hand-over: cleared when the icon goes, so that a
// render finishing afterwards delivers nowhere.
struct CanvasIcon::Delivery
{
    std::mutex mutex;
    CanvasIcon *icon = nullptr;
};

struct CanvasIcon::Job
{
    std::unique_ptr<VTGraphic2Image> renderer;
    QSizeF wanted;
    double devicePixelRatio = 1.0;
};

CanvasIcon::CanvasIcon(Target target, std::optional<QSizeF> size, std::optional<IconBackgroundType> type, QObject *parent)
    : QObject(parent), m_target(std::move(target)), m_size(size), m_type(type), m_delivery(std::make_shared<Delivery>())
{
    m_delivery->icon = this;
    m_batchTimer.setSingleShot(true);
    m_batchTimer.setInterval(BatchMilliseconds);
    connect(&m_batchTimer, &QTimer::timeout, this, [this] { handleBatch(); });
    m_sliceTimer.setSingleShot(true);
    m_sliceTimer.setInterval(0);
    connect(&m_sliceTimer, &QTimer::timeout, this, [this] { continueSnapshot(); });
    observeCanvasChanges();
    livingIcons().push_back(this);
}

CanvasIcon::~CanvasIcon()
{
    std::erase(livingIcons(), this);
    std::lock_guard lock(m_delivery->mutex);
    m_delivery->icon = nullptr;
}

void CanvasIcon::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (enabled) {
        observeCanvasChanges();
    } else {
        m_tokens.clear();
        m_batchChanged = false;
        m_typedGraphics.clear();
        m_batchTimer.stop();
        m_deferred = false;
        stopSnapshot();
    }
}

VTModel *CanvasIcon::canvasModel() const
{
    if (const auto *canvas = std::get_if<VTModelPtr>(&m_target))
        return canvas->get();
    if (const auto *layer = std::get_if<VTLayerPtr>(&m_target))
        return *layer ? (*layer)->model() : nullptr;
    return nullptr;
}

void CanvasIcon::invalidateIcon()
{
    m_cachedSize.reset();
}

void CanvasIcon::requestIcon(PaletteControlSize controlSize)
{
    if (!m_size)
        return;
    if (m_cachedSize == controlSize && !m_icon.isNull() && m_icon.deviceIndependentSize() == *m_size)
        return;
    if (std::holds_alternative<VTModelPtr>(m_target)) {
        if (!canvasModel())
            return;
        m_cachedSize = controlSize;
        // A request while copies are being made waits for them, and asks for new ones only
        // when the canvas or the size changed since they began.
        if (m_snapshot)
            m_snapshotAgain = m_snapshotAgain || m_snapshotStale || m_snapshot->size() != *m_size;
        else
            beginSnapshot();
        return;
    }
    std::unique_ptr<Job> job = makeJob(std::nullopt);
    if (!job)
        return;
    m_cachedSize = controlSize;
    startJob(std::move(job));
}

void CanvasIcon::beginSnapshot()
{
    const auto *canvas = std::get_if<VTModelPtr>(&m_target);
    if (!canvas || !*canvas || !m_size)
        return;
    m_snapshot = std::make_unique<CanvasIconDrawing::IconSnapshot>(*canvas, *m_size);
    m_snapshotStale = false;
    continueSnapshot();
}

void CanvasIcon::continueSnapshot()
{
    if (!m_snapshot)
        return;
    if (!m_snapshot->advance(QDeadlineTimer(SliceMilliseconds))) {
        m_sliceTimer.start();
        return;
    }
    const std::unique_ptr<CanvasIconDrawing::IconSnapshot> done = std::move(m_snapshot);
    // Copies of a canvas the icon no longer shows, or of another size, are drawn by nobody.
    if (done->canvas().get() == canvasModel() && m_size && done->size() == *m_size)
        if (std::unique_ptr<Job> job = makeJob(done->takeItems()))
            startJob(std::move(job));
    if (std::exchange(m_snapshotAgain, false))
        beginSnapshot();
}

void CanvasIcon::stopSnapshot()
{
    m_snapshot.reset();
    m_sliceTimer.stop();
    m_snapshotStale = false;
    m_snapshotAgain = false;
}

std::unique_ptr<CanvasIcon::Job> CanvasIcon::makeJob(std::optional<RenderItems> canvasCopies) const
{
    VTModel *canvas = canvasModel();
    if (!canvas)
        return nullptr;
    const QSizeF wanted = *m_size;
    IconBackgroundType kind = IconBackgroundType::canvas;
    GraphicList graphics;
    const VTLayer *layer = nullptr;
    if (const auto *layerTarget = std::get_if<VTLayerPtr>(&m_target)) {
        layer = layerTarget->get();
        graphics = CanvasIconDrawing::iconDrawableGraphics(*canvas, layer->graphics(), CanvasIconDrawing::iconScale(*canvas, wanted));
        if (dynamic_cast<const VTLayerClone *>(layer))
            kind = IconBackgroundType::layerClone;
        else if (layer->isArtboardLayer())
            kind = IconBackgroundType::layerArtboard;
        else
            kind = IconBackgroundType::layer;
    }
    if (m_type)
        kind = *m_type;

    auto job = std::make_unique<Job>();
    job->wanted = wanted;
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        job->devicePixelRatio = screen->devicePixelRatio();
    // A canvas's icon draws copies made through the canvas's icon snapshot, not the live graphics.
    if (layer)
        job->renderer = CanvasIconDrawing::sidebarIconRenderer(*canvas, wanted, graphics, true);
    else if (canvasCopies)
        job->renderer = CanvasIconDrawing::sidebarIconRendererOfCopies(*canvas, wanted, std::move(*canvasCopies), true);
    else
        return nullptr;
    VTGraphic2Image &renderer = *job->renderer;
    const auto tinted = [&](QColor color) {
        if (!color.isValid())
            color = Qt::white;
        color.setAlphaF(0.3f);
        renderer.setBackgroundGraphic(nullptr);
        renderer.setBackgroundColor(color);
    };
    switch (kind) {
    case IconBackgroundType::canvas:
        renderer.setBorderType(1);
        break;
    case IconBackgroundType::layer:
        renderer.setIgnoreVisibility(true);
        tinted(QColor(Qt::white));
        renderer.setBorderType(1);
        break;
    case IconBackgroundType::layerClone:
        renderer.setIgnoreVisibility(true);
        tinted(VTLayerClone::masterLayerColor());
        // A shared artboard layer has a border of its own.
        renderer.setBorderType(layer && layer->isArtboardLayer() ? 4 : 3);
        break;
    case IconBackgroundType::layerArtboard:
        renderer.setIgnoreVisibility(true);
        tinted(VTLayer::artboardLayerColor());
        renderer.setBorderType(2);
        break;
    case IconBackgroundType::preview: {
        QRectF bounds = canvas->finiteCanvasRect();
        const GraphicList drawn = renderer.graphics();
        if (!drawn.empty())
            bounds = bounds.united(VTGraphic2Image::integralDrawingBoundsForGraphics(drawn));
        renderer.setBounds(bounds);
        double scale = 1.0;
        if (bounds.width() > 0)
            scale = std::min(scale, wanted.width() / bounds.width());
        if (bounds.height() > 0)
            scale = std::min(scale, wanted.height() / bounds.height());
        renderer.setScale(scale);
        renderer.setBorderType(0);
        break;
    }
    }
    return job;
}

void CanvasIcon::startJob(std::unique_ptr<Job> job)
{
    // Renders of one icon never overlap: a request made while one runs waits for it, and only
    // the latest waiting request is drawn.
    if (m_rendering) {
        m_pending = std::move(job);
        return;
    }
    m_rendering = true;
    ++m_rendersStarted;
    std::shared_ptr<Job> shared(std::move(job));
    std::shared_ptr<Delivery> delivery = m_delivery;
    QThreadPool::globalInstance()->start([shared, delivery] {
        std::optional<Rendered> rendered = render(*shared->renderer, shared->wanted, shared->devicePixelRatio);
        std::lock_guard lock(delivery->mutex);
        if (CanvasIcon *icon = delivery->icon)
            QMetaObject::invokeMethod(icon, [icon, rendered = std::move(rendered)] { icon->deliver(rendered); },
                                      Qt::QueuedConnection);
    });
}

std::optional<CanvasIcon::Rendered> CanvasIcon::render(VTGraphic2Image &renderer, const QSizeF &wanted,
                                                       double devicePixelRatio)
{
    QImage image = renderer.screenImage(devicePixelRatio);
    if (image.isNull())
        return std::nullopt;
    const double backingScale = renderer.backingScale() > 0 ? renderer.backingScale() : 1.0;
    image.setDevicePixelRatio(1.0);
    const QSize wantedPixels(qRound(wanted.width() * backingScale), qRound(wanted.height() * backingScale));
    if (wantedPixels.width() > image.width() && wantedPixels.height() > 0) {
        QImage framed(wantedPixels, QImage::Format_ARGB32_Premultiplied);
        framed.fill(Qt::transparent);
        QPainter painter(&framed);
        painter.drawImage(QPointF((framed.width() - image.width()) / 2.0, (framed.height() - image.height()) / 2.0), image);
        painter.end();
        image = framed;
    }
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return std::nullopt;
    return Rendered {png, backingScale};
}

void CanvasIcon::deliver(std::optional<Rendered> rendered)
{
    m_rendering = false;
    if (rendered) {
        QImage image;
        if (image.loadFromData(rendered->png, "PNG")) {
            image.setDevicePixelRatio(rendered->backingScale);
            m_icon = image;
            emit iconChanged(m_icon);
        }
    }
    if (m_pending)
        startJob(std::move(m_pending));
}

// Following changes -----------------------------------------------------------------------------

void CanvasIcon::observeCanvasChanges()
{
    m_tokens.clear();
    VTModel *canvas = canvasModel();
    if (!canvas)
        return;
    VTPortfolio *portfolio = canvas->portfolio();
    NotificationCenter *center = portfolio ? portfolio->notificationCenter() : &NotificationCenter::defaultCenter();
    const auto note = [this](const Notification &notification) { noteChange(notification); };
    const bool isLayer = std::holds_alternative<VTLayerPtr>(m_target);
    if (isLayer) {
        m_tokens.push_back(center->addObserver(name(ModelNotifications::LayerDidChangeInModelNotification), nullptr, note));
    } else {
        for (const char *canvasNotice : {ModelNotifications::ModelDidChangeNotification, ModelNotifications::ModelAddedGraphicsNotification,
                                         ModelNotifications::ModelRemovedGraphicsNotification,
                                         ModelNotifications::LayerDidChangeInModelNotification})
            m_tokens.push_back(center->addObserver(name(canvasNotice), canvas, note));
    }
    if (portfolio)
        m_tokens.push_back(center->addObserver(name(ModelNotifications::GraphicsDidChangeNotification), portfolio, note));
}

void CanvasIcon::noteChange(const Notification &notification)
{
    // The notice is read now, while the graphics it names are sure to exist: a batch handled
    // later keeps only whether it counted and which of its graphics were being typed in.
    if (!counts(notification))
        return;
    m_batchChanged = true;
    m_snapshotStale = m_snapshot != nullptr;
    keepTypedGraphics(notification);
    if (!m_batchTimer.isActive())
        m_batchTimer.start();
}

bool CanvasIcon::counts(const Notification &notification) const
{
    const VTModel *canvas = canvasModel();
    if (!canvas)
        return false;
    if (const auto *layer = std::get_if<VTLayerPtr>(&m_target)) {
        if (notification.name != name(ModelNotifications::LayerDidChangeInModelNotification))
            return false;
        const QVariant changed = notification.userInfo.value(name(ModelNotifications::VTNotificationUserInfoDictionaryLayerKey));
        return changed.canConvert<VTLayer *>() && changed.value<VTLayer *>() == layer->get();
    }
    if (notification.name == name(ModelNotifications::GraphicsDidChangeNotification)) {
        return !namesGraphics(notification) || GraphicsDidChangeNotificationAffectsModel(notification, *canvas);
    }
    return notification.sender == canvas;
}

void CanvasIcon::keepTypedGraphics(const Notification &notification)
{
    // With no editor open anywhere no graphic is typed in: a nudge of thousands is not read.
    if (notification.name != name(ModelNotifications::GraphicsDidChangeNotification) || !TextEditingSessions::anyOpen())
        return;
    std::vector<SolidGraphic *> texts;
    visitNamedGraphics(notification, [&](const GraphicPtr &graphic) {
        if (graphic && isTyped(*graphic, texts))
            m_typedGraphics.push_back(graphic);
    });
}

void CanvasIcon::handleBatch()
{
    const bool changed = m_deferred || m_batchChanged;
    m_batchChanged = false;
    // While a run of changes holds the canvas the picture waits for the run to end.
    if (changed && CanvasIconHold::isHeld(canvasModel())) {
        m_deferred = true;
        return;
    }
    // While a changed graphic's text is being typed the picture waits, and looks again a batch
    // later, until the typing has ended.
    std::erase_if(m_typedGraphics, [](const std::weak_ptr<Graphic> &weak) {
        const GraphicPtr graphic = weak.lock();
        return !graphic || !isTyped(*graphic);
    });
    if (!m_typedGraphics.empty()) {
        m_deferred = changed;
        m_batchTimer.start();
        return;
    }
    m_deferred = false;
    if (!changed)
        return;
    invalidateIcon();
    requestIcon(PaletteConstants::shared().controlSize.get());
}

void CanvasIcon::holdsReleased(const VTModel *canvas)
{
    // An icon told may make or drop icons: the list is read as it was, skipping those gone.
    const std::vector<CanvasIcon *> icons = livingIcons();
    for (CanvasIcon *icon : icons)
        if (std::find(livingIcons().begin(), livingIcons().end(), icon) != livingIcons().end())
            icon->holdReleased(canvas);
}

void CanvasIcon::holdReleased(const VTModel *canvas)
{
    // The held-back batch is drawn a batch later, with what came meanwhile.
    if (m_enabled && m_deferred && canvas == canvasModel() && !m_batchTimer.isActive())
        m_batchTimer.start();
}
