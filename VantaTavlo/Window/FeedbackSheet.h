#pragma once
// Feedback from a document window: a small sheet offers to send feedback by mail with or
// without a copy of the window's document (its text obscured first when asked). The mail is
// composed by the desktop's mail program: with the copy attached when the desktop's mail
// helper (xdg-email) can attach files, else through a mailto: link whose body says where the
// copy was written.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QDateTime>
#include <QtCore/QStringList>
#include <QtWidgets/QDialog>

#include <functional>

class Error;
class QCheckBox;
class VTAbstractDocument;

namespace Feedback {

/// "Feedback <date>.tavlo", the date as year, minute, day, then hour, month, tenth of a second.
VANTATAVLOAPP_EXPORT QString attachmentName(const QDateTime &when);
/// Writes a native copy of `document` to `path`, its text obscured when `obscure` is set (in a
/// copy of the document in memory, before anything is written); a failed write leaves nothing
/// at `path`.
VANTATAVLOAPP_EXPORT bool writeCopy(VTAbstractDocument &document, const QString &path, bool obscure, Error *error);

/// A mail to compose: its program and arguments (xdg-email), or the mailto: link without it.
struct VANTATAVLOAPP_EXPORT Mail
{
    QString address;
    QString subject;
    QString body;
    QString attachment;
    /// The arguments of the desktop's mail helper for this mail (no shell sees them).
    QStringList helperArguments() const;
    QUrl mailtoURL() const;
};
/// Starts composing `mail`; false when no mail program could be started.
VANTATAVLOAPP_EXPORT bool launch(const Mail &mail);

} // namespace Feedback

class VANTATAVLOAPP_EXPORT FeedbackSheet : public QDialog
{
    Q_OBJECT

public:
    enum Answer { Cancel = -1001, MailFeedback = -1000, MailDocument = -1002 };

    explicit FeedbackSheet(QWidget *window);
    bool obscuresText() const;
    QCheckBox *obscureBox() const { return m_obscure; }

    /// Shows the sheet on `window` and sends the feedback as the user answers; `launcher`
    /// stands for the mail program (tests).
    static FeedbackSheet *present(QWidget *window, VTAbstractDocument *document,
                                  std::function<bool(const Feedback::Mail &)> launcher = {});

private:
    QCheckBox *m_obscure = nullptr;
};
