#pragma once
// The script console: a window where a person types JavaScript into a document's context (or
// the application's, without a document) and reads each value or error below what was typed.
// Up and Down recall the entries typed before, newest first; Down past the newest brings back
// what was being typed.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <Vanta/NotificationCenter.h>

#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

#include <memory>

class QLineEdit;
class QPlainTextEdit;
class ScriptContexts;
class VTAbstractDocument;

class VANTATAVLOAPP_EXPORT ScriptConsole : public QWidget
{
    Q_OBJECT

public:
    ScriptConsole(ScriptContexts &contexts, const std::shared_ptr<VTAbstractDocument> &document,
                  QWidget *parent = nullptr);

    /// The document whose context the console runs in; null for the application's (also once
    /// the document closed).
    std::shared_ptr<VTAbstractDocument> document() const { return m_document.lock(); }
    bool isForDocument() const { return m_forDocument; }

    /// Runs `source` as if it had been typed and entered; an empty entry does nothing.
    void evaluate(const QString &source);
    /// What was entered, oldest first.
    const QStringList &history() const { return m_history; }
    QPlainTextEdit *transcript() const { return m_transcript; }
    QLineEdit *input() const { return m_input; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// Moves through the history: -1 to the entry before, +1 to the entry after.
    void recall(int step);
    void updateTitle();

    ScriptContexts &m_contexts;
    std::weak_ptr<VTAbstractDocument> m_document;
    bool m_forDocument = false;
    QPlainTextEdit *m_transcript = nullptr;
    QLineEdit *m_input = nullptr;
    QStringList m_history;
    /// The entry shown from the history; m_history.size() while none is.
    qsizetype m_recalled = 0;
    QString m_draft;
    NotificationToken m_nameObserver;
};
