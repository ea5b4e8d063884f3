// File > Export as a person uses it: the sample opens in a document window, the menu item
// opens the export sheet on it, every format is picked with a click, its preview appears and
// Export writes the file. A picture of the sheet for each format is kept in the build tree.

#include "support/AppTestSupport.h"

#include <VantaTavlo/Documents/ResourceFolders.h>
#include <VantaTavlo/Documents/VTAbstractDocument.h>
#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Export/Sheet/CreateOptionsView.h>
#include <VantaTavlo/Export/Sheet/ExportPreviewView.h>
#include <VantaTavlo/Export/Sheet/ExportSettingsView.h>
#include <VantaTavlo/Export/Sheet/ExportViewController.h>
#include <VantaTavlo/Help/HelpWindow.h>
#include <VantaTavlo/Shell/TavloAppDelegate.h>

#include <TavloShapes/Export/VTExportSettings.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <VantaTavlo/Shell/CommandRouter.h>
#include <VantaTavlo/Window/DocumentWindows.h>
#include <VantaTavlo/Window/TavloWindowController.h>
#include <VantaTavlo/Window/VTWindow.h>

#include <TavloShapes/Export/ExportType.h>

#include <VantaTavlo/Canvas/GraphicView.h>

#include <TavloUI/Controls/ApplicationHelp.h>
#include <TavloUI/Palettes/Palette.h>
#include <TavloUI/Palettes/PalettePopoverButton.h>
#include <TavloUI/DrawingViews/TavloView.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <Vanta/Error.h>
#include <Vanta/UndoManager.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QXmlStreamReader>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTextBrowser>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

namespace {

using AppTestSupport::waitUntil;

// Finds a menu bar item by its visible texts and returns the first match, or nullptr when either
// the menu or the item is missing. Mnemonic ampersands are stripped from the menu title only, so
// "&File" matches "File", while the item text has to match exactly, ellipsis included.
QAction *menuAction(QMainWindow &window, const QString &menu, const QString &item)
{
    for (QAction *top : window.menuBar()->actions())
        if (top->menu() && top->text().remove(QLatin1Char('&')) == menu)
            for (QAction *action : top->menu()->actions())
                if (action->text() == item) {
                    // As when the menu opens: its items are validated.
                    emit top->menu()->aboutToShow();
                    return action;
                }
    return nullptr;
}

// Each test gets a fresh fixture with its own sandbox, document and window. Tests open the sheet
// through openSheet or openSheetWithSizes and then wait on its signals, because previews finish
// some time after the click that asks for them.
class ExportSheetTest : public ::testing::Test
{
protected:
    // A failed ASSERT here ends SetUp, and the test body is then not run, so tests may use
    // document and window without checking them for null.
    void SetUp() override
    {
        ASSERT_TRUE(sandbox.isValid());
        Error error;
        document = documents.openDocument(QStringLiteral(VT_SOURCE_DIR "/resources/samples/Sample.tavlo"), true, &error);
        ASSERT_TRUE(document) << error.toString().toStdString();
        const QList<TavloWindowController *> controllers = windows.controllersFor(document.get());
        // Exactly one window has to belong to the freshly opened document; front() is taken on
        // that basis here and again in later tests.
        ASSERT_EQ(controllers.size(), 1);
        window = controllers.front()->window();
        ASSERT_TRUE(window);
        // The window has to be active before the canvas is given focus, since Qt hands keyboard
        // focus only to widgets in the active window.
        window->activateWindow();
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        // Working in the window: the canvas has the keyboard focus.
        if (QWidget *canvas = controllers.front()->tavloView())
            canvas->setFocus();
    }
    // The save panel is static and so outlives a test. The panels installed below capture test
    // locals by reference, and clearing it keeps a later test from calling into a finished one.
    void TearDown() override { ExportViewController::setSavePanel(nullptr); }

