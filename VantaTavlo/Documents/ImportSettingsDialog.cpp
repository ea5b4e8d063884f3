/*
 * Lends a filter's settings widget to a modal dialog and waits for Import or Cancel. install()
 * makes present() the panel presenter of VTImportFilter; present() moves the widget into the
 * dialog, runs it and moves the widget back before the dialog is destroyed.
 */
#include "ImportSettingsDialog.h"

#include <TavloShapes/Import/VTImportFilter.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace ImportSettingsDialog {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ImportSettingsDialog", text);
}

QPointer<QDialog> &shown()
{
    static QPointer<QDialog> dialog;
    return dialog;
}

} // namespace

void install()
{
    VTImportFilter::setPanelPresenter(&present);
}

bool present(VTImportFilter &filter, QObject *panel)
{
    auto *widget = qobject_cast<QWidget *>(panel);
    // Without a QApplication no dialog can show, so the import goes on as if accepted.
    if (!widget || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return true;
    // Must be read before addWidget(), which makes the dialog the widget's parent.
    QWidget *owner = widget->parentWidget();
    QDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("importSettingsDialog"));
    const QString name = QFileInfo(filter.fileToBeOpened().toLocalFile()).fileName();
    dialog.setWindowTitle(name.isEmpty() ? tr("Import") : tr("Import \u201C%1\u201D").arg(name));
    // Without an active window the dialog has no parent to block, so it blocks the whole
    // application.
    dialog.setWindowModality(dialog.parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(widget);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Import"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // A widget hidden explicitly, as this function does at its end, stays hidden when its parent
    // shows, so it has to be shown itself.
    widget->show();
    // The dialog lives on the stack; current() can reach it only while exec() runs its nested
    // event loop.
    shown() = &dialog;
    const bool accepted = dialog.exec() == QDialog::Accepted;
    shown() = nullptr;
    // The panel goes back to where it was before the dialog, which would delete it.
    layout->removeWidget(widget);
    widget->hide();
    widget->setParent(owner);
    return accepted;
}

QDialog *current()
{
    return shown();
}

} // namespace ImportSettingsDialog
