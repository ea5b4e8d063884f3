/*
 * Keeps the state of one placed palette and carries it to and from JSON, preference text and log
 * text. The flexible height is derived from kind and mode at construction, and for a canvas
 * palette again whenever its mode is set. It is not written to JSON, so fromJson regains it by
 * running the constructor with the stored kind and mode. Popover sizes live outside the palette,
 * in the preferences, under a key built from its title.
 */
#include "Palette.h"

#include "PaletteJson.h"
#include "PaletteStrings.h"
#include "RecordEquality.h"

#include <Vanta/VFPreferenceWrapper.h>

#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>

Palette::Palette(PaletteType type) : m_type(type)
{
    deriveFlexibleHeight();
}

Palette::Palette(PaletteType type, DisplayMode mode, bool hidden) : m_type(type), m_userDisplayMode(mode), m_hidden(hidden)
{
    deriveFlexibleHeight();
}

Palette::Palette(const QUrl &stencilURL, DisplayMode mode)
    : m_type(PaletteType::stencilURL), m_userDisplayMode(mode), m_stencilURL(stencilURL)
{
    deriveFlexibleHeight();
}

// Assigns the field directly instead of going through the setter: it runs from the constructors,
// before an observer can be attached. A kind not listed here gets a fixed height.
void Palette::deriveFlexibleHeight()
{
    switch (m_type) {
    case PaletteType::stencils:
    case PaletteType::layers:
    case PaletteType::outlining:
    case PaletteType::stencilURL:
    case PaletteType::documentStencil:
    case PaletteType::selection:
        m_flexibleHeight = true;
        break;
    case PaletteType::canvas:
        m_flexibleHeight = m_userDisplayMode == DisplayMode::full;
        break;
    default:
        m_flexibleHeight = false;
    }
}

void Palette::setUserDisplayMode(DisplayMode mode)
{
    store(m_userDisplayMode, mode);
    // Also for an equal mode: the canvas palette's height follows its mode.
    if (m_type == PaletteType::canvas)
        setFlexibleHeight(mode == DisplayMode::full);
}

QString Palette::title() const
{
    // completeBaseName() drops only the last extension, so "shapes.v2.stencil" is titled
    // "shapes.v2". Without a file the kind's title is used.
    if (m_type == PaletteType::stencilURL && !m_stencilURL.isEmpty())
        return QFileInfo(m_stencilURL.path()).completeBaseName();
    return PaletteTypes::title(m_type);
}

QString Palette::popoverSizeKey() const
{
    // Palettes with the same title share one saved size, and changing the title text loses touch
    // with sizes stored earlier.
    return QStringLiteral("PalettePopover.") + title() + QStringLiteral(".size");
}

std::optional<QSizeF> Palette::parsePopoverSize(const QString &text)
{
    // Empty parts are kept, so two blanks in a row give three parts and the text is rejected.
    const QStringList parts = text.split(QLatin1Char(' '));
    if (parts.size() != 2)
        return std::nullopt;
    // A decimal number in full: no blanks around it, nothing after it.
    static const QRegularExpression decimal(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!decimal.match(parts[0]).hasMatch() || !decimal.match(parts[1]).hasMatch())
        return std::nullopt;
    return QSizeF(parts[0].toDouble(), parts[1].toDouble());
}

QString Palette::popoverSizeText(const QSizeF &size)
{
    // Gives the fewest digits that read back as the same double, with a decimal point or exponent
    // always present: 320 becomes "320.0" and 320.5 stays "320.5". Finite sizes written this way
    // pass parsePopoverSize.
    auto shortest = [](double value) {
        QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
        if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
            text += QStringLiteral(".0");
        return text;
    };
    return shortest(size.width()) + QLatin1Char(' ') + shortest(size.height());
}

std::optional<QSizeF> Palette::savedPopoverSize() const
{
    const QVariant value = VFPreferenceWrapper::sharedPreferenceWrapper().objectForKey(popoverSizeKey());
    // An unset preference gives an invalid variant and ends here too; values of other types are
    // not converted.
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return parsePopoverSize(value.toString());
}

QByteArray Palette::toJson() const
{
    QList<std::pair<QByteArray, QByteArray>> members = {
        {"id", PaletteJson::uuid(m_id)},
        {"type", PaletteJson::string(PaletteTypes::rawValue(m_type))},
        {"userDisplayMode", PaletteJson::string(DisplayModes::rawValue(m_userDisplayMode))},
        {"hidden", PaletteJson::boolean(m_hidden)},
    };
    if (!m_stencilURL.isEmpty()) {
        // The stencil file is kept as its absolute file URL; anything else cannot be kept.
        if (m_stencilURL.isLocalFile() && QFileInfo(m_stencilURL.toLocalFile()).isAbsolute())
            members.append({"stencilURL", PaletteJson::string(QString::fromLatin1(m_stencilURL.toEncoded().toBase64()))});
        else
            qCDebug(lcPalettes) << "error trying to generate bookmark:" << m_stencilURL.toString();
    }
    return PaletteJson::object(members);
}

PalettePtr Palette::fromJson(const QJsonValue &value)
{
    using namespace PaletteJson;
    const QJsonObject object = asObject(value, "palette");
    const QUuid id = requireUuid(object, "id");
    // An unknown kind or mode rejects the whole palette instead of falling back to a default.
    const auto type = PaletteTypes::fromRawValue(requireString(object, "type"));
    if (!type)
        throw PaletteDecodeError{QStringLiteral("\"type\" names no palette kind")};
    const auto mode = DisplayModes::fromRawValue(requireString(object, "userDisplayMode"));
    if (!mode)
        throw PaletteDecodeError{QStringLiteral("\"userDisplayMode\" names no display mode")};
    const bool hidden = requireBool(object, "hidden");
    auto palette = std::make_shared<Palette>(*type, *mode, hidden);
    // Replaces the random id made at construction. No observer can exist yet, so the field is set
    // directly.
    palette->m_id = id;
    const QJsonValue stencil = object.value(QLatin1String("stencilURL"));
    // A missing member and an explicit null both mean no stencil file.
    if (!stencil.isUndefined() && !stencil.isNull()) {
        if (!stencil.isString())
            throw PaletteDecodeError{QStringLiteral("\"stencilURL\" is not data")};
        // By default Qt skips characters that are not Base64 and decodes the rest; aborting turns
        // damaged data into an error.
        const auto decoded = QByteArray::fromBase64Encoding(stencil.toString().toLatin1(),
                                                            QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            throw PaletteDecodeError{QStringLiteral("\"stencilURL\" is not data")};
        // A file that is gone, or data that is no file URL, leaves the palette without one.
        const QUrl url = QUrl::fromEncoded(*decoded, QUrl::StrictMode);
        if (url.isValid() && url.isLocalFile() && QFileInfo::exists(url.toLocalFile()))
            palette->setStencilURL(url);
    }
    return palette;
}

bool samePalette(const PalettePtr &a, const PalettePtr &b)
{
    return sameRecord(a, b);
}

bool samePalettes(const PaletteList &a, const PaletteList &b)
{
    return sameRecords(a, b);
}

QString describePalettes(const PaletteList &palettes)
{
    QStringList parts;
    // Entries must not be null, as each one is dereferenced.
    for (const PalettePtr &palette : palettes)
        parts << QStringLiteral("%1 %2").arg(PaletteTypes::rawValue(palette->type()), PaletteJson::uuidText(palette->id()));
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}
