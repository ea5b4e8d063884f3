#pragma once
// The spelling panel of a document window: the misspelt word found last with the checker's
// guesses, a field for the correction, and the buttons that change the word, ignore it for the
// rest of the session, or find the next misspelt word of the document.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtWidgets/QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class VANTATAVLOAPP_EXPORT SpellingPanel : public QWidget
{
    Q_OBJECT

public:
    struct Actions
    {
        std::function<void()> findNext;
        /// Replaces the misspelt word found last with the text.
        std::function<void(const QString &correction)> change;
        std::function<void(const QString &word)> ignore;
    };

    SpellingPanel(Actions actions, QWidget *window);

    /// Shows `word` with its guesses (the first one proposed as the correction); an empty word
    /// shows `message` instead and offers nothing to change.
    void showMisspelling(const QString &word, const QStringList &guesses, const QString &message = {});

    QLabel *wordLabel() const { return m_word; }
    QLineEdit *correctionField() const { return m_correction; }
    QListWidget *guessList() const { return m_guesses; }
    QPushButton *changeButton() const { return m_change; }
    QPushButton *ignoreButton() const { return m_ignore; }
    QPushButton *findNextButton() const { return m_findNext; }

private:
    Actions m_actions;
    QString m_misspelt;
    QLabel *m_word;
    QLineEdit *m_correction;
    QListWidget *m_guesses;
    QPushButton *m_change;
    QPushButton *m_ignore;
    QPushButton *m_findNext;
};
