#pragma once
// A plain tool bar of the window's tools: one button per enabled tool in palette order, the
// current tool checked, each with its tool tip (which names its hot key) and its picture, drawn
// again when the tool announces a new one ("VTToolIconDidChange").

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <Vanta/NotificationToken.h>

#include <QtWidgets/QToolBar>

#include <unordered_map>

class QActionGroup;
class VTModeController;
class VTTool;

class VANTATAVLOAPP_EXPORT ToolBar : public QToolBar
{
    Q_OBJECT

public:
    explicit ToolBar(VTModeController &modes, QWidget *parent = nullptr);

    /// The button of `tool`, or null when the bar does not show it.
    QAction *actionForTool(const VTTool *tool) const;
    void reload();

    /// The tool's image, or its initial drawn in a square when the resources have none.
    static QIcon iconFor(const VTTool &tool);
    /// Gives the tool button `widget` the tool's pop-up menu, beside its click.
    static void attachPopup(QWidget *widget, VTTool &tool);

private:
    void showCurrentTool();
    void toolIconChanged(const void *sender);

    VTModeController &m_modes;
    QActionGroup *m_group = nullptr;
    std::unordered_map<const VTTool *, QAction *> m_actions;
    NotificationToken m_toolsToken;
    NotificationToken m_iconToken;
};
