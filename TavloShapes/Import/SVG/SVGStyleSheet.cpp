/*
 * Turns the text of CSS style sheets into rules and works out which declarations apply to an
 * element. addSheet strips comments and walks the text, entering the @media blocks that apply, and
 * stores each readable selector as a rule of its own, filed under its id, class or type, or as
 * universal. declarationsFor gathers candidates from those indexes, matches them against a step
 * budget shared by all its calls, and merges the declarations of the matching rules, weakest
 * first. addInlineStyle then lays a style attribute over that result, so it has to come after.
 * Whatever is dropped without being on the silent list is mostly tallied in m_skipped.
 */
#include "SVGStyleSheet.h"

#include <QtCore/QSet>

#include <algorithm>

namespace {

// The index just past the string that opens at `i` (or the end of an unclosed one).
qsizetype afterString(QStringView text, qsizetype i)
{
    // The caller must pass the index of a quote: the character there is taken as the one that
    // closes the string, unchecked.
    const QChar quote = text[i++];
    while (i < text.size()) {
        const QChar c = text[i];
        // An escaped character is stepped over with its backslash, so in "a\"b" the inner quote
        // does not close the string and the result is 6. An unescaped line break does end it,
        // which keeps a forgotten quote from swallowing the rest of the sheet.
        if (c == u'\\')
            i += 2;
        else if (c == quote || c == u'\n')
            return i + 1;
        else
            ++i;
    }
    // A backslash as the last character carries `i` beyond the end, so the size is returned rather
    // than `i`.
    return text.size();
}

QString withoutComments(QStringView text)
{
    QString result;
    result.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == u'"' || c == u'\'') {
            const qsizetype end = afterString(text, i);
            result += text.sliced(i, end - i);
            i = end;
        } else if (c == u'\\' && i + 1 < text.size()) {
            // Copying the pair together keeps an escaped quote from opening a string here.
            result += text.sliced(i, 2);
            i += 2;
        } else if (c == u'/' && text.sliced(i).startsWith(u"/*")) {
            const qsizetype end = text.indexOf(u"*/", i + 2);
            // An unclosed comment takes the rest of the text with it.
            if (end < 0)
                break;
            i = end + 2;
            result += u' ';
        } else {
            result += c;
            ++i;
        }
    }
    return result;
}

// The first of `stops` from `from` on that is outside strings and brackets, or the end.
qsizetype findOutside(QStringView text, qsizetype from, QStringView stops)
{
    // One counter serves all three kinds of bracket, without checking that they pair up. Looking
    // for ";" in "url(a;b);c" passes the one at 5, where the depth is 1, and returns 8.
    int depth = 0;
    for (qsizetype i = from; i < text.size();) {
        const QChar c = text[i];
        if (c == u'"' || c == u'\'') {
            i = afterString(text, i);
            continue;
        }
        if (c == u'\\') {
            i += 2;
            continue;
        }
        // Tested before the bracket is counted, so that a bracket can itself be a stop: an opening
        // one is found before it raises the depth, a closing one once the depth is back at 0.
        if (depth == 0 && stops.contains(c))
            return i;
        if (c == u'(' || c == u'[' || c == u'{')
            ++depth;
        else if ((c == u')' || c == u']' || c == u'}') && depth > 0)
            --depth;
        ++i;
    }
    return text.size();
}

// The index of the brace closing the block that opens at `open`, or the end of the text.
qsizetype blockEnd(QStringView text, qsizetype open)
{
    // Starting after the opening brace puts the block's own level at depth 0. In "a{b{c}d}" with
    // `open` at 1, the brace at 5 only closes the inner block and 7 is returned.
    return findOutside(text, open + 1, u"}");
}

// Whether a @media rule's queries hold for a picture on a screen, which can answer no
// question about its size, colours or the reader's preferences.
bool mediaApplies(QStringView prelude)
{
    const QString queries = prelude.trimmed().toString().toLower();
    if (queries.isEmpty())
        return true;
    // The queries are alternatives, so one that holds is enough. "print, screen" applies through
    // its second part, while "screen and (min-width: 10px)" is passed over for its parenthesis.
    for (QStringView query : QStringView(queries).tokenize(u',')) {
        if (query.contains(u'('))
            continue;
        std::vector<QStringView> words = SVGSelector::wordsOf(query);
        bool negated = false;
        if (!words.empty() && (words.front() == u"only" || words.front() == u"not")) {
            negated = words.front() == u"not";
            words.erase(words.begin());
        }
        // What is left has to be a single media type; anything longer, such as "screen and print",
        // does not count as holding.
        if (words.size() != 1)
            continue;
        const bool screen = words.front() == u"screen" || words.front() == u"all";
        // Holds when exactly one of the two is true: "screen" and "not print" apply, "print" and
        // "not all" do not.
        if (screen != negated)
            return true;
    }
    return false;
}

