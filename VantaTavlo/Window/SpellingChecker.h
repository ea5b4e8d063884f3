#pragma once
// The spelling checker of the document windows: a Hunspell dictionary of the user's language
// (American English when that has none) and the walk through a document's editable text that
// finds the next misspelt word after the place being looked at.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include "DocumentTextSearch.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>
#include <optional>
#include <vector>

class Hunspell;

class VANTATAVLOAPP_EXPORT SpellingChecker
{
public:
    /// The checker of the application (loaded on first use).
    static SpellingChecker &shared();
    /// A checker for `language` ("en_US"); the default is the user's language.
    explicit SpellingChecker(const QString &language = {});
    ~SpellingChecker();

    /// Whether a dictionary was found: without one nothing is misspelt.
    bool isAvailable() const { return m_hunspell != nullptr; }
    QString language() const { return m_language; }

    /// Whether the dictionary knows `word`; each word's answer is kept, so asking again is cheap.
    bool isCorrect(const QString &word) const;
    QStringList guesses(const QString &word) const;
    /// Takes `word` as correct until the application quits (the dictionary files stay as they are).
    void ignoreWord(const QString &word);
    /// Changes whenever an answer may have changed (a word learned): what was found misspelt
    /// under another revision is to be checked again.
    quint64 revision() const { return m_revision; }
    /// The first misspelt word of `string` at or after `from` (start, length).
    std::optional<std::pair<int, int>> firstMisspelling(const QString &string, int from) const;

    /// The next misspelt word of `texts` after `from`: on from the end of its selection, then
    /// the following texts (going round), then the start of the text looked at.
    std::optional<TextMatch> nextMisspelling(const std::vector<TextArea *> &texts, const TextPosition &from,
                                             VTModel *currentCanvas) const;

    /// Where the dictionaries are looked for.
    static QStringList dictionaryDirectories();

private:
    std::unique_ptr<Hunspell> m_hunspell;
    QString m_language;
    bool m_utf8 = true;
    quint64 m_revision = 0;
    /// The dictionary's answers so far, by word (the checker is used on the main thread only).
    mutable QHash<QString, bool> m_answers;
};
