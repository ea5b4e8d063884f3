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
inline const QString SaveDocumentAs = QStringLiteral("file.saveAs");
inline const QString DuplicateDocument = QStringLiteral("file.duplicate");
inline const QString RevertDocument = QStringLiteral("file.revert");
inline const QString MoveDocumentToTrash = QStringLiteral("file.moveToTrash");
inline const QString CloseDocument = QStringLiteral("file.close");
inline const QString ExportDocument = QStringLiteral("file.saveTo");
inline const QString PrintDocument = QStringLiteral("file.print");
inline const QString PrintCanvases = QStringLiteral("file.printCanvases");
inline const QString ClearRecentDocuments = QStringLiteral("file.clearRecent");
/// The argument is the path of the recent document.
inline const QString OpenRecentDocument = QStringLiteral("file.openRecent");
/// The argument is the document format number (0 to 4).
inline const QString ChangeDocumentFormat = QStringLiteral("file.documentFormat");
/// Offers to store a document of an older format in the current one.
inline const QString UpgradeDocumentFormat = QStringLiteral("file.upgradeDocumentFormat");

inline const QString Undo = QStringLiteral("edit.undo");
inline const QString Redo = QStringLiteral("edit.redo");

// Commands the canvas view of the front window answers.
inline const QString Cut = QStringLiteral("edit.cut");
inline const QString Copy = QStringLiteral("edit.copy");
inline const QString Paste = QStringLiteral("edit.paste");
inline const QString Delete = QStringLiteral("edit.delete");
inline const QString Duplicate = QStringLiteral("edit.duplicate");
inline const QString SelectAll = QStringLiteral("edit.selectAll");
inline const QString SelectNone = QStringLiteral("edit.selectNone");
inline const QString SelectSimilar = QStringLiteral("edit.selectSimilar");
inline const QString SelectRelated = QStringLiteral("edit.selectRelated");
inline const QString SelectAncestors = QStringLiteral("edit.selectAncestors");
inline const QString SelectDescendants = QStringLiteral("edit.selectDescendants");
inline const QString CopyGraphicStyle = QStringLiteral("format.copyGraphicStyle");
inline const QString PasteGraphicStyle = QStringLiteral("format.pasteGraphicStyle");
inline const QString BringToFront = QStringLiteral("arrange.bringToFront");
inline const QString BringForward = QStringLiteral("arrange.bringForward");
inline const QString SendBackward = QStringLiteral("arrange.sendBackward");
inline const QString SendToBack = QStringLiteral("arrange.sendToBack");
// The bends of the chosen lines go: the selection, or the context menu's graphic alone.
inline const QString RemovePoints = QStringLiteral("arrange.removePoints");
inline const QString GroupSelection = QStringLiteral("arrange.group");
inline const QString UngroupSelection = QStringLiteral("arrange.ungroup");
inline const QString Lock = QStringLiteral("arrange.lock");
inline const QString Unlock = QStringLiteral("arrange.unlock");
inline const QString FlipHorizontally = QStringLiteral("arrange.flipHorizontally");
inline const QString FlipVertically = QStringLiteral("arrange.flipVertically");
inline const QString MakeSameWidth = QStringLiteral("arrange.makeSameWidth");
inline const QString MakeSameHeight = QStringLiteral("arrange.makeSameHeight");
inline const QString MakeSameSize = QStringLiteral("arrange.makeSameSize");
inline const QString AlignLeftEdges = QStringLiteral("arrange.alignLeftEdges");
inline const QString AlignHorizontalCenters = QStringLiteral("arrange.alignHorizontalCenters");
inline const QString AlignRightEdges = QStringLiteral("arrange.alignRightEdges");
inline const QString AlignTopEdges = QStringLiteral("arrange.alignTopEdges");
inline const QString AlignVerticalCenters = QStringLiteral("arrange.alignVerticalCenters");
inline const QString AlignBottomEdges = QStringLiteral("arrange.alignBottomEdges");
inline const QString DistributeRow = QStringLiteral("arrange.distributeRow");
inline const QString DistributeColumn = QStringLiteral("arrange.distributeColumn");
inline const QString ZoomIn = QStringLiteral("view.zoomIn");
inline const QString ZoomOut = QStringLiteral("view.zoomOut");
inline const QString ActualSize = QStringLiteral("view.actualSize");
inline const QString ZoomToSelection = QStringLiteral("view.zoomToSelection");
inline const QString FitInWindow = QStringLiteral("view.fitInWindow");
inline const QString PreviousZoom = QStringLiteral("view.previousZoom");
inline const QString ToggleRulers = QStringLiteral("view.toggleRulers");

inline const QString NewCanvas = QStringLiteral("canvas.new");

