#pragma once
// The font controls of the font palettes, each bound to the window's TextStyleViewModel:
//
//   FontFamilyButton   the family pop-up: the families of the current canvas's text under
//                      "Canvas Fonts", then every installed family; its title is the
//                      selection's family ("Mixed selection" for several), or only an icon
//   fontFaceOptions    the typeface pull-down of the one selected family
//   fontCapOptions     the forced capitalisation pop-up
//   PtNumberFormatter  numbers shown and typed with a " pt" suffix

#include <TavloUI/Inspectors/TextStyle/TextStyleViewModel.h>
#include <TavloUI/PaletteControls/MultipleValuesPicker.h>
#include <TavloUI/PaletteControls/NumberFormatter.h>
#include <TavloUI/TavloUIExport.h>

#include <Vanta/NotificationToken.h>

#include <QtWidgets/QToolButton>

#include <functional>
#include <memory>

class QMenu;

class TAVLOUI_EXPORT PtNumberFormatter : public NumberFormatter
{
public:
    using InputAction = std::function<void(const QString &typed)>;

    /// One fraction digit at most, no lower bound unless given.
    explicit PtNumberFormatter(std::optional<double> minimum = 0.0, InputAction inputAction = {});

    /// The localised point abbreviation.
    static QString suffix();
    void setInputAction(InputAction action) { m_inputAction = std::move(action); }

    QString stringFromNumber(double value) const override;
    /// Tells the input action the text as typed, then reads it without the suffix.
    std::optional<double> numberFromString(const QString &text, QString *errorDescription = nullptr) const override;

private:
    InputAction m_inputAction;
};

class TAVLOUI_EXPORT FontFamilyButton : public QToolButton
{
    Q_OBJECT

public:
    FontFamilyButton(std::shared_ptr<TextStyleViewModel> viewModel, bool iconOnlyMenu, QWidget *parent = nullptr);

    /// What the closed button says: the selection's family, "Mixed selection", or nothing.
    static QString titleFor(const QStringList &families);
    /// The menu as it opens: the canvas's families under a heading, then every family.
    void rebuildMenu();
    /// Gives the selection `family` (what choosing it in the menu does).
    void chooseFamily(const QString &family);
    void refresh();

private:
    std::shared_ptr<TextStyleViewModel> m_viewModel;
    bool m_iconOnly;
    QMenu *m_menu;
    NotificationToken m_refreshToken;
};

/// The typeface pull-down: one item per face, labelled `label`.
TAVLOUI_EXPORT MultipleValuesPickerExtended<QString> *fontFaceOptions(const std::shared_ptr<TextStyleViewModel> &viewModel,
                                                                    const QStringList &faces, const QString &label);
/// Original, Lowercase and Uppercase.
TAVLOUI_EXPORT MultipleValuesPickerExtended<ForcedCase> *fontCapOptions(const std::shared_ptr<TextStyleViewModel> &viewModel);
