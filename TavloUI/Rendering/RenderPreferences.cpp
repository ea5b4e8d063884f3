#include "RenderPreferences.h"

#include <Vanta/VFPreference.h>

#include <QtCore/QSettings>

#include <algorithm>
#include <cmath>

namespace {
const QString JPEGCompressionKey = QStringLiteral("JPEGCompression");
const QString EPSPreviewKey = QStringLiteral("EPSPreview");
} // namespace

RenderPreferences RenderPreferences::fromValues(const QVariant &jpegCompression, const QVariant &epsPreview)
{
    RenderPreferences preferences;
    bool ok = false;
    const double value = jpegCompression.toDouble(&ok);
    if (jpegCompression.isValid() && ok && std::isfinite(value))
        preferences.jpegQuality = std::clamp(value, 0.0, 1.0);
    preferences.epsPreview = EPSOutput::previewKindFromName(epsPreview.toString());
    return preferences;
}

RenderPreferences RenderPreferences::fromSettings(const QSettings &settings)
{
    return fromValues(settings.value(JPEGCompressionKey), settings.value(EPSPreviewKey));
}

RenderPreferences RenderPreferences::fromUserDefaults()
{
    return fromValues(VFPreference::preferenceForKey(JPEGCompressionKey)->objectValue(),
                      VFPreference::preferenceForKey(EPSPreviewKey)->objectValue());
}
