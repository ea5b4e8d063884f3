/*
 * Reads CSS selectors into compounds and conditions and matches them against a tree of styled
 * elements. Reading goes down from a list to a selector, its compounds and their conditions, and
 * pseudo classes with selector arguments lead back to the list reader. Compounds are stored from
 * right to left, so matching starts with the element in question and walks outwards through its
 * siblings and ancestors. Nested selectors are matched the same way, and all of them draw on one
 * budget of steps that the caller passes in, which also carries the element a :has() is being
 * asked of.
 */
#include "SVGSelector.h"

#include <QtCore/QSet>

#include <algorithm>
#include <limits>

namespace {

// Everything from 0x80 up counts, both halves of a surrogate pair included, so names outside the
// basic plane can be read one QChar at a time.
bool isNameStart(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u >= 0x80;
}

// Digits and hyphens may continue a name; whether a hyphen may begin one is up to
// startsIdentifier().
bool isNameCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return isNameStart(c) || (u >= '0' && u <= '9') || u == '-';
}

bool equals(QStringView a, QStringView b, bool ignoreCase)
{
    return a.compare(b, ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
}

// Whether the white space separated `list` holds `word`.
bool holdsWord(QStringView list, QStringView word, bool ignoreCase = false)
{
    // Compares whole words, so "a" is not found in "ab c".
    const std::vector<QStringView> words = SVGSelector::wordsOf(list);
    return std::any_of(words.begin(), words.end(), [&](QStringView w) { return equals(w, word, ignoreCase); });
}

// The value of the attribute `name` of no namespace.
std::optional<QStringView> attributeOf(const SVGStyledElement &element, QStringView name)
{
    for (const QXmlStreamAttribute &attribute : element.attributes) {
        // The namespace check keeps [href] from finding an xlink:href.
        if (attribute.namespaceUri().isEmpty() && attribute.name() == name)
            return attribute.value();
    }
    return std::nullopt;
}

// Compares the local name alone, unlike attributeOf(), so href and xlink:href both make a link.
bool isLink(const SVGStyledElement &element)
{
    if (element.name != u"a")
        return false;
    return std::any_of(element.attributes.begin(), element.attributes.end(),
                       [](const QXmlStreamAttribute &a) { return a.name() == u"href"; });
}

// Whether the place `p` is one of a·n + b for some n ≥ 0.
bool isPlace(qint64 p, qint64 a, qint64 b)
{
    // Handled apart because the remainder below would divide by zero.
    if (a == 0)
        return p == b;
    // For 2n+1 and place 3 the difference is 2, which gives n = 1: a match. For -n+3, place 2
    // gives -1 / -1 = 1 and matches, while place 4 gives 1 / -1 = -1 and does not, so the first
    // three places fit.
    const qint64 difference = p - b;
    return difference % a == 0 && difference / a >= 0;
}

// The pseudo classes of the user's interaction and of forms: a pasted picture has none.
const QSet<QString> &neverMatchingPseudoClasses()
{
    // In lower case, as readPseudoClass() lowers a name before looking it up. A name listed here
    // keeps its selector readable, where an unknown one does not, so :not(:hover) holds for
    // elements.
    static const QSet<QString> names = {
        QStringLiteral("hover"),        QStringLiteral("active"),         QStringLiteral("focus"),
        QStringLiteral("focus-within"), QStringLiteral("focus-visible"),  QStringLiteral("visited"),
        QStringLiteral("target"),       QStringLiteral("target-within"),  QStringLiteral("checked"),
        QStringLiteral("indeterminate"), QStringLiteral("enabled"),       QStringLiteral("disabled"),
        QStringLiteral("default"),      QStringLiteral("valid"),          QStringLiteral("invalid"),
        QStringLiteral("in-range"),     QStringLiteral("out-of-range"),   QStringLiteral("required"),
        QStringLiteral("optional"),     QStringLiteral("placeholder-shown"), QStringLiteral("autofill"),
        QStringLiteral("user-valid"),   QStringLiteral("user-invalid"),   QStringLiteral("playing"),
        QStringLiteral("paused"),       QStringLiteral("fullscreen"),     QStringLiteral("modal"),
        QStringLiteral("popover-open"), QStringLiteral("current"),        QStringLiteral("past"),
        QStringLiteral("future"),       QStringLiteral("local-link"),
    };
    return names;
}

} // namespace

// Reads selectors from the text of a rule's prelude, one character at a time.
class SVGSelectorReader
{
public:
    // Keeps a view of the text, which must outlive the reader.
    explicit SVGSelectorReader(QStringView text) : m_text(text) {}

    // A list up to the end of the text (nested: up to the closing parenthesis, left unread).
    // A forgiving list, as :is() and :where() take, drops the selectors it cannot read.
    // The selectors of a relative list, as :has() takes, may start with a combinator.
    std::optional<std::vector<SVGSelector>> readList(bool forgiving, int nesting, bool relative = false)
    {
        std::vector<SVGSelector> list;
        while (true) {
            // Remembered because a failed read may stop anywhere, even inside nested parentheses,
            // and a forgiving list has to skip the item from its beginning.
            const qsizetype start = m_at;
            SVGSelector selector;
            // Inside a pseudo class's parentheses a pseudo element is not allowed.
            if (readComplex(selector, nesting, relative) && !(nesting > 0 && selector.m_pseudoElement))
                list.push_back(std::move(selector));
            else if (!forgiving)
                return std::nullopt;
            else
                skipListItem(start);
            skipWhiteSpace();
            if (atEnd() || peek() == u')') {
                if (nesting == 0 && !atEnd())
                    return std::nullopt; // a stray parenthesis
                if (nesting > 0 && atEnd())
                    return std::nullopt; // an unclosed one
                return list;
            }
            // A stray closing bracket, at which skipListItem() also stops, ends up here and fails
            // even a forgiving list.
            if (peek() != u',')
                return std::nullopt;
            ++m_at;
        }
    }

private:
    using Condition = SVGSelector::Condition;
    using Combinator = SVGSelector::Combinator;

