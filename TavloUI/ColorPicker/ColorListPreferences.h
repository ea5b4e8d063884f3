#pragma once
// The colour-list preferences of the picker's swatches tab: every available list with a switch
// that shows or hides it in the picker, a double click that renames one of the user's lists in
// place (a name some list has already is refused), and buttons that add a list and remove the
// selected one of the user's lists, after asking. The user's favourites, when there are any, head
// the rows with a switch that shows their state and cannot be changed here.

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>
#include <optional>

class ColorList;
class ColorPickerViewState;
class QListWidget;
class QListWidgetItem;
class QToolButton;

class TAVLOUI_EXPORT ColorListPreferences : public QWidget
{
    Q_OBJECT

public:
    /// `favorites` is the window's favourites list, or null when there is none.
    explicit ColorListPreferences(ColorPickerViewState &viewState, std::shared_ptr<ColorList> favorites = nullptr,
                                  QWidget *parent = nullptr);

    QListWidget *list() const { return m_list; }
    /// The favourites row (the first row), or null without favourites.
    QListWidgetItem *favoritesRow() const;
    QToolButton *removeButton() const { return m_remove; }
    QToolButton *addButton() const { return m_add; }
    std::optional<QString> selectedListName() const { return m_selected; }

    /// Whether the list of that name shows in the picker, and switching it.
    bool isShown(const QString &name) const;
    void setShown(const QString &name, bool shown);
    void select(const QString &name);
    /// Opens the name editor of the selected list when it is one of the user's.
    void editSelected();
    /// The editor's commit: renames unless refused, then ends editing.
    void commitName(const QString &name);
    /// The remove button: asks, then removes; `confirm` answers for the question (tests).
    void removeSelected(const std::function<bool(const QString &)> &confirm = {});
    void addList();

private:
    void rebuild();

    ColorPickerViewState &m_viewState;
    std::shared_ptr<ColorList> m_favorites;
    QListWidget *m_list = nullptr;
    QToolButton *m_remove = nullptr;
    QToolButton *m_add = nullptr;
    std::optional<QString> m_selected;
    bool m_editing = false;
    bool m_rebuilding = false;
};
