#include "VisioCells.h"

#include <cmath>
#include <cstring>

namespace VisioCells {

bool isElement(const xmlNode *node, const char *name)
{
    return node && node->type == XML_ELEMENT_NODE && node->name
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
    return node && !text(node).isEmpty();
}

QString attribute(const xmlNode *node, const char *name)
{
    if (!node || node->type != XML_ELEMENT_NODE)
        return {};
    xmlChar *value = xmlGetProp(node, reinterpret_cast<const xmlChar *>(name));
    if (!value)
        return {};
    QString result = QString::fromUtf8(reinterpret_cast<const char *>(value));
    xmlFree(value);
    return result.isNull() ? QString(QLatin1String("")) : result;
}

bool hasAttribute(const xmlNode *node, const char *name)
{
    return node && node->type == XML_ELEMENT_NODE && xmlHasProp(node, reinterpret_cast<const xmlChar *>(name));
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
    bool parsed = false;
    const double value = text.trimmed().toDouble(&parsed);
    *ok = parsed && std::isfinite(value);
    return *ok ? value : 0.0;
}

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
    const QString cell = text(child(section, name));
    if (cell.isEmpty())
        return fallback;
    bool ok = false;
    const double inches = finiteNumber(cell, &ok);
    return ok ? pointsFromInches(inches, scale) : fallback;
}

int64_t integerCell(const xmlNode *section, const char *name, int64_t fallback)
{
    const QString cell = text(child(section, name));
    return cell.isEmpty() ? fallback : leadingInteger(cell);
}

double numberCell(const xmlNode *section, const char *name, double fallback)
{
    const QString cell = text(child(section, name));
    if (cell.isEmpty())
        return fallback;
    bool ok = false;
    const double value = finiteNumber(cell, &ok);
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