    // Not a test for equality, since stepping over a backslash in skipListItem() can carry the
    // cursor beyond the end.
    bool atEnd() const { return m_at >= m_text.size(); }
    // Past the end this is a null character, so looking ahead needs no bounds check.
    QChar peek(qsizetype ahead = 0) const
    {
        return m_at + ahead < m_text.size() ? m_text[m_at + ahead] : QChar();
    }
    // The answer matters to readComplex(), where white space alone can be a combinator.
    bool skipWhiteSpace()
    {
        const qsizetype start = m_at;
        while (!atEnd() && SVGSelector::isWhiteSpace(peek()))
            ++m_at;
        return m_at > start;
    }

    // Moves past the list item that starts at `start` to the comma or parenthesis closing it.
    void skipListItem(qsizetype start)
    {
        m_at = start;
        // Commas within parentheses or brackets belong to the item: in ":is(:foo(a, b), c)" the
        // skipped item ends at the second comma.
        int depth = 0;
        while (!atEnd()) {
            const QChar c = peek();
            if (c == u'\\') {
                // An escaped character neither opens nor closes anything.
                m_at += 2;
                continue;
            }
            if (c == u'"' || c == u'\'') {
                // Passes at least the opening quote even when the string is not closed, so the
                // loop moves on in either case.
                readString();
                continue;
            }
            if (c == u'(' || c == u'[')
                ++depth;
            else if (c == u')' || c == u']') {
                if (depth == 0)
                    return;
                --depth;
            } else if (c == u',' && depth == 0) {
                return;
            }
            ++m_at;
        }
    }

    // A hyphen starts a name only before a letter, another hyphen or an escape, so "-1" is none.
    bool startsIdentifier() const
    {
        const QChar c = peek();
        if (c == u'-') {
            const QChar next = peek(1);
            return isNameStart(next) || next == u'-' || (next == u'\\' && peek(2) != u'\n');
        }
        // A backslash at the end of the text or before a line break escapes nothing.
        return isNameStart(c) || (c == u'\\' && peek(1) != u'\n' && m_at + 1 < m_text.size());
    }

    // An identifier with its escapes resolved; empty when none starts here.
    QString readIdentifier()
    {
        if (!startsIdentifier())
            return {};
        QString name;
        while (!atEnd()) {
            const QChar c = peek();
            if (c == u'\\') {
                // The backslash stays unread, and the caller then fails on it as an unexpected
                // character.
                if (peek(1) == u'\n' || m_at + 1 >= m_text.size())
                    break;
                ++m_at;
                readEscape(name);
            } else if (isNameCharacter(c)) {
                name += c;
                ++m_at;
            } else {
                break;
            }
        }
        return name;
    }

    // The character a backslash escapes (the backslash already read).
    void readEscape(QString &out)
    {
        auto hexValue = [](QChar c) {
            const char16_t u = c.unicode();
            if (u >= '0' && u <= '9')
                return int(u - '0');
            if ((u | 0x20) >= 'a' && (u | 0x20) <= 'f')
                return int((u | 0x20) - 'a' + 10);
            return -1;
        };
        int digits = 0;
        char32_t code = 0;
        // Up to six hexadecimal digits form the code. "\31 23" reads as "123": 31 is the code of
        // "1", the blank ends the escape and 23 follows as it stands.
        while (digits < 6 && !atEnd() && hexValue(peek()) >= 0) {
            code = code * 16 + char32_t(hexValue(peek()));
            ++m_at;
            ++digits;
        }
        if (digits == 0) {
            // Anything but a hexadecimal digit stands for itself, so "\." puts a dot into a name.
            if (!atEnd())
                out += m_text[m_at++];
            return;
        }
        // One white space after the digits is part of the escape; left unread, it would look like
        // a descendant combinator.
        if (!atEnd() && SVGSelector::isWhiteSpace(peek()))
            ++m_at;
        // Zero, surrogates and codes beyond Unicode are no characters and become the replacement
        // character.
        if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            code = 0xFFFD;
        out += QString::fromUcs4(&code, 1);
    }

    // A quoted string with its escapes resolved; nothing when it is not closed on its line.
    std::optional<QString> readString()
    {
        // Expects the cursor on the opening quote, and remembers which kind it is so that the
        // other kind may stand inside the string.
        const QChar quote = peek();
        ++m_at;
        QString value;
        while (!atEnd()) {
            const QChar c = peek();
            if (c == quote) {
                ++m_at;
                return value;
            }
            // The line break is left unread, so the cursor stands on it after the failure.
            if (c == u'\n')
                return std::nullopt;
            if (c == u'\\') {
                ++m_at;
                if (peek() == u'\n')
                    ++m_at; // an escaped line break continues the string
                else
                    readEscape(value);
                continue;
            }
            value += c;
            ++m_at;
        }
        return std::nullopt;
    }

    // The tally for one whole selector, added to by each of its compounds and by the arguments of
    // its pseudo classes. readComplex() packs it into the selector's specificity; pseudo elements
    // count as types.
    struct Counts
    {
        int ids = 0, classes = 0, types = 0;
    };