    /// Opens the sheet through the File menu.
    ExportViewController *openSheet()
    {
        // The ellipsis is the single character U+2026; three full stops would not match.
        QAction *exportItem = menuAction(*window, QStringLiteral("File"), QStringLiteral("Export\u2026"));
        if (!exportItem)
            return nullptr;
        // Triggering a disabled action does nothing, so this returns at once instead of waiting
        // for a sheet that cannot appear.
        if (!exportItem->isEnabled())
            return nullptr;
        exportItem->trigger();
        ExportViewController *sheet = nullptr;
        // The lookup is repeated inside the condition because the sheet may not exist yet on the
        // first try. It has to be a child of the window and also visible, so one that is built but
        // not yet shown does not end the wait.
        waitUntil([&] { return (sheet = window->findChild<ExportViewController *>()) && sheet->isVisible(); });
        return sheet;
    }

    /// Opens the sheet on the current canvas with these size rows, counting its finished
    /// previews in `finishedPreviews`.
    ExportViewController *openSheetWithSizes(const std::vector<std::pair<double, QString>> &sizes)
    {
        // The settings are a copy: changing them has no effect until they are set back on the
        // document, which is done before the sheet opens so that it starts out with these sizes.
        VTExportSettings settings = document->exportSettings();
        settings.exportSizes = sizes;
        settings.exportAreaType = VTExportAreaType::CurrentCanvas;
        document->setExportSettings(settings);
        ExportViewController *sheet = openSheet();
        // Counting begins once the sheet is open, so a preview that finished during openSheet is
        // not counted. The connection lasts as long as the sheet does.
        if (sheet)
            QObject::connect(sheet, &ExportViewController::previewExportFinished, [this] { ++finishedPreviews; });
        return sheet;
    }
    /// Whether a preview finished (since `finishedPreviews` was last reset) and none is pending.
    bool previewArrived(ExportViewController &sheet)
    {
        // One finished preview is not enough. If the count is 1 but the timer is active again,
        // another preview is still due, and checks made now would look at a result about to be
        // replaced. The wait ends only when something has finished, nothing runs and nothing is
        // scheduled.
        return waitUntil([&] { return finishedPreviews > 0 && !sheet.isPreviewRunning() && !sheet.previewTimer().isActive(); });
    }

    // Tests that wait for a second preview set this back to 0 first; otherwise the earlier preview
    // would satisfy previewArrived straight away.
    int finishedPreviews = 0;
    AppTestSupport::Sandbox sandbox;
    // The order of these members matters: windows is built from documents and router, so both must
    // be declared before it. Destruction runs in reverse, which lets go of the document and the
    // windows before the controller they rely on.
    VTDocumentController documents;
    CommandRouter router;
    DocumentWindows windows {documents, router};
    std::shared_ptr<VTAbstractDocument> document;
    // Not owned here; the pointer is taken from the document's window controller.
    VTWindow *window = nullptr;
};

TEST_F(ExportSheetTest, EveryFormatPreviewsFromTheFileMenuAndExportWritesTheFile)
{
    ExportViewController *sheet = openSheet();
    ASSERT_TRUE(sheet) << "File > Export did not open the export sheet";
    // Window modality blocks input to the document window alone, not to the whole application.
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet->parentWidget(), window);
    EXPECT_EQ(sheet->height(), ExportViewController::SheetHeight);