// At-rules that hold no rules for elements, or none a picture could use: skipped unremarked.
const QSet<QString> &silentAtRules()
{
    static const QSet<QString> names = {
        QStringLiteral("charset"),       QStringLiteral("namespace"),           QStringLiteral("font-face"),
        QStringLiteral("keyframes"),     QStringLiteral("-webkit-keyframes"),   QStringLiteral("page"),
        QStringLiteral("property"),      QStringLiteral("counter-style"),       QStringLiteral("font-feature-values"),
        QStringLiteral("font-palette-values"), QStringLiteral("viewport"),
    };
    return names;
}

} // namespace

SVGStyleSheet::Declarations SVGStyleSheet::parseDeclarations(QStringView block)
{
    Declarations declarations;
    qsizetype i = 0;
    // Runs up to and including the size, because a block ending in ";" leaves an empty last piece.
    // That piece has no colon and is passed over.
    while (i <= block.size()) {
        const qsizetype end = findOutside(block, i, u";");
        const QStringView declaration = block.sliced(i, end - i);
        i = end + 1;
        if (findOutside(declaration, 0, u"{") < declaration.size())
            continue; // a nested block: not a declaration
        const qsizetype colon = findOutside(declaration, 0, u":");
        if (colon >= declaration.size())
            continue;
        QString name = declaration.first(colon).trimmed().toString();
        // Custom properties are case sensitive and keep their spelling; other names are lowered so
        // that "Fill" and "fill" meet under one key.
        if (!name.startsWith(u"--"))
            name = name.toLower();
        QStringView value = declaration.sliced(colon + 1).trimmed();
        bool important = false;
        if (value.endsWith(u"important", Qt::CaseInsensitive)) {
            // The 9 is the length of "important". White space may stand before the word and before
            // the mark: "red ! important" is cut to "red !" and then to "red". Without the mark
            // the word stays part of the value.
            const QStringView before = value.chopped(9).trimmed();
            if (before.endsWith(u'!')) {
                important = true;
                value = before.chopped(1).trimmed();
            }
        }
        if (!name.isEmpty() && !value.isEmpty())
            declarations.push_back({name, {value.toString(), important}});
    }
    return declarations;
}

void SVGStyleSheet::addInlineStyle(QHash<QString, Value> &cascaded, QStringView style)
{
    // Within the attribute the later declaration wins, an important one over any ordinary.
    QHash<QString, Value> own;
    for (auto &[name, value] : parseDeclarations(style)) {
        auto existing = own.find(name);
        if (existing == own.end())
            own.insert(name, value);
        else if (value.important || !existing->important)
            *existing = value;
    }
    // The attribute beats the sheet regardless of specificity, except where the sheet's value is
    // important and its own is not: "fill: red !important" in the sheet survives style="fill:
    // blue".
    for (auto it = own.cbegin(); it != own.cend(); ++it) {
        auto fromSheet = cascaded.find(it.key());
        if (fromSheet == cascaded.end())
            cascaded.insert(it.key(), it.value());
        else if (it->important || !fromSheet->important)
            *fromSheet = it.value();
    }
}

void SVGStyleSheet::addSheet(QStringView sheetText)
{
    // The stripped text is a temporary that lasts only until addRules returns, so whatever the
    // rules keep has to be copied out of the views into it.
    addRules(withoutComments(sheetText), 0);
}

void SVGStyleSheet::addRules(QStringView text, int nesting)
{
    qsizetype i = 0;
    while (i < text.size()) {
        while (i < text.size() && SVGSelector::isWhiteSpace(text[i]))
            ++i;
        const QStringView rest = text.sliced(i);
        // The markers that wrap a sheet in an HTML comment are stepped over, and the rules between
        // them are read as usual.
        if (rest.startsWith(u"<!--") || rest.startsWith(u"-->")) {
            i += rest.startsWith(u"<!--") ? 4 : 3;
            continue;
        }
        if (rest.isEmpty())
            break;
        if (rest.front() == u'}') {
            ++i; // a stray closing brace
            continue;
        }
        if (rest.front() == u'@') {
            qsizetype nameEnd = i + 1;
            while (nameEnd < text.size() && (text[nameEnd].isLetterOrNumber() || text[nameEnd] == u'-'))
                ++nameEnd;
            const QString name = text.sliced(i + 1, nameEnd - i - 1).toString().toLower();
            // Whichever comes first tells the two forms apart: ";" ends a statement, "{" opens a
            // block. With neither, the reading of this text ends.
            const qsizetype stop = findOutside(text, nameEnd, u";{");
            if (stop >= text.size())
                break;
            const bool silent = silentAtRules().contains(name);
            if (text[stop] == u';') {
                if (!silent)
                    ++m_skipped; // an @import names a sheet outside the document: never read
                i = stop + 1;
                continue;
            }
            const qsizetype end = blockEnd(text, stop);
            if (name == u"media") {
                // Bounds the recursion below. A block nested too deeply is tallied as one skip,
                // whatever it holds, while one whose queries do not apply is passed over
                // untallied.
                if (nesting + 1 > MaximumBlockNesting)
                    ++m_skipped;
                else if (mediaApplies(text.sliced(nameEnd, stop - nameEnd)))
                    addRules(text.sliced(stop + 1, end - stop - 1), nesting + 1);
            } else if (!silent) {
                ++m_skipped;
            }
            i = end + 1;
            continue;
        }
        const qsizetype open = findOutside(text, i, u"{");
        if (open >= text.size())
            break; // a selector without its block
        const qsizetype end = blockEnd(text, open);
        addRule(text.sliced(i, open - i), text.sliced(open + 1, end - open - 1));
        i = end + 1;
    }
}

