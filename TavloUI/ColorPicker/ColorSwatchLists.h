#pragma once
// The picker's swatches tab: every colour list the user has not hidden, each under a header
// that folds it open or shut (remembered), its colours as chits; a click on a chit sets the
// colour.

#include "ComponentPickers.h"

#include <TavloUI/TavloUIExport.h>

#include <QtWidgets/QWidget>

class ColorPickerViewState;
class QToolButton;

class TAVLOUI_EXPORT ColorSwatchLists : public QWidget
{
    Q_OBJECT

public:
    ColorSwatchLists(OptionalColorBinding color, ColorPickerViewState &viewState, QWidget *parent = nullptr);

    /// The header buttons of the shown lists, in order.
    QList<QToolButton *> headers() const;
    void setExpanded(const QString &name, bool expanded);
    /// Shows the available lists again (after the set of lists changed).
    void rebuild();

private:

    OptionalColorBinding m_color;
    ColorPickerViewState &m_viewState;
    QWidget *m_inside = nullptr;
};
