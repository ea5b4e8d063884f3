#pragma once
// The thin strip under a document window's canvas: from left to right the zoom controls, the
// selection status ("2 of 7 objects selected") and the style tray. Each element shows while its
// preference is on; the window shows the strip while at least one of them is. The zoom controls
// step the zoom of the selected canvases, take a typed percentage, and offer a menu of actual
// size, zoom to selection, the previous zoom and automatic zoom to fit the window.

#include <TavloUI/TavloUIExport.h>

#include <Vanta/NotificationToken.h>

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QWidget>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QMenu;
class QToolButton;
class TavloViewModel;
class PaletteStyleWidget;

/// What the strip asks of the document window.
struct TAVLOUI_EXPORT PaletteToolbarCommands
{
    /// Gives the keyboard focus to the canvas (or clears it).
    std::function<void()> makeCanvasFirstResponderOrClear;
    std::function<void()> zoomToActualSize;
    std::function<void()> zoomToSelection;
    std::function<void()> previousZoom;
};

/// The zoom percentage field: shows the current zoom as its placeholder, applies a typed one on
/// Return or Tab, and puts the current zoom back on Escape or when it loses focus.
class TAVLOUI_EXPORT ZoomTextField : public QLineEdit
{
    Q_OBJECT

public:
    ZoomTextField(TavloViewModel *viewModel, const PaletteToolbarCommands &commands, QWidget *parent = nullptr);

    const std::optional<double> &zoomValue() const { return m_zoomValue; }
    /// The value shown: absent while the canvas fits the window.
    void refreshZoomValue(bool returnFocus);
    /// Applies the typed value to the selected canvases; nothing without one.
    void commitZoomValue();
    /// "150%" for 1.5; parses "150", "150%" or "150 %" back (none for anything else).
    static QString format(double zoom);
    static std::optional<double> parse(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void show(const std::optional<double> &value);

    TavloViewModel *m_viewModel;
    PaletteToolbarCommands m_commands;
    std::optional<double> m_zoomValue;
    std::vector<NotificationToken> m_tokens;
};

class TAVLOUI_EXPORT ZoomControls : public QWidget
{
    Q_OBJECT

public:
    ZoomControls(TavloViewModel *viewModel, const PaletteToolbarCommands &commands, QWidget *parent = nullptr);
    ZoomTextField *field() const { return m_field; }
    QToolButton *zoomInButton() const { return m_zoomIn; }
    QToolButton *zoomOutButton() const { return m_zoomOut; }
    /// Fills the zoom menu (also what it shows each time it opens).
    void fillMenu(QMenu &menu);

private:
    TavloViewModel *m_viewModel;
    PaletteToolbarCommands m_commands;
    ZoomTextField *m_field = nullptr;
    QToolButton *m_zoomIn = nullptr;
    QToolButton *m_zoomOut = nullptr;
};

class TAVLOUI_EXPORT PaletteToolbar : public QWidget
{
    Q_OBJECT

public:
    static constexpr const char *zoomControlsShownKey = "ZoomStatusBarElementShown";
    static constexpr const char *statusTextShownKey = "StatusTextStatusBarElementShown";
    static constexpr const char *styleTrayShownKey = "StyleTrayStatusBarElementShown";
    static constexpr int stripHeight = 32;
    static constexpr int leadingInset = 23;

    PaletteToolbar(TavloViewModel *viewModel, const PaletteToolbarCommands &commands, QWidget *parent = nullptr);
    ~PaletteToolbar() override;

    /// Whether at least one element's preference is on (the window shows the strip then).
    static bool anyElementShown();
    ZoomControls *zoomControls() const { return m_zoom; }
    QLabel *selectionStatus() const { return m_status; }
    PaletteStyleWidget *styleTray() const { return m_styleTray; }
    /// Re-reads the selection status text.
    void refreshStatus();

protected:
    /// Each element that shows floats on a rounded shape of its own, so that it reads over
    /// whatever lies behind the strip (the canvas). The strip is transparent between them: a
    /// change of an element repaints its shape alone, and the canvas only under it.
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    /// An element that moves, changes size, shows or hides has its old and new shapes repainted.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyPreferences();
    /// The elements, left to right.
    std::array<QWidget *, 3> elements() const;
    /// The shape `element` floats on (empty while it does not show), in the strip's coordinates.
    QRectF shapeOf(const QWidget *element) const;
    /// Repaints the shapes that changed since they were last painted, where they were and
    /// where they are.
    void updateShapes();

    TavloViewModel *m_viewModel;
    ZoomControls *m_zoom = nullptr;
    QLabel *m_status = nullptr;
    PaletteStyleWidget *m_styleTray = nullptr;
    std::array<QRectF, 3> m_shapes; // of the elements, as last painted
    std::vector<NotificationToken> m_tokens;
};
