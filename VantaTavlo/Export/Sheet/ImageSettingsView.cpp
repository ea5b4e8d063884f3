/*
 * Runs the image options of an export: resolution and its units, JPEG quality, the image type of
 * an HTML image map, and the EPS preview kind. Choosing a format through
 * differentiateForExportType decides which rows show and refills them from stored preferences.
 * User edits go the other way: quality and EPS preview are written to preferences, while
 * resolution, units and image type stay in the controls to be read back by the getters. Edits end
 * in somethingChanged, which takes over the chosen units before it calls the change callback, so a
 * listener reading pixelsPerPoint there gets number and units that match.
 */
#include "ImageSettingsView.h"

#include "Preferences/PreferencesController.h"

#include <TavloUI/Rendering/RenderPreferences.h>

#include <Vanta/VFEnumNameTable.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QLocale>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

const QString EPSPreviewKey = QStringLiteral("EPSPreview");
constexpr int SliderSteps = 100;

/// Numbers as the field shows them: the user's locale, without group separators.
QString plainText(double value)
{
    // Group separators are left out so that 10000 appears as plain digits; seven significant
    // digits hide float noise, so 0.1f reads 0.1.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'g', 7);
}

// Reads the user's locale first and falls back to C notation, so a number with a decimal point can
// still be read where the locale writes a comma. Text that is no number, infinity and NaN all give
// nullopt.
std::optional<double> plainNumber(const QString &text)
{
    bool ok = false;
    double value = QLocale().toDouble(text, &ok);
    if (!ok)
        value = QLocale::c().toDouble(text, &ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// Adding the children to the layout makes them children of the new row, so hiding the row hides
// them all. The closing stretch keeps them packed at the leading edge.
QWidget *row(QWidget *parent, std::initializer_list<QWidget *> widgets)
{
    auto *widget = new QWidget(parent);
    auto *layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *child : widgets)
        layout->addWidget(child);
    layout->addStretch(1);
    return widget;
}

} // namespace

// Maps the stored names to the values 0 to 3. The pane has buttons only for 0 and 1, whose numbers
// match the buttons' tag properties.
VFPreference *ImageSettingsView::epsPreviewPreference()
{
    VFEnumNameTable table(0);
    const char *const names[] = {"none", "DOS_TIFF", "DOS_WMF", "EPSI"};
    for (int value = 0; value < 4; ++value)
        table.setName(QString::fromLatin1(names[value]), value);
    return VFPreference::preferenceForKey(EPSPreviewKey, table);
}

