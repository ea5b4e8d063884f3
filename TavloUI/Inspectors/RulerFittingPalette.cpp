/*
 * Puts a palette's controls in a single row and decides when they fit. The constructor makes the
 * row and, for the ruler, its leading button; the controls join it through setDetails, which
 * relies on that row. From then on each resize of the ruler form compares the width with what
 * button and controls ask for. A null m_button marks the other display modes, where nothing is
 * hidden and the usual minimum size holds.
 */
#include "RulerFittingPalette.h"

#include <TavloUI/PaletteChrome/SmartPaletteButton.h>
#include <TavloUI/Palettes/PaletteConstants.h>

#include <QtWidgets/QBoxLayout>

RulerFittingPalette::RulerFittingPalette(PaletteType type, const PaletteEnvironment &environment, DisplayMode mode,
                                         QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(int(SpacingConstants::normal));
    if (mode == DisplayMode::ruler) {
        m_button = new SmartPaletteButton(type, environment, Qt::BottomEdge);
        m_button->setObjectName(PaletteTypes::rawValue(type) + QStringLiteral("PaletteButton"));
        layout->addWidget(m_button, 0, Qt::AlignVCenter);
        // The strip may be narrower than the controls: they are then hidden, not squeezed.
        layout->setSizeConstraint(QLayout::SetNoConstraint);
        setFixedHeight(int(PaletteConstants::rulerControlHeight));
    }
}

void RulerFittingPalette::setDetails(QWidget *details, DisplayMode mode)
{
    m_details = details;
    auto *layout = static_cast<QHBoxLayout *>(this->layout());
    if (!details) {
        // With no controls the stretch takes the spare width, so a button stays at the leading
        // end.
        layout->addStretch(1);
        return;
    }
    layout->addWidget(details, 1, mode == DisplayMode::ruler ? Qt::AlignVCenter : Qt::Alignment());
}

QSize RulerFittingPalette::minimumSizeHint() const
{
    // The ruler bar may narrow the palette to its button.
    if (m_button)
        return m_button->sizeHint();
    return QWidget::minimumSizeHint();
}

void RulerFittingPalette::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_button)
        fitRulerWidth(width());
}

void RulerFittingPalette::fitRulerWidth(int width)
{
    if (!m_details)
        return;
    // Size hints can be asked while the controls are hidden, so they return once the row widens.
    // With hints of 30 and 120 and a spacing of 8, they show from a width of 158.
    const int needed = m_button->sizeHint().width() + int(SpacingConstants::normal) + m_details->sizeHint().width();
    m_details->setVisible(width >= needed);
}
