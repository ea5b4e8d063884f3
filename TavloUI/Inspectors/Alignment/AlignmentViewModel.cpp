/*
 * Turns a palette button into an edit of the current canvas. Each row function lists menu
 * commands, and forCommand fills in a button's axis, alignment and spacing from
 * AlignmentCommandTable. updatePalette stores the alignable part of the selection, from which
 * isDisabled decides whether a strip is usable, while perform looks the command up again and runs
 * it on arrangeableGraphics. Edits obtain their canvas from writableCanvas, so they do nothing in
 * a read-only document, and they run inside performEdit.
 */
#include "AlignmentViewModel.h"

#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Graphics/ConnectedGraphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTSelection.h>
#include <Vanta/CachedDowncast.h>

#include <QtCore/QCoreApplication>

#include <cmath>
#include <initializer_list>

namespace {

// Translations are looked up by this context together with the English text, so a change to either
// loses the translation and Qt falls back to the English.
QString tr(const char *text) { return QCoreApplication::translate("AlignmentPalette", text); }

// A row of buttons, each given by its menu command, picture and tool tip.
struct ButtonEntry
{
    const char *command;
    const char *image;
    const char *help;
};

ButtonRow rowOf(std::initializer_list<ButtonEntry> entries)
{
    ButtonRow row;
    for (const ButtonEntry &entry : entries)
        row.push_back(ButtonDescription::forCommand(QString::fromLatin1(entry.command), QString::fromLatin1(entry.image), tr(entry.help)));
    return row;
}

} // namespace

// A command the table doesn't know still gives a button with its picture and tip, but the other
// fields keep their defaults and perform ignores it.
ButtonDescription ButtonDescription::forCommand(const QString &command, const QString &image, const QString &helpText)
{
    ButtonDescription description;
    description.image = image;
    description.helpText = helpText;
    description.command = command;
    if (const AlignmentCommand *entry = AlignmentCommandTable::command(command)) {
        description.vertical = !entry->row;
        description.distribute = entry->spacing != int(VTSpacingType::None);
        // A spacing button carries no alignment of its own; 0 is only a filler, which is why
        // perform doesn't store it on the canvas.
        description.alignment = description.distribute ? 0 : entry->alignment;
        description.spacingType = VTSpacingType(entry->spacing);
    }
    return description;
}

namespace AlignmentButtonRows {

ButtonRow selection1()
{
    return rowOf({{"arrange.alignTopEdges", "alignRowTopSF", "Align top edges"},
                  {"arrange.alignHorizontalCenters", "alignRowCenterSF", "Align vertical centers"},
                  {"arrange.alignBottomEdges", "alignRowBottomSF", "Align bottom edges"}});
}

ButtonRow selection2()
{
    return rowOf({{"arrange.alignLeftEdges", "alignColumnLeftSF", "Align left edges"},
                  {"arrange.alignVerticalCenters", "alignColumnCenterSF", "Align horizontal centers"},
                  {"arrange.alignRightEdges", "alignColumnRightSF", "Align right edges"}});
}

// The commands are those of selection1, with other pictures and tips. Nothing in the button says
// that it lines up with the canvas; that choice lives in AlignHelper::behavior().
ButtonRow canvas1()
{
    return rowOf({{"arrange.alignTopEdges", "alignCanvasRowTopTemplate", "Align to the top of the canvas"},
                  {"arrange.alignHorizontalCenters", "alignCanvasRowCenterTemplate", "Align to the vertical center of the canvas"},
                  {"arrange.alignBottomEdges", "alignCanvasRowBottomTemplate", "Align to the bottom of the canvas"}});
}

ButtonRow canvas2()
{
    return rowOf({{"arrange.alignLeftEdges", "alignCanvasColumnLeftTemplate", "Align to the left of the canvas"},
                  {"arrange.alignVerticalCenters", "alignCanvasColumnCenterTemplate", "Align to the horizontal center of the canvas"},
                  {"arrange.alignRightEdges", "alignCanvasColumnRightTemplate", "Align to the right of the canvas"}});
}

ButtonRow distribution1()
{
    return rowOf({{"arrange.spreadRow", "distributeRowSF", "Distribute evenly between the leftmost and rightmost objects"},
                  {"arrange.spreadColumn", "distributeColumnSF", "Distribute evenly between the top and bottom objects"}});
}

ButtonRow distribution2()
{
    return rowOf({{"arrange.spreadRow", "distributeCanvasRowSF", "Distribute horizontally across the canvas"},
                  {"arrange.spreadColumn", "distributeCanvasColumnSF", "Distribute vertically on the canvas"}});
}

ButtonRow offset()
{
    return rowOf({{"arrange.offsetHorizontally", "evenRowSF", "Apply the specified horizontal offset to the selection"},
                  {"arrange.offsetVertically", "evenColumnSF", "Apply the specified vertical offset to the selection"}});
}

} // namespace AlignmentButtonRows