    // Knows the written combinators only; the descendant one is white space, which readComplex()
    // recognises itself.
    static std::optional<Combinator> combinatorFor(QChar c)
    {
        if (c == u'>')
            return Combinator::Child;
        if (c == u'+')
            return Combinator::NextSibling;
        if (c == u'~')
            return Combinator::LaterSibling;
        return std::nullopt;
    }

    // Reads one selector up to a comma, a closing parenthesis or the end, and leaves that
    // character for readList(). `selector` is filled in at the very end, so a failure leaves it as
    // it was.
    bool readComplex(SVGSelector &selector, int nesting, bool relative)
    {
        skipWhiteSpace();
        std::vector<SVGSelector::Compound> compounds; // left to right
        std::vector<Combinator> combinators;
        Counts counts;
        bool pseudoElement = false;
        Combinator leading = Combinator::Descendant;
        // Without a written combinator the leading one stays Descendant, so ":has(b)" looks at
        // everything below the element.
        if (relative) {
            if (const std::optional<Combinator> combinator = combinatorFor(peek())) {
                leading = *combinator;
                ++m_at;
                skipWhiteSpace();
            }
        }
        while (true) {
            if (pseudoElement)
                return false; // a pseudo element ends a selector
            // matchFrom() goes one call deeper for each compound, so this limit also bounds the
            // depth of matching.
            if (int(compounds.size()) >= SVGSelector::MaximumCompounds)
                return false;
            SVGSelector::Compound compound;
            if (!readCompound(compound, counts, pseudoElement, nesting))
                return false;
            compounds.push_back(std::move(compound));
            // White space counts as a combinator only when no other follows. "a > b" is a child
            // selector despite its blanks and "a b" a descendant one, while blanks before a comma
            // or the end mean nothing.
            const bool spaced = skipWhiteSpace();
            const QChar c = peek();
            if (atEnd() || c == u',' || c == u')')
                break;
            if (const std::optional<Combinator> combinator = combinatorFor(c)) {
                combinators.push_back(*combinator);
                ++m_at;
                skipWhiteSpace();
            } else if (spaced) {
                combinators.push_back(Combinator::Descendant);
            } else {
                return false;
            }
        }
        // Puts the subject first and gives each compound the combinator towards its left
        // neighbour. "a > b c" becomes c, b, a, where c holds Descendant and b holds Child.
        std::reverse(compounds.begin(), compounds.end());
        for (size_t i = 0; i + 1 < compounds.size(); ++i)
            compounds[i].combinator = combinators[combinators.size() - 1 - i];
        if (relative) {
            // The element the :has() is asked of, left of the argument's own compounds.
            compounds.back().combinator = leading;
            // An extra leftmost compound that fits one element alone, the one matchesAround() puts
            // into the budget. It adds nothing to the specificity.
            SVGSelector::Compound anchor;
            Condition condition;
            condition.kind = Condition::Kind::Anchor;
            anchor.conditions.push_back(std::move(condition));
            compounds.push_back(std::move(anchor));
        }
        selector.m_compounds = std::move(compounds);
        selector.m_pseudoElement = pseudoElement;
        selector.m_specificity = SVGSelector::specificityOf(counts.ids, counts.classes, counts.types);
        return true;
    }

    // Reads an optional type followed by any number of conditions, and stops without failing at
    // the first character that can belong to neither.
    bool readCompound(SVGSelector::Compound &compound, Counts &counts, bool &pseudoElement, int nesting)
    {
        const qsizetype start = m_at;
        // A lone "*" leaves the type empty, which matches() takes as any element, and adds nothing
        // to the specificity.
        if (peek() == u'*') {
            ++m_at;
            if (peek() == u'|' && peek(1) != u'=') {
                // "*|name": of any namespace, as a name alone is without a default namespace.
                ++m_at;
                if (peek() == u'*')
                    ++m_at;
                else if (!(compound.type = readIdentifier()).isEmpty())
                    ++counts.types;
                else
                    return false;
            }
        } else if (startsIdentifier()) {
            compound.type = readIdentifier();
            ++counts.types;
            if (peek() == u'|' && peek(1) != u'=')
                return false; // a namespace prefix no @namespace rule declared
        } else if (peek() == u'|') {
            return false;
        }
        while (!atEnd()) {
            const QChar c = peek();
            if (pseudoElement && (c == u'#' || c == u'.' || c == u'['))
                return false; // only pseudo classes may follow a pseudo element
            if (c == u'#' || c == u'.') {
                ++m_at;
                Condition condition;
                condition.kind = c == u'#' ? Condition::Kind::Id : Condition::Kind::Class;
                // The name must be an identifier, so ".5" and "#1a" are unreadable, but one that
                // starts with an escape is fine.
                condition.name = readIdentifier();
                if (condition.name.isEmpty())
                    return false;
                ++(c == u'#' ? counts.ids : counts.classes);
                compound.conditions.push_back(std::move(condition));
            } else if (c == u'[') {
                ++m_at;
                Condition condition;
                if (!readAttribute(condition))
                    return false;
                ++counts.classes;
                compound.conditions.push_back(std::move(condition));
            } else if (c == u':') {
                ++m_at;
                if (peek() == u':') {
                    ++m_at;
                    // Any name is accepted after the double colon and then forgotten; only the
                    // flag remains. The selector stays readable, so "a::before, b" still yields a
                    // usable "b", while matches() turns the first one down.
                    if (readIdentifier().isEmpty())
                        return false;
                    if (peek() == u'(' && !skipArguments())
                        return false;
                    pseudoElement = true;
                    ++counts.types;
                    continue;
                }
                if (!readPseudoClass(compound, counts, pseudoElement, nesting))
                    return false;
            } else {
                break;
            }
        }
        // False when nothing was read, which rejects an empty item as well as a combinator with
        // nothing after it, as in "a >".
        return m_at > start;
    }

