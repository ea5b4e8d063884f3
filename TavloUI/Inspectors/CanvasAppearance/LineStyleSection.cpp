/*
 * Builds the compact line section, the divider between palette groups and the popover with the
 * full line controls. A section works out from its view model which of the two default lines it
 * edits, and picks the palette type of its popover button to match. registerContent() ties each of
 * those types to a maker that fetches the corresponding view model from the window, so section and
 * popover edit the same line.
 */
#include "LineStyleSection.h"

#include <TavloUI/Inspectors/InspectorRows.h>
#include <TavloUI/Inspectors/Line/LinePalette.h>
#include <TavloUI/Palettes/Palette.h>
#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/Palettes/PaletteContainer.h>
#include <TavloUI/Palettes/PaletteContent.h>
#include <TavloUI/Palettes/PaletteGroup.h>
#include <TavloUI/Palettes/PalettePopoverButton.h>
#include <TavloUI/ViewModel/InspectorViewModels.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>

using namespace InspectorRows;

// LineStyleSection -----------------------------------------------------------------------------------

LineStyleSection::LineStyleSection(const QString &title, const PaletteEnvironment &environment,
                                   std::shared_ptr<LineStyleViewModel> lineViewModel, QWidget *parent)
    : QWidget(parent), m_lineViewModel(std::move(lineViewModel))
{
    auto *stack = column(SpacingConstants::normal);
    setLayout(stack);
    // A section without a line view model stays an empty column and registers no observer, so
    // applyStates() can use m_lineViewModel unchecked.
    if (!m_lineViewModel)
        return;
    auto *window = dynamic_cast<TavloViewModel *>(environment.viewModel);
    const std::shared_ptr<CanvasAppearanceViewModel> appearance = window ? window->canvasAppearanceViewModel.get() : nullptr;
    // The two kinds are told apart by object identity, after a cast to the common base. Whatever
    // is not the window's default line view model counts as connections, also when no appearance
    // view model is found.
    const bool lines = appearance && m_lineViewModel == std::static_pointer_cast<LineStyleViewModel>(appearance->lineViewModel());
    setObjectName(lines ? QStringLiteral("defaultLinesSection") : QStringLiteral("defaultConnectionsSection"));

    auto *header = row(0);
    header->addWidget(new QLabel(title));
    header->addStretch(1);
    // The choice has to agree with the one in registerContent(), or the popover would show the
    // other line than the pickers below.
    const PalettePtr palette = Palette::make(lines ? PaletteType::canvasAppearanceLines : PaletteType::canvasAppearanceConnections);
    auto container = std::make_shared<PaletteContainer>(PaletteGroupList {PaletteGroup::make({palette})}, true);
    auto *button = new PalettePopoverButton(palette, container, environment, Qt::BottomEdge);
    button->setObjectName(QStringLiteral("linePaletteButton"));
    button->setFixedSize(popoverButtonSide(), popoverButtonSide());
    button->setToolTip(PaletteTypes::title(PaletteType::line));
    header->addWidget(button);
    stack->addLayout(header);

    QWidget *type = LinePaletteContents::lineTypePicker(m_lineViewModel, true);
    type->setToolTip(tr("Line type"));
    stack->addWidget(type);
    auto *ends = row(SpacingConstants::normal);
    ends->addWidget(LinePaletteContents::lineEndPicker(m_lineViewModel, false), 1);
    ends->addWidget(LinePaletteContents::lineEndPicker(m_lineViewModel, true), 1);
    stack->addLayout(ends);
    m_refreshToken = m_lineViewModel->observeRefresh([this](int) { applyStates(); });
    applyStates();
}

// Widgets in nested layouts are still direct children of the section, so this search finds the
// title label and the pickers without descending into them; in Qt their inner widgets follow the
// parent's enabled state.
void LineStyleSection::applyStates()
{
    // Without a canvas styles' line to edit, the pickers wait disabled; the popover stays.
    for (QWidget *picker : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (!qobject_cast<PalettePopoverButton *>(picker))
            picker->setEnabled(!m_lineViewModel->disabled());
}

// Adds a margin of 6 to a side chosen by the control size: mini gives 18, small 26 and large 54.
// Regular and extraLarge leave the switch and share 30.
int LineStyleSection::popoverButtonSide()
{
    constexpr int margin = 6;
    switch (PaletteConstants::shared().controlSize.get()) {
    case PaletteControlSize::mini: return 12 + margin;
    case PaletteControlSize::small: return 20 + margin;
    case PaletteControlSize::large: return 48 + margin;
    case PaletteControlSize::regular:
    case PaletteControlSize::extraLarge: break;
    }
    return 24 + margin;
}

// PaletteDivider ---------------------------------------------------------------------------------------

PaletteDivider::PaletteDivider(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("paletteDivider"));
    auto *stack = column(0);
    setLayout(stack);
    // The gaps belong to the divider, so the palette can stack groups and dividers in a column
    // made with a spacing of 0.
    stack->addSpacing(int(SpacingConstants::medium));
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    stack->addWidget(line);
    stack->addSpacing(int(SpacingConstants::normal));
}

// CanvasAppearanceLinePalettePopover ----------------------------------------------------------------

CanvasAppearanceLinePalettePopover::CanvasAppearanceLinePalettePopover(std::shared_ptr<LineStyleViewModel> viewModel, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("canvasAppearanceLinePalette"));
    auto *stack = column(SpacingConstants::normal);
    stack->setContentsMargins(8, 8, 8, 8);
    setLayout(stack);
    auto *title = row(SpacingConstants::small);
    title->addStretch(1);
    auto *picture = new QLabel;
    picture->setPixmap(PaletteTypes::image(PaletteType::line).pixmap(16, 16));
    title->addWidget(picture);
    title->addWidget(new QLabel(PaletteTypes::title(PaletteType::line)));
    title->addStretch(1);
    stack->addLayout(title);
    // The popover uses the full display mode whatever mode the palette around the button has. The
    // view model pointer is moved here and must not be read afterwards.
    auto *contents = new LinePaletteContents(std::move(viewModel), DisplayMode::full);
    contents->setMinimumWidth(minimumContentWidth);
    stack->addWidget(contents);
}

void CanvasAppearanceLinePalettePopover::registerContent()
{
    for (const bool lines : {true, false}) {
        // Each maker captures the flag by value, because it runs after the loop has ended. The
        // view model is looked up when the content is made, from the environment given then, so
        // registration needs no window.
        PaletteContentRegistry::registerMaker(lines ? PaletteType::canvasAppearanceLines : PaletteType::canvasAppearanceConnections,
                                              [lines](const Palette &, const PaletteEnvironment &environment) -> QWidget * {
                                                  auto *window = dynamic_cast<TavloViewModel *>(environment.viewModel);
                                                  const auto appearance = window ? window->canvasAppearanceViewModel.get() : nullptr;
                                                  std::shared_ptr<LineStyleViewModel> model;
                                                  // Both branches are converted to the base pointer
                                                  // type, since the two derived shared pointers have
                                                  // no common type for the conditional. Without a
                                                  // window or an appearance view model the pointer
                                                  // stays null and is passed on as it is.
                                                  if (appearance)
                                                      model = lines ? std::shared_ptr<LineStyleViewModel>(appearance->lineViewModel())
                                                                    : std::shared_ptr<LineStyleViewModel>(appearance->connectionViewModel());
                                                  return new CanvasAppearanceLinePalettePopover(model);
                                              });
    }
}