    const QString shots = QStringLiteral(VT_BINARY_DIR "/tests/export-sheet");
    // Succeeds as well when the folder is already there from an earlier run.
    QDir().mkpath(shots);
    for (ExportType type : ExportTypes::exportTypes()) {
        // Adds the format's title to any failure message inside the loop, which would otherwise
        // not tell which format failed.
        SCOPED_TRACE(ExportTypes::toolbarTitle(type).toStdString());
        QAbstractButton *button = sheet->exportTypeButton(type);
        ASSERT_TRUE(button);
        // A new counter for each format, so that the wait below needs a preview finished after
        // this click and cannot pass on the previous format's.
        int finished = 0;
        const QMetaObject::Connection counting =
            QObject::connect(sheet, &ExportViewController::previewExportFinished, [&] { ++finished; });
        QTest::mouseClick(button, Qt::LeftButton);
        // Checked before anything waits, which proves the click itself updates the settings rather
        // than the preview that follows.
        EXPECT_EQ(document->exportSettings().lastExportType, type) << "the click marks the document's settings at once";
        EXPECT_TRUE(button->isChecked());
        ASSERT_TRUE(waitUntil([&] { return finished > 0 && !sheet->isPreviewRunning() && !sheet->previewTimer().isActive(); }))
            << "no preview arrived";
        // The lambda holds a reference to finished, which ends with this pass of the loop. Left
        // connected, the next format's preview would write to a dead variable.
        QObject::disconnect(counting);
        ExportPreviewView *preview = sheet->previewPane();
        EXPECT_FALSE(preview->imageView()->image().isNull()) << "the preview shows nothing";
        EXPECT_TRUE(sheet->exportButton()->isEnabled());
        // An ASSERT because the lines below dereference the optional.
        ASSERT_TRUE(sheet->exportURL());
        EXPECT_TRUE(QFileInfo::exists(*sheet->exportURL()));
        EXPECT_TRUE(sheet->exportURL()->startsWith(sheet->temporaryFolder())) << "previews stay in the sheet's own folder";
        EXPECT_FALSE(preview->documentNameLabel()->text().isEmpty());
        const QString shot = QStringLiteral("%1/export-sheet-%2.png").arg(shots).arg(int(type));
        EXPECT_TRUE(sheet->grab().save(shot)) << shot.toStdString();
    }

    // PNG again, then Export through the save panel.
    QTest::mouseClick(sheet->exportTypeButton(ExportType::PNG), Qt::LeftButton);
    const QString target = sandbox.path(QStringLiteral("exported.png"));
    QString suggested;
    // Stands in for the system's save dialog. It records the suggested name and calls done at once
    // with a path in the sandbox, as if the person had picked that file.
    ExportViewController::setSavePanel([&](ExportViewController &, const QString &name, const QStringList &,
                                           std::function<void(std::optional<QString>)> done) {
        suggested = name;
        done(target);
    });
    bool moved = false;
    // A failed export reports ok as false and leaves moved false, so the wait below runs out and
    // the test fails.
    QObject::connect(sheet, &ExportViewController::exportMoved, [&](const QString &, bool ok) { moved = ok; });
    // The sheet may be deleted on closing or merely hidden. QPointer turns null on deletion, so
    // the final check accepts both without touching freed memory.
    QPointer<ExportViewController> alive(sheet);
    QTest::mouseClick(sheet->exportButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return moved; })) << "Export wrote nothing";
    // The suggestion joins the document's base name to the extension of the chosen format:
    // Sample.tavlo becomes Sample.png.
    EXPECT_EQ(suggested, QStringLiteral("Sample.png"));
    // Loading decodes the file, so this shows that it holds a readable image and not just that it
    // exists.
    QImage written(target);
    EXPECT_FALSE(written.isNull());
    EXPECT_TRUE(waitUntil([&] { return !alive || !alive->isVisible(); })) << "the sheet stays open after Export";
}