    // "[name]", "[name op value]" or "[name op value i]", the bracket already read.
    bool readAttribute(Condition &condition)
    {
        condition.kind = Condition::Kind::Attribute;
        skipWhiteSpace();
        if (peek() == u'*' && peek(1) == u'|') {
            m_at += 2; // of any namespace: as good as none here
        } else if (peek() == u'|' && peek(1) != u'=') {
            ++m_at;
        }
        condition.name = readIdentifier();
        if (condition.name.isEmpty())
            return false;
        // Tested before white space is skipped. In [lang|=en] the "=" after the bar marks an
        // operator, not a prefix.
        if (peek() == u'|' && peek(1) != u'=')
            return false; // a namespace prefix
        skipWhiteSpace();
        if (peek() == u']') {
            ++m_at;
            return true;
        }
        using Op = Condition::Operator;
        const QChar c = peek();
        if (c == u'=') {
            condition.op = Op::Equals;
            ++m_at;
        } else if (peek(1) == u'=' && QStringView(u"~|^$*").contains(c)) {
            condition.op = c == u'~' ? Op::Includes
                : c == u'|'          ? Op::DashMatch
                : c == u'^'          ? Op::Prefix
                : c == u'$'          ? Op::Suffix
                                     : Op::Substring;
            m_at += 2;
        } else {
            return false;
        }
        skipWhiteSpace();
        // Quoted values may hold anything, even nothing, but a bare one must be an identifier:
        // [x="5"] can be read and [x=5] cannot.
        if (peek() == u'"' || peek() == u'\'') {
            const std::optional<QString> value = readString();
            if (!value)
                return false;
            condition.value = *value;
        } else {
            condition.value = readIdentifier();
            if (condition.value.isEmpty())
                return false;
        }
        skipWhiteSpace();
        // What is left before the bracket can only be a case flag, "i" or "s" in either case; any
        // other word makes the selector unreadable.
        if (peek() != u']') {
            const QString flag = readIdentifier().toLower();
            if (flag != u"i" && flag != u"s")
                return false;
            condition.ignoreCase = flag == u"i";
            skipWhiteSpace();
        }
        if (peek() != u']')
            return false;
        ++m_at;
        return true;
    }

    // The pseudo class after its colon, added to `compound`.
    bool readPseudoClass(SVGSelector::Compound &compound, Counts &counts, bool &pseudoElement, int nesting)
    {
        // Lowered because pseudo class names are compared without regard to case.
        const QString name = readIdentifier().toLower();
        if (name.isEmpty())
            return false;
        // Adds a condition without arguments and counts it at once, so the branches that use it
        // return straight away.
        auto add = [&](Condition::Kind kind) {
            Condition condition;
            condition.kind = kind;
            compound.conditions.push_back(std::move(condition));
            ++counts.classes;
        };
        // Leaves the counting to its callers, unlike add(): ":only-child" adds two places but
        // counts as one class.
        auto addPlace = [&](qint64 a, qint64 b, bool fromEnd, bool ofType) {
            Condition condition;
            condition.kind = Condition::Kind::Position;
            condition.a = a;
            condition.b = b;
            condition.fromEnd = fromEnd;
            condition.ofType = ofType;
            compound.conditions.push_back(std::move(condition));
        };
        if (peek() != u'(') {
            if (name == u"before" || name == u"after" || name == u"first-line" || name == u"first-letter") {
                pseudoElement = true; // the old spelling of a pseudo element
                ++counts.types;
                return true;
            }
            // The place is 0n+1, from the front or from the back. An only child has to hold both,
            // so each name leaves out just the end it does not speak of.
            if (name == u"first-child" || name == u"last-child" || name == u"only-child") {
                if (name != u"last-child")
                    addPlace(0, 1, false, false);
                if (name != u"first-child")
                    addPlace(0, 1, true, false);
            } else if (name == u"first-of-type" || name == u"last-of-type" || name == u"only-of-type") {
                if (name != u"last-of-type")
                    addPlace(0, 1, false, true);
                if (name != u"first-of-type")
                    addPlace(0, 1, true, true);
            } else if (name == u"root" || name == u"scope") {
                add(Condition::Kind::Root);
                return true;
            } else if (name == u"empty") {
                add(Condition::Kind::Empty);
                return true;
            } else if (name == u"link" || name == u"any-link") {
                add(Condition::Kind::Link);
                return true;
            } else if (neverMatchingPseudoClasses().contains(name)) {
                add(Condition::Kind::Never);
                return true;
            } else {
                // An unknown name makes the selector unreadable, and with it any list that is not
                // forgiving.
                return false;
            }
            ++counts.classes;
            return true;
        }
        ++m_at; // the parenthesis
        if (name == u"nth-child" || name == u"nth-last-child" || name == u"nth-of-type" || name == u"nth-last-of-type")
            return readNth(name, compound, counts, nesting);
        if (name == u"lang")
            return readLanguages(compound, counts);
        const bool isNot = name == u"not", isWhere = name == u"where", isHas = name == u"has";
        if (!isNot && !isWhere && !isHas && name != u"is")
            return false;
        // The nesting limit bounds the recursion through readList(), and with it the depth at
        // which nested arguments are matched later.
        if (nesting + 1 > SVGSelector::MaximumNesting || (isHas && m_insideHas))
            return false; // :has() inside :has() is not allowed
        // Stays raised while deeper arguments are read, so the inner one of ":has(:is(:has(a)))"
        // is noticed through the :is() between them. It is lowered again even when the list fails,
        // since an enclosing forgiving list goes on reading with this same reader.
        m_insideHas += isHas;
        // Only :is() and :where() forgive: ":is(:foo, b)" keeps b, while ":not(:foo, b)" spoils
        // the whole selector.
        std::optional<std::vector<SVGSelector>> arguments = readList(!isNot && !isHas, nesting + 1, isHas);
        m_insideHas -= isHas;
        if (!arguments || peek() != u')')
            return false;
        ++m_at;
        Condition condition;
        condition.kind = isNot ? Condition::Kind::Not : isHas ? Condition::Kind::Has : Condition::Kind::Is;
        condition.arguments = std::move(*arguments);
        // :where() takes the same arguments as :is() but leaves the specificity alone.
        if (!isWhere)
            addArgumentSpecificity(condition.arguments, counts);
        compound.conditions.push_back(std::move(condition));
        return true;
    }

