/*
 * Filters text down to what XML 1.0 can hold and builds attribute values from it. The attribute
 * function runs the filter first, then replaces markup characters and whitespace controls with
 * references, so forbidden characters never reach the escaping step.
 */
#include "XMLText.h"

namespace XMLText {

QString legal(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (qsizetype index = 0; index < text.size(); ++index) {
        const QChar c = text.at(index);
        if (c.isHighSurrogate()) {
            if (index + 1 < text.size() && text.at(index + 1).isLowSurrogate()) {
                kept.append(c);
                // Advancing the index here consumes the low half together with its high half;
                // otherwise the next pass would take it for an unpaired surrogate and drop it.
                kept.append(text.at(++index));
            }
            continue;
        }
        if (c.isLowSurrogate())
            continue;
        const char16_t u = c.unicode();
        if (u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D)
            continue;
        if (u == 0xFFFE || u == 0xFFFF)
            continue;
        kept.append(c);
    }
    return kept;
}

QString attributeEscaped(const QString &text)
{
    QString escaped;
    const QString clean = legal(text);
    escaped.reserve(clean.size());
    for (const QChar c : clean) {
        switch (c.unicode()) {
        case u'&': escaped += QLatin1String("&amp;"); break;
        case u'"': escaped += QLatin1String("&quot;"); break;
        case u'<': escaped += QLatin1String("&lt;"); break;
        case u'>': escaped += QLatin1String("&gt;"); break;
        case u'\'': escaped += QLatin1String("&#39;"); break;
        // Parsers normalize a literal tab or line break in an XML attribute to a space, so these
        // go out as character references to survive reading.
        case u'\t': escaped += QLatin1String("&#9;"); break;
        case u'\n': escaped += QLatin1String("&#10;"); break;
        case u'\r': escaped += QLatin1String("&#13;"); break;
        default: escaped += c;
        }
    }
    return escaped;
}

} // namespace XMLText
