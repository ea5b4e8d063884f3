#include "VisioCells.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace VisioCells {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

/// A decimal number in plain or exponent form, blanks around it allowed; false when the
/// text is anything else or the number is not finite.
bool parseFinite(std::string_view text, double *value)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty() || text.front() == '+' || text.front() == 'i' || text.front() == 'I' || text.front() == 'n' || text.front() == 'N')
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value, std::chars_format::general);
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(*value);
}

/// The text of a cell element held in one text node, without copying; false for anything
/// else (no text, several parts, entities), which the callers read through text().
bool singleText(const xmlNode *node, std::string_view *out)
{
    const xmlNode *c = node ? node->children : nullptr;
    if (!c || c->next || c->type != XML_TEXT_NODE || !c->content)
        return false;
    *out = std::string_view(reinterpret_cast<const char *>(c->content));
    return true;
}

/// Whether the element's document declares a document type, whose attribute defaults
/// libxml2 answers for attributes the element does not have.
bool declaresDefaults(const xmlNode *node)
{
    return node->doc && (node->doc->intSubset || node->doc->extSubset);
}

/// The element's first attribute of that name, when there is one.
const xmlAttr *attributeNamed(const xmlNode *node, const char *name)
{
    for (const xmlAttr *a = node->properties; a; a = a->next) {
        if (a->name && std::strcmp(reinterpret_cast<const char *>(a->name), name) == 0)
            return a;
    }
    return nullptr;
}

/// An attribute's value when it is one text, read in place (the usual case); null for
/// values libxml2 puts together (entities in them).
const xmlChar *singleValue(const xmlAttr *attribute)
{
    const xmlNode *c = attribute->children;
    if (c && !c->next && (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE))
        return c->content;
    return nullptr;
}

/// A non-null string of UTF-8 text, empty when `text` is.
QString nonNullString(const char *text)
{
    QString result = QString::fromUtf8(text);
    return result.isNull() ? QString(QLatin1String("")) : result;
}

} // namespace

bool isElement(const xmlNode *node, const char *name)
{
    // Most names differ in their first letter: compared before the whole name.
    return node && node->type == XML_ELEMENT_NODE && node->name && node->name[0] == xmlChar(name[0])
        && std::strcmp(reinterpret_cast<const char *>(node->name), name) == 0;
}

xmlNode *child(const xmlNode *node, const char *name)
{
    if (!node)
        return nullptr;
    for (xmlNode *c = node->children; c; c = c->next) {
        if (isElement(c, name))
            return c;
    }
    return nullptr;
}

xmlNode *nextSibling(const xmlNode *node, const char *name)
{
    for (xmlNode *c = node ? node->next : nullptr; c; c = c->next) {
        if (isElement(c, name))
            return c;
    }
    return nullptr;
}

QString text(const xmlNode *node)
{
    std::string_view single;
    if (singleText(node, &single))
        return QString::fromUtf8(single.data(), qsizetype(single.size()));
    if (!node)
        return {};
    QString result;
    for (const xmlNode *c = node->children; c; c = c->next) {
        if ((c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) && c->content)
            result += QString::fromUtf8(reinterpret_cast<const char *>(c->content));
    }
    return result;
}

bool hasText(const xmlNode *node)
{
    std::string_view single;
    if (singleText(node, &single))
        return !single.empty();
    return node && !text(node).isEmpty();
}

QString attribute(const xmlNode *node, const char *name)
{
    if (!node || node->type != XML_ELEMENT_NODE)
        return {};
    const xmlAttr *present = attributeNamed(node, name);
    if (present && !present->children)
        return QString(QLatin1String(""));
    if (const xmlChar *value = present ? singleValue(present) : nullptr)
        return nonNullString(reinterpret_cast<const char *>(value));
    if (!present && !declaresDefaults(node))
        return {};
    xmlChar *value = xmlGetProp(node, reinterpret_cast<const xmlChar *>(name));
    if (!value)
        return {};
    QString result = nonNullString(reinterpret_cast<const char *>(value));
    xmlFree(value);
    return result;
}

bool hasAttribute(const xmlNode *node, const char *name)
{
    if (!node || node->type != XML_ELEMENT_NODE)
        return false;
    return attributeNamed(node, name) || (declaresDefaults(node) && xmlHasProp(node, reinterpret_cast<const xmlChar *>(name)));
}

QString name(const xmlNode *node)
{
    return node && node->name ? QString::fromUtf8(reinterpret_cast<const char *>(node->name)) : QString();
}

int64_t leadingInteger(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    int64_t value = 0;
    for (; i < text.size() && text.at(i).isDigit(); ++i) {
        const int digit = text.at(i).digitValue();
        if (value > (INT64_MAX - digit) / 10)
            return negative ? INT64_MIN : INT64_MAX;
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

double finiteNumber(const QString &text, bool *ok)
{
    // Numbers are short ASCII texts: read them from a small buffer without allocating.
    char buffer[64];
    double value = 0.0;
    *ok = false;
    if (text.size() < qsizetype(sizeof buffer)) {
        qsizetype i = 0;
        for (; i < text.size() && text.at(i).unicode() < 0x80; ++i)
            buffer[i] = char(text.at(i).unicode());
        if (i < text.size())
            return 0.0; // not ASCII, so no number
        *ok = parseFinite(std::string_view(buffer, size_t(i)), &value);
    } else {
        const QByteArray latin = text.toLatin1();
        *ok = parseFinite(std::string_view(latin.constData(), size_t(latin.size())), &value);
    }
    return *ok ? value : 0.0;
}

namespace {

/// The cell's number: `found` false when the cell is missing or empty, `ok` false when
/// its text is no finite number.
double cellNumber(const xmlNode *section, const char *name, bool *found, bool *ok)
{
    const xmlNode *cell = child(section, name);
    std::string_view single;
    double value = 0.0;
    if (singleText(cell, &single)) {
        *found = !single.empty();
        *ok = *found && parseFinite(single, &value);
        return *ok ? value : 0.0;
    }
    const QString text = VisioCells::text(cell);
    *found = !text.isEmpty();
    value = *found ? finiteNumber(text, ok) : 0.0;
    if (!*found)
        *ok = false;
    return value;
}

} // namespace

double pointsFromInches(double inches, double scale)
{
    const double points = std::nearbyint(inches * 72.0 * 100000.0 / saneScale(scale)) / 100000.0;
    return std::isfinite(points) ? points : 0.0;
}

double saneScale(double scale)
{
    return std::isfinite(scale) && scale > 0.0 ? scale : 1.0;
}

double lengthCell(const xmlNode *section, const char *name, double fallback, double scale)
{
    bool found = false, ok = false;
    const double inches = cellNumber(section, name, &found, &ok);
    return ok ? pointsFromInches(inches, scale) : fallback;
}

int64_t integerCell(const xmlNode *section, const char *name, int64_t fallback)
{
    const QString cell = text(child(section, name));
    return cell.isEmpty() ? fallback : leadingInteger(cell);
}

double numberCell(const xmlNode *section, const char *name, double fallback)
{
    bool found = false, ok = false;
    const double value = cellNumber(section, name, &found, &ok);
    if (!ok)
        return fallback;
    const float single = float(value);
    return std::isfinite(single) ? double(single) : fallback;
}

QString stringCell(const xmlNode *section, const char *name)
{
    const xmlNode *cell = child(section, name);
    return cell ? text(cell) : QString();
}

} // namespace VisioCells
