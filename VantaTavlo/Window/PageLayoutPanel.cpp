/*
 * Edits a document's page setup in a dialog and hands it back only on OK. load() fills the fields
 * from the setup read at construction, and printInfo() builds a setup back from them. That result
 * serves twice: its validity enables the OK button as paper, orientation or margins change, and
 * accept() passes it to the document. The document is held by reference and must outlive the
 * panel.
 */
#include "PageLayoutPanel.h"

#include <TavloShapes/Document/GraphDocument.h>

#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QPushButton>

#include <cmath>

namespace {
// Indexes into m_margins. The label and object name arrays in the constructor follow the same
// order, so a change here must be made there too.
enum Margin { Left, Right, Top, Bottom };
}

// Names are only marked for translation here; the constructor translates them when it fills the
// combo box. The sizes are whole points, so a document whose A4 is 595.28 wide matches no entry
// and load() adds a custom one.
const std::vector<PageLayoutPanel::Paper> &PageLayoutPanel::papers()
{
    static const std::vector<Paper> list = {
        {QT_TR_NOOP("US Letter"), {612, 792}}, {QT_TR_NOOP("US Legal"), {612, 1008}},
        {QT_TR_NOOP("Tabloid"), {792, 1224}},  {QT_TR_NOOP("A3"), {842, 1191}},
        {QT_TR_NOOP("A4"), {595, 842}},        {QT_TR_NOOP("A5"), {420, 595}},
    };
    return list;
}

PageLayoutPanel::PageLayoutPanel(GraphDocument &document, QWidget *parent)
    : QDialog(parent), m_document(document), m_original(document.printInfo())
{
    setObjectName(QStringLiteral("pageLayoutPanel"));
    setWindowTitle(tr("Page Setup"));
    auto *form = new QFormLayout(this);
    m_paper = new QComboBox(this);
    m_paper->setObjectName(QStringLiteral("paperSize"));
    // Each item carries its size as data, which load() searches and printInfo() reads back, so the
    // order of the list has no meaning.
    for (const Paper &paper : papers())
        m_paper->addItem(tr(paper.name), paper.size);
    form->addRow(tr("Paper Size:"), m_paper);
    m_orientation = new QComboBox(this);
    m_orientation->setObjectName(QStringLiteral("orientation"));
    m_orientation->addItem(tr("Portrait"), int(PrintInfo::Orientation::Portrait));
    m_orientation->addItem(tr("Landscape"), int(PrintInfo::Orientation::Landscape));
    form->addRow(tr("Orientation:"), m_orientation);
    const char *marginNames[] = {QT_TR_NOOP("Left Margin:"), QT_TR_NOOP("Right Margin:"), QT_TR_NOOP("Top Margin:"),
                                 QT_TR_NOOP("Bottom Margin:")};
    const char *marginObjects[] = {"leftMargin", "rightMargin", "topMargin", "bottomMargin"};
    for (int margin = 0; margin < 4; ++margin) {
        m_margins[margin] = new QDoubleSpinBox(this);
        m_margins[margin]->setObjectName(QString::fromLatin1(marginObjects[margin]));
        m_margins[margin]->setRange(0, PrintInfo::maximumPaperSide / 2);
        m_margins[margin]->setSuffix(tr(" pt"));
        form->addRow(tr(marginNames[margin]), m_margins[margin]);
    }
    m_scale = new QDoubleSpinBox(this);
    m_scale->setObjectName(QStringLiteral("scale"));
    // Shown in percent while PrintInfo stores a factor: 0.5 appears as 50. load() and printInfo()
    // convert with the same 100.
    m_scale->setRange(PrintInfo::minimumScalingFactor * 100, PrintInfo::maximumScalingFactor * 100);
    m_scale->setSuffix(QStringLiteral(" %"));
    form->addRow(tr("Scale:"), m_scale);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
    // Margins that leave no paper are no page setup: OK waits until they do.
    auto check = [this, buttons] { buttons->button(QDialogButtonBox::Ok)->setEnabled(printInfo().isValid()); };
    for (QDoubleSpinBox *margin : m_margins)
        connect(margin, &QDoubleSpinBox::valueChanged, this, check);
    connect(m_paper, &QComboBox::currentIndexChanged, this, check);
    connect(m_orientation, &QComboBox::currentIndexChanged, this, check);
    load(m_original);
    // The change signals fire only for values that differ from what the fields already hold, so
    // the button's first state is set explicitly.
    check();
}

void PageLayoutPanel::load(const PrintInfo &info)
{
    int paper = m_paper->findData(info.paperSize);
    if (paper < 0) {
        // A size not on offer gets an entry of its own; otherwise opening the panel and pressing
        // OK would change the document's paper.
        m_paper->addItem(tr("Custom (%1 \u00d7 %2 pt)").arg(info.paperSize.width()).arg(info.paperSize.height()),
                         info.paperSize);
        paper = m_paper->count() - 1;
    }
    m_paper->setCurrentIndex(paper);
    // The indexes follow the order in which the constructor added the items: portrait 0, landscape
    // 1.
    m_orientation->setCurrentIndex(info.orientation == PrintInfo::Orientation::Landscape ? 1 : 0);
    m_margins[Left]->setValue(info.leftMargin);
    m_margins[Right]->setValue(info.rightMargin);
    m_margins[Top]->setValue(info.topMargin);
    m_margins[Bottom]->setValue(info.bottomMargin);
    m_scale->setValue(info.scalingFactor * 100);
}

PrintInfo PageLayoutPanel::printInfo() const
{
    // Starting from the original setup carries over whatever PrintInfo holds that has no field
    // here.
    PrintInfo info = m_original;
    info.paperSize = m_paper->currentData().toSizeF();
    info.orientation = PrintInfo::Orientation(m_orientation->currentData().toInt());
    info.leftMargin = m_margins[Left]->value();
    info.rightMargin = m_margins[Right]->value();
    info.topMargin = m_margins[Top]->value();
    info.bottomMargin = m_margins[Bottom]->value();
    // The field shows two decimals: an untouched scale keeps its exact value.
    const double scale = m_scale->value() / 100;
    // A factor of 0.123456 shows as 12.35 and reads back as 0.1235, off by 0.000044, so the
    // original stays. One step up, 12.36, is off by 0.000144 and is taken as an edit.
    if (std::abs(scale - m_original.scalingFactor) >= 0.00005)
        info.scalingFactor = scale;
    return info;
}

void PageLayoutPanel::accept()
{
    const PrintInfo info = printInfo();
    // The disabled OK button is not the only way to reach accept(), so an invalid setup is stopped
    // here as well and the panel stays open.
    if (!info.isValid())
        return;
    // The document registers the undo step ("Page Setup"), and none for an unchanged setup.
    m_document.setPrintInfo(info);
    QDialog::accept();
}

// Returns as soon as the panel is shown, without waiting for an answer. The pointer is good only
// until the panel closes, because closing deletes it.
PageLayoutPanel *PageLayoutPanel::runPageLayout(GraphDocument &document, QWidget *window)
{
    auto *panel = new PageLayoutPanel(document, window);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    panel->open();
    return panel;
}
