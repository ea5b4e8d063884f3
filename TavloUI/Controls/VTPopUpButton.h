#pragma once
// A pop-up button whose items carry integer tags, and which runs a second action instead of
// opening its menu when it is clicked with Alt held.

#include <TavloUI/TavloUIExport.h>

#include <QtWidgets/QComboBox>

#include <functional>

class TAVLOUI_EXPORT VTPopUpButton : public QComboBox
{
    Q_OBJECT

public:
    explicit VTPopUpButton(QWidget *parent = nullptr);

    /// Run on Alt-click in place of opening the menu; empty: Alt-click opens the menu.
    const std::function<void()> &alternateAction() const { return m_alternateAction; }
    void setAlternateAction(std::function<void()> action) { m_alternateAction = std::move(action); }

    /// Appends an item carrying `tag`; answers its index.
    int addItemWithTag(const QString &title, int tag);
    int tagAt(int index) const;
    /// The tag of the selected item, or -1 without a selection.
    int selectedTag() const { return currentIndex() < 0 ? -1 : tagAt(currentIndex()); }
    /// The first item carrying `tag`, or -1.
    int indexOfTag(int tag) const;
    /// Enables or disables one item of the menu.
    void setItemEnabled(int index, bool enabled);
    bool isItemEnabled(int index) const;

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    std::function<void()> m_alternateAction;
};
