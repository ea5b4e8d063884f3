#pragma once
// The small pictures of a canvas that lists and pickers show: the sidebar icon, the graphics
// such an icon draws (and those graphics carried as a plain dictionary), and the renderer an
// icon is drawn with, set up on the main thread so that it can draw on any thread; and the
// icon's copies of a large canvas made a piece at a time.

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/Rendering/RenderItems.h>

#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Model/VTModel.h>

#include <Vanta/Plist.h>

#include <QtCore/QDeadlineTimer>
#include <QtCore/QSizeF>
#include <QtGui/QImage>

#include <memory>

class PropertyListExportContext;
class PropertyListImportContext;
class VTGraphic2Image;
class VTModel;

namespace CanvasIconDrawing {

/// Icon sizes that shrink the canvas below this many points either way draw no graphics.
inline constexpr double MinimumIconExtent = 5.0;
/// The thinnest line of a sidebar icon: 0.4 in single precision.
inline constexpr double SidebarIconThinnestLine = double(0.4f);

/// The scale that fits the canvas's finite rectangle into `size`, never above 1.
TAVLOUI_EXPORT double iconScale(const VTModel &canvas, const QSizeF &size);
/// The graphics of the canvas an icon at `scale` shows: those on visible layers that leave a
/// mark at that scale; none at all when the canvas would shrink below 5 points.
TAVLOUI_EXPORT GraphicList iconDrawableGraphics(const VTModel &canvas, double scale);
/// The same choice among `candidates` (a layer's graphics, say), whatever their layers' visibility.
TAVLOUI_EXPORT GraphicList iconDrawableGraphics(const VTModel &canvas, const GraphicList &candidates, double scale);

/// The renderer of the sidebar icon of the canvas showing `graphics` (copied now: call it on
/// the main thread; the renderer may then draw on any thread).
TAVLOUI_EXPORT std::unique_ptr<VTGraphic2Image> sidebarIconRenderer(VTModel &canvas, const QSizeF &size,
                                                                    const GraphicList &graphics, bool drawBackground);
/// The same renderer drawing copies already taken (an IconSnapshot's).
TAVLOUI_EXPORT std::unique_ptr<VTGraphic2Image> sidebarIconRendererOfCopies(VTModel &canvas, const QSizeF &size,
                                                                            RenderItems copies, bool drawBackground);
/// The sidebar icon of the canvas showing `graphics`, at most `size` (and never enlarged).
TAVLOUI_EXPORT QImage drawCanvasSidebarIcon(VTModel &canvas, const QSizeF &size, const GraphicList &graphics,
                                            bool drawBackground = true);

/// {"GraphicsList": [...]} of the graphics an icon of `size` draws (iconDrawableGraphics).
TAVLOUI_EXPORT PlistDictionary graphicsDictionaryForIconDrawing(VTModel &canvas, const QSizeF &size);
/// The graphics of such a dictionary, made back as free-standing graphics of `canvas`.
TAVLOUI_EXPORT GraphicList restoreIconDrawingGraphicsFromDictionary(VTModel &canvas, const PlistDictionary &icon);

/// What a canvas's sidebar icon draws, made a piece at a time on the main thread: the
/// snapshot of graphicsDictionaryForIconDrawing, the graphics rebuilt from it as by
/// restoreIconDrawingGraphicsFromDictionary, and the renderer's own copies of those (as they
/// show on the canvas). Each advance() works until its deadline and returns, so a canvas of
/// many graphics takes several turns of the event loop and none holds the person's input up
/// for long; a small canvas is done in the first call. The graphics are chosen when the
/// snapshot begins and each is written as it is when its turn comes: a change made meanwhile
/// is drawn by the next snapshot, which the change asks for.
class TAVLOUI_EXPORT IconSnapshot
{
public:
    IconSnapshot(VTModelPtr canvas, const QSizeF &size);
    ~IconSnapshot();
    IconSnapshot(const IconSnapshot &) = delete;
    IconSnapshot &operator=(const IconSnapshot &) = delete;

    /// Goes on with the work until it is done or `deadline` has passed; true once it is done.
    bool advance(const QDeadlineTimer &deadline);
    bool isDone() const { return m_step == Step::done; }

    const VTModelPtr &canvas() const { return m_canvas; }
    const QSizeF &size() const { return m_size; }
    /// Once done: the renderer's copies of the rebuilt graphics, front-most first (taken out).
    RenderItems takeItems() { return std::move(m_items); }

private:
    enum class Step { write, rebuild, copy, done };
    void finishWriting();

    VTModelPtr m_canvas;
    QSizeF m_size;
    Step m_step = Step::write;
    GraphicList m_chosen;
    size_t m_next = 0;
    std::unique_ptr<PropertyListExportContext> m_writing;
    PlistArray m_written;
    PlistDictionary m_icon;
    std::unique_ptr<PropertyListImportContext> m_reading;
    GraphicList m_rebuilt;
    RenderItems m_items;
};

} // namespace CanvasIconDrawing
