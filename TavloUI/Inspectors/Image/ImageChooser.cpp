/*
 * Builds two window-modal dialogs, one to pick an image file and one to report a refused file.
 * Both are opened without blocking and delete themselves when closed, so callers get control back
 * at once and hear the choice only through the callback. Cancelling calls nothing.
 */
#include "ImageChooser.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QImageReader>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QRadioButton>

namespace {

// These are free functions with no QObject class behind them, so the translation context is named
// by hand.
QString tr(const char *text, const char *comment = nullptr)
{
    return QCoreApplication::translate("ImageChooser", text, comment);
}

QWidget *windowOf(QWidget *widget)
{
    return widget ? widget->window() : nullptr;
}

} // namespace

namespace ImageChooser {

void run(QWidget *parent, std::function<void(const QString &path, bool link)> chosen)
{
    auto *dialog = new QFileDialog(windowOf(parent), tr("Set Image", "Title for the modal panel for setting images"));
    dialog->setObjectName(QStringLiteral("setImageDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    // The dialog of our own, so that the choice of linking can sit below the files.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    QStringList types;
    for (const QByteArray &type : QImageReader::supportedMimeTypes())
        types << QString::fromLatin1(type);
    types.sort();
    dialog->setMimeTypeFilters(types);
    // PNG is preselected only if Qt can read it here, since it is otherwise missing from the
    // filters.
    if (QImageReader::supportedMimeTypes().contains("image/png"))
        dialog->selectMimeTypeFilter(QStringLiteral("image/png"));

    auto *placement = new QWidget(dialog);
    placement->setObjectName(QStringLiteral("placeImage"));
    auto *row = new QHBoxLayout(placement);
    row->setContentsMargins(0, 0, 0, 0);
    auto *embed = new QRadioButton(tr("Embed the image in the document"), placement);
    embed->setObjectName(QStringLiteral("placeImageEmbed"));
    auto *link = new QRadioButton(tr("Link to the file"), placement);
    link->setObjectName(QStringLiteral("placeImageLink"));
    // The ids carry the answer: 0 embeds and 1 links, and the callback's link flag is checkedId()
    // == 1.
    auto *choice = new QButtonGroup(placement);
    choice->addButton(embed, 0);
    choice->addButton(link, 1);
    embed->setChecked(true);
    row->addWidget(embed);
    row->addWidget(link);
    row->addStretch(1);
    // The row goes below the existing ones across the full width: with rows 0 to 3, rowCount() is
    // 4. This relies on Qt's own dialog having a grid layout.
    if (auto *grid = qobject_cast<QGridLayout *>(dialog->layout()))
        grid->addWidget(placement, grid->rowCount(), 0, 1, grid->columnCount());

    // The button group is a descendant of the dialog, so it is still alive whenever this handler
    // runs.
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [chosen = std::move(chosen), choice](const QString &path) {
        if (!path.isEmpty())
            chosen(path, choice->checkedId() == 1);
    });
    dialog->open();
}

void reportRefusal(QWidget *parent, const QString &message)
{
    auto *box = new QMessageBox(QMessageBox::Warning, tr("Set Image"), message, QMessageBox::Ok, windowOf(parent));
    box->setObjectName(QStringLiteral("imageRefusal"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->open();
}

} // namespace ImageChooser
