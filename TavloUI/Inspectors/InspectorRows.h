#pragma once
// Small pieces the inspector palettes lay their rows out with.

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QString>
#include <QtGui/QIcon>

#include <functional>

class QColor;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLayout;
class QMenu;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace InspectorRows {

/// A bundled palette picture (":/TavloUI/palettes/<name>.svg") inked for the window.
TAVLOUI_EXPORT QIcon picture(const QString &name);
/// The same inked with `ink` (a secondary text colour, say).
TAVLOUI_EXPORT QIcon picture(const QString &name, const QColor &ink);
/// A label showing a picture at 16 points, named "<prefix>.<picture name>".
TAVLOUI_EXPORT QLabel *pictureLabel(const QString &name, const QString &prefix);
/// A row without margins, vertically centred.
TAVLOUI_EXPORT QHBoxLayout *row(double spacing);
TAVLOUI_EXPORT QVBoxLayout *column(double spacing);
/// A widget holding `layout`, so that the row can be enabled and disabled as one.
TAVLOUI_EXPORT QWidget *holder(QLayout *layout, const QString &name);
/// A palette's gear button named `name`: its menu, named `name` + "Menu", is filled by `fill`
/// each time it opens.
TAVLOUI_EXPORT QToolButton *gearButton(const QString &name, std::function<void(QMenu &)> fill);
/// The same gear without a menu indicator beside it, at the palette gear width.
TAVLOUI_EXPORT QToolButton *gearButtonWithoutIndicator(const QString &name, std::function<void(QMenu &)> fill);
/// A borderless gear of the palette gear width, drawn in the secondary label colour at 18 points
/// without a menu indicator, that opens `menu`.
TAVLOUI_EXPORT QToolButton *secondaryGearButton(QMenu *menu, const QString &name);
/// A right-aligned label of a row.
TAVLOUI_EXPORT QLabel *rowLabel(const QString &text, QWidget *parent);
/// A row of `control` followed by a help button (named `helpName`) that opens the help at
/// `helpAnchor`.
TAVLOUI_EXPORT QHBoxLayout *rowWithHelp(QWidget *control, const QString &helpAnchor, const QString &helpName);
/// The layout of a palette made of labelled rows: a label column, then the controls.
TAVLOUI_EXPORT QGridLayout *paletteGrid(QWidget *palette);

} // namespace InspectorRows
