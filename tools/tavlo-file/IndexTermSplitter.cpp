/*
 * Cuts text at ICU word boundaries and returns the pieces that ICU classes as words. One iterator
 * is opened in the constructor, reused by each call and closed in the destructor; if it cannot be
 * opened, the splitter finds no words.
 */
#include "IndexTermSplitter.h"

#include <unicode/ubrk.h>
#include <unicode/utypes.h>

#include <climits>

IndexTermSplitter::IndexTermSplitter()
{
    UErrorCode status = U_ZERO_ERROR;
    m_iterator = ubrk_open(UBRK_WORD, "", nullptr, 0, &status);
    if (U_FAILURE(status)) {
        if (m_iterator)
            ubrk_close(m_iterator);
        m_iterator = nullptr;
        m_failure = QString::fromLatin1(u_errorName(status));
    }
}

IndexTermSplitter::~IndexTermSplitter()
{
    if (m_iterator)
        ubrk_close(m_iterator);
}

QStringList IndexTermSplitter::words(const QString &text)
{
    QStringList result;
    if (!m_iterator || text.isEmpty() || text.size() > INT32_MAX)
        return result;
    UErrorCode status = U_ZERO_ERROR;
    ubrk_setText(m_iterator, reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()), &status);
    if (U_FAILURE(status))
        return result;
    int32_t start = ubrk_first(m_iterator);
    for (int32_t end = ubrk_next(m_iterator); end != UBRK_DONE; start = end, end = ubrk_next(m_iterator)) {
        // Tokens without a word status are spaces, punctuation and symbols.
        if (ubrk_getRuleStatus(m_iterator) >= UBRK_WORD_NONE_LIMIT)
            result.append(text.mid(start, end - start));
    }
    // The iterator points into `text`; do not leave it dangling.
    static const UChar empty[1] = {0};
    ubrk_setText(m_iterator, empty, 0, &status);
    return result;
}
