#pragma once
// The selectors of an SVG document's style sheets, read from their text and matched against
// the document's elements: types, the universal selector, ids, classes, attributes (with every
// operator and the "i" flag), the structural pseudo classes (with "of" a list where CSS has it),
// :lang(), :not(), :is(), :where() and :has(), in lists and joined by the descendant, child
// (">"), next sibling ("+") and later sibling ("~") combinators. A pasted picture is never
// hovered, focused, visited or active, so those pseudo classes never match; a selector of a
// pseudo element ("::before") matches no element.
//
// Reading and matching are bounded: a selector list longer than MaximumLength, a selector of
// more than MaximumCompounds parts or :not()/:is() nested deeper than MaximumNesting is refused,
// and matching spends steps of a Budget the whole document shares.

#include <TavloShapes/TavloShapesExport.h>

#include <QtCore/QString>
#include <QtCore/QXmlStreamAttributes>

#include <optional>
#include <vector>

/// An element as the selectors see it: its name, its attributes and its place in the document.
struct SVGStyledElement
{
    QString name;
    QXmlStreamAttributes attributes;
    const SVGStyledElement *parent = nullptr; // none for the document's root
    const SVGStyledElement *previousSibling = nullptr; // the elements around it in its parent
    const SVGStyledElement *nextSibling = nullptr;
    const SVGStyledElement *firstChild = nullptr; // its first element
    // Its place among its parent's elements (all of them, or those of its name), from 1.
    int position = 1;
    int positionFromEnd = 1;
    int positionOfType = 1;
    int positionOfTypeFromEnd = 1;
    bool hasContent = false; // holds elements or text
};

class TAVLOSHAPES_EXPORT SVGSelector
{
public:
    static constexpr int MaximumLength = 16384;
    static constexpr int MaximumCompounds = 64;
    static constexpr int MaximumNesting = 8;

    /// The work matching may do for one document, in compounds and conditions tried.
    struct Budget
    {
        static constexpr qint64 DocumentSteps = 20'000'000;
        qint64 steps = DocumentSteps;
        bool exhausted() const { return steps <= 0; }
        // While a :has() argument is matched: the element the :has() is asked of.
        const SVGStyledElement *anchor = nullptr;
    };

    /// The selectors of a comma separated list; nothing when any of them cannot be read, so
    /// that the rule holding it is dropped as a whole.
    static std::optional<std::vector<SVGSelector>> parseList(QStringView text);

    /// Ids, then classes, attributes and pseudo classes, then types, packed to compare as one.
    int specificity() const { return m_specificity; }
    static int specificityOf(int ids, int classes, int types);

    bool matches(const SVGStyledElement &element, Budget &budget) const;

    /// The words of a white space separated list, as a class attribute holds them.
    static std::vector<QStringView> wordsOf(QStringView list);
    /// Whether `c` is white space to style sheets.
    static bool isWhiteSpace(QChar c)
    {
        return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
    }

    /// What every element the selector matches has (to find a rule's candidates by), most
    /// telling first: an id, else a class, else a name; Any when it asks for none of these.
    enum class KeyKind { Any, Id, Class, Type };
    KeyKind keyKind() const;
    QString key() const;

    // Needed out of line: the parts below are complete only once the class is.
    SVGSelector();
    ~SVGSelector();
    SVGSelector(const SVGSelector &);
    SVGSelector(SVGSelector &&) noexcept;
    SVGSelector &operator=(const SVGSelector &);
    SVGSelector &operator=(SVGSelector &&) noexcept;

private:
    friend class SVGSelectorReader;

    enum class Combinator : quint8 { Descendant, Child, NextSibling, LaterSibling };
    enum class Result : quint8 { Matched, RetryLaterSibling, RetryAncestor, Failed };

    struct Condition
    {
        enum class Kind : quint8 {
            Id, Class, Attribute, Position, Root, Empty, Link, Lang, Never, Not, Is, Has,
            Anchor, // the element a :has() is asked of
        };
        enum class Operator : quint8 { Exists, Equals, Includes, DashMatch, Prefix, Suffix, Substring };
        Kind kind = Kind::Never;
        QString name; // the id, class or attribute name
        QString value; // what the attribute is compared with
        Operator op = Operator::Exists;
        bool ignoreCase = false;
        // A position condition holds for the places a·n + b (n ≥ 0), counted among all
        // elements of the parent, those of the element's name or those its arguments match,
        // from the start or the end.
        qint64 a = 0, b = 0;
        bool fromEnd = false, ofType = false;
        std::vector<SVGSelector> arguments; // of :not(), :is(), :has() and "of" a list
        std::vector<QString> languages; // of :lang()
    };

    struct Compound
    {
        QString type; // empty for any
        std::vector<Condition> conditions;
        Combinator combinator = Combinator::Descendant; // to the compound on its left
    };

    Result matchFrom(size_t index, const SVGStyledElement &element, Budget &budget) const;
    static bool matches(const Compound &compound, const SVGStyledElement &element, Budget &budget);
    static bool holds(const Condition &condition, const SVGStyledElement &element, Budget &budget);
    static bool anyMatches(const std::vector<SVGSelector> &selectors, const SVGStyledElement &element, Budget &budget);
    // Whether a :has() argument, its compounds ending in the anchor, matches around `anchor`.
    bool matchesAround(const SVGStyledElement &anchor, Budget &budget) const;

    std::vector<Compound> m_compounds; // the subject first, then leftwards
    int m_specificity = 0;
    bool m_pseudoElement = false; // matches no element
};
