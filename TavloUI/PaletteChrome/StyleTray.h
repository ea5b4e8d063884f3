#pragma once
// The style tray at the end of a window's palette toolbar: a row of small chits that show the
// styles of the first selected graphic, first one chit for all of its styles, then one per kind
// of style in which every selected graphic agrees with it. A chit describes its style in its
// help tag and is dragged onto graphics to pass the style on. The tray follows the selection and
// the graphics of the window's canvas: the first change after a quiet spell shows at once, the
// changes of the next 0.1 s show together at its end.

#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Styles/StyleType.h>

#include <Vanta/NotificationToken.h>
#include <Vanta/Plist.h>

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QWidget>

#include <functional>
#include <vector>

class TavloViewModel;
class QHBoxLayout;

/// The kinds of style the selected graphics share, one bit each, in display order.
class TAVLOUI_EXPORT StyleCollector
{
public:
    const std::vector<StyleTypeMask> &styles() const { return m_styles; }
    /// Recomputes the kinds from the view model's current selection.
    void update(const TavloViewModel *viewModel);
    /// The kinds in display order: fill, stroke, image, shadow, shape, font, text, line type,
    /// line ending.
    static const std::vector<StyleTypeMask> &allCases();
    /// The single kinds of `mask`, in display order.
    static std::vector<StyleTypeMask> kindsOf(StyleTypeMask mask);

private:
    std::vector<StyleTypeMask> m_styles;
};

/// One chit: a graphic's style of one kind, or of all kinds (StyleType::All).
class TAVLOUI_EXPORT PaletteStyleChit : public QWidget
{
    Q_OBJECT

public:
    static constexpr int styleChitWidth = 24;
    static constexpr int styleChitCornerRadius = 5;
    /// The size of the preview image.
    static constexpr int previewSize = 18;

    PaletteStyleChit(const GraphicPtr &graphic, StyleTypeMask style, bool floating, QWidget *parent = nullptr);
    StyleTypeMask style() const { return m_style; }

    /// The help tag: one line per kind of `style` that has a description.
    static QString styleChitHelpText(const Graphic &graphic, StyleTypeMask style);
    /// The drag data before it is written: the graphic's styles of those kinds, its type and
    /// the kinds under "StyleType".
    static PlistDictionary stylePropertyList(const Graphic &graphic, StyleTypeMask style);
    /// The placement of a graphic's text in words ("Top-Left", "Centered, Rotated", ...).
    static QString textPositionDescription(int textFlow, bool useDefaultScale, int placement, int alignment,
                                           double rotation);
    /// The line of the font kind ("12.0 pt. Helvetica"), empty when the graphic has no font.
    static QString fontDescription(const Graphic &graphic);

    QSize sizeHint() const override;
    /// What a click does (the tray's overflow button); a chit has none otherwise.
    std::function<void()> onClick;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_dragged = false;
    GraphicPtr m_graphic;
    StyleTypeMask m_style;
    bool m_floating;
    QPoint m_pressPoint;
    QImage m_preview;
};

class TAVLOUI_EXPORT PaletteStyleWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int styleTrayHeight = 24;
    static constexpr int styleChitSpacing = 3;
    /// The room of seven chits.
    static constexpr int placeholderWidth = 7 * PaletteStyleChit::styleChitWidth + 6 * styleChitSpacing;
    /// How long changes after a refresh are gathered before the tray refreshes again.
    static constexpr int refreshDelay = 100;

    PaletteStyleWidget(TavloViewModel *viewModel, bool floating, QWidget *parent = nullptr);
    ~PaletteStyleWidget() override;

    const StyleCollector &collector() const { return m_collector; }
    const GraphicPtr &graphic() const { return m_graphic; }
    QList<PaletteStyleChit *> chits() const;
    /// How many times the tray has refreshed.
    int refreshCount() const { return m_refreshCount; }
    /// Refreshes now (what a gathered batch of changes does).
    void refresh();
    /// Whether the strip is too narrow for the row: only the all-styles chit shows, and a click
    /// on it opens the whole row in a popover.
    bool isOverflowing() const { return m_overflowing; }
    /// The popover of the whole row, while it is open.
    QWidget *overflowPopover() const { return m_popover; }
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void subscribe();
    void scheduleRefresh();
    void batchEnded();
    void rebuildChits();
    void updateOverflow();
    void showOverflowPopover();

    TavloViewModel *m_viewModel;
    bool m_floating;
    GraphicPtr m_graphic;
    StyleCollector m_collector;
    PlistArray m_shownStyles; // what the chits show, to tell a change that leaves them as they are
    QTimer m_batch;
    bool m_changed = false; // notices came that the tray does not show yet
    int m_refreshCount = 0;
    QHBoxLayout *m_row = nullptr;
    QWidget *m_kinds = nullptr;
    PaletteStyleChit *m_all = nullptr;
    bool m_overflowing = false;
    QPointer<QWidget> m_popover;
    std::vector<NotificationToken> m_tokens;
    std::vector<NotificationToken> m_objectTokens;
};
