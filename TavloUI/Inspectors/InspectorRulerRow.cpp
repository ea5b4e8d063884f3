/*
 * Puts a palette's button and its optional controls on one fixed-height line. A palette enters
 * through placeContent, which builds the row in ruler mode and otherwise places the controls
 * directly. minimumSizeHint lets the row shrink down to its button, and resizeEvent hides the
 * controls on the way there and shows them again when there is room.
 */
#include "InspectorRulerRow.h"

#include <TavloUI/PaletteChrome/SmartPaletteButton.h>
#include <TavloUI/Palettes/PaletteConstants.h>

#include <QtWidgets/QHBoxLayout>

InspectorRulerRow::InspectorRulerRow(PaletteType type, const PaletteEnvironment &environment, QWidget *controls,
                                     QWidget *parent)
    : QWidget(parent), m_controls(controls)
{
    setObjectName(QStringLiteral("inspectorRulerRow.") + PaletteTypes::rawValue(type));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(int(SpacingConstants::normal));
    // The popover opens below the ruler bar; the button reads in the text colour only while its
    // palette is the window's column selection.
    m_button = new SmartPaletteButton(type, environment, Qt::BottomEdge, PaletteButtonTint::columnSelection);
    m_button->setObjectName(QStringLiteral("rulerPaletteButton"));
    layout->addWidget(m_button, 0, Qt::AlignVCenter);
    if (m_controls)
        layout->addWidget(m_controls, 1, Qt::AlignVCenter);
    else
        layout->addStretch(1);
    setFixedHeight(int(PaletteConstants::rulerControlHeight));
}

void InspectorRulerRow::placeContent(QWidget *palette, PaletteType type, const PaletteEnvironment &environment,
                                     DisplayMode mode, QWidget *controls)
{
    // The palette must have no layout yet, since Qt does not install a second one.
    auto *layout = new QHBoxLayout(palette);
    layout->setContentsMargins(0, 0, 0, 0);
    if (mode == DisplayMode::ruler)
        layout->addWidget(new InspectorRulerRow(type, environment, controls));
    else if (controls)
        layout->addWidget(controls);
}

QSize InspectorRulerRow::minimumSizeHint() const
{
    return m_button->sizeHint();
}

void InspectorRulerRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!m_controls)
        return;
    // Size hints do not depend on the current width, so the threshold stays the same while the
    // controls are hidden. With a button of 30, spacing of 8 and controls of 100, they show from
    // 138 and are hidden at 137.
    const int needed = m_button->sizeHint().width() + int(SpacingConstants::normal) + m_controls->sizeHint().width();
    m_controls->setVisible(width() >= needed);
}
