/*
 * Chooses an installed font family for a name stored in a document and builds the QFont that draws
 * a run. A stored name is first looked up in a cache; on a miss it is tested against the installed
 * families, then cut down to a key whose generic family decides which installed candidate stands
 * in. A name the table does not hold is passed on as it is. The font builder asks for the family
 * this way and then copies the run's size, weight, lines, case and spacing onto the font. The
 * cache is shared between threads and guarded by a mutex.
 */
#include "FontSubstitution.h"

#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtCore/QStringList>
#include <QtGui/QFontDatabase>

namespace detail {

// None says that the name is not in the table, so computeSubstitute hands it back unchanged.
enum class GenericFamily { None, SansSerif, Serif, Monospace };

/// The family part of a stored name: "HelveticaNeue-Bold" -> "helveticaneue", spaces dropped.
QString familyKey(const QString &name)
{
    // A name without a hyphen is kept whole, so "Helvetica Neue" and "HelveticaNeue-Light" share
    // one key. Keys in the table below must therefore be lower case, without spaces or hyphens.
    QString key = name.section(QLatin1Char('-'), 0, 0).toLower();
    key.remove(QLatin1Char(' '));
    return key;
}

GenericFamily genericFamilyOf(const QString &key)
{
    static const QHash<QString, GenericFamily> known = {
        {QStringLiteral("helveticaneue"), GenericFamily::SansSerif},
        {QStringLiteral("helvetica"), GenericFamily::SansSerif},
        {QStringLiteral("arial"), GenericFamily::SansSerif},
        {QStringLiteral("arialmt"), GenericFamily::SansSerif},
        {QStringLiteral("lucidagrande"), GenericFamily::SansSerif},
        {QStringLiteral("sanfrancisco"), GenericFamily::SansSerif},
        {QStringLiteral(".applesystemuifont"), GenericFamily::SansSerif},
        {QStringLiteral("systemfont"), GenericFamily::SansSerif},
        {QStringLiteral("verdana"), GenericFamily::SansSerif},
        {QStringLiteral("geneva"), GenericFamily::SansSerif},
        {QStringLiteral("avenir"), GenericFamily::SansSerif},
        {QStringLiteral("avenirnext"), GenericFamily::SansSerif},
        {QStringLiteral("gillsans"), GenericFamily::SansSerif},
        {QStringLiteral("optima"), GenericFamily::SansSerif},
        {QStringLiteral("futura"), GenericFamily::SansSerif},
        {QStringLiteral("calibri"), GenericFamily::SansSerif},
        {QStringLiteral("tahoma"), GenericFamily::SansSerif},
        {QStringLiteral("segoeui"), GenericFamily::SansSerif},
        {QStringLiteral("times"), GenericFamily::Serif},
        {QStringLiteral("timesnewroman"), GenericFamily::Serif},
        {QStringLiteral("timesnewromanpsmt"), GenericFamily::Serif},
        {QStringLiteral("georgia"), GenericFamily::Serif},
        {QStringLiteral("palatino"), GenericFamily::Serif},
        {QStringLiteral("baskerville"), GenericFamily::Serif},
        {QStringLiteral("didot"), GenericFamily::Serif},
        {QStringLiteral("hoeflertext"), GenericFamily::Serif},
        {QStringLiteral("cambria"), GenericFamily::Serif},
        {QStringLiteral("garamond"), GenericFamily::Serif},
        {QStringLiteral("courier"), GenericFamily::Monospace},
        {QStringLiteral("couriernew"), GenericFamily::Monospace},
        {QStringLiteral("menlo"), GenericFamily::Monospace},
        {QStringLiteral("monaco"), GenericFamily::Monospace},
        {QStringLiteral("consolas"), GenericFamily::Monospace},
        {QStringLiteral("sfmono"), GenericFamily::Monospace},
    };
    return known.value(key, GenericFamily::None);
}

QString installedGenericFamily(GenericFamily generic)
{
    // Order is preference here and in the two lists below: the first installed family wins.
    static const QStringList sans = {QStringLiteral("Nimbus Sans"), QStringLiteral("Liberation Sans"),
                                     QStringLiteral("Noto Sans"), QStringLiteral("DejaVu Sans")};
    static const QStringList serif = {QStringLiteral("Nimbus Roman"), QStringLiteral("Liberation Serif"),
                                      QStringLiteral("Noto Serif"), QStringLiteral("DejaVu Serif")};
    static const QStringList mono = {QStringLiteral("Liberation Mono"), QStringLiteral("Nimbus Mono PS"),
                                     QStringLiteral("Noto Sans Mono"), QStringLiteral("DejaVu Sans Mono")};
    const QStringList &candidates = generic == GenericFamily::Serif ? serif
        : generic == GenericFamily::Monospace                      ? mono
                                                                   : sans;
    for (const QString &family : candidates)
        if (QFontDatabase::hasFamily(family))
            return family;
    // Reached when no candidate is installed. Serif has no system font of its own here and takes
    // the general one, as sans-serif does.
    const QFontDatabase::SystemFont system =
        generic == GenericFamily::Monospace ? QFontDatabase::FixedFont : QFontDatabase::GeneralFont;
    return QFontDatabase::systemFont(system).family();
}

QString computeSubstitute(const QString &storedName)
{
    if (storedName.isEmpty())
        return installedGenericFamily(GenericFamily::SansSerif);
    if (QFontDatabase::hasFamily(storedName))
        return storedName;
    const GenericFamily generic = genericFamilyOf(familyKey(storedName));
    return generic == GenericFamily::None ? storedName : installedGenericFamily(generic);
}

} // namespace detail

