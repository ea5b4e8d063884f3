#include "MainWindow.h"

#include "CommandIds.h"
#include "CommandRouter.h"
#include "InsertMenu.h"
#include "InspectorsMenu.h"

#include "Documents/VTDocumentController.h"
#include "Scripting/AutomationMenu.h"
#include "Editing/EditingCommands.h"
#include "Gadgets/StyleShelf.h"
#include "Workspaces/PaletteMenuController.h"

#include <QtCore/QFileInfo>

#include <QtGui/QAction>
#include <QtGui/QKeySequence>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

namespace {

// Key sequences need the application: the table holds the standard keys only.
const std::pair<QString, QKeySequence::StandardKey> shortcuts[] = {
    {CommandIds::NewDocument, QKeySequence::New},   {CommandIds::OpenDocument, QKeySequence::Open},
    {CommandIds::SaveDocument, QKeySequence::Save}, {CommandIds::PrintDocument, QKeySequence::Print}, {CommandIds::CloseDocument, QKeySequence::Close},
    {CommandIds::Undo, QKeySequence::Undo},         {CommandIds::Redo, QKeySequence::Redo},
    {CommandIds::Quit, QKeySequence::Quit},         {CommandIds::SaveDocumentAs, QKeySequence::SaveAs},
    {CommandIds::Cut, QKeySequence::Cut},           {CommandIds::Copy, QKeySequence::Copy},
    {CommandIds::Paste, QKeySequence::Paste},       {CommandIds::Delete, QKeySequence::Delete},
    {CommandIds::SelectAll, QKeySequence::SelectAll}, {CommandIds::ZoomIn, QKeySequence::ZoomIn},
    {CommandIds::ZoomOut, QKeySequence::ZoomOut},   {CommandIds::ShowHelp, QKeySequence::HelpContents},
};

// Commands without a standard key, in the portable text form.
const std::pair<QString, const char *> customShortcuts[] = {
    {CommandIds::DuplicateDocument, "Ctrl+Alt+Shift+S"},
    {CommandIds::ExportDocument, "Ctrl+Shift+E"},
    {CommandIds::Duplicate, "Ctrl+D"},
    {CommandIds::SelectNone, "Ctrl+Shift+A"},
    {CommandIds::BringToFront, "Ctrl+Shift+F"},
    {CommandIds::BringForward, "Ctrl+Alt+Shift+F"},
    {CommandIds::SendBackward, "Ctrl+Alt+Shift+B"},
    {CommandIds::SendToBack, "Ctrl+Shift+B"},
    {CommandIds::GroupSelection, "Ctrl+Shift+G"},
    {CommandIds::UngroupSelection, "Ctrl+Shift+U"},
    {CommandIds::Lock, "Ctrl+L"},
    {CommandIds::Unlock, "Ctrl+Alt+L"},
    {CommandIds::ActualSize, "Ctrl+0"},
    {CommandIds::ZoomToSelection, "Ctrl+Alt+0"},
    {CommandIds::ShowFontPanel, "Ctrl+T"},
};

} // namespace

