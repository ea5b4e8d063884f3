/*
 * Answers spelling questions from one Hunspell dictionary, chosen once at construction. A search
 * runs down three levels: nextMisspelling picks the text and the offset, firstMisspelling cuts
 * that text into words, and isCorrect asks the kept answers first and the dictionary second.
 * Without a dictionary each of them returns early, as though nothing were misspelt. ignoreWord
 * empties the kept answers and raises the revision, so that callers know to look again.
 */
#include "SpellingChecker.h"

#include <TavloShapes/Graphics/TextArea.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QTextBoundaryFinder>

#include <hunspell.hxx>

#include <algorithm>

namespace {

/// The answers kept before they are let go and gathered anew: a long session's stray words
/// do not pile up.
constexpr qsizetype MaximumKeptAnswers = 100000;

} // namespace

SpellingChecker &SpellingChecker::shared()
{
    static SpellingChecker checker;
    return checker;
}

QStringList SpellingChecker::dictionaryDirectories()
{
    return {QStringLiteral("/usr/share/hunspell"), QStringLiteral("/usr/share/myspell/dicts"),
            QStringLiteral("/usr/share/myspell")};
}

SpellingChecker::SpellingChecker(const QString &language)
{
    QStringList candidates;
    if (!language.isEmpty())
        candidates << language;
    const QString system = QLocale::system().name();
    // For a system language of de_AT the names tried are de_AT, de and en_US, after the language
    // asked for. One name is tried in all the directories before the next name, so a better match
    // in the last directory beats a poorer one in the first.
    candidates << system << system.section(QLatin1Char('_'), 0, 0) << QStringLiteral("en_US");
    for (const QString &candidate : candidates) {
        for (const QString &directory : dictionaryDirectories()) {
            const QString aff = QDir(directory).filePath(candidate + QStringLiteral(".aff"));
            const QString dic = QDir(directory).filePath(candidate + QStringLiteral(".dic"));
            // Hunspell needs both files of the pair, so a directory holding just one of them is
            // passed over.
            if (!QFileInfo::exists(aff) || !QFileInfo::exists(dic))
                continue;
            m_hunspell = std::make_unique<Hunspell>(QFile::encodeName(aff).constData(), QFile::encodeName(dic).constData());
            m_language = candidate;
            m_utf8 = QString::fromStdString(m_hunspell->get_dict_encoding()).compare(u"UTF-8", Qt::CaseInsensitive) == 0;
            return;
        }
    }
}

SpellingChecker::~SpellingChecker() = default;

bool SpellingChecker::isCorrect(const QString &word) const
{
    if (!m_hunspell || word.isEmpty())
        return true;
    // Wrong words are kept as well as right ones, so the test is whether an entry exists, not what
    // it holds.
    if (const auto kept = m_answers.constFind(word); kept != m_answers.constEnd())
        return *kept;
    const QByteArray bytes = m_utf8 ? word.toUtf8() : word.toLatin1();
    const bool correct = m_hunspell->spell(bytes.toStdString());
    // Emptied before the insertion, so the answer just found survives and the table holds at most
    // 100000 entries.
    if (m_answers.size() >= MaximumKeptAnswers)
        m_answers.clear();
    m_answers.insert(word, correct);
    return correct;
}

void SpellingChecker::ignoreWord(const QString &word)
{
    if (!m_hunspell || word.isEmpty())
        return;
    const QByteArray bytes = m_utf8 ? word.toUtf8() : word.toLatin1();
    m_hunspell->add(bytes.toStdString());
    // The word may be kept as wrong from an earlier question, and that answer would hide the
    // dictionary's new one.
    m_answers.clear();
    ++m_revision;
}

QStringList SpellingChecker::guesses(const QString &word) const
{
    QStringList answers;
    if (!m_hunspell || word.isEmpty())
        return answers;
    const QByteArray bytes = m_utf8 ? word.toUtf8() : word.toLatin1();
    for (const std::string &guess : m_hunspell->suggest(bytes.toStdString()))
        answers << (m_utf8 ? QString::fromStdString(guess) : QString::fromLatin1(guess.c_str()));
    return answers;
}

std::optional<std::pair<int, int>> SpellingChecker::firstMisspelling(const QString &string, int from) const
{
    if (!m_hunspell)
        return std::nullopt;
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, string);
    // An offset past the end becomes the end, where the loop below stops at once and nothing is
    // found.
    words.setPosition(std::clamp(from, 0, int(string.size())));
    // An offset inside a word goes back to that word's start, and the test against `from` then
    // skips the word. In "teh cat" with from 1, the walk starts at 0, passes over "teh" and first
    // checks "cat" at 4.
    if (!words.isAtBoundary())
        words.toPreviousBoundary();
    int start = int(words.position());
    while (start >= 0 && start < string.size()) {
        const int end = int(words.toNextBoundary());
        if (end < 0)
            break;
        // Spaces and punctuation lie between boundaries too; this reason marks a boundary that
        // closes a word.
        if (words.boundaryReasons() & QTextBoundaryFinder::EndOfItem) {
            const QString word = string.mid(start, end - start);
            // Words with digits (part numbers, versions) are not words to check.
            const bool checkable = start >= from && std::any_of(word.begin(), word.end(), [](QChar c) { return c.isLetter(); })
                && std::none_of(word.begin(), word.end(), [](QChar c) { return c.isDigit(); });
            if (checkable && !isCorrect(word))
                return std::pair {start, end - start};
        }
        start = end;
    }
    return std::nullopt;
}

std::optional<TextMatch> SpellingChecker::nextMisspelling(const std::vector<TextArea *> &texts,
                                                          const TextPosition &from, VTModel *currentCanvas) const
{
    const int n = int(texts.size());
    if (n == 0 || !m_hunspell)
        return std::nullopt;
    const std::optional<int> found = DocumentTextSearch::startIndex(texts, from, currentCanvas);
    if (!found)
        return std::nullopt;
    const int start = *found;
    auto check = [&](TextArea *text, int offset) -> std::optional<TextMatch> {
        if (const auto range = firstMisspelling(text->contents().text(), offset))
            return TextMatch {text, range->first, range->second};
        return std::nullopt;
    };
    // A selection at 4 with length 3 resumes the search at 7, behind the word found last.
    const int firstOffset = from.text ? from.selectionStart + from.selectionLength : 0;
    if (auto match = check(texts[size_t(start)], firstOffset))
        return match;
    // The remainder makes the walk go round: with three texts and start 2, it visits 0 and then 1.
    for (int step = 1; step < n; ++step)
        if (auto match = check(texts[size_t((start + step) % n)], 0))
            return match;
    // The first check began behind the selection, so the front of that text is still unread.
    // Starting at 0 may find the selected word again when it is the last one misspelt. Without a
    // current text the first check already covered the whole of it.
    if (from.text)
        return check(texts[size_t(start)], 0);
    return std::nullopt;
}