    // Adds the specificity of the strongest of `arguments` to `counts`.
    static void addArgumentSpecificity(const std::vector<SVGSelector> &arguments, Counts &counts)
    {
        // The packed values order like the triples they stand for, so the largest int is the
        // strongest selector.
        int strongest = 0;
        for (const SVGSelector &argument : arguments)
            strongest = std::max(strongest, argument.specificity());
        // Undoes the packing of specificityOf(), ten bits to a count. ":is(#a, b.c)" adds one id,
        // even for an element that matches through b.c.
        counts.ids += strongest >> 20;
        counts.classes += (strongest >> 10) & 1023;
        counts.types += strongest & 1023;
    }

    // The places of an :nth-…() after its parenthesis, and for :nth-child() and
    // :nth-last-child() "of" the list of selectors the siblings counted match.
    bool readNth(const QString &name, SVGSelector::Compound &compound, Counts &counts, int nesting)
    {
        // The places end at the parenthesis or at an "of" between white space.
        auto startsOf = [&](qsizetype i) {
            return i > m_at && i + 2 < m_text.size() && SVGSelector::isWhiteSpace(m_text[i - 1])
                && m_text.sliced(i).startsWith(u"of", Qt::CaseInsensitive) && SVGSelector::isWhiteSpace(m_text[i + 2]);
        };
        // In "2n+1 of .a)" the search stops at the "of", otherwise at the parenthesis. Running off
        // the text means the parenthesis is missing.
        qsizetype end = m_at;
        while (end < m_text.size() && m_text[end] != u')' && !startsOf(end))
            ++end;
        if (end >= m_text.size())
            return false;
        Condition condition;
        condition.kind = Condition::Kind::Position;
        // Both properties are read off the name: "nth-last-of-type" counts from the end and among
        // elements of its type.
        condition.fromEnd = name.contains(u"last");
        condition.ofType = name.endsWith(u"of-type");
        if (!readPlaces(m_text.sliced(m_at, end - m_at), condition.a, condition.b))
            return false;
        m_at = end;
        ++counts.classes;
        if (peek() != u')') {
            // A list of selectors goes with the child forms only; after an of-type name it makes
            // the selector unreadable.
            if (condition.ofType || nesting + 1 > SVGSelector::MaximumNesting)
                return false;
            m_at += 2;
            // Not forgiving, so one bad selector in the list spoils the whole pseudo class.
            std::optional<std::vector<SVGSelector>> arguments = readList(false, nesting + 1);
            if (!arguments || peek() != u')')
                return false;
            // Comes on top of the class counted above: ":nth-child(2 of #b)" counts as one class
            // and one id.
            addArgumentSpecificity(*arguments, counts);
            condition.arguments = std::move(*arguments);
        }
        ++m_at;
        compound.conditions.push_back(std::move(condition));
        return true;
    }

    // The language ranges of a :lang() after its parenthesis: names or strings, in a list.
    bool readLanguages(SVGSelector::Compound &compound, Counts &counts)
    {
        Condition condition;
        condition.kind = Condition::Kind::Lang;
        while (true) {
            skipWhiteSpace();
            QString range;
            if (peek() == u'"' || peek() == u'\'') {
                const std::optional<QString> string = readString();
                if (!string)
                    return false;
                range = *string;
            } else {
                range = readIdentifier();
            }
            // Each item must name something: an empty string, an empty list or a trailing comma is
            // refused.
            if (range.isEmpty())
                return false;
            condition.languages.push_back(range);
            skipWhiteSpace();
            if (peek() == u')')
                break;
            if (peek() != u',')
                return false;
            ++m_at;
        }
        ++m_at;
        ++counts.classes;
        compound.conditions.push_back(std::move(condition));
        return true;
    }