TEST_F(ExportSheetTest, AFailedPreviewSaysWhyOnTheSheet)
{
    // At 100 times its size the canvas is far past what a Photoshop file holds.
    ExportViewController *sheet = openSheetWithSizes({{100.0, QString()}});
    ASSERT_TRUE(sheet);
    // A Photoshop file holds at most 30000 pixels a side. At 100 times, any canvas side longer
    // than 300 pixels at normal size goes past that, as 301 x 100 = 30100.
    QTest::mouseClick(sheet->exportTypeButton(ExportType::PSD), Qt::LeftButton);
    // The finished signal has to come for a failed preview too; without it this wait would never
    // be satisfied.
    ASSERT_TRUE(previewArrived(*sheet));

    QMessageBox *message = nullptr;
    // Only a visible box counts, so a message box that exists under the sheet but is not shown
    // does not pass for the report.
    ASSERT_TRUE(waitUntil([&] {
        for (QMessageBox *box : sheet->findChildren<QMessageBox *>())
            if (box->isVisible())
                message = box;
        return message != nullptr;
    })) << "the failure is not shown";
    EXPECT_EQ(message->text(), QStringLiteral("The Photoshop file could not be written."));
    EXPECT_TRUE(message->informativeText().contains(QStringLiteral("at most 30000"))) << message->informativeText().toStdString();
    EXPECT_EQ(sheet->previewPane()->imageSizeLabel()->text(), message->text()) << "the empty preview says why too";
    EXPECT_FALSE(sheet->exportButton()->isEnabled()) << "there is nothing to export";
    // Dismisses the message before the sheet is used again, as a person would have to.
    message->accept();

    // A size that fits brings the preview back.
    finishedPreviews = 0;
    // The new size goes to the settings pane first and the sheet is then told to refresh, so the
    // next preview is made from the changed rows.
    sheet->settingsPane()->setExportSizes({{1.0f, QString()}});
    sheet->setNeedsRefreshSettings();
    ASSERT_TRUE(previewArrived(*sheet));
    EXPECT_FALSE(sheet->previewPane()->imageView()->image().isNull());
    EXPECT_TRUE(sheet->exportButton()->isEnabled());
    sheet->reject();
}

TEST_F(ExportSheetTest, TheHelpButtonShowsTheApplicationsHelpOnExporting)
{
    // The application's delegate installs the help the application shows, found beside the program.
    ResourceFolders::setInstalledRootsForTesting({});
    // Has to exist before the help button is clicked, and stays alive until the test ends.
    TavloAppDelegate application(documents);
    ExportViewController *sheet = openSheet();
    ASSERT_TRUE(sheet);
    QTest::mouseClick(sheet->helpButton(), Qt::LeftButton);
    // The help window is shared by the whole process, which is why the test hides it again at the
    // end.
    HelpWindow &help = HelpWindow::shared();
    // Visibility alone could be met before the right topic is loaded, so both are awaited
    // together.
    ASSERT_TRUE(waitUntil([&] { return help.isVisible() && help.shownTopic() == QStringLiteral("exporting"); }, 5000))
        << help.shownPage().toStdString() << "#" << help.shownTopic().toStdString();
    EXPECT_EQ(QFileInfo(help.shownPage()).fileName(), QStringLiteral("exporting.html"));
    EXPECT_TRUE(help.browser()->toPlainText().contains(QStringLiteral("File > Export")));
    help.hide();
    sheet->reject();
}

TEST_F(ExportSheetTest, ANewPreviewReturnsToTheFileShownBefore)
{
    ExportViewController *sheet =
        openSheetWithSizes({{1.0, QString()}, {2.0, QStringLiteral("@2x")}, {3.0, QStringLiteral("@3x")}});
    ASSERT_TRUE(sheet);
    QTest::mouseClick(sheet->exportTypeButton(ExportType::PNG), Qt::LeftButton);
    ASSERT_TRUE(previewArrived(*sheet));
    ExportPreviewView *preview = sheet->previewPane();
    // value_or makes a missing list count as 0 files, giving a plain failure instead of reading an
    // empty optional.
    ASSERT_EQ(preview->imageURLs().value_or(QStringList()).size(), 3);
    QTest::mouseClick(preview->imageNextButton(), Qt::LeftButton);
    // The index counts from 0 while the label counts from 1, so index 1 reads as "File 2 of 3"
    // below.
    ASSERT_EQ(preview->displayedImageIndex(), 1);

    // Another option, the same three files: the second stays in view.
    finishedPreviews = 0;
    sheet->setNeedsRefreshSettings();
    ASSERT_TRUE(previewArrived(*sheet));
    EXPECT_EQ(preview->displayedImageIndex(), 1);
    EXPECT_EQ(preview->imageCountLabel()->text(), QStringLiteral("File 2 of 3"));
    // The second of three files has a neighbour on either side, so both buttons stay usable.
    EXPECT_TRUE(preview->imagePreviousButton()->isEnabled());
    EXPECT_TRUE(preview->imageNextButton()->isEnabled());
    sheet->reject();
}

