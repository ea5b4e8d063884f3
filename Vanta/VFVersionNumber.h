#pragma once
// Dotted version numbers ("7.2.1") of file formats, plug-ins and the program, compared
// component by component; missing trailing components count as 0, so "7.2" == "7.2.0".

#include <Vanta/VantaExport.h>

#include <QtCore/QList>
#include <QtCore/QString>

#include <compare>

class VANTA_EXPORT VFVersionNumber
{
public:
    /// At most this many components are accepted.
    static constexpr int MaxComponents = 16;

    /// An invalid version, ordered before every valid one.
    VFVersionNumber() = default;
    explicit VFVersionNumber(QList<quint32> components);
    /// Parses decimal components separated by single dots, with optional surrounding
    /// white space; anything else (empty, "7.", "7..2", "7.2b", a component over
    /// 4294967295, too many components) gives an invalid version.
    explicit VFVersionNumber(QStringView text);

    bool isValid() const { return !m_components.isEmpty(); }
    const QList<quint32> &components() const { return m_components; }
    qsizetype componentCount() const { return m_components.size(); }
    /// The component at `index`, 0 beyond the last.
    quint32 component(qsizetype index) const;

    /// The text it was parsed from, or the clean string when made from components.
    const QString &originalVersionString() const { return m_original; }
    /// The components joined with dots ("7.2.1"); empty when invalid.
    QString cleanVersionString() const;

    friend VANTA_EXPORT std::strong_ordering operator<=>(const VFVersionNumber &a, const VFVersionNumber &b);
    friend bool operator==(const VFVersionNumber &a, const VFVersionNumber &b) { return (a <=> b) == 0; }

    /// Whether this system is known to crash in the colour panel's crayon picker; no
    /// system this program runs on is.
    static bool isOperatingSystemLikelyToPanicWithCrayonColorPicker() { return false; }

private:
    QList<quint32> m_components;
    QString m_original;
};