    // "an+b", "odd" or "even".
    static bool readPlaces(QStringView text, qint64 &a, qint64 &b)
    {
        // Lowered once, so "ODD" and "2N+1" are read like their usual spellings.
        const QString s = text.trimmed().toString().toLower();
        if (s == u"odd") {
            a = 2;
            b = 1;
            return true;
        }
        if (s == u"even") {
            a = 2;
            b = 0;
            return true;
        }
        // Larger numbers are cut to this, which keeps the subtraction in isPlace() far from
        // overflowing. More than ten digits are refused before the conversion, so that cannot
        // overflow either.
        constexpr qint64 largest = 1'000'000'000;
        auto number = [&](QStringView digits, qint64 &out) {
            if (digits.isEmpty() || digits.size() > 10)
                return false;
            for (QChar c : digits)
                if (c < u'0' || c > u'9')
                    return false;
            out = std::min(digits.toLongLong(), largest);
            return true;
        };
        // Takes one sign at most; "+-3" fails because number() accepts digits alone.
        auto signedNumber = [&](QStringView digits, qint64 &out) {
            const bool negative = digits.startsWith(u'-');
            if (negative || digits.startsWith(u'+'))
                digits = digits.sliced(1);
            if (!number(digits, out))
                return false;
            if (negative)
                out = -out;
            return true;
        };
        // Without an "n" the text is a single place: "3" gives a = 0 and b = 3. "even" has an "n"
        // of its own and must be dealt with before this.
        const qsizetype n = s.indexOf(u'n');
        if (n < 0) {
            a = 0;
            return signedNumber(s, b);
        }
        // The factor may be left out or be a bare sign: "n" gives 1 and "-n" gives -1. "-2n + 3"
        // leaves "-2" here and " + 3" for the part after the letter.
        const QStringView before = QStringView(s).first(n);
        if (before.isEmpty() || before == u"+")
            a = 1;
        else if (before == u"-")
            a = -1;
        else if (!signedNumber(before, a))
            return false;
        QStringView after = QStringView(s).sliced(n + 1).trimmed();
        if (after.isEmpty()) {
            b = 0;
            return true;
        }
        const bool negative = after.startsWith(u'-');
        // The second part needs a sign, so "2n1" is refused, but blanks may stand on both sides of
        // it.
        if (!negative && !after.startsWith(u'+'))
            return false;
        if (!number(after.sliced(1).trimmed(), b))
            return false;
        if (negative)
            b = -b;
        return true;
    }

    // Moves past a pseudo element's parenthesised arguments.
    bool skipArguments()
    {
        // Starts on the opening parenthesis, which brings the depth to 1, and ends just past its
        // partner. Strings are skipped whole, so a parenthesis inside quotes does not count.
        int depth = 0;
        while (!atEnd()) {
            const QChar c = peek();
            if (c == u'"' || c == u'\'') {
                if (!readString())
                    return false;
                continue;
            }
            ++m_at;
            if (c == u'(')
                ++depth;
            else if (c == u')' && --depth == 0)
                return true;
        }
        return false;
    }

    QStringView m_text;
    // The one cursor for all levels: nested lists go on from here and leave it at their closing
    // parenthesis.
    qsizetype m_at = 0;
    // Above zero while the arguments of a :has() are being read.
    int m_insideHas = 0;
};

// Conditions hold their argument selectors by value, so copying a selector copies the nested ones
// too. A selector without compounds matches no element and has no key.
SVGSelector::SVGSelector() = default;
SVGSelector::~SVGSelector() = default;
SVGSelector::SVGSelector(const SVGSelector &) = default;
SVGSelector::SVGSelector(SVGSelector &&) noexcept = default;
SVGSelector &SVGSelector::operator=(const SVGSelector &) = default;
SVGSelector &SVGSelector::operator=(SVGSelector &&) noexcept = default;

// One unreadable selector voids the whole list, as do an empty text and one longer than
// MaximumLength.
std::optional<std::vector<SVGSelector>> SVGSelector::parseList(QStringView text)
{
    if (text.size() > MaximumLength)
        return std::nullopt;
    SVGSelectorReader reader(text);
    return reader.readList(false, 0);
}

// The words are views into `list`, whose text must outlive them. Leading, trailing and repeated
// white space makes no empty words.
std::vector<QStringView> SVGSelector::wordsOf(QStringView list)
{
    std::vector<QStringView> words;
    qsizetype i = 0;
    while (i < list.size()) {
        while (i < list.size() && isWhiteSpace(list[i]))
            ++i;
        qsizetype end = i;
        while (end < list.size() && !isWhiteSpace(list[end]))
            ++end;
        if (end > i)
            words.push_back(list.sliced(i, end - i));
        i = end;
    }
    return words;
}

// Packs the counts so that plain int comparison ranks ids over classes over types. "#a .b c" gives
// 1048576 + 1024 + 1 = 1049601. Each count is cut to 1023 so that it cannot spill into the next
// one: 2000 classes still rank below one id.
int SVGSelector::specificityOf(int ids, int classes, int types)
{
    return (std::min(ids, 1023) << 20) | (std::min(classes, 1023) << 10) | std::min(types, 1023);
}

// Picks the narrowest thing an element must have for this selector to match: an id, else a class,
// else the type name. Only the subject's own conditions are looked at, so ":is(.a)" has no key and
// counts as Any.
SVGSelector::KeyKind SVGSelector::keyKind() const
{
    if (m_compounds.empty())
        return KeyKind::Any;
    const Compound &subject = m_compounds.front();
    for (Condition::Kind kind : {Condition::Kind::Id, Condition::Kind::Class}) {
        for (const Condition &condition : subject.conditions)
            if (condition.kind == kind)
                return kind == Condition::Kind::Id ? KeyKind::Id : KeyKind::Class;
    }
    return subject.type.isEmpty() ? KeyKind::Any : KeyKind::Type;
}

// Takes the first condition of the kind keyKind() chose, so ".a.b" answers "a". The result is
// empty for Any.
QString SVGSelector::key() const
{
    const KeyKind kind = keyKind();
    if (kind == KeyKind::Any)
        return {};
    const Compound &subject = m_compounds.front();
    if (kind == KeyKind::Type)
        return subject.type;
    const Condition::Kind wanted = kind == KeyKind::Id ? Condition::Kind::Id : Condition::Kind::Class;
    for (const Condition &condition : subject.conditions)
        if (condition.kind == wanted)
            return condition.name;
    return {};
}

