#include "ExportFormatView.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ExportFormatView", text);
}

QString withExtension(const char *title, ExportType type)
{
    return QStringLiteral("%1 (.%2)").arg(tr(title), ExportTypes::preferredFileExtension(type).value_or(QString()));
}

bool isOn(const QCheckBox *box)
{
    return box->isChecked();
}

} // namespace

namespace ExportFormatOptions {

std::vector<ExportFormatOption> formatOptionTitles(ExportType type)
{
    switch (type) {
    case ExportType::PNG:
        return {{withExtension("PNG Image", type), {}}};
    case ExportType::JPEG:
        return {{withExtension("JPEG Image", type), {}}};
    case ExportType::BMP:
        return {{withExtension("BMP Image", type), {}}};
    case ExportType::GIF:
        return {{withExtension("GIF Image", type), {}}};
    case ExportType::TIFF:
        return {{withExtension("TIFF Image", type), {}}};
    case ExportType::PSD:
        return {{withExtension("Photoshop Document", type), {}}};
    case ExportType::OutlinerXML:
        return {{withExtension("Outline", type), {}}};
    case ExportType::Native: {
        std::vector<ExportFormatOption> options;
        const std::pair<const char *, TavloFileExtension> kinds[] = {
            {"VantaTavlo Document", TavloFileExtension::Document},
            {"VantaTavlo Stencil", TavloFileExtension::Stencil},
            {"VantaTavlo Template", TavloFileExtension::Template},
        };
        for (const auto &[title, kind] : kinds) {
            const QString extension = ExportEnums::stringValue(kind);
            options.push_back({QStringLiteral("%1 (.%2)").arg(tr(title), extension), extension});
        }
        return options;
    }
    case ExportType::PDF:
        return {{withExtension("PDF Document", type), {}}};
    case ExportType::EPS:
        return {{withExtension("Encapsulated PostScript", type), {}}};
    case ExportType::HTMLImageMap:
        return {{withExtension("HTML Image Map", type), {}}};
    case ExportType::SVG:
        return {{withExtension("SVG Image", type), {}}};
    case ExportType::VisioXML:
        return {{withExtension("Visio XML Drawing", type), {}}};
    }
    return {{ExportTypes::toolbarTitle(type), {}}};
}

std::vector<std::pair<QString, VTDocumentFormat>> documentFormats()
{
    return {
        //: zipped file type popup option
        {tr("Single File (Zipped)"), VTDocumentFormat::Format3},
        //: package file type popup option
        {tr("Package"), VTDocumentFormat::Format4},
        //: flat file type popup option
        {tr("Legacy (Uncompressed Single File)"), VTDocumentFormat::Format0},
        //: flat file type popup option
        {tr("Legacy (Compressed Single File)"), VTDocumentFormat::Format1},
        //: package flat file type popup option
        {tr("Legacy (Uncompressed Package)"), VTDocumentFormat::Format2},
    };
}

} // namespace ExportFormatOptions

ExportFormatView::ExportFormatView(QWidget *parent)
    : QWidget(parent)
    , m_staticFormatLabel(new QLabel(this))
    , m_formatPopUp(new QComboBox(this))
    , m_infoButton(new QToolButton(this))
    , m_copyLinkedImagesCheckbox(new QCheckBox(tr("Copy linked images into the document"), this))
    , m_readOnlyCheckBox(new QCheckBox(tr("Read only"), this))
    , m_flatFilePopUp(new QComboBox(this))
    , m_compressCheckBox(new QCheckBox(tr("Compress"), this))
    , m_includeNotesCheckBox(new QCheckBox(tr("Include notes"), this))
    , m_formatDetailsStackView(new QWidget(this))
    , m_transparencyCheckbox(new QCheckBox(tr("Transparent background"), this))
{
    setObjectName(QStringLiteral("exportFormatView"));
    m_staticFormatLabel->setObjectName(QStringLiteral("staticFormatLabel"));
    m_formatPopUp->setObjectName(QStringLiteral("formatPopUp"));
    m_flatFilePopUp->setObjectName(QStringLiteral("flatFilePopUp"));
    m_copyLinkedImagesCheckbox->setObjectName(QStringLiteral("copyLinkedImagesCheckbox"));
    m_readOnlyCheckBox->setObjectName(QStringLiteral("readOnlyCheckBox"));
    m_compressCheckBox->setObjectName(QStringLiteral("compressCheckBox"));
    m_includeNotesCheckBox->setObjectName(QStringLiteral("includeNotesCheckBox"));
    m_transparencyCheckbox->setObjectName(QStringLiteral("transparencyCheckbox"));
    m_formatDetailsStackView->setObjectName(QStringLiteral("formatDetailsStackView"));
    m_infoButton->setText(QStringLiteral("i"));
    m_infoButton->setAutoRaise(true);
    QFont bold = m_staticFormatLabel->font();
    bold.setBold(true);
    m_staticFormatLabel->setFont(bold);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->addWidget(new QLabel(tr("Format:"), this));
    header->addWidget(m_staticFormatLabel, 1);
    header->addWidget(m_formatPopUp, 1);
    header->addWidget(m_infoButton);

    auto *details = new QVBoxLayout(m_formatDetailsStackView);
    details->setContentsMargins(0, 0, 0, 0);
    details->setSpacing(2);
    for (QWidget *child : std::initializer_list<QWidget *> {m_flatFilePopUp, m_copyLinkedImagesCheckbox,
                                                            m_readOnlyCheckBox, m_compressCheckBox,
                                                            m_includeNotesCheckBox, m_transparencyCheckbox})
        details->addWidget(child);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addLayout(header);
    layout->addWidget(m_formatDetailsStackView);

    for (QCheckBox *box : {m_copyLinkedImagesCheckbox, m_readOnlyCheckBox, m_compressCheckBox,
                           m_includeNotesCheckBox, m_transparencyCheckbox})
        connect(box, &QCheckBox::clicked, this, &ExportFormatView::somethingChanged);
    for (QComboBox *popup : {m_formatPopUp, m_flatFilePopUp})
        connect(popup, &QComboBox::activated, this, &ExportFormatView::somethingChanged);
    m_formatPopUp->hide();
}

