#pragma once
// Styled text as a value: the characters, runs of character attributes and the attributes of
// each paragraph. Implicitly shared, so copies are cheap; safe to hand to another thread.

#include "TextAttributes.h"

#include <TavloShapes/TavloShapesExport.h>

#include <QtCore/QList>
#include <QtCore/QSharedDataPointer>
#include <QtCore/QString>

class AttributedStringData;

/// A run of equal attributes over [start, start + length) of the text (UTF-16 indexes).
template<typename T>
struct AttributeRun
{
    int start = 0;
    int length = 0;
    T value;

    int end() const { return start + length; }
    friend bool operator==(const AttributeRun &, const AttributeRun &) = default;
};

using CharacterRun = AttributeRun<CharacterAttributes>;
using ParagraphRun = AttributeRun<ParagraphAttributes>;

/// Paragraphs are separated by '\n' (which belongs to the paragraph it ends); U+2028 breaks a
/// line inside a paragraph. Every character has character attributes; a paragraph's attributes
/// are those of its first character, so an empty text has no attributes at all.
/// Indexes and lengths are in UTF-16 units; ranges outside the text are clipped.
class TAVLOSHAPES_EXPORT AttributedString
{
public:
    AttributedString();
    /// The whole `text` with one set of attributes.
    explicit AttributedString(const QString &text, const TextAttributes &attributes = TextAttributes());
    AttributedString(const AttributedString &);
    AttributedString &operator=(const AttributedString &);
    AttributedString(AttributedString &&) noexcept;
    AttributedString &operator=(AttributedString &&) noexcept;
    ~AttributedString();

    const QString &text() const;
    /// The text with line separators (U+2028) and paragraph separators (U+2029) as '\n'.
    QString plainText() const;
    int length() const;
    bool isEmpty() const;

    /// Runs covering the whole text in order, adjacent runs always differ.
    const QList<CharacterRun> &characterRuns() const;
    /// One run per paragraph that has characters, in order.
    const QList<ParagraphRun> &paragraphRuns() const;

    /// Attributes of the character at `index` (0 <= index < length()); default values otherwise.
    /// `effectiveStart`/`effectiveLength` receive the extent of its character run.
    TextAttributes attributesAt(int index, int *effectiveStart = nullptr, int *effectiveLength = nullptr) const;
    CharacterAttributes characterAttributesAt(int index) const;
    ParagraphAttributes paragraphAttributesAt(int index) const;

    /// Sets the character attributes of a range.
    void setCharacterAttributes(int start, int length, const CharacterAttributes &attributes);
    /// Sets the attributes of every paragraph the range touches (an empty range: its paragraph).
    void setParagraphAttributes(int start, int length, const ParagraphAttributes &attributes);
    /// Both of the above.
    void setAttributes(int start, int length, const TextAttributes &attributes);

    /// Replaces a range by plain text, which takes the attributes of the first replaced
    /// character, or of the one before when nothing is replaced (of the first one at index 0).
    void replace(int start, int length, const QString &text);
    /// Replaces a range by styled text, keeping its attributes.
    void replace(int start, int length, const AttributedString &text);
    void append(const AttributedString &text);
    void append(const QString &text, const TextAttributes &attributes);
    void append(const QString &text, const CharacterAttributes &character, const ParagraphAttributes &paragraph);

    /// Builds a string from its parts, as readers produce them: `characterRuns` must cover the
    /// text in order without gaps (otherwise the text gets default attributes), paragraphs get
    /// the attributes of the run holding their first character (default where none does).
    /// Lists that need no repair are shared with the string, not copied.
    static AttributedString fromRuns(const QString &text, const QList<CharacterRun> &characterRuns,
                                     const QList<ParagraphRun> &paragraphRuns);

    /// The part of the text in a range.
    AttributedString substring(int start, int length) const;

    /// Start and length of the paragraph holding `index` (including its '\n').
    void paragraphRangeAt(int index, int *start, int *length) const;

    friend TAVLOSHAPES_EXPORT bool operator==(const AttributedString &, const AttributedString &);

private:
    QSharedDataPointer<AttributedStringData> d;
};

/// For test output: the text and its runs.
TAVLOSHAPES_EXPORT QString describeAttributedString(const AttributedString &text);
