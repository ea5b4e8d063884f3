#include "RenderPreferences.h"

#include <QtCore/QSettings>

#include <algorithm>
#include <cmath>

RenderPreferences RenderPreferences::fromSettings(const QSettings &settings)
{
    RenderPreferences preferences;
    const QVariant quality = settings.value(QStringLiteral("JPEGCompression"));
    bool ok = false;
    const double value = quality.toDouble(&ok);
    if (quality.isValid() && ok && std::isfinite(value))
        preferences.jpegQuality = std::clamp(value, 0.0, 1.0);
    preferences.epsPreview = EPSOutput::previewKindFromName(settings.value(QStringLiteral("EPSPreview")).toString());
    return preferences;
}
