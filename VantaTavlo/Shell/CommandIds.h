#pragma once
// Identifiers of the commands the application answers whatever window is in front, and of
// the document commands of the front document. Dotted by area.

#include <QtCore/QString>

namespace CommandIds {

inline const QString NewDocument = QStringLiteral("file.new");
inline const QString OpenDocument = QStringLiteral("file.open");
/// The template picker, whatever the default-template preference says.
inline const QString NewFromTemplatePicker = QStringLiteral("file.newResourceBrowser");
inline const QString ConnectedFolders = QStringLiteral("file.connectedFolders");
inline const QString NewStencil = QStringLiteral("file.newStencil");
inline const QString NewTemplate = QStringLiteral("file.newTemplate");
inline const QString SaveDocument = QStringLiteral("file.save");
inline const QString RevertDocument = QStringLiteral("file.revert");
inline const QString CloseDocument = QStringLiteral("file.close");
inline const QString ClearRecentDocuments = QStringLiteral("file.clearRecent");
/// The argument is the path of the recent document.
inline const QString OpenRecentDocument = QStringLiteral("file.openRecent");
/// The argument is the document format number (0 to 4).
inline const QString ChangeDocumentFormat = QStringLiteral("file.documentFormat");

inline const QString Undo = QStringLiteral("edit.undo");
inline const QString Redo = QStringLiteral("edit.redo");

inline const QString NewCanvas = QStringLiteral("canvas.new");

inline const QString NewEditorWindow = QStringLiteral("window.newEditorWindow");
inline const QString ToggleZoomControls = QStringLiteral("view.statusBar.zoomControls");
inline const QString ToggleStatusText = QStringLiteral("view.statusBar.statusText");
inline const QString ToggleStyleTray = QStringLiteral("view.statusBar.styleTray");

inline const QString About = QStringLiteral("app.about");
/// The argument, when given, is the identifier of the page to show.
inline const QString ShowPreferences = QStringLiteral("app.preferences");
inline const QString Quit = QStringLiteral("app.quit");

} // namespace CommandIds
