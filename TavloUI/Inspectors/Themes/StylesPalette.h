#pragma once
// The styles palette: at the top how the selection follows the canvas styles (the "Use canvas
// styles" check box, the gear menu with Clear Overrides, Role, and the canvas styles editor, and
// a strip of the theme's base style and variants that applies one by a click); below it the
// user's favourite styles of one kind (shape, line or text) as a grid of tiles: a click applies
// the style, the tile's menu deletes or renames it, and dragging a tile over the others
// reorders the list. The kind shown is the window's GraphicThemeViewModel's, so every styles
// palette of a window shows the same one.

#include <TavloUI/Inspectors/Themes/GraphicThemeViewModel.h>
#include <TavloUI/Palettes/DisplayMode.h>
#include <TavloUI/Palettes/PaletteEnvironment.h>
#include <TavloUI/TavloUIExport.h>

#include <Vanta/NotificationToken.h>

#include <QtWidgets/QToolButton>
#include <QtWidgets/QWidget>

#include <memory>
#include <optional>

class AlertWithAccessory;
class QLabel;
class QMenu;
class QScrollArea;
class TavloViewModel;

namespace StyleDragTypes {
/// The drag type of saved styles of `mode`.
TAVLOUI_EXPORT QString forMode(StylesPaletteMode mode);
} // namespace StyleDragTypes

/// `list` with the element at `from` moved to where `to` is: after it when moving towards the
/// end, before it when moving towards the start.
TAVLOUI_EXPORT GraphicList relocatedStyles(GraphicList list, size_t from, size_t to);

/// One theme style of the strip: its preview in a tile, its number under it.
class TAVLOUI_EXPORT ThemeStylePreview : public QWidget
{
    Q_OBJECT

public:
    ThemeStylePreview(std::shared_ptr<GraphicThemeViewModel> viewModel, GraphicPtr style, QWidget *parent = nullptr);
    const GraphicPtr &style() const { return m_style; }
    QToolButton *button() const { return m_button; }
    /// "1" for the first variant; the base style's symbol otherwise.
    QString numberText() const;
    bool isMarkedSelected() const;
    void refresh();

private:
    std::shared_ptr<GraphicThemeViewModel> m_viewModel;
    GraphicPtr m_style;
    QToolButton *m_button;
    QLabel *m_number;
    /// The preview picture the button shows (0 before the first): a style sheet or an icon
    /// set again lays the button out and draws it anew, so only a change is set.
    qint64 m_shownPreview = 0;
};

class TAVLOUI_EXPORT GraphicThemeStylePicker : public QWidget
{
    Q_OBJECT

public:
    explicit GraphicThemeStylePicker(std::shared_ptr<GraphicThemeViewModel> viewModel, QWidget *parent = nullptr);

    /// The check box's title: the plain part, and the bold part naming the style.
    static QString plainTitle(const MultipleValues<GraphicPtr> &style);
    QString boldTitle() const;
    /// The check box's value for the gathered style.
    static MultipleValues<bool> checkboxValue(const MultipleValues<GraphicPtr> &style);
    QMenu *gearMenu() const { return m_gearMenu; }

private:
    void refresh();
    void rebuildStrip();
    void fillGearMenu();

    std::shared_ptr<GraphicThemeViewModel> m_viewModel;
    QLabel *m_title = nullptr;
    QWidget *m_checkBox = nullptr;
    QMenu *m_gearMenu = nullptr;
    QScrollArea *m_strip = nullptr;
    const VTModel *m_stripTheme = nullptr; // compared, never followed
    size_t m_stripVariants = 0;
    NotificationToken m_refreshToken;
};

class StylesPalette;

/// A favourite style's tile.
class TAVLOUI_EXPORT SavedStyleItem : public QWidget
{
    Q_OBJECT

public:
    SavedStyleItem(StylesPalette &palette, GraphicPtr style, QWidget *parent = nullptr);
    const GraphicPtr &style() const { return m_style; }
    /// The tile's menu: Delete and Rename.
    QMenu *contextMenu() const { return m_menu; }
    bool isMenuPresented() const { return m_menuPresented; }
    /// Opens the name sheet with the style's name.
    void rename();
    /// Shows the style's current name and preview.
    void refresh();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    StylesPalette &m_palette;
    GraphicPtr m_style;
    QMenu *m_menu;
    bool m_menuPresented = false;
    std::optional<QPoint> m_pressAt;
};

class TAVLOUI_EXPORT StylesPalette : public QWidget
{
    Q_OBJECT

public:
    StylesPalette(const PaletteEnvironment &environment, DisplayMode mode, QWidget *parent = nullptr);
    ~StylesPalette() override;

    const std::shared_ptr<GraphicThemeViewModel> &viewModel() const { return m_viewModel; }
    /// The saved styles of the kind shown.
    const GraphicList &styles() const;
    void setStyles(GraphicList styles);
    /// The style being dragged inside the grid, if any.
    const GraphicPtr &dragging() const { return m_dragging; }
    void setDragging(GraphicPtr style) { m_dragging = std::move(style); }
    /// Drags `tile`'s style until the drag ends (the tile's drag outside its press).
    void dragStyle(SavedStyleItem &tile);
    /// Moves the dragged style to `target`'s place (a drag entering `target`'s tile).
    void relocateDraggedStyle(const GraphicPtr &target);
    /// The capitalised word of the kind shown ("Shape").
    QString kindWord() const;
    QString deleteAllTitle() const;
    /// Removes every style of the kind shown (the delete-all alert's answer).
    void deleteAllStyles();
    QAction *deleteAllAction() const { return m_deleteAll; }
    AlertWithAccessory *deleteAllAlert() const { return m_alert; }

    static void registerContent();

private:
    void rebuildList();
    void showList(QWidget *content);
    void retitle();

    TavloViewModel *m_window = nullptr;
    std::shared_ptr<GraphicThemeViewModel> m_viewModel;
    DisplayMode m_mode;
    GraphicPtr m_dragging;
    QScrollArea *m_list = nullptr;
    QAction *m_deleteAll = nullptr;
    AlertWithAccessory *m_alert = nullptr;
    int m_managerObserver = -1;
    bool m_renderingPreviews = false;
    NotificationToken m_modeToken;
};
