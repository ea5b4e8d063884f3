/*
 * Stores a canvas's theme scope and theme, and the document's shared theme, by way of ThemeCoding.
 * Both decoders go through readTheme, which counts the themes being read; while that count is
 * above zero, canvas decoding returns at once, so reading one theme cannot start another. A theme
 * is attached to its canvas or portfolio only after it has been read successfully.
 */
#include "CanvasThemeCoding.h"

#include "PropertyListContexts.h"
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Themes/ThemeCoding.h>

#include <Vanta/Error.h>

#include <QtCore/QCoreApplication>

#include <limits>

namespace {

const QString ThemeScopeKey = QStringLiteral("ThemeScope");
const QString CanvasThemeKey = QStringLiteral("CanvasTheme");
const QString SharedCanvasThemeKey = QStringLiteral("SharedCanvasTheme");

QString tr(const char *text)
{
    return QCoreApplication::translate("CanvasThemeCoding", text);
}

// Themes being read right now: a theme's own canvas keys are not followed (no nesting).
int themesBeingRead = 0;

// Null comes back silently when the value is no dictionary or another theme is being read; only a
// failed reading adds a warning.
VTModelPtr readTheme(const Plist &value, VTPortfolio *portfolio, PropertyListImportContext &context)
{
    if (!value.isDictionary() || themesBeingRead > 0)
        return nullptr;
    // The count must come back down before any return, or later themes in this run would be passed
    // over.
    ++themesBeingRead;
    PropertyListImportContext themeContext(value.toDictionary());
    Error error;
    VTModelPtr theme = ThemeCoding::themeWithPropertyListRepresentation(value.toDictionary(), themeContext, portfolio, &error);
    --themesBeingRead;
    if (!theme)
        context.addWarning(tr("A theme could not be read and was left out: %1").arg(error.localizedDescription()));
    return theme;
}

} // namespace

namespace CanvasThemeCoding {

void encode(const VTModel &canvas, PlistDictionary &plist, PropertyListExportContext &context)
{
    // Scope 0 leaves out the theme too, matching decode, which ignores a theme without a scope.
    if (canvas.isTheme() || canvas.themeScope() == 0)
        return;
    plist.insert(ThemeScopeKey, canvas.themeScope());
    if (const VTModelPtr theme = canvas.theme())
        plist.insert(CanvasThemeKey, ThemeCoding::propertyListRepresentation(*theme, context));
}

void decode(VTModel &canvas, const PlistDictionary &plist, PropertyListImportContext &context)
{
    if (themesBeingRead > 0)
        return;
    const Plist &scope = plist.value(ThemeScopeKey);
    // The range is checked before the cast to int: 3000000000 is above 2147483647, so neither
    // scope nor theme is taken.
    if (!scope.isInteger() || scope.toInteger() == 0 || scope.toInteger() < std::numeric_limits<int>::min()
        || scope.toInteger() > std::numeric_limits<int>::max())
        return;
    const VTModelPtr theme = readTheme(plist.value(CanvasThemeKey), canvas.portfolio(), context);
    // The scope is kept even when the theme beside it could not be read.
    canvas.setThemeScope(int(scope.toInteger()));
    if (theme)
        canvas.setTheme(theme);
}

void encodeSharedTheme(const VTPortfolio &portfolio, PlistDictionary &plist, PropertyListExportContext &context)
{
    if (const VTModelPtr theme = portfolio.sharedTheme())
        plist.insert(SharedCanvasThemeKey, ThemeCoding::propertyListRepresentation(*theme, context));
}

void decodeSharedTheme(VTPortfolio &portfolio, const PlistDictionary &plist, PropertyListImportContext &context)
{
    if (const VTModelPtr theme = readTheme(plist.value(SharedCanvasThemeKey), &portfolio, context))
        portfolio.setSharedTheme(theme);
}

} // namespace CanvasThemeCoding
