#include "TextHyphenator.h"

#include <Vanta/NotificationCenter.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <QtCore/QMutex>
#include <QtCore/QStandardPaths>
#include <QtCore/QThread>
#include <QtCore/QThreadPool>

#include <hyphen.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <set>
#include <vector>

namespace {

/// Words shorter than this are never hyphenated: no dictionary breaks them.
constexpr int shortestHyphenatedWord = 5;
/// The fewest letters a break leaves before and after it, at the least; a dictionary may ask
/// for more.
constexpr int fewestLettersBefore = 2;
constexpr int fewestLettersAfter = 3;

QString dictionaryPath(const QString &localeName)
{
    QStringList names{localeName};
    const QString language = localeName.section(QLatin1Char('_'), 0, 0);
    if (language != localeName)
        names.append(language);
    for (const QString &name : names) {
        if (name.isEmpty() || name == QLatin1String("C"))
            continue;
        const QString path = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                                    QStringLiteral("hyphen/hyph_%1.dic").arg(name));
        if (!path.isEmpty())
            return path;
    }
    return {};
}

/// The dictionaries loaded so far (null: none installed) and those being loaded; a dictionary
/// is read outside the map's lock, so a long load holds up nobody who asks for one loaded.
struct Dictionaries
{
    QMutex mutex;
    std::map<QString, std::shared_ptr<const TextHyphenator>> loaded;
    std::set<QString> loading;
    std::atomic<quint64> finishedLoads {0};
    /// Held while a dictionary file is read: one asked for by two threads at once (a drawing
    /// for a file while the windows' load runs aside) is read once, the second taking the
    /// first's, and the library's reader never runs on two threads at once.
    QMutex reading;
};

Dictionaries &dictionaries()
{
    static Dictionaries shared;
    return shared;
}

std::atomic<bool> loadsAsideOnMainThread {false};
thread_local int waitingScopes = 0;

bool isMainThread()
{
    const QCoreApplication *application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

} // namespace

const QString TextHyphenator::DictionaryLoadedNotification = QStringLiteral("TextHyphenatorDictionaryLoaded");

TextHyphenator::TextHyphenator(_HyphenDict *dictionary) : m_dictionary(dictionary) {}

TextHyphenator::~TextHyphenator()
{
    hnj_hyphen_free(m_dictionary);
}

std::shared_ptr<const TextHyphenator> TextHyphenator::forLocale(const QString &localeName)
{
    Dictionaries &shared = dictionaries();
    {
        const QMutexLocker lock(&shared.mutex);
        const auto known = shared.loaded.find(localeName);
        if (known != shared.loaded.end())
            return known->second;
    }
    const QMutexLocker reading(&shared.reading);
    {
        const QMutexLocker lock(&shared.mutex);
        const auto known = shared.loaded.find(localeName);
        if (known != shared.loaded.end())
            return known->second;
    }
    std::shared_ptr<const TextHyphenator> hyphenator;
    const QString path = dictionaryPath(localeName);
    if (!path.isEmpty()) {
        if (HyphenDict *dictionary = hnj_hyphen_load(QFile::encodeName(path).constData()))
            hyphenator.reset(new TextHyphenator(dictionary));
    }
    const QMutexLocker lock(&shared.mutex);
    // Whoever loaded it first keeps it: every caller gets the one dictionary.
    const auto [entry, added] = shared.loaded.emplace(localeName, hyphenator);
    // Loaded here on the main thread, it is there for the text laid out while it loaded.
    if (added && isMainThread())
        ++shared.finishedLoads;
    return entry->second;
}

std::shared_ptr<const TextHyphenator> TextHyphenator::forCurrentLocale()
{
    return forLocale(QLocale().name());
}

