#pragma once
// The heading of the context palette while the graphic inspectors edit the theme editor's style
// graphics: "Canvas Style: " and the name of the style, a gear menu of the selected style's
// commands (empty while no style is selected), and the style's description below.

#include <TavloUI/TavloUIExport.h>

#include <Vanta/NotificationToken.h>

#include <QtWidgets/QWidget>

#include <memory>

class QLabel;
class QMenu;
class QToolButton;
class ThemeViewModel;

class TAVLOUI_EXPORT ThemeHeaderView : public QWidget
{
    Q_OBJECT

public:
    explicit ThemeHeaderView(std::shared_ptr<ThemeViewModel> theme, QWidget *parent = nullptr);

    QLabel *title() const { return m_title; }
    QLabel *description() const { return m_description; }
    QToolButton *gearButton() const { return m_gear; }
    /// The gear menu filled as when it opens.
    QMenu *filledGearMenu();

private:
    /// The style's name and description, again after each change of the selected style.
    void refresh();
    void fillGearMenu(QMenu &menu);

    std::shared_ptr<ThemeViewModel> m_theme;
    QLabel *m_title;
    QLabel *m_description;
    QToolButton *m_gear;
    NotificationToken m_selectionToken;
};