TEST_F(ExportSheetTest, VisioXMLDescribesTheDocumentWindow)
{
    TavloWindowController *controller = windows.controllersFor(document.get()).front();
    const std::shared_ptr<TavloViewModel> view = controller->viewModel();
    ASSERT_TRUE(view);
    // The grid is switched off while the others are on, so a writer that gave every flag the same
    // value would be caught.
    view->rulersVisible.set(true);
    view->gridVisible.set(false);
    view->pageBreaksVisible.set(true);
    view->snapsToGrid.set(true);
    const QString path = sandbox.path(QStringLiteral("window.vdx"));
    Error error;
    // Written by the document directly, without the sheet, since the test concerns what the file
    // says about the open window.
    ASSERT_TRUE(document->writeSafelyToURL(path, ExportTypes::typeIdentifier(ExportType::VisioXML), SaveOperation::SaveTo, &error))
        << error.toString().toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    int windowsWritten = 0;
    QHash<QString, QString> children;
    QXmlStreamAttributes attributes;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != u"Window")
            continue;
        ++windowsWritten;
        // Copied now because the reader moves on to the child elements next.
        attributes = xml.attributes();
        // Reads the direct children of Window and stops at its end tag. readElementText consumes
        // each child through its own end tag; a child with nested elements would raise a reader
        // error, which the hasError check reports.
        while (xml.readNextStartElement())
            children.insert(xml.name().toString(), xml.readElementText());
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    ASSERT_EQ(windowsWritten, 1);
    EXPECT_DOUBLE_EQ(attributes.value(QStringLiteral("ViewScale")).toDouble(), view->zoomLevel());
    const QRectF visible = view->visibleRect.get();
    // The view measures 72 units to the inch and the file stores inches: a centre at x = 360 is
    // written as 5. The tolerance allows for rounding in the decimal text.
    EXPECT_NEAR(attributes.value(QStringLiteral("ViewCenterX")).toDouble(), visible.center().x() / 72.0, 1e-6);
    EXPECT_NEAR(attributes.value(QStringLiteral("ViewCenterY")).toDouble(), visible.center().y() / 72.0, 1e-6);
    EXPECT_EQ(children.value(QStringLiteral("ShowRulers")), QStringLiteral("1"));
    EXPECT_EQ(children.value(QStringLiteral("ShowGrid")), QStringLiteral("0"));
    EXPECT_EQ(children.value(QStringLiteral("ShowPageBreaks")), QStringLiteral("1"));
    EXPECT_EQ(children.value(QStringLiteral("SnapSettings")), QStringLiteral("54"));
}

TEST_F(ExportSheetTest, CancelClosesTheSheetAndKeepsTheChosenFormat)
{
    ExportViewController *sheet = openSheet();
    ASSERT_TRUE(sheet);
    // No wait for a preview here: the choice has to be stored even when the sheet is cancelled
    // right after the click.
    QTest::mouseClick(sheet->exportTypeButton(ExportType::SVG), Qt::LeftButton);
    QPointer<ExportViewController> alive(sheet);
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return !alive || !alive->isVisible(); }));
    EXPECT_EQ(document->exportSettings().lastExportType, ExportType::SVG);

    // Opened again, the sheet comes back on the last chosen format.
    ExportViewController *again = openSheet();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->exportFileType(), ExportType::SVG);
    // Without this check, two null pointers would compare equal on the next line and the test
    // would pass with no button selected.
    ASSERT_TRUE(again->selectedExportButton());
    EXPECT_EQ(again->selectedExportButton(), again->exportTypeButton(ExportType::SVG));
    again->reject();
}