MainWindow::MainWindow(CommandRouter &router, QWidget *parent) : QMainWindow(parent), m_router(router)
{
    setWindowTitle(tr("VantaTavlo"));
    addCommandMenu(tr("&File"), {{CommandIds::NewDocument, tr("New")},
                                 {CommandIds::NewFromTemplatePicker, tr("New from Template\u2026")},
                                 {CommandIds::OpenDocument, tr("Open\u2026")},
                                 {CommandIds::NewStencil, tr("New Stencil")},
                                 {CommandIds::NewTemplate, tr("New Template")},
                                 {CommandIds::SaveDocument, tr("Save")},
                                 {CommandIds::SaveDocumentAs, tr("Save As\u2026")},
                                 {CommandIds::DuplicateDocument, tr("Duplicate")},
                                 {CommandIds::RevertDocument, tr("Revert to Saved")},
                                 {CommandIds::MoveDocumentToTrash, tr("Move to Trash")},
                                 {CommandIds::ExportDocument, tr("Export\u2026")},
                                 {CommandIds::PrintCanvases, tr("Print Canvases\u2026")},
                                 {CommandIds::PrintDocument, tr("Print\u2026")},
                                 {CommandIds::CloseDocument, tr("Close")},
                                 {CommandIds::ClearRecentDocuments, tr("Clear Recent Documents")},
                                 {CommandIds::ConnectedFolders, tr("Connected Folders\u2026")},
                                 {CommandIds::Quit, tr("Quit")}});
    QMenu *file = menuBar()->actions().constFirst()->menu();
    // Open Recent, after Open: filled from the recent documents each time it opens.
    QMenu *recent = new QMenu(tr("Open Recent"), file);
    file->insertMenu(file->actions().at(3), recent);
    connect(recent, &QMenu::aboutToShow, this, [this, recent] { fillRecentMenu(recent); });
    m_router.attachMenu(recent);
    QMenu *formats = file->addMenu(tr("Document Format"));
    const QString formatNames[] = {tr("Flat File (Older)"), tr("Compressed Flat File (Older)"), tr("Package (Older)"),
                                   tr("Automatic"), tr("Package")};
    for (int format = 0; format < 5; ++format) {
        QAction *action = formats->addAction(formatNames[format]);
        action->setData(format);
        m_router.bindAction(action, CommandIds::ChangeDocumentFormat);
    }
    formats->addSeparator();
    m_router.bindAction(formats->addAction(tr("Upgrade Document Format\u2026")), CommandIds::UpgradeDocumentFormat);
    m_router.attachMenu(formats);
    QMenu *edit = addCommandMenu(tr("&Edit"), {{CommandIds::Undo, tr("Undo")},
                                               {CommandIds::Redo, tr("Redo")},
                                               {CommandIds::Cut, tr("Cut")},
                                               {CommandIds::Copy, tr("Copy")},
                                               {CommandIds::Paste, tr("Paste")},
                                               {CommandIds::Duplicate, tr("Duplicate")},
                                               {CommandIds::Delete, tr("Delete")},
                                               {CommandIds::SelectAll, tr("Select All")},
                                               {CommandIds::SelectNone, tr("Deselect All")},
                                               {CommandIds::SelectSimilar, tr("Select Similar Objects")},
                                               {CommandIds::SelectRelated, tr("Select Connected Objects")},
                                               {CommandIds::SelectAncestors, tr("Select Ancestors")},
                                               {CommandIds::SelectDescendants, tr("Select Descendants")},
                                               {CommandIds::CopyMagnets, tr("Copy Magnets")},
                                               {CommandIds::PasteMagnets, tr("Paste Magnets")},
                                               {CommandIds::DeleteMagnets, tr("Delete Magnets")},
                                               {CommandIds::ShowPreferences, tr("Preferences...")}});
    QMenu *insert = edit->addMenu(tr("Insert"));
    InsertMenu::fill(insert, InsertMenu::textTags(), m_router);
    // No grammar checker exists here to offer beside the spelling.
    addCommandSubmenu(edit, tr("Spelling"), {{CommandIds::ToggleContinuousSpellChecking, tr("Check Spelling While Typing")}});
    QMenu *format = menuBar()->addMenu(tr("F&ormat"));
    QMenu *font = addCommandSubmenu(format, tr("Font"),
                                    {{CommandIds::ShowFontPanel, tr("Show Fonts")},
                                     {CommandIds::Bold, tr("Bold")},
                                     {CommandIds::Italicize, tr("Italic")},
                                     {CommandIds::Underline, tr("Underline")},
                                     {CommandIds::Outline, tr("Outline")},
                                     {CommandIds::StrikeThrough, tr("Strikethrough")},
                                     {CommandIds::IncreaseFontSize, tr("Bigger")},
                                     {CommandIds::DecreaseFontSize, tr("Smaller")},
                                     {CommandIds::ShowColorPanel, tr("Show Colors")},
                                     {CommandIds::CopyFont, tr("Copy Style")},
                                     {CommandIds::PasteFont, tr("Paste Style")}});
    addCommandSubmenu(format, tr("Object Style"), {{CommandIds::CopyGraphicStyle, tr("Copy Object Style")},
                                                   {CommandIds::PasteGraphicStyle, tr("Paste Object Style")}});
    addCommandSubmenu(font, tr("Baseline"), {{CommandIds::Unscript, tr("Use Default")},
                                             {CommandIds::Superscript, tr("Superscript")},
                                             {CommandIds::Subscript, tr("Subscript")}});
    addCommandSubmenu(font, tr("Kern"), {{CommandIds::UseStandardKerning, tr("Use Default")},
                                         {CommandIds::TurnOffKerning, tr("Use None")},
                                         {CommandIds::TightenKerning, tr("Tighten")},
                                         {CommandIds::LoosenKerning, tr("Loosen")}});
    addCommandSubmenu(format, tr("Text Case"), {{CommandIds::Lowercase, tr("Make Lower Case")},
                                                {CommandIds::AllCaps, tr("Make Upper Case")},
                                                {CommandIds::SmallCaps, tr("Small Caps")},
                                                {CommandIds::TitleCase, tr("Title Case")},
                                                {CommandIds::StartCase, tr("Start Case")}});
    addCommandMenu(tr("&Arrange"), {{CommandIds::BringToFront, tr("Bring to Front")},
                                    {CommandIds::BringForward, tr("Bring Forward")},
                                    {CommandIds::SendBackward, tr("Send Backward")},
                                    {CommandIds::SendToBack, tr("Send to Back")},
                                    {CommandIds::GroupSelection, tr("Group")},
                                    {CommandIds::UngroupSelection, tr("Ungroup")},
                                    {CommandIds::Lock, tr("Lock")},
                                    {CommandIds::Unlock, tr("Unlock")},
                                    {CommandIds::FlipHorizontally, tr("Flip Horizontally")},
                                    {CommandIds::FlipVertically, tr("Flip Vertically")},
                                    {CommandIds::MakeSameWidth, tr("Make Same Width")},
                                    {CommandIds::MakeSameHeight, tr("Make Same Height")},
                                    {CommandIds::MakeSameSize, tr("Make Same Size")}});
    addCommandSubmenu(menuBar()->actions().constLast()->menu(), tr("Align"),
                      {{CommandIds::AlignLeftEdges, tr("Align Left Edges")},
                       {CommandIds::AlignHorizontalCenters, tr("Align Horizontal Centers")},
                       {CommandIds::AlignRightEdges, tr("Align Right Edges")},
                       {CommandIds::AlignTopEdges, tr("Align Top Edges")},
                       {CommandIds::AlignVerticalCenters, tr("Align Vertical Centers")},
                       {CommandIds::AlignBottomEdges, tr("Align Bottom Edges")},
                       {CommandIds::DistributeRow, tr("Distribute Horizontally")},
                       {CommandIds::DistributeColumn, tr("Distribute Vertically")}});
    QMenu *view = addCommandMenu(tr("&View"), {{CommandIds::NewCanvas, tr("New Canvas")},
                                               {CommandIds::ZoomIn, tr("Zoom In")},
                                               {CommandIds::ZoomOut, tr("Zoom Out")},
                                               {CommandIds::ActualSize, tr("Actual Size")},
                                               {CommandIds::ZoomToSelection, tr("Zoom to Selection")},
                                               {CommandIds::FitInWindow, tr("Fit in Window")},
                                               {CommandIds::PreviousZoom, tr("Previous Zoom")}});
    QMenu *statusBar = view->addMenu(tr("Status Bar Items"));
    for (const auto &[identifier, title] : {std::pair {CommandIds::ToggleZoomControls, tr("Zoom Controls")},
                                            std::pair {CommandIds::ToggleStatusText, tr("Status Text")},
                                            std::pair {CommandIds::ToggleStyleTray, tr("Style Tray")}}) {
        QAction *action = statusBar->addAction(title);
        m_router.bindAction(action, identifier);
    }
    m_router.attachMenu(statusBar);
    QMenu *windows = addCommandMenu(tr("&Window"), {{CommandIds::NewEditorWindow, tr("New Window")}});
    QMenu *inspectors = windows->addMenu(tr("Inspectors"));
    inspectors->setObjectName(QStringLiteral("inspectorsMenu"));
    InspectorsMenu::fill(*inspectors, m_router);
    PaletteMenuController::shared().addPalettesMenu(*windows);
    QAction *shelf = windows->addAction(tr("Style Shelf"), this, [] { StyleShelfWindow::show(); });
    shelf->setObjectName(QStringLiteral("styleShelfItem"));
    QAction *console = windows->addAction(tr("Script Console"));
    console->setObjectName(QStringLiteral("scriptConsoleItem"));
    m_router.bindAction(console, CommandIds::ShowScriptConsole);
    QMenu *automation = menuBar()->addMenu(tr("A&utomation"));
    automation->setObjectName(QStringLiteral("automationMenu"));
    AutomationMenu::fill(*automation, m_router);
    addCommandMenu(tr("&Help"), {{CommandIds::ShowHelp, tr("VantaTavlo Help")},
                                 {CommandIds::About, tr("About VantaTavlo")},
                                 {CommandIds::ShowWelcome, tr("Welcome to VantaTavlo")},
                                 {CommandIds::ShowTutorial, tr("VantaTavlo Tutorial")},
                                 {CommandIds::ShowKeyboardShortcuts, tr("Keyboard Shortcuts")},
                                 {CommandIds::SendFeedback, tr("Send Feedback\u2026")}});
    addCommandSubmenu(menuBar()->actions().constLast()->menu(), tr("Debugging"),
                      {{CommandIds::ToggleImageTiling, tr("Image Tiling")},
                       {CommandIds::ToggleImageTilingLogs, tr("Log Image Tiling")},
                       {CommandIds::ToggleImageTileBorders, tr("Show Image Tile Borders")},
                       {CommandIds::ToggleImageTileInterpolation, tr("Smooth Image Tiles")},
                       {CommandIds::ToggleGraphicSkew, tr("Skew by Converting to Bézier Shape")}});

    EditingCommands::addMenuItems(*menuBar(), m_router);

    auto *placeholder = new QLabel(tr("Open or create a document to start drawing."), this);
    placeholder->setAlignment(Qt::AlignCenter);
    setCentralWidget(placeholder);
    resize(800, 600);
    m_router.validateAllActions();
}

