#pragma once
// The rules of an SVG document's <style> sheets, and the cascade that gives each element its
// declarations: the higher specificity wins, then the later rule, and "!important" beats both;
// an element's own style attribute comes above every sheet but an important declaration.
//
// Rules inside @media blocks for the screen (or all media) apply when they ask nothing else a
// picture cannot answer; other at-rules are skipped. A rule whose selector cannot be read is
// dropped alone, as CSS drops it, and counted. The rules kept, the nesting of @media blocks and
// the work of matching are bounded (see SVGSelector).

#include <TavloShapes/Import/SVG/SVGSelector.h>
#include <TavloShapes/TavloShapesExport.h>

#include <QtCore/QHash>
#include <QtCore/QString>

#include <memory>
#include <utility>
#include <vector>

class TAVLOSHAPES_EXPORT SVGStyleSheet
{
public:
    /// The most rules (selectors of a list counted each) kept; later ones are left out.
    static constexpr int MaximumRules = 10000;
    /// The deepest @media blocks are nested in one another and still read.
    static constexpr int MaximumBlockNesting = 8;

    struct Value
    {
        QString value;
        bool important = false;
    };
    using Declarations = std::vector<std::pair<QString, Value>>;

    /// The declarations of a block or style attribute, in their order.
    static Declarations parseDeclarations(QStringView block);
    /// Puts an element's style attribute above what the sheets gave it in `cascaded`.
    static void addInlineStyle(QHash<QString, Value> &cascaded, QStringView style);

    /// Adds the rules of one sheet after those already added.
    void addSheet(QStringView text);
    bool isEmpty() const { return m_rules.empty(); }
    /// How many rules (or selectors of a list) were left out.
    int skippedRules() const { return m_skipped; }

    /// The winning declaration of each property for `element`; nothing once matching has
    /// spent the document's budget.
    QHash<QString, Value> declarationsFor(const SVGStyledElement &element);
    bool isExhausted() const { return m_budget.exhausted(); }

private:
    struct Rule
    {
        SVGSelector selector;
        int order = 0;
        std::shared_ptr<const Declarations> declarations; // shared by the selectors of a list
    };

    void addRules(QStringView text, int nesting);
    void addRule(QStringView prelude, QStringView block);

    std::vector<Rule> m_rules;
    // Rules indexed by what their subject must have, to find the candidates fast.
    QHash<QString, std::vector<int>> m_byId, m_byClass, m_byType;
    std::vector<int> m_universal;
    SVGSelector::Budget m_budget;
    int m_skipped = 0;
};
