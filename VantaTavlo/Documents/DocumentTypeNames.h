#pragma once
// Type identifiers the application's documents and its open routes are decided by, beside
// the native kinds of the model (DocumentTypes).

#include <QtCore/QString>

namespace DocumentTypeNames {

inline const QString HTMLExport = QStringLiteral("com.vantaworks.vantatavlo.HTMLExport");
inline const QString Theme = QStringLiteral("com.vantaworks.vantatavlo.theme");
inline const QString ShortcutSet = QStringLiteral("com.vantaworks.vantatavlo.tavlo-shortcuts");
/// Automation plug-ins, installed rather than opened.
inline const QString AutomationPlugin = QStringLiteral("com.vantaworks.vantatavlo.automation-plugin");
inline const QString VisioStencil = QStringLiteral("com.vantaworks.foreign-types.ms-visio.stencil");
inline const QString VisioTemplate = QStringLiteral("com.vantaworks.foreign-types.ms-visio.template");
inline const QString VisioXMLStencil = QStringLiteral("com.vantaworks.foreign-types.ms-visio.xml.stencil");
inline const QString VisioXMLTemplate = QStringLiteral("com.vantaworks.foreign-types.ms-visio.xml.template");
inline const QString VisioXMLDrawing = QStringLiteral("com.vantaworks.foreign-types.ms-visio.xml");
/// The name the untitled-document request may use for the native flat type.
inline const QString NativeFormatName = QStringLiteral("VantaTavlo Format");

} // namespace DocumentTypeNames
