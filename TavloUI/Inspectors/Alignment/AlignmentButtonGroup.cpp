/*
 * Builds a strip of tool buttons that run arrangements through a shared view model. A change of
 * the alignable graphics or a refresh of the view model leads to refresh(), which enables or
 * disables the strip as one. A click goes the other way: focus is first moved off a palette field,
 * then a timer hands the button's description to the view model. The strip paints the rounded
 * background itself, behind its flat buttons.
 */
#include "AlignmentButtonGroup.h"

#include <TavloUI/ColorPicker/ColorSwatch.h>
#include <TavloUI/Inspectors/InspectorRows.h>
#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/PaletteControls/PaletteTextField.h>
#include <TavloUI/ViewModel/TavloViewModel.h>
#include <TavloUI/ViewModel/WindowControllerInterface.h>

#include <Vanta/VFPreference.h>

#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QToolButton>

namespace {
constexpr double cornerRadius = 4;
}

QSize alignmentButtonSize(PaletteControlSize controlSize)
{
    // The size of every palette button group's buttons.
    return {int(PaletteConstants::groupButtonWidth(controlSize)), int(PaletteConstants::groupButtonHeight(controlSize))};
}

AlignmentButtonGroup::AlignmentButtonGroup(ButtonRow buttons, std::shared_ptr<AlignmentViewModel> viewModel,
                                           std::function<bool()> alsoDisabled, QWidget *parent)
    : QFrame(parent), m_buttons(std::move(buttons)), m_viewModel(std::move(viewModel)), m_alsoDisabled(std::move(alsoDisabled))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The control size is read once, here, so a later change of it does not resize buttons already
    // made.
    const QSize size = alignmentButtonSize(PaletteConstants::shared().controlSize.get());
    for (const ButtonDescription &button : m_buttons) {
        auto *widget = new QToolButton(this);
        widget->setObjectName(QStringLiteral("align.") + button.image);
        widget->setIcon(InspectorRows::picture(button.image));
        widget->setIconSize(QSize(16, 16));
        widget->setToolTip(button.helpText);
        widget->setAutoRaise(true);
        widget->setFixedSize(size);
        // A click leaves the keyboard focus where it is.
        widget->setFocusPolicy(Qt::NoFocus);
        connect(widget, &QToolButton::clicked, this, [this, button] { clicked(button); });
        row->addWidget(widget);
        m_widgets.push_back(widget);
        // Dividers stand between buttons, so the last one gets none. The test compares
        // descriptions by value, not by position, so the others in a strip must differ from the
        // last.
        if (!(button == m_buttons.back())) {
            auto *divider = new QFrame(this);
            divider->setObjectName(QStringLiteral("alignmentDivider"));
            divider->setFrameShape(QFrame::VLine);
            divider->setFixedHeight(size.height() - 8);
            row->addWidget(divider, 0, Qt::AlignVCenter);
        }
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_tokens.push_back(m_viewModel->observeAlignableGraphics([this](const GraphicList &) { refresh(); }));
    m_tokens.push_back(m_viewModel->observeRefresh([this](int) { refresh(); }));
    refresh();
}

void AlignmentButtonGroup::refresh()
{
    // A strip without buttons asks the view model with null. The further rule is asked only when
    // the first leaves the strip enabled, and an empty function counts as no objection.
    const bool disabled = m_viewModel->isDisabled(m_buttons.empty() ? nullptr : &m_buttons.front()) || (m_alsoDisabled && m_alsoDisabled());
    setDisabled(disabled);
}

void AlignmentButtonGroup::clicked(const ButtonDescription &button)
{
    TavloViewModel *window = m_viewModel->viewModel();
    // The value typed in a palette field is stored before the arrangement runs.
    if (window && qobject_cast<PaletteTextField *>(QApplication::focusWidget()))
        if (WindowControllerInterface *controller = window->tavloWindowController())
            controller->makeCanvasFirstResponderOrClear();
    // The timer is not tied to the strip, which may be deleted before it fires. The description is
    // therefore copied in, and the weak pointer turns the click into nothing if the view model has
    // gone.
    const std::weak_ptr<AlignmentViewModel> weak = m_viewModel;
    QTimer::singleShot(performDelayMilliseconds, [weak, button] {
        if (const std::shared_ptr<AlignmentViewModel> viewModel = weak.lock())
            viewModel->perform(button);
    });
}

void AlignmentButtonGroup::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // With half a pixel taken off each side, a widget 100 wide gets a path from 0.5 to 99.5, so a
    // one-pixel outline along it covers whole pixels.
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath rounded;
    rounded.addRoundedRect(area, cornerRadius, cornerRadius);
    painter.fillPath(rounded, PaletteColors::control(palette()));
    ControlBorder::paint(painter, area, cornerRadius, isEnabled(), palette());
}