bool ExportFormatView::compressOnDisk() const
{
    return isOn(m_compressCheckBox);
}

void ExportFormatView::setCompressOnDisk(bool on)
{
    m_compressCheckBox->setChecked(on);
}

bool ExportFormatView::readOnly() const
{
    return isOn(m_readOnlyCheckBox);
}

void ExportFormatView::setReadOnly(bool on)
{
    m_readOnlyCheckBox->setChecked(on);
}

bool ExportFormatView::copyLinkedImages() const
{
    return isOn(m_copyLinkedImagesCheckbox);
}

void ExportFormatView::setCopyLinkedImages(bool on)
{
    m_copyLinkedImagesCheckbox->setChecked(on);
}

bool ExportFormatView::includeNotes() const
{
    return !m_includeNotesCheckBox->isHidden() && isOn(m_includeNotesCheckBox);
}

void ExportFormatView::setIncludeNotes(bool on)
{
    m_includeNotesCheckBox->setChecked(on);
}

bool ExportFormatView::useTransparency() const
{
    return !m_transparencyCheckbox->isHidden() && isOn(m_transparencyCheckbox);
}

void ExportFormatView::setUseTransparency(bool on)
{
    m_transparencyCheckbox->setChecked(on);
}

void ExportFormatView::setHtmlImageType(std::optional<HTMLImageMapImageType> type)
{
    m_htmlImageType = type;
    if (!m_exportType)
        return;
    QString title = ExportFormatOptions::formatOptionTitles(*m_exportType).front().title;
    if (type)
        title += QStringLiteral("+ (.%1)").arg(ExportEnums::preferredFileExtension(*type));
    m_staticFormatLabel->setText(title);
}

void ExportFormatView::somethingChanged()
{
    if (m_exportType == ExportType::Native) {
        const std::vector<ExportFormatOption> options = ExportFormatOptions::formatOptionTitles(ExportType::Native);
        const int index = m_formatPopUp->currentData().isValid() ? m_formatPopUp->currentData().toInt() : -1;
        if (index >= 0 && size_t(index) < options.size() && options[size_t(index)].extension)
            if (const std::optional<TavloFileExtension> kind = ExportEnums::extensionFor(*options[size_t(index)].extension))
                m_tavloSubTypeExtension = *kind;
        if (m_flatFilePopUp->currentData().isValid())
            m_flatOption = VTDocumentFormat(m_flatFilePopUp->currentData().toInt());
    }
    ExportViews::notify(m_settingsDidChange);
}

void ExportFormatView::differentiateForExportType(ExportType type)
{
    m_exportType = type;
    const std::vector<ExportFormatOption> options = ExportFormatOptions::formatOptionTitles(type);
    if (options.size() < 2) {
        m_staticFormatLabel->show();
        m_formatPopUp->hide();
        m_staticFormatLabel->setText(options.empty() ? QString() : options.front().title);
    } else {
        m_staticFormatLabel->hide();
        m_formatPopUp->show();
        m_formatPopUp->clear();
        const QString current = ExportEnums::stringValue(m_tavloSubTypeExtension);
        for (size_t i = 0; i < options.size(); ++i) {
            m_formatPopUp->addItem(options[i].title, int(i));
            if (options[i].extension && *options[i].extension == current)
                m_formatPopUp->setCurrentIndex(int(i));
        }
    }
    for (QWidget *widget : std::initializer_list<QWidget *> {m_copyLinkedImagesCheckbox, m_readOnlyCheckBox,
                                                             m_flatFilePopUp, m_compressCheckBox})
        widget->hide();
    const bool pdf = type == ExportType::PDF;
    if (type == ExportType::OutlinerXML) {
        m_compressCheckBox->show();
    } else if (type == ExportType::Native) {
        m_copyLinkedImagesCheckbox->show();
        m_readOnlyCheckBox->show();
        m_flatFilePopUp->show();
        m_flatFilePopUp->clear();
        for (const auto &[title, format] : ExportFormatOptions::documentFormats()) {
            m_flatFilePopUp->addItem(title, int(format));
            if (format == m_flatOption)
                m_flatFilePopUp->setCurrentIndex(m_flatFilePopUp->count() - 1);
        }
    } else if (pdf) {
        m_includeNotesCheckBox->show();
        m_formatDetailsStackView->show();
    }
    if (!pdf) {
        m_includeNotesCheckBox->hide();
        const bool documentKind = type == ExportType::OutlinerXML || type == ExportType::Native;
        m_formatDetailsStackView->setHidden(!documentKind);
    }
    const bool opaque = type == ExportType::JPEG || type == ExportType::GIF || type == ExportType::OutlinerXML
                        || type == ExportType::Native || type == ExportType::VisioXML;
    if (opaque) {
        m_transparencyCheckbox->hide();
    } else {
        m_transparencyCheckbox->show();
        m_formatDetailsStackView->show();
    }
}
