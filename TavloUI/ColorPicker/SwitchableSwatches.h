#pragma once
// Two colour wells with a button between them that swaps their colours, for the palettes that
// edit a pair of colours (two-colour fills and strokes). The full form has optional captions
// under 60-point wells; the mini form has 50-point wells and no captions. A swap is one change
// to undo, and is offered only while both sides hold a single colour or none: a mixed side
// cannot be written back, so swapping it would move only the other half.

#include "ColorWell.h"

#include <TavloUI/TavloUIExport.h>

#include <QtWidgets/QWidget>

#include <optional>

class QToolButton;
class TavloViewModel;

class TAVLOUI_EXPORT TwoColorSwitchableSwatches : public QWidget
{
    Q_OBJECT

public:
    using ColorBinding = ColorWell::ColorBinding;

    struct Labels
    {
        std::optional<QString> firstLabel;
        std::optional<QString> secondLabel;
        QString firstHelpTag;
        QString secondHelpTag;
        std::optional<QString> swapButtonHelpTag; ///< absent: "Swap colors"
    };

    TwoColorSwitchableSwatches(ColorBinding firstColor, ColorBinding secondColor, Labels labels,
                               TavloViewModel *viewModel, QWidget *parent = nullptr);
    /// The compact form: 50-point wells, no captions.
    static TwoColorSwitchableSwatches *mini(ColorBinding firstColor, ColorBinding secondColor,
                                            const QString &firstHelpTag, const QString &secondHelpTag,
                                            TavloViewModel *viewModel, QWidget *parent = nullptr);

    /// Writes each side's value into the other, the first side first, as one undo step.
    void swapColors();
    /// Whether a swap can move both sides (neither is mixed).
    bool canSwap() const;

    ColorWell *firstWell() const { return m_first; }
    ColorWell *secondWell() const { return m_second; }
    QToolButton *swapButton() const { return m_swap; }

private:
    TwoColorSwitchableSwatches(ColorBinding firstColor, ColorBinding secondColor, Labels labels,
                               TavloViewModel *viewModel, bool mini, QWidget *parent);
    void refresh();

    ColorBinding m_firstColor;
    ColorBinding m_secondColor;
    TavloViewModel *m_viewModel;
    ColorWell *m_first = nullptr;
    ColorWell *m_second = nullptr;
    QToolButton *m_swap = nullptr;
    NotificationToken m_tokens[2];
};

/// A palette row: a label, a spacer and a well with a help tag.
class TAVLOUI_EXPORT ColorWellPaletteRow : public QWidget
{
    Q_OBJECT

public:
    ColorWellPaletteRow(const QString &label, const QString &helpString, ColorWell::ColorBinding color, bool fixedWidth,
                        TavloViewModel *viewModel, QWidget *parent = nullptr);
    ColorWell *well() const { return m_well; }

private:
    ColorWell *m_well = nullptr;
};