void MainWindow::fillRecentMenu(QMenu *menu)
{
    menu->clear();
    QList<std::pair<QAction *, QString>> items;
    for (const QString &path : VTDocumentController::shared().recentDocumentURLs()) {
        QAction *action = menu->addAction(QFileInfo(path).fileName());
        action->setToolTip(path);
        action->setData(path);
        items.append({action, CommandIds::OpenRecentDocument});
    }
    menu->addSeparator();
    items.append({menu->addAction(tr("Clear Menu")), CommandIds::ClearRecentDocuments});
    for (const auto &[action, identifier] : items) {
        m_router.bindAction(action, identifier);
        CommandRouter::apply(m_router.validate(identifier, action->data()), action);
    }
}

QMenu *MainWindow::addCommandMenu(const QString &title, const QList<std::pair<QString, QString>> &items)
{
    QMenu *menu = menuBar()->addMenu(title);
    addCommandItems(menu, items);
    return menu;
}

QMenu *MainWindow::addCommandSubmenu(QMenu *parent, const QString &title,
                                     const QList<std::pair<QString, QString>> &items)
{
    QMenu *menu = parent->addMenu(title);
    addCommandItems(menu, items);
    return menu;
}

void MainWindow::addCommandItems(QMenu *menu, const QList<std::pair<QString, QString>> &items)
{
    for (const auto &[identifier, text] : items) {
        QAction *action = menu->addAction(text);
        for (const auto &[command, sequence] : shortcuts) {
            if (command == identifier)
                action->setShortcut(sequence);
        }
        for (const auto &[command, sequence] : customShortcuts) {
            if (command == identifier)
                action->setShortcut(QKeySequence(QString::fromLatin1(sequence), QKeySequence::PortableText));
        }
        m_router.bindAction(action, identifier);
    }
    m_router.attachMenu(menu);
}
