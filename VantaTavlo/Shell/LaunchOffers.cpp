#include "LaunchOffers.h"

#include "TavloAppDelegate.h"

#include "Documents/VTDocumentController.h"

#include <Vanta/Error.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("LaunchOffers", text);
}

void offerRecovery(TavloAppDelegate &delegate, const AutosaveEntry &entry)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("VantaTavlo"),
                    tr("Do you want to recover the changes to \u201c%1\u201d?").arg(entry.displayName));
    const QString where = entry.originalPath.isEmpty() ? tr("The document was never saved.")
                                                       : tr("Its file is %1.").arg(entry.originalPath);
    box.setInformativeText(tr("VantaTavlo ended before the changes were saved; they were kept on %1. %2")
                               .arg(QLocale().toString(entry.savedAt.toLocalTime(), QLocale::ShortFormat), where));
    QPushButton *recover = box.addButton(tr(LaunchOffers::RecoverButton), QMessageBox::AcceptRole);
    QPushButton *discard = box.addButton(tr(LaunchOffers::DiscardButton), QMessageBox::DestructiveRole);
    box.addButton(tr(LaunchOffers::LaterButton), QMessageBox::RejectRole);
    box.setDefaultButton(recover);
    box.exec();
    VTDocumentController &documents = delegate.documentController();
    if (box.clickedButton() == recover) {
        Error error;
        if (!documents.recoverAutosave(entry, &error) && delegate.hooks().presentError)
            delegate.hooks().presentError(error);
    } else if (box.clickedButton() == discard) {
        documents.discardAutosave(entry);
    } // "Not Now": the autosave stays and is offered at the next start
}

void offerCrashReport(TavloAppDelegate &delegate, const QString &reportPath)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("VantaTavlo"),
                    tr("VantaTavlo quit unexpectedly the last time it ran."));
    box.setInformativeText(tr("A crash log was written to %1. Sending it helps to find the cause.").arg(reportPath));
    QPushButton *send = box.addButton(tr(LaunchOffers::SendReportButton), QMessageBox::AcceptRole);
    QPushButton *show = box.addButton(tr(LaunchOffers::ShowLogButton), QMessageBox::ActionRole);
    box.addButton(QMessageBox::Close);
    box.setDefaultButton(send);
    box.exec();
    if (box.clickedButton() == send) {
        if (!delegate.sendCrashReport(reportPath) && delegate.hooks().presentError)
            delegate.hooks().presentError(Error(QStringLiteral("com.vantaworks.vantatavlo.feedback"), 1,
                                                tr("No mail program could be started."),
                                                tr("The crash log is %1.").arg(reportPath)));
    } else if (box.clickedButton() == show) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(reportPath));
    }
}

/// Runs `offer` on the next turn, while the delegate lives.
template<typename Offer>
void later(TavloAppDelegate &delegate, Offer offer)
{
    QTimer::singleShot(0, &delegate, [target = QPointer<TavloAppDelegate>(&delegate), offer] {
        if (target)
            offer(*target);
    });
}

} // namespace

namespace LaunchOffers {

void install(TavloAppDelegate &delegate)
{
    delegate.hooks().offerRecovery = [&delegate](const QList<AutosaveEntry> &entries) {
        later(delegate, [entries](TavloAppDelegate &target) {
            for (const AutosaveEntry &entry : entries)
                offerRecovery(target, entry);
        });
    };
    delegate.hooks().offerCrashReport = [&delegate](const QString &reportPath) {
        later(delegate, [reportPath](TavloAppDelegate &target) { offerCrashReport(target, reportPath); });
    };
}

} // namespace LaunchOffers
