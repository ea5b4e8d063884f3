#include "SVGStyleSheet.h"

#include <algorithm>

namespace {

QString withoutComments(QStringView text)
{
    QString result;
    result.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        if (text.sliced(i).startsWith(u"/*")) {
            const qsizetype end = text.indexOf(u"*/", i + 2);
            if (end < 0)
                break;
            i = end + 2;
            result += u' ';
        } else {
            result += text[i++];
        }
    }
    return result;
}

bool isNameCharacter(QChar c) { return c.isLetterOrNumber() || c == u'-' || c == u'_'; }

std::vector<std::pair<QString, SVGStyleSheet::Value>> parseDeclarations(QStringView block)
{
    std::vector<std::pair<QString, SVGStyleSheet::Value>> declarations;
    for (QStringView declaration : block.tokenize(u';')) {
        const qsizetype colon = declaration.indexOf(u':');
        if (colon <= 0)
            continue;
        const QString name = declaration.first(colon).trimmed().toString().toLower();
        QStringView value = declaration.sliced(colon + 1).trimmed();
        bool important = false;
        if (value.endsWith(u"important")) {
            const qsizetype bang = value.lastIndexOf(u'!');
            if (bang >= 0 && value.sliced(bang + 1).trimmed() == u"important") {
                important = true;
                value = value.first(bang).trimmed();
            }
        }
        if (!name.isEmpty() && !value.isEmpty())
            declarations.push_back({name, {value.toString(), important}});
    }
    return declarations;
}

} // namespace

void SVGStyleSheet::addSheet(QStringView sheetText)
{
    const QString text = withoutComments(sheetText);
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = text.indexOf(u'{', i);
        if (open < 0)
            break;
        const QStringView prelude = QStringView(text).sliced(i, open - i).trimmed();
        if (prelude.startsWith(u'@')) {
            // An at-rule with a block (media, font faces, keyframes): skip it, nested blocks and all.
            int level = 0;
            qsizetype j = open;
            for (; j < text.size(); ++j) {
                if (text[j] == u'{')
                    ++level;
                else if (text[j] == u'}' && --level == 0)
                    break;
            }
            ++m_skipped;
            i = j + 1;
            continue;
        }
        const qsizetype close = text.indexOf(u'}', open + 1);
        const QStringView block = QStringView(text).sliced(open + 1, (close < 0 ? text.size() : close) - open - 1);
        const auto declarations = parseDeclarations(block);
        for (QStringView selector : prelude.tokenize(u','))
            addRule(selector.trimmed(), declarations);
        if (close < 0)
            break;
        i = close + 1;
    }
}

void SVGStyleSheet::addRule(QStringView selector, const std::vector<std::pair<QString, Value>> &declarations)
{
    if (int(m_rules.size()) >= MaximumRules || selector.isEmpty()) {
        ++m_skipped;
        return;
    }
    Rule rule;
    qsizetype i = 0;
    if (selector.startsWith(u'*')) {
        i = 1;
    } else {
        while (i < selector.size() && isNameCharacter(selector[i]))
            ++i;
        rule.type = selector.first(i).toString();
    }
    while (i < selector.size()) {
        const QChar kind = selector[i];
        qsizetype end = i + 1;
        while (end < selector.size() && isNameCharacter(selector[end]))
            ++end;
        const QString name = selector.sliced(i + 1, end - i - 1).toString();
        if ((kind != u'.' && kind != u'#') || name.isEmpty() || (kind == u'#' && !rule.id.isEmpty())) {
            ++m_skipped; // a combinator, an attribute or a pseudo class
            return;
        }
        if (kind == u'.')
            rule.classes.append(name);
        else
            rule.id = name;
        i = end;
    }
    rule.specificity = (rule.id.isEmpty() ? 0 : 10000) + 100 * int(rule.classes.size()) + (rule.type.isEmpty() ? 0 : 1);
    rule.order = int(m_rules.size());
    rule.declarations = declarations;
    const int index = int(m_rules.size());
    if (!rule.id.isEmpty())
        m_byId[rule.id].push_back(index);
    else if (!rule.classes.isEmpty())
        m_byClass[rule.classes.first()].push_back(index);
    else if (!rule.type.isEmpty())
        m_byType[rule.type].push_back(index);
    else
        m_universal.push_back(index);
    m_rules.push_back(std::move(rule));
}

bool SVGStyleSheet::matches(const Rule &rule, const QString &type, const QString &id, const QStringList &classes) const
{
    if (!rule.type.isEmpty() && rule.type != type)
        return false;
    if (!rule.id.isEmpty() && rule.id != id)
        return false;
    return std::all_of(rule.classes.begin(), rule.classes.end(), [&](const QString &c) { return classes.contains(c); });
}

QHash<QString, SVGStyleSheet::Value> SVGStyleSheet::declarationsFor(const QString &type, const QString &id,
                                                                   const QStringList &classes) const
{
    QHash<QString, Value> result;
    if (m_rules.empty())
        return result;
    std::vector<int> candidates = m_universal;
    auto add = [&](const QHash<QString, std::vector<int>> &index, const QString &key) {
        const auto found = index.constFind(key);
        if (found != index.cend())
            candidates.insert(candidates.end(), found->begin(), found->end());
    };
    add(m_byType, type);
    if (!id.isEmpty())
        add(m_byId, id);
    for (const QString &c : classes)
        add(m_byClass, c);
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    std::vector<const Rule *> matching;
    for (int index : candidates) {
        if (matches(m_rules[size_t(index)], type, id, classes))
            matching.push_back(&m_rules[size_t(index)]);
    }
    std::stable_sort(matching.begin(), matching.end(), [](const Rule *a, const Rule *b) {
        return a->specificity != b->specificity ? a->specificity < b->specificity : a->order < b->order;
    });
    // Weakest first: each later declaration replaces the one before, unless that was important.
    for (const Rule *rule : matching) {
        for (const auto &[name, value] : rule->declarations) {
            auto existing = result.find(name);
            if (existing == result.end())
                result.insert(name, value);
            else if (value.important || !existing->important)
                *existing = value;
        }
    }
    return result;
}