// A PDF of the whole document counts its pages and files as English reads, one or several:
// the choice between one file and a file per page, and the page count beside the file's name.
TEST_F(ExportSheetTest, APdfOfTheWholeDocumentCountsItsPagesAndFiles)
{
    VTPortfolio &portfolio = *document->portfolio();
    // Brings the document to exactly count canvases by deleting from the end or adding new ones;
    // only one of the two loops runs. The changes go through VFWithoutUndo with the document's
    // undo manager, as they are preparation and not something the person did.
    const auto keepCanvases = [&](std::size_t count) {
        VFWithoutUndo(document->undoManager(), [&] {
            while (portfolio.models().size() > count)
                portfolio.deleteModel(portfolio.models().back().get());
            while (portfolio.models().size() < count)
                portfolio.addModel();
        });
    };
    // Set before the sheet opens, so its first preview is already a PDF of the whole document and
    // no format needs to be clicked.
    VTExportSettings settings = document->exportSettings();
    settings.lastExportType = ExportType::PDF;
    settings.exportAreaType = VTExportAreaType::EntireDocument;
    settings.multiPageExport = true;
    document->setExportSettings(settings);

    keepCanvases(3);
    ExportViewController *sheet = openSheet();
    ASSERT_TRUE(sheet);
    QObject::connect(sheet, &ExportViewController::previewExportFinished, [this] { ++finishedPreviews; });
    ASSERT_TRUE(previewArrived(*sheet));
    const CreateOptionsView *options = sheet->settingsPane()->createOptionsView();
    // isVisibleTo asks whether the options would show whenever the sheet does, so the answer does
    // not depend on the sheet's own visibility.
    ASSERT_TRUE(options->isVisibleTo(sheet));
    EXPECT_EQ(options->firstOption()->text(), QStringLiteral("Create a single file (3 pages)"));
    EXPECT_EQ(options->secondOption()->text(), QStringLiteral("Create one file per page (3 files)"));
    EXPECT_TRUE(sheet->previewPane()->documentNameLabel()->text().endsWith(QStringLiteral(" (3 pages)")))
        << sheet->previewPane()->documentNameLabel()->text().toStdString();
    QPointer<ExportViewController> first(sheet);
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !first || !first->isVisible(); }));
    // openSheet takes the first export sheet it finds under the window. A closed one left there
    // could be found in place of the new one. If closing already deleted it, the pointer is null
    // and delete does nothing.
    delete first;

    // One canvas: one page, and no choice to make.
    keepCanvases(1);
    finishedPreviews = 0;
    // Back at work in the window: it is active and its canvas has the focus.
    window->activateWindow();
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    windows.controllersFor(document.get()).front()->tavloView()->setFocus();
    sheet = openSheet();
    ASSERT_TRUE(sheet);
    // The earlier connection belonged to the first sheet, so the new one needs its own for the
    // count to move.
    QObject::connect(sheet, &ExportViewController::previewExportFinished, [this] { ++finishedPreviews; });
    ASSERT_TRUE(previewArrived(*sheet));
    EXPECT_FALSE(sheet->settingsPane()->createOptionsView()->isVisibleTo(sheet));
    EXPECT_TRUE(sheet->previewPane()->documentNameLabel()->text().endsWith(QStringLiteral(" (1 page)")))
        << sheet->previewPane()->documentNameLabel()->text().toStdString();
    sheet->reject();
}

