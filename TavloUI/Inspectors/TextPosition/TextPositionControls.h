#pragma once
// The controls over the window's TextPositionViewModel that more than one palette shows:
//
//   alignment items     the four horizontal and three vertical alignment values with their
//                       titles, pictures and tool tips
//   TextFlowPicker      the text flow pop-up: five flows under two headings; resizing to fit
//                       is disabled while only instances of reference graphics are inspected
//   the pickers         pop-ups of the horizontal alignment, vertical placement and flow
//   segmented controls  the alignment and placement as rows of segments

#include <TavloUI/Inspectors/TextPosition/TextPositionViewModel.h>
#include <TavloUI/PaletteControls/MultipleValuesPicker.h>
#include <TavloUI/PaletteControls/PalettePickers.h>
#include <TavloUI/TavloUIExport.h>

#include <Vanta/NotificationToken.h>

#include <QtGui/QIcon>
#include <QtWidgets/QToolButton>

#include <memory>
#include <vector>

class QMenu;

struct TextPositionItem
{
    QString title;
    QString imageName;
    int value;
    QString toolTip;
};

TAVLOUI_EXPORT const std::vector<TextPositionItem> &horizontalAlignmentItems();
TAVLOUI_EXPORT const std::vector<TextPositionItem> &verticalAlignmentItems();
/// A picture of the palettes' resources.
TAVLOUI_EXPORT QIcon textPositionPicture(const QString &name);

/// The title and picture of each text flow.
TAVLOUI_EXPORT QString title(VTTextFlow flow);
TAVLOUI_EXPORT QString imageName(VTTextFlow flow);
TAVLOUI_EXPORT QIcon image(VTTextFlow flow);

class TAVLOUI_EXPORT TextFlowPicker : public QToolButton
{
    Q_OBJECT

public:
    TextFlowPicker(std::shared_ptr<TextPositionViewModel> viewModel, bool iconOnlyMenu, QWidget *parent = nullptr);

    QMenu *flowMenu() const { return m_menu; }
    /// The item of a flow, or null.
    QAction *itemFor(VTTextFlow flow) const;
    /// Shows the selection's flow (none when mixed) and which items are enabled.
    void refresh();
    void choose(VTTextFlow flow);

private:
    std::shared_ptr<TextPositionViewModel> m_viewModel;
    bool m_iconOnly;
    QMenu *m_menu;
    NotificationToken m_token;
};

TAVLOUI_EXPORT MultipleValuesPickerExtended<VTTextHorizontalAlignment> *
horizontalAlignmentPicker(const std::shared_ptr<TextPositionViewModel> &viewModel, bool imagesOnly);
TAVLOUI_EXPORT MultipleValuesPickerExtended<VTTextVerticalPlacement> *
verticalAlignmentPicker(const std::shared_ptr<TextPositionViewModel> &viewModel, bool imagesOnly);
/// Hides overflow first and follows the path last.
TAVLOUI_EXPORT MultipleValuesPickerExtended<VTTextFlow> *textFlowHudPicker(const std::shared_ptr<TextPositionViewModel> &viewModel);

TAVLOUI_EXPORT MultiValueSegmentedControl<VTTextHorizontalAlignment> *
horizontalAlignmentSegments(const std::shared_ptr<TextPositionViewModel> &viewModel);
TAVLOUI_EXPORT MultiValueSegmentedControl<VTTextVerticalPlacement> *
verticalAlignmentSegments(const std::shared_ptr<TextPositionViewModel> &viewModel);
