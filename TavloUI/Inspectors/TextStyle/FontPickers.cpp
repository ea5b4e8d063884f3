/*
 * Provides the font controls of the palettes and ties each to a shared TextStyleViewModel, along
 * with the number formatter that adds and strips the point suffix. The family button follows the
 * view model through a refresh observer and fills its menu as it opens; a choice there is written
 * to the view model, whose refresh then brings back the new title. The two picker functions build
 * their items once and leave the current value to an inspector binding. The view model must not be
 * null, since the button and both functions use it straight away.
 */
#include "FontPickers.h"

#include <TavloUI/Controls/InkedPicture.h>
#include <TavloUI/Inspectors/InspectorBinding.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QFontDatabase>
#include <QtWidgets/QMenu>

#include <set>

// PtNumberFormatter --------------------------------------------------------------------------------

PtNumberFormatter::PtNumberFormatter(std::optional<double> minimum, InputAction inputAction)
    : m_inputAction(std::move(inputAction))
{
    setMaximumFractionDigits(1);
    setMinimum(minimum);
}

QString PtNumberFormatter::suffix()
{
    return QCoreApplication::translate("PtNumberFormatter", "pt", "point abbreviation");
}

QString PtNumberFormatter::stringFromNumber(double value) const
{
    // An empty result from the base gets no suffix, so a blank field does not read " pt". A base
    // result of "12" becomes "12 pt".
    const QString number = NumberFormatter::stringFromNumber(value);
    return number.isEmpty() ? number : number + QLatin1Char(' ') + suffix();
}

std::optional<double> PtNumberFormatter::numberFromString(const QString &text, QString *errorDescription) const
{
    // The action runs before parsing, so it also hears of text that then turns out not to be a
    // number.
    if (m_inputAction)
        m_inputAction(text);
    QString bare = text;
    // The suffix is optional and the space before it is trimmed below: "12 pt" becomes "12 " and
    // then "12", while a plain "12" passes through unchanged.
    bare.remove(suffix());
    return NumberFormatter::numberFromString(bare.trimmed(), errorDescription);
}

// FontFamilyButton ---------------------------------------------------------------------------------

FontFamilyButton::FontFamilyButton(std::shared_ptr<TextStyleViewModel> viewModel, bool iconOnlyMenu, QWidget *parent)
    : QToolButton(parent), m_viewModel(std::move(viewModel)), m_iconOnly(iconOnlyMenu), m_menu(new QMenu(this))
{
    setObjectName(QStringLiteral("fontFamilyButton"));
    setPopupMode(QToolButton::InstantPopup);
    setMenu(m_menu);
    if (m_iconOnly) {
        setIcon(InkedPicture::icon(QStringLiteral(":/TavloUI/palettes/textformat.characters.svg")));
        setToolButtonStyle(Qt::ToolButtonIconOnly);
    } else {
        setToolButtonStyle(Qt::ToolButtonTextOnly);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // The menu is made as it opens: the canvas's fonts are those of that moment.
    connect(m_menu, &QMenu::aboutToShow, this, &FontFamilyButton::rebuildMenu);
    m_refreshToken = m_viewModel->observeRefresh([this](int) { refresh(); });
    // Sets the first title now instead of waiting for the next refresh.
    refresh();
}

QString FontFamilyButton::titleFor(const QStringList &families)
{
    if (families.size() > 1)
        return QStringLiteral("Mixed selection");
    // value(0) gives an empty string for an empty list, so a selection without any family leaves
    // the title blank.
    return families.value(0);
}

void FontFamilyButton::refresh()
{
    // The icon-only button has no title to keep up to date; its menu reads the families when it
    // opens.
    if (!m_iconOnly)
        setText(titleFor(m_viewModel->fontFamilies()));
}

void FontFamilyButton::chooseFamily(const QString &family)
{
    m_viewModel->setFontFamilies({family});
    // Reads the styles again and tells the observers, which is how this button's own title comes
    // to show the choice.
    m_viewModel->updatePalette();
}

void FontFamilyButton::rebuildMenu()
{
    // Drops the items of the previous opening; otherwise they would pile up below each other.
    m_menu->clear();
    const QStringList selected = m_viewModel->fontFamilies();
    auto add = [&](const QString &family) {
        QAction *item = m_menu->addAction(family);
        item->setCheckable(true);
        // With a mixed selection several items are checked at once, one for each family in it.
        item->setChecked(selected.contains(family));
        // The family is captured by value, because the action outlives the loop variable it came
        // from.
        connect(item, &QAction::triggered, this, [this, family] { chooseFamily(family); });
    };
    // Many runs can share a family, so each name is listed once, in the order first met on the
    // canvas.
    QStringList canvasFamilies;
    for (const VAFontDescriptor &descriptor : m_viewModel->canvasFontDescriptors())
        if (!descriptor.family().isEmpty() && !canvasFamilies.contains(descriptor.family()))
            canvasFamilies.append(descriptor.family());
    if (!canvasFamilies.isEmpty()) {
        QAction *heading = m_menu->addAction(tr("Canvas Fonts", "Canvas Fonts section header label"));
        heading->setEnabled(false);
        for (const QString &family : canvasFamilies)
            add(family);
        m_menu->addSeparator();
    }
    // A canvas family that is installed appears a second time here. Private families, such as the
    // system interface fonts on macOS, are left out because they are not meant to be chosen by
    // name.
    for (const QString &family : QFontDatabase::families())
        if (!QFontDatabase::isPrivateFamily(family))
            add(family);
}

// Pickers ----------------------------------------------------------------------------------------

MultipleValuesPickerExtended<QString> *fontFaceOptions(const std::shared_ptr<TextStyleViewModel> &viewModel,
                                                      const QStringList &faces, const QString &label)
{
    using Picker = MultipleValuesPickerExtended<QString>;
    std::vector<Picker::Item> items;
    // The face name serves as both the label and the value, so what is picked can be handed to the
    // view model unchanged.
    for (const QString &face : faces)
        items.push_back(Picker::Item::main(face, face));
    Picker::Options options;
    options.imagePosition = MultipleValuesPopUpButton::ImagePosition::ImageOnly;
    options.multipleTitle = QCoreApplication::translate("FontPalette", "mixed");
    options.pullsDown = true;
    options.customLabel = label;
    auto *picker = new Picker(std::move(items), inspectorBinding(viewModel, viewModel->fontFace()), options);
    picker->setObjectName(QStringLiteral("fontFaceOptions"));
    return picker;
}

MultipleValuesPickerExtended<ForcedCase> *fontCapOptions(const std::shared_ptr<TextStyleViewModel> &viewModel)
{
    using Picker = MultipleValuesPickerExtended<ForcedCase>;
    // The view model reads a style without a forced case as ForcedCase::None, so such text shows
    // as Original.
    std::vector<Picker::Item> items = {
        Picker::Item::main(QStringLiteral("Original"), ForcedCase::None),
        Picker::Item::main(QStringLiteral("Lowercase"), ForcedCase::Lowercase),
        Picker::Item::main(QStringLiteral("Uppercase"), ForcedCase::Uppercase),
    };
    Picker::Options options;
    options.imagePosition = MultipleValuesPopUpButton::ImagePosition::NoImage;
    options.multipleTitle = QCoreApplication::translate("FontPalette", "mixed");
    auto *picker = new Picker(std::move(items), inspectorBinding(viewModel, viewModel->forcedCase()), options);
    picker->setObjectName(QStringLiteral("fontCapOptions"));
    return picker;
}
