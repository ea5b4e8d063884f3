#pragma once
// The sidebar's Outline tab: the current canvas as a tree of topics over a bar of six buttons,
// Indent and Outdent on the left, New Topic, Add Child, Add Parent and Add Spouse on the right.
// The buttons act on the topics of the shapes selected on the canvas; the Add buttons and New
// Topic then select the new topic and start editing its text when the tree has the keys.
// Without a canvas the tab is empty; on the canvas of reference objects the tree gives way to
// space; there and in a read-only document nothing in the tab takes input.

#include <TavloUI/Palettes/DisplayMode.h>
#include <TavloUI/TavloUIExport.h>

#include <Vanta/NotificationToken.h>

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <memory>
#include <vector>

class PaletteNodesOutlineViewCoordinator;
class PaletteNSOutlineView;
class PaletteOutlineView;
class QToolButton;
class TavloViewModel;

class TAVLOUI_EXPORT OutliningView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int toolbarButtonWidth = 30;
    static constexpr int minimumTabHeight = 150;

    /// `viewModel` is the window's; the display size changes nothing in the tab.
    OutliningView(TavloViewModel *viewModel, DisplayMode displaySize, QWidget *parent = nullptr);
    ~OutliningView() override;

    DisplayMode displaySize() const { return m_displaySize; }
    /// The tree's coordinator and view; null while the tab shows no tree.
    PaletteNodesOutlineViewCoordinator *coordinator() const { return m_coordinator.get(); }
    PaletteNSOutlineView *outlineView() const;
    /// The bar's button whose tool tip is `name` ("Indent", "Add Child"...), or null.
    QToolButton *button(const QString &name) const;

    void indent();
    void outdent();
    void newTopic();
    void addChild();
    void addParent();
    void addSpouse();

protected:
    void changeEvent(QEvent *event) override;

private:
    void rebuild();
    void refreshButtons();
    QToolButton *makeButton(const char *name, const QString &picture, void (OutliningView::*action)());

    TavloViewModel *m_viewModel;
    std::weak_ptr<const bool> m_viewModelLifetime;
    DisplayMode m_displaySize;
    std::unique_ptr<PaletteNodesOutlineViewCoordinator> m_coordinator;
    QPointer<QWidget> m_body;
    QPointer<PaletteOutlineView> m_tree;
    std::vector<QPointer<QToolButton>> m_buttons;
    std::vector<NotificationToken> m_tokens;
};
