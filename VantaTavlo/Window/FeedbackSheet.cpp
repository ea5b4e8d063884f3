#include "FeedbackSheet.h"

#include "Documents/ObscureText.h"
#include "Documents/VTAbstractDocument.h"
#include "Shell/TavloAppDelegate.h"

#include <TavloShapes/Document/DocumentTypes.h>
#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/FileFormat/PlistKeys.h>

#include <Vanta/Error.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtCore/QUrlQuery>
#include <QtGui/QDesktopServices>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace Feedback {

QString attachmentName(const QDateTime &when)
{
    const QLocale posix = QLocale::c();
    const QString date = posix.toString(when, QStringLiteral("yyyymd HM")) + QString::number(when.time().msec() / 100);
    return QStringLiteral("Feedback %1.tavlo").arg(date);
}

bool writeCopy(VTAbstractDocument &document, const QString &path, bool obscure, Error *error)
{
    bool written = false;
    if (!obscure) {
        written = document.writeSafelyToURL(path, DocumentTypes::Tavlo, SaveOperation::SaveTo, error);
    } else {
        // The text is obscured in a copy of the document's tree in memory: nothing readable
        // reaches the disk, not even for a moment.
        PlistDictionary tree = document.contentSnapshot();
        // A document never saved has no maker or date yet, and the save would write the
        // person's name in clear: they are given here, so that they are obscured with the rest.
        const QDateTime now = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC);
        for (const auto &[name, date] : {std::pair {PlistKeys::Creator, PlistKeys::CreationDate},
                                         std::pair {PlistKeys::Modifier, PlistKeys::ModificationDate}}) {
            if (!tree.contains(name))
                tree.insert(name, GraphDocument::currentUserName());
            if (!tree.contains(date))
                tree.insert(date, now);
        }
        GraphDocument copy;
        if (copy.readFromPropertyList(tree, VFCompression::None, error)) {
            ObscureText::obscureAllText(copy);
            written = copy.writeSafelyToURL(path, DocumentTypes::Tavlo, SaveOperation::SaveTo, error);
        }
    }
    // A failed write leaves nothing behind, not even part of a copy.
    if (!written) {
        const QFileInfo left(path);
        if (left.isDir() && !left.isSymLink())
            QDir(path).removeRecursively();
        else if (left.exists() || left.isSymLink())
            QFile::remove(path);
    }
    return written;
}

QStringList Mail::helperArguments() const
{
    QStringList arguments {QStringLiteral("--utf8"), QStringLiteral("--subject"), subject};
    if (!body.isEmpty())
        arguments << QStringLiteral("--body") << body;
    if (!attachment.isEmpty())
        arguments << QStringLiteral("--attach") << attachment;
    arguments << address;
    return arguments;
}

QUrl Mail::mailtoURL() const
{
    QUrl url(QStringLiteral("mailto:") + address);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), subject);
    QString text = body;
    if (!attachment.isEmpty())
        text += QCoreApplication::translate("FeedbackSheet", "Please attach the copy of the document written to %1.\n")
                    .arg(QDir::toNativeSeparators(attachment));
    if (!text.isEmpty())
        query.addQueryItem(QStringLiteral("body"), text);
    url.setQuery(query);
    return url;
}

bool launch(const Mail &mail)
{
    const QString helper = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (!helper.isEmpty() && QProcess::startDetached(helper, mail.helperArguments()))
        return true;
    return QDesktopServices::openUrl(mail.mailtoURL());
}

} // namespace Feedback

FeedbackSheet::FeedbackSheet(QWidget *window) : QDialog(window)
{
    setObjectName(QStringLiteral("feedbackSheet"));
    setWindowTitle(tr("Send Feedback"));
    setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(this);
    auto *text = new QLabel(tr("Send your feedback by mail. A copy of this document helps us see what you "
                               "describe."),
                            this);
    text->setWordWrap(true);
    layout->addWidget(text);
    m_obscure = new QCheckBox(tr("Obscure the text of the attached copy"), this);
    m_obscure->setObjectName(QStringLiteral("feedbackObscureBox"));
    layout->addWidget(m_obscure);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *cancel = buttons->addButton(QDialogButtonBox::Cancel);
    QPushButton *mail = buttons->addButton(tr("Email Feedback"), QDialogButtonBox::ActionRole);
    QPushButton *withDocument = buttons->addButton(tr("Email Document"), QDialogButtonBox::AcceptRole);
    mail->setObjectName(QStringLiteral("emailFeedback"));
    withDocument->setObjectName(QStringLiteral("emailDocument"));
    withDocument->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, [this] { done(Cancel); });
    connect(mail, &QPushButton::clicked, this, [this] { done(MailFeedback); });
    connect(withDocument, &QPushButton::clicked, this, [this] { done(MailDocument); });
    layout->addWidget(buttons);
}

bool FeedbackSheet::obscuresText() const
{
    return m_obscure->isChecked();
}

FeedbackSheet *FeedbackSheet::present(QWidget *window, VTAbstractDocument *document,
                                      std::function<bool(const Feedback::Mail &)> launcher)
{
    // One sheet at a time.
    if (window && window->findChild<FeedbackSheet *>(QString(), Qt::FindDirectChildrenOnly))
        return nullptr;
    auto *sheet = new FeedbackSheet(window);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(sheet, &QDialog::finished, sheet, [sheet, window, document, launcher](int answer) {
        // Cancel, or the sheet closed with Escape: nothing is sent.
        if (answer != MailFeedback && answer != MailDocument)
            return;
        Feedback::Mail mail;
        mail.address = TavloAppDelegate::FeedbackAddress;
        mail.subject = tr("VantaTavlo %1 Feedback").arg(QCoreApplication::applicationVersion()).trimmed();
        if (answer == MailDocument && document) {
            Error error;
            // A folder of its own that only this user can enter, with a name nobody can guess
            // beforehand; it stays for the mail program to read the copy from.
            QTemporaryDir folder(QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                                     .filePath(QStringLiteral("VantaTavlo Feedback-XXXXXX")));
            folder.setAutoRemove(false);
            const QString path = folder.filePath(Feedback::attachmentName(QDateTime::currentDateTime()));
            if (folder.isValid() && Feedback::writeCopy(*document, path, sheet->obscuresText(), &error)) {
                mail.attachment = path;
            } else {
                // Nothing is attached, so no folder is kept for the mail program.
                if (folder.isValid())
                    folder.remove();
                mail.body = tr("Unable to attach a copy of the document: %1\n")
                                .arg(error.localizedDescription().isEmpty() ? tr("the copy could not be written")
                                                                            : error.localizedDescription());
            }
        }
        const bool launched = launcher ? launcher(mail) : Feedback::launch(mail);
        if (!launched && window)
            QMessageBox::warning(window, tr("Send Feedback"),
                                 tr("No mail program could be started. Write to %1 to send your feedback.")
                                     .arg(mail.address));
    });
    sheet->open();
    return sheet;
}
