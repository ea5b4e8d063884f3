#pragma once
// What the canvas and document palettes share: the window's view model of a palette, row
// labels and the grid the rows stand in.

#include <TavloUI/Palettes/DisplayMode.h>
#include <TavloUI/Palettes/PaletteEnvironment.h>

#include <QtWidgets/QWidget>

#include <memory>
#include <vector>

class QGridLayout;
class QLabel;
class TavloViewModel;

namespace CanvasInspectorBinding {

/// The window's view model of a palette's environment, or null.
TavloViewModel *windowViewModel(const PaletteEnvironment &environment);
/// A right-aligned row label.
QLabel *label(const QString &text, QWidget *parent);
/// The layout every canvas palette fills: label and control columns.
QGridLayout *paletteGrid(QWidget *palette);

} // namespace CanvasInspectorBinding