void SVGStyleSheet::addRule(QStringView prelude, QStringView block)
{
    // The limit counts selectors, not blocks, since each selector of a list takes an entry. It is
    // tested again in the loop because a list can cross it midway.
    if (int(m_rules.size()) >= MaximumRules) {
        ++m_skipped;
        return;
    }
    std::optional<std::vector<SVGSelector>> selectors = SVGSelector::parseList(prelude.trimmed());
    if (!selectors || selectors->empty()) {
        ++m_skipped;
        return;
    }
    // Parsed once and shared by all selectors of the list, so "a, b { ... }" holds one set of
    // declarations.
    const auto declarations = std::make_shared<const Declarations>(parseDeclarations(block));
    for (SVGSelector &selector : *selectors) {
        if (int(m_rules.size()) >= MaximumRules) {
            ++m_skipped;
            continue;
        }
        // The index is both the rule's place in m_rules, which the lookups hold, and its order in
        // the cascade. It keeps counting across sheets, so a later sheet wins a tie.
        const int index = int(m_rules.size());
        switch (selector.keyKind()) {
        case SVGSelector::KeyKind::Id:
            m_byId[selector.key()].push_back(index);
            break;
        case SVGSelector::KeyKind::Class:
            m_byClass[selector.key()].push_back(index);
            break;
        case SVGSelector::KeyKind::Type:
            m_byType[selector.key()].push_back(index);
            break;
        case SVGSelector::KeyKind::Any:
            m_universal.push_back(index);
            break;
        }
        // The selector is moved from here, so its key has to be read before this.
        m_rules.push_back({std::move(selector), index, declarations});
    }
}

QHash<QString, SVGStyleSheet::Value> SVGStyleSheet::declarationsFor(const SVGStyledElement &element)
{
    QHash<QString, Value> result;
    if (m_rules.empty() || m_budget.exhausted())
        return result;
    // A rule is filed under something every element it matches must have, so these buckets
    // together miss none that could match.
    std::vector<int> candidates = m_universal;
    auto add = [&](const QHash<QString, std::vector<int>> &index, const QString &key) {
        const auto found = index.constFind(key);
        if (found != index.cend())
            candidates.insert(candidates.end(), found->begin(), found->end());
    };
    add(m_byType, element.name);
    const QString id = element.attributes.value(QLatin1String("id")).toString();
    if (!id.isEmpty())
        add(m_byId, id);
    for (QStringView c : SVGSelector::wordsOf(element.attributes.value(QLatin1String("class"))))
        add(m_byClass, c.toString());
    // Gathering is charged too, before duplicates go, so elements with many candidates use up the
    // budget even when nothing matches.
    m_budget.steps -= qint64(candidates.size());
    std::sort(candidates.begin(), candidates.end());
    // A class named twice, as in class="a a", adds its bucket twice; sorting first brings the
    // equal indexes together for unique to drop.
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    std::vector<const Rule *> matching;
    for (int index : candidates) {
        const Rule &rule = m_rules[size_t(index)];
        if (rule.selector.matches(element, m_budget))
            matching.push_back(&rule);
    }
    if (m_budget.exhausted())
        return result; // what was matched so far may be wrong (a :not() cut short)
    // Equal specificity falls back to sheet order: of rules 3 and 7, the latter is applied last
    // and wins.
    std::stable_sort(matching.begin(), matching.end(), [](const Rule *a, const Rule *b) {
        const int sa = a->selector.specificity(), sb = b->selector.specificity();
        return sa != sb ? sa < sb : a->order < b->order;
    });
    // Weakest first: each later declaration replaces the one before, unless that was important.
    for (const Rule *rule : matching) {
        for (const auto &[name, value] : *rule->declarations) {
            auto existing = result.find(name);
            if (existing == result.end())
                result.insert(name, value);
            else if (value.important || !existing->important)
                *existing = value;
        }
    }
    return result;
}
