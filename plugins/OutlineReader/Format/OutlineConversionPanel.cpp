#include "OutlineConversionPanel.h"

#include "LayoutStyleMenu.h"
#include "OutlineStrings.h"
#include "VTTreelaneFilter.h"

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Import/VTImportFilter.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <QtGui/QImage>
#include <QtGui/QPixmap>

#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

OutlineConversionPanel::OutlineConversionPanel(VTTreelaneFilter &filter, QWidget *parent)
    : QWidget(parent)
    , m_filter(filter)
    , m_stylePopUp(new QPushButton(this))
    , m_styleMenu(new QMenu(m_stylePopUp))
    , m_outlinePreview(new QLabel(this))
    , m_styleMappingTable(new QTableWidget(0, 2, this))
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(OutlineStrings::tr("Import template:"), this));
    m_stylePopUp->setObjectName(QStringLiteral("stylePopUp"));
    m_stylePopUp->setMenu(m_styleMenu);
    layout->addWidget(m_stylePopUp);
    m_outlinePreview->setMinimumSize(240, 120);
    m_outlinePreview->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_outlinePreview);
    m_styleMappingTable->setHorizontalHeaderLabels({OutlineStrings::tr("Template text"), OutlineStrings::tr("Outline column")});
    m_styleMappingTable->horizontalHeader()->setStretchLastSection(true);
    m_styleMappingTable->verticalHeader()->hide();
    layout->addWidget(m_styleMappingTable);
}

void OutlineConversionPanel::reload()
{
    LayoutStyleMenu::buildStyleMenu(*m_styleMenu, this, [this](const LayoutStyles::Style &style) {
        m_filter.chooseStyle(style);
        updateStyleTitle();
        updatePreview();
        reloadTable();
    });
    updateStyleTitle();
    updatePreview();
    reloadTable();
}

void OutlineConversionPanel::updateStyleTitle()
{
    // A template outside the template folders (the shipped default) has no category and name:
    // its title stands in.
    QString title = LayoutStyles::categoryAndNameForURL(m_filter.m_templateURL).value_or(QString());
    if (title.isEmpty())
        title = m_filter.m_templateTitle;
    m_stylePopUp->setText(title.isEmpty() ? OutlineStrings::tr("No import template") : title);
}

void OutlineConversionPanel::updatePreview()
{
    GraphDocument *templateDocument = m_filter.currentTemplate();
    VTModel *canvas = templateDocument && !templateDocument->portfolio()->models().empty()
        ? templateDocument->portfolio()->models().front().get()
        : nullptr;
    // The template's first canvas, fitted into the preview less 8 points on each side and
    // never drawn larger than it is, on its background.
    const QSizeF room = QSizeF(m_outlinePreview->size()) - QSizeF(16, 16);
    const QImage image = canvas && !room.isEmpty() ? VTImportFilter::canvasImage(*canvas, room, true, true) : QImage();
    if (image.isNull()) {
        m_outlinePreview->setPixmap(QPixmap());
        m_outlinePreview->setText(templateDocument ? m_filter.m_templateTitle : OutlineStrings::tr("No import template"));
        return;
    }
    m_outlinePreview->setPixmap(QPixmap::fromImage(image));
}

void OutlineConversionPanel::reloadTable()
{
    TPOutlinerImport *importer = m_filter.importer();
    const QStringList rows = importer ? importer->styleFields : QStringList();
    m_styleMappingTable->clearContents();
    m_styleMappingTable->setRowCount(int(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        const QString text = rows.at(row);
        auto *item = new QTableWidgetItem(text.isEmpty() ? OutlineStrings::blank() : text);
        item->setFlags(Qt::ItemIsEnabled);
        m_styleMappingTable->setItem(row, 0, item);
        if (importer->validColumns.isEmpty())
            continue;
        auto *choice = new QComboBox(m_styleMappingTable);
        choice->setFont(item->font());
        for (const QString &column : importer->validColumns)
            choice->addItem(importer->validColumnTitles.value(column));
        choice->addItem(TPOutlinerImport::localizedAsIsString());
        const QString mapped = importer->mappingDictionary.value(text);
        const qsizetype index = mapped.isEmpty() ? -1 : importer->validColumns.indexOf(mapped);
        choice->setCurrentIndex(index < 0 ? int(importer->validColumns.size()) : int(index));
        connect(choice, &QComboBox::activated, this, [this, row](int i) { m_filter.chooseColumnForRow(row, i); });
        m_styleMappingTable->setCellWidget(row, 1, choice);
    }
}
