#pragma once
// The names the tools share: preference keys, notifications, pasteboards and the main-table
// lookup their texts go through. The keys the tools page edits (the tool order, the sticky
// behaviour, the double-click choices) are VTModePreferences'.

#include <Vanta/VFLocalization.h>

#include <QtCore/QString>

namespace ToolStrings {

inline QString localized(const char *key, const char *comment = nullptr)
{
    return VFLocalizedString("Localizable", key, comment);
}

/// A localised format with its one "%@" filled (tool tips take the hot-key string).
inline QString filled(const char *format, const QString &argument)
{
    return localized(format).replace(QLatin1String("%@"), argument);
}

inline const QString DisabledToolsKey = QStringLiteral("DisabledTools");
inline const QString StyleBrushStylesKey = QStringLiteral("Style Brush Styles");
inline const QString ZoomHighlightBoxKey = QStringLiteral("VTZoomToolHighlightBoxEnabled");

inline const QString ToolPreferencesChanged = QStringLiteral("ToolPreferencesChanged");
inline const QString ActiveToolPreferencesChanged = QStringLiteral("ActiveToolPreferencesChanged");
inline const QString HandToolDidChangeScrollPosition = QStringLiteral("HandToolDidChangeScrollPosition");
inline const QString ToolIconDidChange = QStringLiteral("VTToolIconDidChange");

inline const QString ToolPasteboard = QStringLiteral("TavloToolPasteboard");
inline const QString RubberStampPasteboard = QStringLiteral("RubberStampPasteboard");
inline const QString StyleBrushPasteboard = QStringLiteral("VT6StyleBrushPasteboard");

} // namespace ToolStrings
