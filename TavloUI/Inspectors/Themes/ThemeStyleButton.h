#pragma once
// The tiles of the canvas styles editor: one preview per style of the canvas's theme. A click
// on a tile selects its style for editing (the canvas selection is emptied and the graphic
// inspectors turn to the style's graphic); its context menu reverts and applies variants,
// selects the graphics that use the style, and copies the style onto another one of the theme.

#include <TavloUI/Inspectors/Themes/ThemeViewModel.h>
#include <TavloUI/TavloUIExport.h>

#include <Vanta/NotificationToken.h>

#include <QtWidgets/QWidget>

#include <memory>

class QHBoxLayout;
class QMenu;

class TAVLOUI_EXPORT ThemeStyleButton : public QWidget
{
    Q_OBJECT

public:
    ThemeStyleButton(std::shared_ptr<ThemeViewModel> model, ThemeStyle style, QWidget *parent = nullptr);

    const ThemeStyle &style() const { return m_style; }
    /// Whether the tile shows the selection ring.
    bool isMarkedSelected() const;
    /// What a click does.
    void select();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::shared_ptr<ThemeViewModel> m_model;
    ThemeStyle m_style;
    NotificationToken m_selectionToken;
    NotificationToken m_previewsToken;
};

namespace ThemeButtonMenu {

/// Fills `menu` with the commands of `style`'s tile; empty without a single theme.
TAVLOUI_EXPORT void fill(QMenu &menu, const std::shared_ptr<ThemeViewModel> &model, const ThemeStyle &style);

} // namespace ThemeButtonMenu

/// The row of the theme's variants, each tile numbered from 1 under it; empty without a
/// single theme. It follows the theme view model's refreshes.
class TAVLOUI_EXPORT ThemeVariantButtons : public QWidget
{
    Q_OBJECT

public:
    explicit ThemeVariantButtons(std::shared_ptr<ThemeViewModel> model, QWidget *parent = nullptr);
    /// The tiles shown, in order.
    QList<ThemeStyleButton *> buttons() const;

private:
    void rebuild();

    std::shared_ptr<ThemeViewModel> m_model;
    QHBoxLayout *m_row;
    std::vector<const Graphic *> m_shown; // compared, never followed
    NotificationToken m_refreshToken;
};