// The entry for whole selectors, nested ones included. One with a pseudo element matches nothing,
// since it speaks of a part of an element, and an exhausted budget reads as no match.
bool SVGSelector::matches(const SVGStyledElement &element, Budget &budget) const
{
    if (m_pseudoElement || m_compounds.empty() || budget.exhausted())
        return false;
    return matchFrom(0, element, budget) == Result::Matched;
}

// Matches the compounds from `index` leftwards with `element` as the subject of the first.
// A failure says where matching may go on, so that a selector of many descendant or sibling
// combinators is not tried again from every ancestor and sibling: once the compounds to the
// left of a descendant combinator fail for the nearest ancestor that allows them, they fail
// for every farther one too.
SVGSelector::Result SVGSelector::matchFrom(size_t index, const SVGStyledElement &element, Budget &budget) const
{
    // The element itself does not fit, which says nothing about others, so the caller may go on
    // with the next candidate of either kind.
    if (!matches(m_compounds[index], element, budget))
        return Result::RetryLaterSibling;
    if (index + 1 == m_compounds.size())
        return Result::Matched;
    const Combinator combinator = m_compounds[index].combinator;
    const bool sibling = combinator == Combinator::NextSibling || combinator == Combinator::LaterSibling;
    // Walks the candidates for the compound to the left: previous siblings or ancestors, nearest
    // first.
    for (const SVGStyledElement *next = sibling ? element.previousSibling : element.parent;;
         next = sibling ? next->previousSibling : next->parent) {
        // Without siblings left, an element higher up may still do better. Without ancestors left
        // nothing can, as every farther start has fewer of them.
        if (!next)
            return sibling ? Result::RetryAncestor : Result::Failed;
        if (budget.exhausted())
            return Result::Failed;
        // Take "a > b c" with a c inside a b, inside another b, inside an a. The inner b has no a
        // as its parent and answers RetryAncestor, so the descendant step moves on to the outer b,
        // whose parent fits.
        const Result result = matchFrom(index + 1, *next, budget);
        // The next sibling combinator has a single candidate, so that candidate's answer is passed
        // on unchanged.
        if (result == Result::Matched || result == Result::Failed || combinator == Combinator::NextSibling)
            return result;
        // The parent is the sole candidate, and all siblings of this element share it, so only a
        // start from another ancestor can help.
        if (combinator == Combinator::Child)
            return Result::RetryAncestor;
        // The siblings still to come have the same ancestors as this one, so trying them would
        // fail in the same way.
        if (combinator == Combinator::LaterSibling && result == Result::RetryAncestor)
            return result;
    }
}

bool SVGSelector::matches(const Compound &compound, const SVGStyledElement &element, Budget &budget)
{
    // Paid before any test and whatever the outcome, so failed attempts use up the budget as well.
    budget.steps -= 1 + qint64(compound.conditions.size());
    if (!compound.type.isEmpty() && compound.type != element.name)
        return false;
    return std::all_of(compound.conditions.begin(), compound.conditions.end(),
                       [&](const Condition &condition) { return holds(condition, element, budget); });
}

bool SVGSelector::holds(const Condition &condition, const SVGStyledElement &element, Budget &budget)
{
    using Kind = Condition::Kind;
    switch (condition.kind) {
    case Kind::Id:
        // A missing id is an empty optional, which equals no name.
        return attributeOf(element, u"id") == QStringView(condition.name);
    case Kind::Class: {
        const std::optional<QStringView> classes = attributeOf(element, u"class");
        return classes && holdsWord(*classes, condition.name);
    }
    case Kind::Attribute: {
        const std::optional<QStringView> found = attributeOf(element, condition.name);
        if (!found)
            return false;
        const QStringView value = *found, wanted = condition.value;
        const Qt::CaseSensitivity sensitivity = condition.ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
        using Op = Condition::Operator;
        switch (condition.op) {
        case Op::Exists:
            return true;
        case Op::Equals:
            return equals(value, wanted, condition.ignoreCase);
        case Op::Includes:
            // A word that is empty or contains white space cannot be among the words of a list.
            return !wanted.isEmpty() && std::none_of(wanted.begin(), wanted.end(), isWhiteSpace)
                && holdsWord(value, wanted, condition.ignoreCase);
        case Op::DashMatch:
            // "en" fits "en" and "en-US" but not "english". The size is compared first so that the
            // index stays within the value.
            return equals(value, wanted, condition.ignoreCase)
                || (value.size() > wanted.size() && value[wanted.size()] == u'-'
                    && value.startsWith(wanted, sensitivity));
        case Op::Prefix:
            // Every text starts with the empty one, so an empty value is ruled out first, here and
            // in the two cases below.
            return !wanted.isEmpty() && value.startsWith(wanted, sensitivity);
        case Op::Suffix:
            return !wanted.isEmpty() && value.endsWith(wanted, sensitivity);
        case Op::Substring:
            return !wanted.isEmpty() && value.contains(wanted, sensitivity);
        }
        return false;
    }
    case Kind::Position: {
        // Without an "of" list the places already stored on the element serve, with no walk along
        // the siblings. They have to count from 1, since :first-child asks for place 1.
        if (condition.arguments.empty()) {
            const int place = condition.ofType ? (condition.fromEnd ? element.positionOfTypeFromEnd : element.positionOfType)
                                               : (condition.fromEnd ? element.positionFromEnd : element.position);
            return isPlace(place, condition.a, condition.b);
        }
        // Counted among the siblings the list matches, the element one of them.
        if (!anyMatches(condition.arguments, element, budget))
            return false;
        // For ":nth-child(2 of .a)" and siblings .a, b, .a, the last one finds one matching
        // sibling before it and so has place 2, although it is the third child.
        qint64 place = 1;
        for (const SVGStyledElement *sibling = condition.fromEnd ? element.nextSibling : element.previousSibling;
             sibling && !budget.exhausted(); sibling = condition.fromEnd ? sibling->nextSibling : sibling->previousSibling) {
            if (anyMatches(condition.arguments, *sibling, budget))
                ++place;
        }
        return isPlace(place, condition.a, condition.b);
    }
    case Kind::Root:
        return element.parent == nullptr;
    case Kind::Empty:
        return !element.hasContent;
    case Kind::Link:
        return isLink(element);
    case Kind::Lang: {
        // The language of the nearest element that says one, the element itself first.
        static const QString xmlNamespace = QStringLiteral("http://www.w3.org/XML/1998/namespace");
        // The first element with a language decides, fitting or not; those farther out are not
        // asked.
        for (const SVGStyledElement *e = &element; e; e = e->parent) {
            --budget.steps;
            std::optional<QStringView> language = attributeOf(*e, u"lang");
            // On the same element xml:lang takes precedence over a plain lang.
            if (e->attributes.hasAttribute(xmlNamespace, QStringLiteral("lang")))
                language = e->attributes.value(xmlNamespace, QStringLiteral("lang"));
            if (!language)
                continue;
            return std::any_of(condition.languages.begin(), condition.languages.end(), [&](const QString &range) {
                return equals(*language, range, true)
                    || (language->size() > range.size() && (*language)[range.size()] == u'-'
                        && language->startsWith(range, Qt::CaseInsensitive));
            });
        }
        return false;
    }
    case Kind::Has:
        return std::any_of(condition.arguments.begin(), condition.arguments.end(),
                           [&](const SVGSelector &argument) { return argument.matchesAround(element, budget); });
    case Kind::Anchor:
        // Compares addresses, so another element with the same name and attributes does not pass
        // for the anchor.
        return &element == budget.anchor;
    case Kind::Never:
        return false;
    case Kind::Not:
        return !anyMatches(condition.arguments, element, budget);
    case Kind::Is:
        return anyMatches(condition.arguments, element, budget);
    }
    return false;
}