ImageSettingsView::ImageSettingsView(QWidget *parent)
    : QWidget(parent)
    , m_resolutionField(new QLineEdit(this))
    , m_unitsPopUp(new QComboBox(this))
    , m_jpegButton(new QRadioButton(tr("JPEG"), this))
    , m_pngButton(new QRadioButton(tr("PNG"), this))
    , m_tiffButton(new QRadioButton(tr("TIFF"), this))
    , m_compressionSlider(new QSlider(Qt::Horizontal, this))
    , m_epsNoneButton(new QRadioButton(tr("None"), this))
    , m_epsDosTiffButton(new QRadioButton(tr("TIFF (DOS)"), this))
{
    setObjectName(QStringLiteral("imageSettingsView"));
    m_resolutionField->setObjectName(QStringLiteral("resolutionField"));
    m_unitsPopUp->setObjectName(QStringLiteral("resolutionUnitsPopUp"));
    m_compressionSlider->setObjectName(QStringLiteral("compressionSlider"));
    m_jpegButton->setObjectName(QStringLiteral("jpegButton"));
    m_pngButton->setObjectName(QStringLiteral("pngButton"));
    m_tiffButton->setObjectName(QStringLiteral("tiffButton"));
    m_epsNoneButton->setObjectName(QStringLiteral("epsPreviewNoneButton"));
    m_epsDosTiffButton->setObjectName(QStringLiteral("epsPreviewDosTiffButton"));

    m_resolutionField->setMaximumWidth(80);
    m_resolutionField->setText(QStringLiteral("72"));
    m_unitsPopUp->addItem(tr("pixels/inch"), 0);
    m_unitsPopUp->addItem(tr("pixels/cm"), 1);
    m_compressionSlider->setRange(0, SliderSteps);
    m_epsNoneButton->setProperty("tag", 0);
    m_epsDosTiffButton->setProperty("tag", 1);

    // Separate groups keep the two choices independent: checking an image type unchecks the other
    // image types but leaves the EPS preview choice alone.
    auto *typeGroup = new QButtonGroup(this);
    for (QRadioButton *button : {m_jpegButton, m_pngButton, m_tiffButton})
        typeGroup->addButton(button);
    auto *epsGroup = new QButtonGroup(this);
    epsGroup->addButton(m_epsNoneButton);
    epsGroup->addButton(m_epsDosTiffButton);

    m_resolutionRow = row(this, {new QLabel(tr("Resolution:"), this), m_resolutionField, m_unitsPopUp});
    m_resolutionRow->setObjectName(QStringLiteral("resolutionControl"));
    m_radioButtonsRow = row(this, {new QLabel(tr("Image:"), this), m_jpegButton, m_pngButton, m_tiffButton});
    m_radioButtonsRow->setObjectName(QStringLiteral("radioButtonsStackView"));
    m_compressionRow = row(this, {new QLabel(tr("Quality:"), this), m_compressionSlider});
    m_compressionRow->setObjectName(QStringLiteral("compressionControlStackView"));
    m_compressionSlider->setMinimumWidth(160);
    m_epsPreviewRow = row(this, {new QLabel(tr("Preview:"), this), m_epsNoneButton, m_epsDosTiffButton});
    m_epsPreviewRow->setObjectName(QStringLiteral("epsPreviewStackView"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    for (QWidget *child : {m_radioButtonsRow, m_resolutionRow, m_compressionRow, m_epsPreviewRow})
        layout->addWidget(child);

    // These signals come from user action. Filling the controls from code with setText, setChecked
    // or setCurrentIndex does not emit them, so a refill does not come back as an edit.
    connect(m_resolutionField, &QLineEdit::editingFinished, this, &ImageSettingsView::resolutionControlDidEndEditing);
    connect(m_unitsPopUp, &QComboBox::activated, this, [this] { somethingChanged(); });
    for (QRadioButton *button : {m_jpegButton, m_pngButton, m_tiffButton})
        connect(button, &QRadioButton::clicked, this, [this, button] { typeButtonClicked(button); });
    for (QRadioButton *button : {m_epsNoneButton, m_epsDosTiffButton})
        connect(button, &QRadioButton::clicked, this, [this, button] { selectEpsPreviewButton(button); });
    connect(m_compressionSlider, &QSlider::sliderReleased, this, &ImageSettingsView::compressionSliderUpdated);
    // Qt emits actionTriggered before the slider's value is updated. The queued call runs
    // afterwards and so stores the new value; a direct call would store the old one.
    connect(m_compressionSlider, &QSlider::actionTriggered, this, [this](int action) {
        // Keyboard and page steps end at once; drags end at the release.
        if (action != QAbstractSlider::SliderMove)
            QMetaObject::invokeMethod(this, &ImageSettingsView::compressionSliderUpdated, Qt::QueuedConnection);
    });
}

float ImageSettingsView::fieldValue() const
{
    return float(plainNumber(m_resolutionField->text()).value_or(0));
}

// Divides the shown number by the points in one unit: with 72 points to the inch, 144 pixels/inch
// gives 2. Unreadable text counts as 1 pixel per point, unlike fieldValue, which gives 0.
float ImageSettingsView::pixelsPerPoint() const
{
    const std::optional<double> value = plainNumber(m_resolutionField->text());
    if (!value)
        return 1.0f;
    return float(*value / ExportEnums::pointsPerUnit(m_resolutionUnits));
}

// Inverse of pixelsPerPoint within the allowed range; values outside it are clamped, so reading
// back may give a different scale.
void ImageSettingsView::setPixelsPerPoint(float pixelsPerPoint)
{
    const double value = double(pixelsPerPoint) * ExportEnums::pointsPerUnit(m_resolutionUnits);
    const double shown = std::clamp(value, MinimumResolution, MaximumResolution);
    m_resolutionField->setText(plainText(double(float(shown))));
    // Remembered as read back from the text, not as passed in, so the later comparison in
    // resolutionControlDidEndEditing sees the same rounding.
    m_lastResolution = fieldValue();
}

HTMLImageMapImageType ImageSettingsView::htmlImageType() const
{
    if (m_jpegButton->isChecked())
        return HTMLImageMapImageType::JPEG;
    if (m_pngButton->isChecked())
        return HTMLImageMapImageType::PNG;
    return HTMLImageMapImageType::TIFF;
}

void ImageSettingsView::setHtmlImageType(HTMLImageMapImageType type)
{
    switch (type) {
    case HTMLImageMapImageType::JPEG:
        m_jpegButton->setChecked(true);
        break;
    case HTMLImageMapImageType::PNG:
        m_pngButton->setChecked(true);
        break;
    default:
        m_tiffButton->setChecked(true);
        break;
    }
}

void ImageSettingsView::setShowRadioButtons(bool show)
{
    m_showRadioButtons = show;
    m_radioButtonsRow->setHidden(!show);
}

// The units must be updated before the callback, because pixelsPerPoint divides by them. The
// number itself is not converted: 72 pixels/inch becomes 72 pixels/cm when the units change.
void ImageSettingsView::somethingChanged()
{
    m_resolutionUnits = m_unitsPopUp->currentData().toInt() == 1 ? ResolutionUnits::PixelsPerCentimeter
                                                                 : ResolutionUnits::PixelsPerInch;
    ExportViews::notify(m_settingsDidChange);
}

// With a button, stores its tag as the preference; with null, only brings the buttons in line with
// the stored value. Both cases notify, and differentiateForImageType relies on that.
void ImageSettingsView::selectEpsPreviewButton(QRadioButton *sender)
{
    VFPreference *preference = epsPreviewPreference();
    if (sender)
        preference->setEnumeratedValue(sender->property("tag").toInt());
    // Stored values 2 and 3 have no button and show as None; they stay stored until the user
    // clicks one.
    const bool dosTiff = preference->enumeratedValue() == 1;
    m_epsDosTiffButton->setChecked(dosTiff);
    m_epsNoneButton->setChecked(!dosTiff);
    somethingChanged();
}

// The notification for a changed image type comes out of differentiateForImageType, through
// selectEpsPreviewButton.
void ImageSettingsView::typeButtonClicked(QRadioButton *sender)
{
    if (sender == m_jpegButton)
        differentiateForImageType(ExportType::JPEG);
    else if (sender == m_pngButton)
        differentiateForImageType(ExportType::PNG);
    else if (sender == m_tiffButton)
        differentiateForImageType(ExportType::TIFF);
}

// Turns the slider position into a fraction from 0 to 1, so 85 is stored as 0.85.
void ImageSettingsView::compressionSliderUpdated()
{
    PreferencesController::sharedPreferenceController().setCompressionFactor(float(m_compressionSlider->value())
                                                                             / float(SliderSteps));
    somethingChanged();
}

// Rounds instead of truncating: 0.29 held as a float gives about 28.999999, which must show as 29,
// not 28.
void ImageSettingsView::showCompressionPreference()
{
    const double quality = RenderPreferences::fromUserDefaults().jpegQuality;
    m_compressionSlider->setValue(int(std::lround(quality * SliderSteps)));
}

// Trims everything but digits from both ends, then cuts to a whole number from 1 to 10000. "300
// dpi" becomes 300, "72.9" becomes 72, "0" becomes 1, and text without digits falls back to 72.
void ImageSettingsView::resolutionControlDidEndEditing()
{
    QString text = m_resolutionField->text();
    const auto notDigit = [](QChar c) { return !c.isDigit(); };
    while (!text.isEmpty() && notDigit(text.front()))
        text.remove(0, 1);
    while (!text.isEmpty() && notDigit(text.back()))
        text.chop(1);
    if (const std::optional<double> number = plainNumber(text)) {
        const qint64 whole = std::clamp<qint64>(qint64(*number), 1, 10000);
        m_resolutionField->setText(plainText(double(whole)));
    } else {
        m_resolutionField->setText(QStringLiteral("72"));
    }
    // Leaving the field also ends editing, so listeners are told only when the number differs from
    // the last one.
    if (fieldValue() != m_lastResolution) {
        m_lastResolution = fieldValue();
        somethingChanged();
    }
}

void ImageSettingsView::differentiateForExportType(ExportType type)
{
    m_exportType = type;
    m_unitsPopUp->setItemData(0, 0);
    m_unitsPopUp->setItemData(1, 1);
    // Must come before the branches below: they can reach somethingChanged, which reads the units
    // back from the pop-up and would otherwise overwrite m_resolutionUnits with an old choice.
    m_unitsPopUp->setCurrentIndex(m_unitsPopUp->findData(int(m_resolutionUnits)));
    // These formats leave the rows as they were and send no notification.
    if (type == ExportType::OutlinerXML || type == ExportType::Native || type == ExportType::VisioXML)
        return;
    m_epsPreviewRow->setHidden(type != ExportType::EPS);
    if (type == ExportType::JPEG) {
        setShowRadioButtons(false);
        showCompressionPreference();
        differentiateForImageType(ExportType::JPEG);
    } else if (type == ExportType::HTMLImageMap) {
        // An image map keeps the image type already checked, and the quality row follows that
        // type. The rows are set directly here, so this branch does not notify.
        const HTMLImageMapImageType imageType = htmlImageType();
        setShowRadioButtons(true);
        setHtmlImageType(imageType);
        if (imageType == HTMLImageMapImageType::JPEG)
            showCompressionPreference();
        m_compressionRow->setHidden(imageType != HTMLImageMapImageType::JPEG);
    } else {
        setShowRadioButtons(false);
        differentiateForImageType(type);
    }
}

// Shows the rows that suit one image type. PSD, PDF and SVG hide them and return without
// notifying; the other types end in a notification.
void ImageSettingsView::differentiateForImageType(ExportType type)
{
    if (type == ExportType::PSD || type == ExportType::PDF || type == ExportType::SVG) {
        for (QWidget *widget : {m_compressionRow, m_radioButtonsRow, m_resolutionRow,
                                static_cast<QWidget *>(m_resolutionField), static_cast<QWidget *>(m_unitsPopUp)})
            widget->hide();
        return;
    }
    m_compressionRow->setHidden(type != ExportType::JPEG);
    const bool hideResolution = type == ExportType::EPS;
    // The field and pop-up are switched along with their row because the branch above hides them
    // one by one, and an explicitly hidden child stays hidden when its parent is shown again.
    for (QWidget *widget : {m_resolutionRow, static_cast<QWidget *>(m_resolutionField), static_cast<QWidget *>(m_unitsPopUp)})
        widget->setHidden(hideResolution);
    if (type == ExportType::JPEG)
        showCompressionPreference();
    selectEpsPreviewButton();
}
