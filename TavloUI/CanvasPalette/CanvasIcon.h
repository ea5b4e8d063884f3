#pragma once
// A small picture of one canvas or one layer that keeps itself up to date: the thumbnail of a
// canvas menu item, a canvas or layer row, or the canvas preview.
//
// The document is only read on the main thread: a request takes a copy of what the picture
// shows there and a worker of the icon's own draws the copy, one render at a time, and hands
// back the PNG data together with the backing scale it was drawn at. A canvas's copy is made
// a few milliseconds at a time, so a canvas of many graphics never holds input up for long. Changes of the canvas are
// collected for a quarter of a second before one new picture is asked for; while the text of a
// changed graphic is being typed the picture waits until the typing ends, and while a run of
// changes holds the canvas (arrow-key nudges one after another) until the run ends.

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/Rendering/CanvasIconDrawing.h>

#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>

#include <Vanta/NotificationToken.h>

#include <QtCore/QObject>
#include <QtCore/QSizeF>
#include <QtCore/QTimer>
#include <QtGui/QImage>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

struct Notification;
class VTGraphic2Image;

/// The square thumbnail size of a palette control size: 24 points for mini, 48 for small, 72
/// otherwise.
TAVLOUI_EXPORT double canvasThumbnailSize(PaletteControlSize controlSize);

class TAVLOUI_EXPORT CanvasIcon : public QObject
{
    Q_OBJECT

public:
    /// How the picture's background is drawn.
    enum class IconBackgroundType { canvas, layer, layerClone, layerArtboard, preview };
    /// What a picture shows: a canvas or one of its layers.
    using Target = std::variant<VTModelPtr, VTLayerPtr>;
    /// A finished render: PNG data in pixels and the pixels per point it was drawn at.
    struct Rendered
    {
        QByteArray png;
        double backingScale = 1.0;
    };

    /// Changes arriving within this time make one new picture.
    static constexpr int BatchMilliseconds = 250;
    /// The longest a canvas's copies are made for at a time before the window's events go on.
    static constexpr int SliceMilliseconds = 4;

    /// Follows the target's changes at once but draws nothing before requestIcon(). `type`
    /// overrides the background the target's kind gives.
    CanvasIcon(Target target, std::optional<QSizeF> size, std::optional<IconBackgroundType> type = std::nullopt,
               QObject *parent = nullptr);
    ~CanvasIcon() override;

    /// The current picture (its device pixel ratio makes its size the wanted points), or null.
    const QImage &icon() const { return m_icon; }
    const Target &target() const { return m_target; }
    void setTarget(Target target) { m_target = std::move(target); }
    std::optional<QSizeF> size() const { return m_size; }
    void setSize(std::optional<QSizeF> size) { m_size = size; }
    bool isEnabled() const { return m_enabled; }
    /// Off stops following changes; on follows them again (drawing nothing by itself).
    void setEnabled(bool enabled);

    /// Asks for a picture for `controlSize`; nothing is drawn again when the same control size
    /// is asked for and the picture already has the wanted size.
    void requestIcon(PaletteControlSize controlSize);
    /// Forgets the last request so that the next one draws again.
    void invalidateIcon();
    /// The canvas of the target (a layer's canvas), or null.
    VTModel *canvasModel() const;
    /// Renders started so far (every request that reached the worker).
    int rendersStarted() const { return m_rendersStarted; }

    /// Draws `renderer`'s picture and fits it to `wanted` points, on any thread. A picture
    /// narrower than wanted is centred in a transparent one of exactly the wanted size.
    static std::optional<Rendered> render(VTGraphic2Image &renderer, const QSizeF &wanted, double devicePixelRatio);

signals:
    /// A new picture replaced the old one.
    void iconChanged(const QImage &icon);

private:
    struct Delivery;
    struct Job;
    void observeCanvasChanges();
    void noteChange(const Notification &notification);
    void handleBatch();
    friend class CanvasIconHold;
    /// Tells every icon that the last hold on `canvas` went.
    static void holdsReleased(const VTModel *canvas);
    void holdReleased(const VTModel *canvas);
    /// Keeps the graphics of a graphics notice whose text is being typed.
    void keepTypedGraphics(const Notification &notification);
    bool counts(const Notification &notification) const;
    std::unique_ptr<Job> makeJob(std::optional<RenderItems> canvasCopies) const;
    void beginSnapshot();
    void continueSnapshot();
    void stopSnapshot();
    void startJob(std::unique_ptr<Job> job);
    void deliver(std::optional<Rendered> rendered);

    Target m_target;
    std::optional<QSizeF> m_size;
    std::optional<IconBackgroundType> m_type;
    bool m_enabled = true;
    std::optional<PaletteControlSize> m_cachedSize;
    QImage m_icon;
    std::vector<NotificationToken> m_tokens;
    /// Whether a change that counts came since the last batch was handled.
    bool m_batchChanged = false;
    QTimer m_batchTimer;
    /// Set while a counted batch waits for the typing in one of its graphics to end, or for
    /// the hold on its canvas to be let go.
    bool m_deferred = false;
    std::vector<std::weak_ptr<Graphic>> m_typedGraphics;
    std::shared_ptr<Delivery> m_delivery;
    bool m_rendering = false;
    std::unique_ptr<Job> m_pending;
    int m_rendersStarted = 0;
    /// The copies of a canvas being made a piece at a time, each piece on a turn of its own.
    std::unique_ptr<CanvasIconDrawing::IconSnapshot> m_snapshot;
    QTimer m_sliceTimer;
    /// Whether the canvas changed since the snapshot began, and a new one is asked for.
    bool m_snapshotStale = false;
    bool m_snapshotAgain = false;
};
