#include "StencilDomain.h"

#include <QtCore/QCoreApplication>

#include <array>

namespace StencilDomains {

namespace {

struct DomainNames
{
    const char *raw;
    const char *title;   ///< null: the raw word is the title
    const char *comment;
};

// In the order of the enumeration.
constexpr std::array<DomainNames, count> names = {{
    {"local", QT_TRANSLATE_NOOP("StencilDomain", "On This Device"), "custom stencils section"},
    {"icloud", QT_TRANSLATE_NOOP("StencilDomain", "iCloud"), "iCloud stencils section"},
    {"favorites", QT_TRANSLATE_NOOP("StencilDomain", "Favorite Stencils"),
     "favorite stencil section"},
    {"related", QT_TRANSLATE_NOOP("StencilDomain", "Document Resources"),
     "document resources section"},
    {"search", nullptr, nullptr},
    {"builtIn", QT_TRANSLATE_NOOP("StencilDomain", "Built-In Stencils"),
     "built-in stencils section"},
    {"referenceObjects", QT_TRANSLATE_NOOP("StencilDomain", "Symbols"), "symbols stencil"},
    {"linked", QT_TRANSLATE_NOOP("StencilDomain", "Connected Folders"),
     "connected folders stencil"},
    {"single", nullptr, nullptr},
    {"getMore", QT_TRANSLATE_NOOP("StencilDomain", "Get More Stencils"),
     "get more stencils section"},
    {"none", nullptr, nullptr},
}};

} // namespace

QString rawValue(StencilDomain domain)
{
    return QString::fromLatin1(names[size_t(domain)].raw);
}

std::optional<StencilDomain> fromRawValue(const QString &raw)
{
    for (size_t i = 0; i < names.size(); ++i)
        if (raw == QLatin1String(names[i].raw))
            return StencilDomain(i);
    return std::nullopt;
}

QString title(StencilDomain domain)
{
    const DomainNames &entry = names[size_t(domain)];
    if (!entry.title)
        return QString::fromLatin1(entry.raw);
    return QCoreApplication::translate("StencilDomain", entry.title, entry.comment);
}

} // namespace StencilDomains