std::shared_ptr<const TextHyphenator> TextHyphenator::loadedForCurrentLocale(bool *loading)
{
    const QString localeName = QLocale().name();
    if (!loadsAsideOnMainThread || waitingScopes > 0 || !isMainThread()) {
        *loading = false;
        return forLocale(localeName);
    }
    Dictionaries &shared = dictionaries();
    {
        const QMutexLocker lock(&shared.mutex);
        const auto known = shared.loaded.find(localeName);
        *loading = known == shared.loaded.end();
        if (!*loading)
            return known->second;
        if (!shared.loading.insert(localeName).second)
            return nullptr;
    }
    QThreadPool::globalInstance()->start([localeName] {
        forLocale(localeName);
        Dictionaries &shared = dictionaries();
        {
            const QMutexLocker lock(&shared.mutex);
            shared.loading.erase(localeName);
        }
        // Counted on the main thread, between two events: a layout handed out there stays
        // while its caller uses it.
        QCoreApplication *application = QCoreApplication::instance();
        if (!application) {
            ++shared.finishedLoads;
            return;
        }
        QMetaObject::invokeMethod(application, [] {
            ++dictionaries().finishedLoads;
            NotificationCenter::defaultCenter().post(DictionaryLoadedNotification);
        }, Qt::QueuedConnection);
    });
    return nullptr;
}

void TextHyphenator::setLoadsAsideOnMainThread(bool loadsAside)
{
    loadsAsideOnMainThread = loadsAside;
}

TextHyphenator::Waiting::Waiting()
{
    ++waitingScopes;
}

TextHyphenator::Waiting::~Waiting()
{
    --waitingScopes;
}

quint64 TextHyphenator::finishedLoads()
{
    return dictionaries().finishedLoads.load();
}

QList<int> TextHyphenator::hyphenationPoints(const QString &text) const
{
    QList<int> points;
    for (int i = 0; i < text.size();) {
        if (!text.at(i).isLetter()) {
            ++i;
            continue;
        }
        const int start = i;
        while (i < text.size() && (text.at(i).isLetter() || text.at(i).isMark()))
            ++i;
        addWordPoints(text, start, i, points);
    }
    return points;
}

void TextHyphenator::addWordPoints(const QString &text, int start, int end, QList<int> &points) const
{
    const QString word = text.mid(start, end - start);
    // The dictionaries hold lower-case patterns; a word whose lower case is not as long as
    // itself would put the points elsewhere.
    const QString lower = word.toLower();
    if (lower.size() != word.size())
        return;
    // The dictionary speaks of characters (code points), the text of UTF-16 units.
    std::vector<int> unitOfCharacter;
    for (int u = 0; u < lower.size(); u += lower.at(u).isHighSurrogate() && u + 1 < lower.size() ? 2 : 1)
        unitOfCharacter.push_back(u);
    if (int(unitOfCharacter.size()) < shortestHyphenatedWord)
        return;
    QByteArray encoded;
    if (m_dictionary->utf8) {
        encoded = lower.toUtf8();
    } else {
        // The other dictionaries installed here are in Latin-1; a word it cannot spell stays whole.
        if (QByteArray(m_dictionary->cset).trimmed() != "ISO8859-1")
            return;
        for (const QChar c : lower)
            if (c.unicode() > 0xFF)
                return;
        encoded = lower.toLatin1();
    }
    std::vector<char> hyphens(encoded.size() + 5, '0');
    char **replacements = nullptr;
    int *positions = nullptr;
    int *cuts = nullptr;
    const int failed = hnj_hyphen_hyphenate3(m_dictionary, encoded.constData(), int(encoded.size()), hyphens.data(),
                                             nullptr, &replacements, &positions, &cuts, fewestLettersBefore,
                                             fewestLettersAfter, fewestLettersBefore, fewestLettersAfter);
    const int characters = int(unitOfCharacter.size());
    if (!failed) {
        // An odd digit allows a break after that character. A break that changes the letters
        // around it cannot be shown with a soft hyphen: it is left out.
        for (int c = 0; c + 1 < characters; ++c) {
            const bool changesLetters = replacements && replacements[c];
            if ((hyphens[c] - '0') % 2 == 1 && !changesLetters)
                points.append(start + unitOfCharacter[c + 1]);
        }
    }
    if (replacements) {
        for (int c = 0; c < int(encoded.size()); ++c)
            std::free(replacements[c]);
        std::free(replacements);
        std::free(positions);
        std::free(cuts);
    }
}
