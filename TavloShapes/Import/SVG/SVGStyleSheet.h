#pragma once
// The rules of an SVG document's <style> sheets, for the simple selectors: a type ("rect"),
// classes (".a"), an id ("#b"), the universal selector and compounds of these ("rect.a.b"),
// in comma lists. Rules with any other selector (descendants, children, attributes, pseudo
// classes) and at-rules are left out and counted. An element's declarations follow the
// cascade: higher specificity wins, then the later rule; "!important" beats both.

#include <TavloShapes/TavloShapesExport.h>

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <vector>

class TAVLOSHAPES_EXPORT SVGStyleSheet
{
public:
    /// The most rules kept; later ones are left out.
    static constexpr int MaximumRules = 10000;

    struct Value
    {
        QString value;
        bool important = false;
    };

    /// Adds the rules of one sheet after those already added.
    void addSheet(QStringView text);
    bool isEmpty() const { return m_rules.empty(); }
    /// How many rules (or selectors of a list) were left out.
    int skippedRules() const { return m_skipped; }

    /// The winning declaration of each property for an element of `type` with `id` and `classes`.
    QHash<QString, Value> declarationsFor(const QString &type, const QString &id, const QStringList &classes) const;

private:
    struct Rule
    {
        QString type; // empty for any
        QString id;
        QStringList classes;
        int specificity = 0;
        int order = 0;
        std::vector<std::pair<QString, Value>> declarations;
    };

    void addRule(QStringView selector, const std::vector<std::pair<QString, Value>> &declarations);
    bool matches(const Rule &rule, const QString &type, const QString &id, const QStringList &classes) const;

    std::vector<Rule> m_rules;
    // Rules indexed by the most specific part of their selector, to find the candidates fast.
    QHash<QString, std::vector<int>> m_byId, m_byClass, m_byType;
    std::vector<int> m_universal;
    int m_skipped = 0;
};
