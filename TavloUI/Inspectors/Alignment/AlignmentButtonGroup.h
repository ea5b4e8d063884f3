#pragma once
// One strip of alignment buttons: square buttons joined into one rounded control, one per
// button description. The strip is enabled or disabled as a whole, by the view model's rule
// for its first button and any further rule of the palette that places it. A click first ends
// the typing in a palette field (so that a spacing typed there counts), then arranges the
// selection as it stands a moment later.

#include <TavloUI/Inspectors/Alignment/AlignmentViewModel.h>
#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/TavloUIExport.h>

#include <Vanta/NotificationToken.h>

#include <QtWidgets/QFrame>

#include <functional>
#include <memory>
#include <vector>

class QToolButton;

/// The size of one button at a palette control size.
TAVLOUI_EXPORT QSize alignmentButtonSize(PaletteControlSize controlSize);

class TAVLOUI_EXPORT AlignmentButtonGroup : public QFrame
{
    Q_OBJECT

public:
    /// How long after a click the arrangement runs.
    static constexpr int performDelayMilliseconds = 50;

    AlignmentButtonGroup(ButtonRow buttons, std::shared_ptr<AlignmentViewModel> viewModel,
                         std::function<bool()> alsoDisabled = {}, QWidget *parent = nullptr);

    const ButtonRow &buttons() const { return m_buttons; }
    const std::vector<QToolButton *> &buttonWidgets() const { return m_widgets; }
    /// Enables or disables the strip by the rules.
    void refresh();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void clicked(const ButtonDescription &button);

    ButtonRow m_buttons;
    std::shared_ptr<AlignmentViewModel> m_viewModel;
    std::function<bool()> m_alsoDisabled;
    std::vector<QToolButton *> m_widgets;
    std::vector<NotificationToken> m_tokens;
};
