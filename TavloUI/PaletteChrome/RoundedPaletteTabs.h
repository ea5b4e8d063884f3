#pragma once
// The header strip of a palette group in the rounded sidebars: a drag handle for the whole group
// and a capsule of rounded tabs, one per visible palette. A click on a tab selects its palette
// and expands the group, a double click collapses or expands the group, a tab or the handle
// dragged away carries its palettes to a drop target, and let go where nothing takes them they
// open in a new floating palette window. Palettes dropped on the leading or trailing half of a
// tab are inserted before or after it.

#include <TavloUI/Palettes/PaletteContainer.h>
#include <TavloUI/Palettes/PaletteEnvironment.h>
#include <TavloUI/TavloUIExport.h>

#include <QtWidgets/QWidget>

class PaletteTabButton;

class TAVLOUI_EXPORT RoundedPaletteTabView : public QWidget
{
    Q_OBJECT

public:
    /// The height of a tab's content row.
    static constexpr double rowHeight = 16;

    RoundedPaletteTabView(const PaletteGroupPtr &group, const PaletteContainerPtr &container, const PalettePtr &palette,
                          bool selected, qsizetype cellIndex, bool showPopoverIfSelected,
                          const PaletteEnvironment &environment, QWidget *parent = nullptr);

    const PalettePtr &palette() const { return m_palette; }
    bool isSelected() const { return m_selected; }
    bool isHovered() const { return m_hover; }
    /// Whether the title shows beside the icon now (only the selected palette's tab shows it,
    /// and only while it has room).
    bool displaysTitle() const { return m_displayTitle; }
    /// The tab indexes offered to drops on the leading and trailing half.
    std::pair<qsizetype, qsizetype> dropTabIndexes() const;
    PaletteTabButton *button() const { return m_button; }

    /// The click: selects the palette, expands the group, records both for the window.
    void tap(QWidget *button);
    /// The double click: collapses or expands the group and records it.
    void doubleTap();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QSize measure(bool withTitle) const;
    int dropSide(const QPointF &at) const;

    PaletteGroupPtr m_group;
    PaletteContainerPtr m_container;
    PalettePtr m_palette;
    bool m_selected;
    qsizetype m_cellIndex;
    bool m_showPopoverIfSelected;
    PaletteEnvironment m_environment;
    bool m_hover = false;
    bool m_displayTitle = false;
    int m_dropSide = -1; // 0 leading half, 1 trailing half, -1 none
    PaletteTabButton *m_button = nullptr;
};

class TAVLOUI_EXPORT RoundedPaletteDragHandle : public QWidget
{
    Q_OBJECT

public:
    RoundedPaletteDragHandle(const QUuid &containerId, const QUuid &groupId, const PaletteList &palettes,
                             const PaletteEnvironment &environment, QWidget *parent = nullptr);
    PaletteTabButton *button() const { return m_button; }
    /// "DragHandleVertical": two columns of dots.
    static void paintHandle(QPainter &painter, const QRectF &rect, const QColor &color);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PaletteTabButton *m_button = nullptr;
};

class TAVLOUI_EXPORT RoundedPaletteTabGroupHeaderView : public QWidget
{
    Q_OBJECT

public:
    RoundedPaletteTabGroupHeaderView(const PaletteGroupPtr &group, const PaletteContainerPtr &container,
                                     qsizetype cellIndex, bool showPopoverIfSelected,
                                     const PaletteEnvironment &environment, QWidget *parent = nullptr);
    QList<RoundedPaletteTabView *> tabs() const;
    RoundedPaletteDragHandle *handle() const { return m_handle; }

private:
    RoundedPaletteDragHandle *m_handle = nullptr;
};
