/*
 * Builds a file dialog with two extra radio buttons and reports the outcome through a callback.
 * The constructor sets up the filter and the buttons, and open shows the panel without blocking,
 * then passes on the chosen files with the state of the buttons.
 */
#include "PlaceImagePanel.h"

#include "DropDecision.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QRadioButton>

PlaceImagePanel::PlaceImagePanel(QWidget *parent)
    : QFileDialog(parent), m_copy(new QRadioButton(tr("Copy into Document"))), m_link(new QRadioButton(tr("Link to Files")))
{
    setObjectName(QStringLiteral("placeImagePanel"));
    setWindowTitle(tr("Place Image"));
    // Qt's own panel, which takes the choice under its file list.
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::ExistingFiles);
    setAcceptMode(QFileDialog::AcceptOpen);
    QStringList patterns;
    for (const QString &extension : DropDecision::acceptedImageExtensions())
        patterns << QStringLiteral("*.") + extension;
    patterns << QStringLiteral("*.svg");
    setNameFilter(tr("Images (%1)").arg(patterns.join(u' ')));

    auto *choice = new QWidget(this);
    auto *row = new QHBoxLayout(choice);
    row->setContentsMargins(0, 0, 0, 0);
    // The group makes the two buttons exclusive, so checking one unchecks the other; setLinksFiles
    // relies on this.
    auto *group = new QButtonGroup(choice);
    for (QRadioButton *button : {m_copy, m_link}) {
        group->addButton(button);
        row->addWidget(button);
    }
    row->addStretch();
    m_copy->setChecked(true);
    // Adds a row below the existing ones, across all columns.
    if (auto *grid = qobject_cast<QGridLayout *>(layout()))
        grid->addWidget(choice, grid->rowCount(), 0, 1, grid->columnCount());
}

bool PlaceImagePanel::linksFiles() const
{
    return m_link->isChecked();
}

void PlaceImagePanel::setLinksFiles(bool link)
{
    (link ? m_link : m_copy)->setChecked(true);
}

PlaceImagePanel *PlaceImagePanel::open(QWidget *parent, std::function<void(const QList<QUrl> &, bool link)> chosen)
{
    // The panel deletes itself on closing, so the returned pointer must not be used after that.
    auto *panel = new PlaceImagePanel(parent);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    // With the panel as context, the connection ends together with the pointer it captures.
    connect(panel, &QFileDialog::accepted, panel, [panel, chosen] {
        const QList<QUrl> files = panel->selectedUrls();
        if (!files.isEmpty())
            chosen(files, panel->linksFiles());
    });
    panel->show();
    return panel;
}
