#pragma once
// Splits text into the words a search index keeps: ICU's word boundaries, keeping the
// tokens that are words (letters, numbers, kana, ideographs) and dropping whitespace and
// punctuation.

#include <QtCore/QString>
#include <QtCore/QStringList>

struct UBreakIterator;

class IndexTermSplitter
{
public:
    IndexTermSplitter();
    ~IndexTermSplitter();
    IndexTermSplitter(const IndexTermSplitter &) = delete;
    IndexTermSplitter &operator=(const IndexTermSplitter &) = delete;

    /// Whether ICU could make its word iterator; when not, `failure` names the reason.
    bool isValid() const { return m_iterator != nullptr; }
    const QString &failure() const { return m_failure; }

    /// The words of `text`, in text order.
    QStringList words(const QString &text);

private:
    UBreakIterator *m_iterator = nullptr;
    QString m_failure;
};