// False for an empty list, so an :is() whose arguments were all dropped matches nothing. Each
// selector starts afresh at `element`, and its ancestors may lie anywhere above.
bool SVGSelector::anyMatches(const std::vector<SVGSelector> &selectors, const SVGStyledElement &element, Budget &budget)
{
    return std::any_of(selectors.begin(), selectors.end(),
                       [&](const SVGSelector &selector) { return selector.matches(element, budget); });
}

// Offers one candidate after another as the subject to matches(), which succeeds only when the
// leftmost compound lands on the anchor. Works for selectors read as relative ones alone, as these
// have the extra anchor compound that the index below counts on.
bool SVGSelector::matchesAround(const SVGStyledElement &anchor, Budget &budget) const
{
    // The subject lies among the anchor's descendants, or for an argument that starts with a
    // sibling combinator among its later siblings (and their descendants, unless it holds
    // sibling combinators only).
    const size_t last = m_compounds.size() - 2; // the compound right of the anchor
    const Combinator leading = m_compounds[last].combinator;
    const bool fromSiblings = leading == Combinator::NextSibling || leading == Combinator::LaterSibling;
    // Leaves out the anchor's compound, the last one, which has nothing to its left to be joined
    // to.
    const bool siblingsOnly = std::all_of(m_compounds.begin(), m_compounds.end() - 1, [](const Compound &c) {
        return c.combinator == Combinator::NextSibling || c.combinator == Combinator::LaterSibling;
    });
    const bool nextOnly = std::all_of(m_compounds.begin(), m_compounds.end() - 1,
                                      [](const Compound &c) { return c.combinator == Combinator::NextSibling; });
    // Put back at the end, because the budget is shared with the matching that asked for this
    // search.
    const SVGStyledElement *saved = budget.anchor;
    budget.anchor = &anchor;
    bool found = false;
    // Visits `from` and, unless told not to, what is inside it, depth first without recursion.
    auto search = [&](const SVGStyledElement *from, bool inside) {
        const SVGStyledElement *e = from;
        while (e && !found && !budget.exhausted()) {
            // A full match, so steps such as "> a" are checked here: the walk visits deeper
            // elements too, and these fail because their parent is not the anchor.
            found = matches(*e, budget);
            if (inside && e->firstChild) {
                e = e->firstChild;
                continue;
            }
            // Climbs to the nearest element with a sibling still to visit, but not above `from`.
            // The siblings of `from` itself are left to the loops below.
            while (e != from && !e->nextSibling)
                e = e->parent;
            e = e == from ? nullptr : e->nextSibling;
        }
    };
    if (!fromSiblings) {
        for (const SVGStyledElement *child = anchor.firstChild; child && !found; child = child->nextSibling)
            search(child, true);
    } else {
        // Only so many siblings on when each step is to the next one.
        size_t reach = nextOnly ? m_compounds.size() - 1 : std::numeric_limits<size_t>::max();
        // For ":has(+ a + b)" there are three compounds with the anchor, so the reach is 2, and
        // the subject can be no farther than the second sibling on.
        for (const SVGStyledElement *sibling = anchor.nextSibling; sibling && !found && reach > 0;
             sibling = sibling->nextSibling, --reach)
            search(sibling, !siblingsOnly);
    }
    budget.anchor = saved;
    return found;
}
