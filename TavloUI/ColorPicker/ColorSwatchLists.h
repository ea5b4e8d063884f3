#pragma once
// The picker's swatches tab: the favourites, the list of the colour's purpose, then every colour
// list the user has not hidden, each under a header that opens it (remembered): shut, its
// colours are a grid of chits; open, rows of chit and name. A click on a chit sets the colour;
// the lists' menus add, rename and remove colours and lists. After a list is made, the tab
// shows it.

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/PaletteControls/ControlBinding.h>
#include <TavloUI/ViewModel/MultipleValues.h>

#include <TavloShapes/Color/VTColor.h>

#include <Vanta/NotificationToken.h>

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <memory>

class ColorInspectorViewModel;
class ColorList;
class ColorPickerViewState;
class QScrollArea;
class QToolButton;
class TavloViewModel;

class TAVLOUI_EXPORT ColorSwatchLists : public QWidget
{
    Q_OBJECT

public:
    using ColorBinding = ControlBinding<MultipleValues<VTColor>>;
    /// `viewModel` is the window's (it may be null: then only the general lists show).
    ColorSwatchLists(ColorBinding color, ColorPickerViewState &viewState, TavloViewModel *viewModel, QWidget *parent = nullptr);

    /// The lists shown, in order.
    std::vector<std::shared_ptr<ColorList>> shownLists() const;
    /// The headers' chevrons of the shown lists, in order; each has its list's name as its text.
    QList<QToolButton *> headers() const;
    /// Opens or shuts the list of that name (a list without a name stays shut).
    void toggleExpanded(const QString &name);
    void setExpanded(const QString &name, bool expanded);
    /// Shows the available lists again (after the set of lists changed).
    void rebuild();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    std::shared_ptr<ColorInspectorViewModel> colorViewModel() const;

    ColorBinding m_color;
    ColorPickerViewState &m_viewState;
    TavloViewModel *m_viewModel;
    std::weak_ptr<const bool> m_viewModelLifetime;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_inside = nullptr;
    NotificationToken m_newListToken;
};