inline const QString NewEditorWindow = QStringLiteral("window.newEditorWindow");
/// The script console of the front document (of the application without one).
inline const QString ShowScriptConsole = QStringLiteral("window.scriptConsole");
/// The user's scripts folder, the automation plug-ins' home, in the file manager.
inline const QString OpenScriptsFolder = QStringLiteral("automation.openScriptsFolder");
inline const QString ToggleZoomControls = QStringLiteral("view.statusBar.zoomControls");
inline const QString ToggleStatusText = QStringLiteral("view.statusBar.statusText");
inline const QString ToggleStyleTray = QStringLiteral("view.statusBar.styleTray");

inline const QString About = QStringLiteral("app.about");
/// The argument, when given, is the identifier of the page to show.
inline const QString ShowPreferences = QStringLiteral("app.preferences");
inline const QString Quit = QStringLiteral("app.quit");
inline const QString SendFeedback = QStringLiteral("app.sendFeedback");
inline const QString ShowTutorial = QStringLiteral("help.tutorial");
inline const QString ShowHelp = QStringLiteral("help.contents");
inline const QString ShowKeyboardShortcuts = QStringLiteral("help.keyboardShortcuts");
/// The welcome document: the tutorial.
inline const QString ShowWelcome = QStringLiteral("help.welcome");
/// The argument is the palette kind's raw value; the front document window shows that palette.
inline const QString ShowPalette = QStringLiteral("window.showPalette");

// Text and font commands on the front window's selected graphics.
inline const QString CopyFont = QStringLiteral("format.copyFont");
inline const QString PasteFont = QStringLiteral("format.pasteFont");
inline const QString Underline = QStringLiteral("format.underline");
inline const QString Bold = QStringLiteral("format.bold");
inline const QString Italicize = QStringLiteral("format.italicize");
inline const QString Outline = QStringLiteral("format.outline");
inline const QString StrikeThrough = QStringLiteral("format.strikeThrough");
inline const QString IncreaseFontSize = QStringLiteral("format.increaseFontSize");
inline const QString DecreaseFontSize = QStringLiteral("format.decreaseFontSize");
inline const QString Lowercase = QStringLiteral("format.lowercase");
inline const QString AllCaps = QStringLiteral("format.allCaps");
inline const QString SmallCaps = QStringLiteral("format.smallCaps");
inline const QString TitleCase = QStringLiteral("format.titleCase");
inline const QString StartCase = QStringLiteral("format.startCase");
inline const QString LoosenKerning = QStringLiteral("format.loosenKerning");
inline const QString TightenKerning = QStringLiteral("format.tightenKerning");
inline const QString TurnOffKerning = QStringLiteral("format.turnOffKerning");
inline const QString UseStandardKerning = QStringLiteral("format.useStandardKerning");
/// The argument is the QFont the font panel chose.
inline const QString ChangeFont = QStringLiteral("format.changeFont");
/// The argument is the QFont the font panel shows: its underline and strike-through go to
/// the text.
inline const QString ChangeAttributes = QStringLiteral("format.changeAttributes");
/// The argument is the QColor the colour panel chose.
inline const QString ChangeFontColor = QStringLiteral("format.changeFontColor");
/// The argument is the tag an Insert menu item carries; the canvas's text editor answers it.
inline const QString InsertTextTag = QStringLiteral("text.insertTag");
inline const QString ShowFontPanel = QStringLiteral("format.showFontPanel");
// The baseline of the characters selected in the canvas's text editor.
inline const QString Superscript = QStringLiteral("format.superscript");
inline const QString Subscript = QStringLiteral("format.subscript");
inline const QString Unscript = QStringLiteral("format.unscript");
// The characters selected in the canvas's text editor become the text to find.
inline const QString UseSelectionForFind = QStringLiteral("find.useSelection");
inline const QString ShowColorPanel = QStringLiteral("format.showColorPanel");

inline const QString CopyMagnets = QStringLiteral("edit.copyMagnets");
inline const QString PasteMagnets = QStringLiteral("edit.pasteMagnets");
inline const QString DeleteMagnets = QStringLiteral("edit.deleteMagnets");
inline const QString ToggleContinuousSpellChecking = QStringLiteral("edit.toggleContinuousSpellChecking");

// Switches for looking into how the canvas is drawn (Help ▸ Debugging).
inline const QString ToggleImageTiling = QStringLiteral("debug.toggleImageTiling");
inline const QString ToggleImageTilingLogs = QStringLiteral("debug.toggleImageTilingLogs");
inline const QString ToggleImageTileBorders = QStringLiteral("debug.toggleImageTileBorders");
inline const QString ToggleImageTileInterpolation = QStringLiteral("debug.toggleImageTileInterpolation");
inline const QString ToggleGraphicSkew = QStringLiteral("debug.toggleGraphicSkew");

} // namespace CommandIds
