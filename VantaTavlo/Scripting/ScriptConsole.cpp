/*
 * Builds a window with a read-only transcript above an input line and runs each entry through the
 * script contexts. Enter passes the typed text to evaluate(), which records it in the history,
 * runs it and appends both entry and answer to the transcript. Up and Down are caught by the event
 * filter and lead to recall(), which shares the history, the recall position and the unfinished
 * draft with evaluate(). The document is held weakly, so an open console does not keep it alive.
 */
#include "ScriptConsole.h"

#include "ScriptContexts.h"

#include "Documents/VTAbstractDocument.h"


#include <QtGui/QFontDatabase>
#include <QtGui/QKeyEvent>
#include <QtGui/QTextCursor>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

// m_forDocument is remembered apart from the weak pointer, because once the document closes an
// empty pointer alone would look like a console of the application.
ScriptConsole::ScriptConsole(ScriptContexts &contexts, const std::shared_ptr<VTAbstractDocument> &document,
                             QWidget *parent)
    : QWidget(parent, Qt::Window), m_contexts(contexts), m_document(document), m_forDocument(document != nullptr)
{
    setObjectName(QStringLiteral("scriptConsole"));
    // Closing the window deletes it, so a pointer kept elsewhere is no good after that.
    setAttribute(Qt::WA_DeleteOnClose);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    m_transcript = new QPlainTextEdit(this);
    m_transcript->setObjectName(QStringLiteral("consoleTranscript"));
    m_transcript->setReadOnly(true);
    m_transcript->setFont(fixed);
    m_transcript->setPlaceholderText(document ? tr("Type JavaScript below; document is %1.").arg(document->displayName())
                                              : tr("Type JavaScript below; app is the application."));
    m_input = new QLineEdit(this);
    m_input->setObjectName(QStringLiteral("consoleInput"));
    m_input->setFont(fixed);
    m_input->installEventFilter(this);
    connect(m_input, &QLineEdit::returnPressed, this, [this] { evaluate(m_input->text()); });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_transcript, 1);
    layout->addWidget(m_input);
    resize(560, 360);
    updateTitle();
    if (document)
        m_nameObserver = NotificationCenter::defaultCenter().addObserver(
            VTAbstractDocument::DocumentNameDidChangeNotification, document.get(),
            [this](const Notification &) { updateTitle(); });
    m_input->setFocus();
}

void ScriptConsole::updateTitle()
{
    const std::shared_ptr<VTAbstractDocument> shown = document();
    setWindowTitle(shown ? tr("Script Console \u2014 %1").arg(shown->displayName()) : tr("Script Console"));
}

void ScriptConsole::evaluate(const QString &source)
{
    if (source.trimmed().isEmpty())
        return;
    // An entry repeated straight after itself is kept once: entering a, a, b leaves a, b.
    if (m_history.isEmpty() || m_history.constLast() != source)
        m_history << source;
    // One past the last entry means that none is recalled, so the next Up shows the entry just
    // run.
    m_recalled = m_history.size();
    m_draft.clear();
    m_input->clear();
    QString answer;
    const std::shared_ptr<VTAbstractDocument> shown = document();
    // Without this test the null document would reach runIn(), which would run the entry in the
    // application's context instead.
    if (m_forDocument && !shown) {
        answer = tr("The document is closed.");
    } else {
        const ScriptResult result = m_contexts.runIn(shown, source, {}, tr("console"));
        answer = result.ok ? (result.json.isEmpty() ? QStringLiteral("undefined") : result.json) : result.errorText();
    }
    // Each entry as typed, then its value or error.
    m_transcript->appendPlainText(QStringLiteral("> ") + source);
    m_transcript->appendPlainText(answer);
    m_transcript->moveCursor(QTextCursor::End);
}

void ScriptConsole::recall(int step)
{
    if (m_history.isEmpty())
        return;
    // The draft is saved only on leaving the typed line; saving on each step would overwrite it
    // with a recalled entry.
    if (m_recalled == m_history.size())
        m_draft = m_input->text();
    // With 3 entries the position runs from 0 to 3. From 3, Up goes to 2, the newest entry; at 0 a
    // further Up stays at 0, and Down from 2 returns to 3 and the draft.
    m_recalled = std::clamp<qsizetype>(m_recalled + step, 0, m_history.size());
    m_input->setText(m_recalled == m_history.size() ? m_draft : m_history.at(m_recalled));
}

bool ScriptConsole::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_input && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            recall(key == Qt::Key_Up ? -1 : 1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
