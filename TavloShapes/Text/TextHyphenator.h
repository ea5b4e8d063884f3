#pragma once
// Where words may be hyphenated, from the system's hyphenation dictionaries (libhyphen's
// "hyph_LANG.dic" files in the "hyphen" folder of the shared data folders). A large dictionary
// takes seconds to read, so the interactive application's main thread asks only for the
// dictionaries already loaded and has the others loaded on a thread of their own; the end of a
// load is posted (on the main thread) as DictionaryLoadedNotification, and views then draw their
// text again. What is drawn for a file or a printer waits for the dictionary (Waiting).

#include <TavloShapes/TavloShapesExport.h>

#include <QtCore/QList>
#include <QtCore/QString>

#include <memory>

struct _HyphenDict;

class TAVLOSHAPES_EXPORT TextHyphenator
{
public:
    /// The hyphenator of `localeName` ("en_US", "de_CH", "en"): the dictionary of the locale,
    /// or else that of its language; null when neither is installed. Each dictionary is loaded
    /// once and kept.
    static std::shared_ptr<const TextHyphenator> forLocale(const QString &localeName);
    /// The hyphenator of the language the application runs in (QLocale()).
    static std::shared_ptr<const TextHyphenator> forCurrentLocale();

    /// The hyphenator of the application's language, for a text being laid out. On the main
    /// thread of an interactive application (setLoadsAsideOnMainThread()), outside a Waiting
    /// scope, it does not wait: it answers null, with `*loading` set, while the dictionary is
    /// loaded on a thread of its own. Elsewhere it is forCurrentLocale().
    static std::shared_ptr<const TextHyphenator> loadedForCurrentLocale(bool *loading);
    /// Whether the main thread lays text out without waiting for a dictionary (off by default,
    /// so that a program that draws once draws hyphenated).
    static void setLoadsAsideOnMainThread(bool loadsAside);
    /// While one lives on a thread, the text laid out there waits for its dictionary: what is
    /// drawn for a file or a printer is hyphenated as the screen shows it once loaded.
    class TAVLOSHAPES_EXPORT Waiting
    {
    public:
        Waiting();
        ~Waiting();
        Waiting(const Waiting &) = delete;
        Waiting &operator=(const Waiting &) = delete;
    };
    /// Counts the dictionary loads that ended: a text laid out while its dictionary was loading
    /// is laid out again once this has moved.
    static quint64 finishedLoads();
    /// Posted through the default notification centre, on the main thread, when a dictionary
    /// loaded by loadedForCurrentLocale() is there (or known to be missing).
    static const QString DictionaryLoadedNotification;

    ~TextHyphenator();
    TextHyphenator(const TextHyphenator &) = delete;
    TextHyphenator &operator=(const TextHyphenator &) = delete;

    /// The offsets in `text`, ascending, before which a word of it may be broken with a
    /// hyphen. Only letters make words; a point is always between two letters of one word.
    QList<int> hyphenationPoints(const QString &text) const;

private:
    explicit TextHyphenator(_HyphenDict *dictionary);
    void addWordPoints(const QString &text, int start, int end, QList<int> &points) const;

    _HyphenDict *m_dictionary;
};
