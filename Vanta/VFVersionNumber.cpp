/*
 * Builds version numbers from a list or from text and orders them. Either constructor leaves the
 * component list empty when it rejects its input, and the comparison takes an empty list as
 * invalid.
 */
#include "VFVersionNumber.h"

#include <QtCore/QStringList>

// The size is tested before the move, and m_components is declared before m_original, so the clean
// string is joined from the finished list.
VFVersionNumber::VFVersionNumber(QList<quint32> components)
    : m_components(components.size() <= MaxComponents ? std::move(components) : QList<quint32>())
    , m_original(cleanVersionString())
{
}

VFVersionNumber::VFVersionNumber(QStringView text)
    : m_original(text.toString())
{
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return;
    QList<quint32> components;
    for (QStringView part : trimmed.split(QLatin1Char('.'))) {
        if (part.isEmpty() || components.size() == MaxComponents)
            return;
        quint64 value = 0;
        for (QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return;
            value = value * 10 + quint64(c.unicode() - '0');
            // Checked after each digit, so value is at most 4294967295 before the next
            // multiplication and the 64-bit product cannot wrap.
            if (value > 0xffffffffu)
                return;
        }
        components.append(quint32(value));
    }
    m_components = std::move(components);
}

quint32 VFVersionNumber::component(qsizetype index) const
{
    return index >= 0 && index < m_components.size() ? m_components[index] : 0;
}

QString VFVersionNumber::cleanVersionString() const
{
    QStringList parts;
    for (quint32 c : m_components)
        parts << QString::number(c);
    return parts.join(QLatin1Char('.'));
}

std::strong_ordering operator<=>(const VFVersionNumber &a, const VFVersionNumber &b)
{
    if (a.isValid() != b.isValid())
        return a.isValid() ? std::strong_ordering::greater : std::strong_ordering::less;
    // 7.2 against 7.2.1 takes three rounds, the last comparing 0 with 1, which gives less. Two
    // invalid versions take none and are equal, whatever their original text.
    const qsizetype count = std::max(a.componentCount(), b.componentCount());
    for (qsizetype i = 0; i < count; ++i)
        if (const auto order = a.component(i) <=> b.component(i); order != 0)
            return order;
    return std::strong_ordering::equal;
}