QString substituteFontFamily(const QString &storedName)
{
    // Text is laid out for thumbnails on worker threads too, so the cache is locked.
    static QMutex mutex;
    static QHash<QString, QString> cache;
    {
        // The lock covers only the lookup and is released before the font database is asked. Two
        // threads may then work out the same name at once; the later insert just replaces the
        // entry.
        QMutexLocker lock(&mutex);
        const auto it = cache.constFind(storedName);
        if (it != cache.constEnd())
            return *it;
    }
    const QString family = detail::computeSubstitute(storedName);
    QMutexLocker lock(&mutex);
    cache.insert(storedName, family);
    return family;
}

QFont fontForAttributes(const CharacterAttributes &attributes)
{
    // The family wins over the font name. If both are empty, the empty name leads to the
    // sans-serif family.
    QFont font(substituteFontFamily(attributes.fontFamily.isEmpty() ? attributes.fontName : attributes.fontFamily));
    font.setPointSizeF(attributes.fontSize > 0 ? attributes.fontSize : 12.0);
    // QFont takes weights from 1 to 1000, so stored values outside that range are pulled in.
    font.setWeight(QFont::Weight(std::clamp(attributes.fontWeight, 1, 1000)));
    font.setItalic(attributes.italic);
    font.setUnderline(attributes.underline != TextLineStyle::None);
    font.setStrikeOut(attributes.strikethrough != TextLineStyle::None);
    switch (attributes.forcedCase) {
    case ForcedCase::None: font.setCapitalization(QFont::MixedCase); break;
    case ForcedCase::Uppercase: font.setCapitalization(QFont::AllUppercase); break;
    case ForcedCase::Lowercase: font.setCapitalization(QFont::AllLowercase); break;
    case ForcedCase::SmallCaps: font.setCapitalization(QFont::SmallCaps); break;
    case ForcedCase::Capitalized: font.setCapitalization(QFont::Capitalize); break;
    }
    // Three cases: unset leaves the font's own kerning, 0 turns pair kerning off, and another
    // value keeps it on and adds that spacing between letters.
    if (attributes.kerning) {
        font.setKerning(*attributes.kerning != 0);
        font.setLetterSpacing(QFont::AbsoluteSpacing, *attributes.kerning);
    }
    return font;
}