AlignmentViewModel::AlignmentViewModel(TavloViewModel *viewModel) : GraphicInspectorViewModel(viewModel) {}

GraphicList AlignmentViewModel::selectedGraphics() const
{
    const VTSelection *selection = viewModel() ? viewModel()->currentSelection() : nullptr;
    return selection ? selection->selectedGraphics() : GraphicList();
}

// The order matters: setDisabled reads the list stored just before it, and didRefresh comes last
// so that its observers find both up to date.
void AlignmentViewModel::updatePalette()
{
    m_alignable.set(m_alignHelper.alignableGraphics(selectedGraphics()));
    setDisabled(m_alignable.get().empty() || !writableCanvas());
    didRefresh();
}

VTModel *AlignmentViewModel::writableCanvas() const
{
    return viewModel() && !viewModel()->readOnly() ? viewModel()->currentModel() : nullptr;
}

bool AlignmentViewModel::isDisabled(const ButtonDescription *first) const
{
    if (!first)
        return true;
    const size_t count = current(m_alignable).get().size();
    // The behaviour is asked of the class, not of m_alignHelper, so it isn't a setting of this
    // view model.
    const bool toCanvas = AlignHelper::behavior() == AlignHelperBehavior::Canvas;
    // This test must come before the one on distribute, which is also true for offset buttons.
    // Otherwise two graphics would not be enough for an offset, and a single one would do when
    // aligning to the canvas.
    if (first->spacingType == VTSpacingType::Offset)
        return count < 2;
    if (first->distribute)
        return toCanvas ? count == 0 : count <= 2;
    return toCanvas ? count == 0 : count <= 1;
}

// A line is left out as soon as one of its ends is connected; a line with both ends free is
// arranged like any other graphic. The order of the selection is kept.
GraphicList AlignmentViewModel::arrangeableGraphics() const
{
    GraphicList graphics;
    for (const GraphicPtr &graphic : selectedGraphics()) {
        const auto *line = cachedDowncast<const LinelikeConnectingGraphic>(graphic.get());
        if (line && (line->head().isConnected() || line->tail().isConnected()))
            continue;
        graphics.push_back(graphic);
    }
    return graphics;
}

void AlignmentViewModel::perform(const ButtonDescription &button) const
{
    VTModel *canvas = writableCanvas();
    const AlignmentCommand *command = AlignmentCommandTable::command(button.command);
    if (!canvas || !command)
        return;
    const GraphicList graphics = arrangeableGraphics();
    // Remembering the alignment and moving the graphics share one edit, so they belong together
    // when undone.
    performEdit([&] {
        // The canvas remembers the alignment last chosen.
        if (!button.distribute) {
            if (button.vertical)
                canvas->setColumnAlignment(button.alignment);
            else
                canvas->setRowAlignment(button.alignment);
        }
        AlignmentCommandTable::run(*command, graphics, *canvas, m_alignHelper);
    });
}

// Reads the current model directly, so the spacing can still be shown in a read-only document. The
// row value stands for both, as setRowSpacing writes the same number to row and column.
std::optional<double> AlignmentViewModel::rowSpacing() const
{
    const VTModel *canvas = viewModel() ? viewModel()->currentModel() : nullptr;
    return canvas ? std::optional(canvas->spaceBetweenObjectsInRow()) : std::nullopt;
}

void AlignmentViewModel::setRowSpacing(double points) const
{
    VTModel *canvas = writableCanvas();
    // NaN needs its own test because both comparisons are false for it. 0 and maximumSpacing
    // itself are accepted; a refused value leaves the canvas unchanged without any report.
    if (!canvas || !std::isfinite(points) || points < 0 || points > maximumSpacing)
        return;
    performEdit([&] {
        canvas->setSpaceBetweenObjectsInRow(points);
        canvas->setSpaceBetweenObjectsInColumn(points);
    });
}

// Takes the whole selection, including the lines with connected ends that perform leaves out;
// centerOnGrid does the same.
void AlignmentViewModel::fitToGrid() const
{
    if (VTModel *canvas = writableCanvas())
        performEdit([&] { canvas->adjustGraphicsToGrid(selectedGraphics(), true, false); });
}

void AlignmentViewModel::centerOnGrid() const
{
    if (VTModel *canvas = writableCanvas())
        performEdit([&] { canvas->centerGraphicsOnGrid(selectedGraphics()); });
}
