/*
 * Lays out a pair of colour wells around a swap button, and a simpler labelled row with one well.
 * The public constructor and mini() both lead to one private constructor, where a flag decides
 * captions and widths. Each well gets the same binding that the widget keeps for itself, so edits
 * in a well and swaps meet in the same two values. A change to either value leads to refresh(),
 * which enables the button only while canSwap() holds.
 */
#include "SwitchableSwatches.h"

#include "ColorIcons.h"
#include "ColorUndoGesture.h"

#include <TavloUI/PaletteControls/PaletteLabel.h>

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

/// A well with its caption under it (none for the mini form).
QWidget *wellColumn(ColorWell *well, const std::optional<QString> &caption, QWidget *parent)
{
    auto *column = new QWidget(parent);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    // Adding the well to this layout also moves it under the column, although it was created as a
    // child of the whole row.
    layout->addWidget(well, 0, Qt::AlignHCenter);
    if (caption) {
        auto *label = new PaletteLabel(*caption, std::nullopt, column);
        QFont small = label->font();
        // Captions are a fifth smaller than the label's own font: 10 points become 8.
        small.setPointSizeF(small.pointSizeF() * 0.8);
        label->setFont(small);
        layout->addWidget(label, 0, Qt::AlignHCenter);
    }
    // Takes up spare height, so the well stays at the top when the other column is taller.
    layout->addStretch(1);
    return column;
}

} // namespace

TwoColorSwitchableSwatches::TwoColorSwitchableSwatches(ColorBinding firstColor, ColorBinding secondColor, Labels labels,
                                                       TavloViewModel *viewModel, QWidget *parent)
    : TwoColorSwitchableSwatches(std::move(firstColor), std::move(secondColor), std::move(labels), viewModel, false,
                                 parent)
{
}

TwoColorSwitchableSwatches *TwoColorSwitchableSwatches::mini(ColorBinding firstColor, ColorBinding secondColor,
                                                             const QString &firstHelpTag, const QString &secondHelpTag,
                                                             TavloViewModel *viewModel, QWidget *parent)
{
    // The captions and the swap tag stay absent, so the button gets its default help text.
    Labels labels;
    labels.firstHelpTag = firstHelpTag;
    labels.secondHelpTag = secondHelpTag;
    return new TwoColorSwitchableSwatches(std::move(firstColor), std::move(secondColor), labels, viewModel, true,
                                          parent);
}

TwoColorSwitchableSwatches::TwoColorSwitchableSwatches(ColorBinding firstColor, ColorBinding secondColor, Labels labels,
                                                       TavloViewModel *viewModel, bool mini, QWidget *parent)
    : QWidget(parent), m_firstColor(std::move(firstColor)), m_secondColor(std::move(secondColor)), m_viewModel(viewModel)
{
    setObjectName(QStringLiteral("switchableSwatches"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_first = new ColorWell(m_firstColor, viewModel, !mini, this);
    m_second = new ColorWell(m_secondColor, viewModel, !mini, this);
    // Mini wells are built without the well's own fixed width and get 50 here instead.
    for (ColorWell *well : {m_first, m_second})
        if (mini)
            well->setFixedWidth(50);
    m_first->setToolTip(labels.firstHelpTag);
    m_second->setToolTip(labels.secondHelpTag);
    m_swap = new QToolButton(this);
    m_swap->setObjectName(QStringLiteral("swapColors"));
    m_swap->setAutoRaise(true);
    m_swap->setIcon(ColorIcons::swapArrows(palette()));
    // Only an absent tag gets the default; an empty string is used as given.
    m_swap->setToolTip(labels.swapButtonHelpTag.value_or(tr("Swap colors")));
    connect(m_swap, &QToolButton::clicked, this, [this] { swapColors(); });
    // The button stands level with the wells' middles, whatever the captions under them.
    row->addWidget(wellColumn(m_first, mini ? std::nullopt : labels.firstLabel, this), 0, Qt::AlignTop);
    auto *middle = new QVBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->addWidget(m_swap);
    middle->addStretch(1);
    // Pushes the button down by half the height difference: a 30 high well and a 22 high button
    // give (30 - 22) / 2 = 4. A button taller than the well gives 0, not a negative margin.
    middle->setContentsMargins(0, std::max(0, (m_first->sizeHint().height() - m_swap->sizeHint().height()) / 2), 0, 0);
    row->addLayout(middle);
    row->addWidget(wellColumn(m_second, mini ? std::nullopt : labels.secondLabel, this), 0, Qt::AlignTop);
    // The new value is not used, because the button's state depends on both sides; refresh() reads
    // them again.
    m_tokens[0] = m_firstColor.observe([this](const MultipleValues<VTColor> &) { refresh(); });
    m_tokens[1] = m_secondColor.observe([this](const MultipleValues<VTColor> &) { refresh(); });
    // Sets the button's state once at the start, without waiting for a first change.
    refresh();
}

bool TwoColorSwitchableSwatches::canSwap() const
{
    return !m_firstColor.value().isMultiple() && !m_secondColor.value().isMultiple();
}

void TwoColorSwitchableSwatches::refresh()
{
    m_swap->setEnabled(canSwap());
}

void TwoColorSwitchableSwatches::swapColors()
{
    // Checked again because this is public and can be called without going through the button.
    if (!canSwap())
        return;
    // Both values are read before either is written. With red and blue, writing blue to the first
    // side and then reading it for the second would leave both blue.
    const MultipleValues<VTColor> a = m_firstColor.value();
    const MultipleValues<VTColor> b = m_secondColor.value();
    // Opened only after the check above, so a refused swap leaves no empty undo step. Either
    // callback may be unset and is tested before use.
    const ColorEditGesture step = ColorUndoGesture::forViewModel(m_viewModel);
    if (step.begin)
        step.begin();
    m_firstColor.setValue(b);
    m_secondColor.setValue(a);
    if (step.end)
        step.end();
}

ColorWellPaletteRow::ColorWellPaletteRow(const QString &label, const QString &helpString, ColorWell::ColorBinding color,
                                         bool fixedWidth, TavloViewModel *viewModel, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new PaletteLabel(label, std::nullopt, this));
    // The stretch keeps the label at one end and the well at the other.
    row->addStretch(1);
    m_well = new ColorWell(std::move(color), viewModel, fixedWidth, this);
    m_well->setToolTip(helpString);
    m_well->setMaximumHeight(36);
    row->addWidget(m_well);
}