// What a person types into the document's data popover reaches the exported PDF's document
// information, as an independent reader lists it; fields left empty are not written.
TEST_F(ExportSheetTest, TheDocumentDataFieldsGoIntoTheExportedPDFsInformation)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "pdfinfo is not installed";
    TavloWindowController *controller = windows.controllersFor(document.get()).front();
    // Gives nullptr if the view is of another class, which the next check catches.
    auto *view = qobject_cast<GraphicView *>(controller->tavloView());
    ASSERT_TRUE(view);

    // The canvas's context menu, Inspect > Document.
    std::unique_ptr<QMenu> menu(view->contextMenuForPoint(QPointF(40, 40)));
    // The menu is held by the unique_ptr above for the rest of the test, so the actions found in
    // it stay valid when triggered.
    QAction *inspect = nullptr;
    for (QAction *action : menu->actions())
        if (action->text() == QStringLiteral("Inspect"))
            inspect = action;
    ASSERT_TRUE(inspect && inspect->menu());
    QAction *item = nullptr;
    for (QAction *action : inspect->menu()->actions())
        if (action->text() == QStringLiteral("Document"))
            item = action;
    ASSERT_TRUE(item && item->isEnabled());
    item->trigger();
    QWidget *popover = nullptr;
    // Several popovers can be open at once, so the right one is picked by its paletteType
    // property.
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget *open : PalettePopovers::openPopovers())
            if (open->property("paletteType").toString() == PaletteTypes::rawValue(PaletteType::documentData) && open->isVisible())
                popover = open;
        return popover != nullptr;
    }));

    const struct
    {
        const char *field;
        QString text;
        const char *shownAs; // pdfinfo's name of the entry
        const char *help;    // what the field's help says becomes of the value
    } typed[] = {
        {"documentDataSubject", QStringLiteral("Harbour plans"), "Subject",
         "This value is used when exporting to PDF, and is written into the document, where tavlo-indexer prints it"},
        {"documentDataCopyright", QStringLiteral("\u00A9 2026 \u00C5lund & S\u00F8n"), "Copyright",
         "This value is used when exporting to PDF, and is written into the document, where tavlo-indexer prints it"},
        {"documentDataVersion", QStringLiteral("3.1"), "Version",
         "This value is written into the document, where tavlo-indexer prints it, and is included when exporting to PDF"},
    };
    for (const auto &entry : typed) {
        auto *edit = popover->findChild<QLineEdit *>(QString::fromLatin1(entry.field));
        ASSERT_TRUE(edit) << entry.field;
        EXPECT_EQ(edit->toolTip(), QString::fromLatin1(entry.help));
        // Typing goes to the focused field as single key presses, and Return then ends the entry
        // before the next field is filled.
        edit->setFocus();
        QTest::keyClicks(edit, entry.text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    popover->close();

    ExportViewController *sheet = openSheet();
    ASSERT_TRUE(sheet);
    int finished = 0;
    QObject::connect(sheet, &ExportViewController::previewExportFinished, [&] { ++finished; });
    QTest::mouseClick(sheet->exportTypeButton(ExportType::PDF), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return finished > 0 && !sheet->isPreviewRunning() && !sheet->previewTimer().isActive(); }));
    const QString target = sandbox.path(QStringLiteral("harbour.pdf"));
    ExportViewController::setSavePanel(
        [&](ExportViewController &, const QString &, const QStringList &, std::function<void(std::optional<QString>)> done) {
            done(target);
        });
    bool moved = false;
    QObject::connect(sheet, &ExportViewController::exportMoved, [&](const QString &, bool ok) { moved = ok; });
    QTest::mouseClick(sheet->exportButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return moved; })) << "Export wrote nothing";

    QProcess pdfinfo;
    // -custom lists all the entries of the information dictionary, including ones pdfinfo does not
    // print by default, and -enc makes the output UTF-8, which the decoding below relies on.
    pdfinfo.start(QStringLiteral("pdfinfo"), {QStringLiteral("-custom"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), target});
    ASSERT_TRUE(pdfinfo.waitForFinished(30000));
    ASSERT_EQ(pdfinfo.exitCode(), 0) << pdfinfo.readAllStandardError().toStdString();
    QHash<QString, QString> listed;
    for (const QString &line : QString::fromUtf8(pdfinfo.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        // Splits at the first colon only, so a value may contain colons itself. "Subject:
        // Harbour plans" gives the key "Subject" and, once trimmed, "Harbour plans". Lines with no
        // colon, or starting with one, have no key and are skipped.
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon > 0)
            listed.insert(line.left(colon), line.mid(colon + 1).trimmed());
    }
    for (const auto &entry : typed)
        EXPECT_EQ(listed.value(QString::fromLatin1(entry.shownAs)), entry.text) << entry.shownAs;
    EXPECT_FALSE(listed.contains(QStringLiteral("Description"))) << "the empty description is left out";
}

} // namespace

