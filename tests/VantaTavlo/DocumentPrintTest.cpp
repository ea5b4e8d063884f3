// Printing a document through the printer into a PDF file: every canvas, the canvases chosen
// once, and the warning when nothing would print (with its check box and its Cancel).
#include "support/AppTestSupport.h"

#include <VantaTavlo/Documents/VTTavloDocument.h>
#include <VantaTavlo/Window/PageLayoutPanel.h>

#include <TavloUI/Rendering/PrintingView.h>

#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Styles/CanvasAppearanceSettings.h>

#include <Vanta/UndoManager.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>
#include <QtGui/QImage>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QMessageBox>

#include <gtest/gtest.h>

using namespace AppTestSupport;

namespace {

/// "W x H" of every page of a PDF file, in points (empty when pdfinfo cannot read it).
QStringList pageSizes(const QString &pdf)
{
    // The tool runs synchronously and its text output is parsed, so the checks read the finished
    // file and not what the printer was told.
    QProcess info;
    // A page range makes pdfinfo print one "Page N size:" line per page. Without -f and -l it
    // prints a single "Page size:" line, which the pattern below would not match.
    info.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                           QStringLiteral("999"), pdf});
    // A tool that cannot start, takes longer than 20 seconds or exits with an error gives the same
    // empty list as a file without pages.
    if (!info.waitForFinished(20000) || info.exitCode() != 0)
        return {};
    QStringList sizes;
    static const QRegularExpression line(QStringLiteral("Page +\\d+ size: +([\\d.]+) x ([\\d.]+) pts"));
    for (auto it = line.globalMatch(QString::fromUtf8(info.readAllStandardOutput())); it.hasNext();) {
        const auto match = it.next();
        // Sizes in a PDF may be fractional, so both sides are rounded to whole points: A4 at
        // 595.276 x 841.89 becomes "595 x 842".
        sizes << QStringLiteral("%1 x %2").arg(qRound(match.captured(1).toDouble())).arg(qRound(match.captured(2).toDouble()));
    }
    return sizes;
}

// The title must match the button's text exactly; null when no button has it, which callers check
// before clicking.
QAbstractButton *buttonTitled(const QMessageBox &box, const QString &title)
{
    for (QAbstractButton *button : box.buttons())
        if (button->text() == title)
            return button;
    return nullptr;
}

// Prints a document of two canvases into numbered PDF files in the sandbox. A test starts a print,
// then calls printed(), which lets the queued work run and reads the newest file back.
class DocumentPrintTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ensureApplication();
        // Skipping here keeps the test body from running, while TearDown still runs.
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            GTEST_SKIP() << "poppler's pdfinfo is not installed";
        ASSERT_TRUE(sandbox.isValid());
        VFWithoutUndo(document.undoManager(), [&] {
            // Both canvases are smaller than a US Letter sheet (612 x 792), so by default one
            // sheet is enough for each. The shape at (20, 20) is the ink that the margin test
            // looks for.
            for (const QSizeF size : {QSizeF(300, 200), QSizeF(400, 500)}) {
                VTModel *canvas = document.portfolio()->addModel();
                canvas->setCanvasSize(size);
                canvas->addGraphic(ShapedGraphic::make(QRectF(20, 20, 100, 60)));
                // These pointers do not own the canvases; the document's portfolio does.
                canvases.push_back(canvas);
            }
        });
        // Takes the place of the print dialog: it sends the output to a file and returns true, as
        // if the person had pressed Print.
        VTAbstractDocument::setPrintPanel([this](QPrinter &printer, QWidget *) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            // The counter goes up before it is used, so the first print writes print-1.pdf and
            // "prints" keeps naming the newest file.
            printer.setOutputFileName(sandbox.path(QStringLiteral("print-%1.pdf").arg(++prints)));
            return true;
        });
    }

    // The hook is static and captures this fixture, so it has to go before the fixture does.
    void TearDown() override { VTAbstractDocument::setPrintPanel(nullptr); }

    /// Lets the queued print run; answers the pages of the file it wrote (none when it wrote none).
    QStringList printed()
    {
        // printDocument() leaves the printing to the event loop; without this turn the file would
        // not exist yet.
        QCoreApplication::processEvents();
        const QString path = sandbox.path(QStringLiteral("print-%1.pdf").arg(prints));
        // With "prints" still 0 the panel was never reached. After an earlier print, a cancelled
        // one would answer the pages of that earlier file, so a check for "nothing printed"
        // belongs before the first print.
        return prints > 0 && QFileInfo::exists(path) ? pageSizes(path) : QStringList();
    }

    void setAllLayersPrintable(bool printable)
    {
        VFWithoutUndo(document.undoManager(), [&] {
            for (VTModel *canvas : canvases)
                for (const VTLayerPtr &layer : canvas->layers())
                    layer->setPrintable(printable);
        });
    }

    // Declared first and so destroyed last: the folder outlives the document that prints into it.
    Sandbox sandbox;
    VTTavloDocument document;
    std::vector<VTModel *> canvases;
    int prints = 0;
};

// A null result means that no warning box was needed and the print is on its way.
TEST_F(DocumentPrintTest, EveryCanvasPrintsOnItsOwnSheet)
{
    EXPECT_EQ(document.printDocument(), nullptr);
    // The paper of the page setup (US Letter until Page Setup chooses another).
    EXPECT_EQ(printed(), (QStringList {QStringLiteral("612 x 792"), QStringLiteral("612 x 792")}));
}

TEST_F(DocumentPrintTest, ACanvasPrintedOnOnePageTakesOneSheet)
{
    // Two by two pages make four sheets for the first canvas, and the second adds one: 4 + 1 = 5.
    // With the one-page setting below, the count falls to 1 + 1 = 2.
    VFWithoutUndo(document.undoManager(), [&] { canvases[0]->setHorizontalPages(2, 2); });
    EXPECT_EQ(document.printDocument(), nullptr);
    EXPECT_EQ(printed().size(), 5) << "four pages, then the other canvas";
    VFWithoutUndo(document.undoManager(), [&] { canvases[0]->appearanceSettings()->setPrintCanvasOnOnePage(true); });
    EXPECT_EQ(document.printDocument(), nullptr);
    EXPECT_EQ(printed().size(), 2);
}

TEST_F(DocumentPrintTest, ThePaperMarginsAndScaleOfPageSetupReachThePrinter)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "poppler's pdftoppm is not installed";
    // The person chooses A4, wide margins and half size in Page Setup.
    auto pageSetup = [&](const char *orientationName) {
        // The panel is driven through its fields, found by object name, so renaming one of them
        // breaks this lambda with a null pointer.
        auto *panel = PageLayoutPanel::runPageLayout(document, nullptr);
        auto *paper = panel->findChild<QComboBox *>(QStringLiteral("paperSize"));
        paper->setCurrentIndex(paper->findText(QStringLiteral("A4")));
        auto *orientation = panel->findChild<QComboBox *>(QStringLiteral("orientation"));
        orientation->setCurrentIndex(orientation->findText(QString::fromLatin1(orientationName)));
        for (const char *margin : {"leftMargin", "rightMargin", "topMargin", "bottomMargin"})
            panel->findChild<QDoubleSpinBox *>(QString::fromLatin1(margin))->setValue(36);
        panel->findChild<QDoubleSpinBox *>(QStringLiteral("scale"))->setValue(50);
        // Accepting the panel hands the values to the document; the prints that follow show them.
        panel->accept();
    };
    pageSetup("Portrait");
    EXPECT_EQ(document.printDocument(), nullptr);
    EXPECT_EQ(printed(), (QStringList {QStringLiteral("595 x 842"), QStringLiteral("595 x 842")}));

    // The first canvas (300 x 200 at half size) sits in the middle of the room inside the
    // margins: its shape's left edge, 20 points in, lands at 36 + (523 - 150) / 2 + 10.
    QProcess render;
    // At 72 dots per inch one pixel is one point, so the positions below can be worked out in page
    // coordinates. With -gray and -singlefile the output is page.pgm, without a page number in its
    // name.
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-gray"),
                                               QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                               QStringLiteral("1"), QStringLiteral("-singlefile"),
                                               sandbox.path(QStringLiteral("print-%1.pdf").arg(prints)),
                                               sandbox.path(QStringLiteral("page"))});
    ASSERT_TRUE(render.waitForFinished(20000) && render.exitCode() == 0);
    const QImage page(sandbox.path(QStringLiteral("page.pgm")));
    ASSERT_EQ(page.size(), QSize(595, 842));
    // Looks along one row of pixels for anything darker than middle grey.
    auto inkInColumns = [&](int from, int to, int y) {
        for (int x = from; x <= to; ++x)
            if (qGray(page.pixel(x, y)) < 128)
                return true;
        return false;
    };
    // Row 396 runs through the middle of the shape. The half-size canvas is 100 high in a room of
    // 842 - 72 = 770, so it starts at 36 + 335 = 371, and the shape covers 371 + 10 to 371 + 40.
    // Its left edge is at 232.5 and its right edge at 282.5.
    EXPECT_TRUE(inkInColumns(230, 235, 396)) << "the shape's left edge";
    EXPECT_TRUE(inkInColumns(280, 285, 396)) << "its right edge, 50 points (100 at half size) on";
    // The canvas itself begins at 222.5, so these columns cover the paper beside it and its empty
    // strip before the shape.
    EXPECT_FALSE(inkInColumns(190, 226, 396));
    EXPECT_FALSE(inkInColumns(5, 30, 396)) << "nothing in the margin";

    // The other orientation turns the paper.
    pageSetup("Landscape");
    EXPECT_EQ(document.printDocument(), nullptr);
    EXPECT_EQ(printed(), (QStringList {QStringLiteral("842 x 595"), QStringLiteral("842 x 595")}));
}

TEST_F(DocumentPrintTest, ChosenCanvasesPrintOnceThenAllAgain)
{
    const VTModelPtr second = document.portfolio()->models().at(1);
    // Stands in for a front window that shows the first canvas while the second is selected in its
    // list, so the two answers differ.
    document.setActiveWindowProvider([&]() -> std::optional<VTAbstractDocument::ActiveWindow> {
        VTAbstractDocument::ActiveWindow front;
        front.currentCanvas = canvases.front();
        front.selectedCanvases = {second};
        return front;
    });
    EXPECT_EQ(document.printCanvasesMenuTitle(), QStringLiteral("Print this Canvas\u2026"));
    document.printCanvases();
    EXPECT_EQ(printed(), QStringList {QStringLiteral("612 x 792")}) << "one sheet: the chosen canvas";
    // The choice lasts for one print. Were it kept, the plain print below would give one sheet
    // instead of two.
    EXPECT_FALSE(document.printingCanvases());
    document.printDocument();
    EXPECT_EQ(printed().size(), 2);
}

TEST_F(DocumentPrintTest, NothingPrintableAsksFirstAndTheAnswerIsKept)
{
    setAllLayersPrintable(false);
    ASSERT_FALSE(document.exportSettings().exportNonPrintingLayers);

    // Cancel: nothing printed, nothing changed.
    QMessageBox *box = document.printDocument();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("All layers are set to not print."));
    EXPECT_EQ(box->informativeText(), QStringLiteral("The printed document will be empty."));
    ASSERT_EQ(box->buttons().size(), 2);
    ASSERT_NE(box->checkBox(), nullptr);
    EXPECT_EQ(box->checkBox()->text(), QStringLiteral("Include non-printing layers."));
    EXPECT_FALSE(box->checkBox()->isChecked());
    QAbstractButton *cancel = buttonTitled(*box, QStringLiteral("Cancel"));
    ASSERT_NE(cancel, nullptr);
    cancel->click();
    // No file was written at all, because Cancel came before the panel had been asked even once.
    EXPECT_TRUE(printed().isEmpty());
    EXPECT_FALSE(document.exportSettings().exportNonPrintingLayers);

    // Print with the box ticked: the non-printing layers print and the choice is stored.
    box = document.printDocument();
    ASSERT_NE(box, nullptr);
    // Ticked before Print is clicked, since the click is what reads the choice and stores it.
    box->checkBox()->setChecked(true);
    QAbstractButton *print = buttonTitled(*box, QStringLiteral("Print"));
    ASSERT_NE(print, nullptr);
    print->click();
    EXPECT_EQ(printed().size(), 2);
    EXPECT_TRUE(document.exportSettings().exportNonPrintingLayers);

    // The export warning says so for export.
    box = document.checkForNoPrintingLayers(true, [] {});
    // The callback is empty because only the wording matters here. The box opens ticked, as the
    // print above stored that choice.
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->informativeText(), QStringLiteral("The exported document will be empty."));
    EXPECT_TRUE(box->checkBox()->isChecked());
    box->close();
}

TEST_F(DocumentPrintTest, ThePrintInfoIsACopyWithTheSettingsApplied)
{
    // "Copies" is given again below and "JobName" is not, so the copy shows one value replaced and
    // one taken over, while the document keeps its own 1.
    document.setPrintInfo({{QStringLiteral("Copies"), 1}, {QStringLiteral("JobName"), QStringLiteral("a")}});
    const VTAbstractDocument::PrintOperation operation =
        document.printOperationWithSettings({{QStringLiteral("Copies"), 3}});
    EXPECT_EQ(operation.printInfo.integerValue(u"Copies"), 3);
    EXPECT_EQ(operation.printInfo.stringValue(u"JobName"), QStringLiteral("a"));
    EXPECT_EQ(document.printInfo().integerValue(u"Copies"), 1);
    ASSERT_TRUE(operation.view);
    EXPECT_EQ(operation.view->pageCount(), 2);
}

// Runs without the fixture, so it has to create the application itself and needs no PDF tools.
TEST(PrintCanvasTest, TheCanvasBringsItsColourBackgroundAndOrientation)
{
    ensureApplication();
    VTTavloDocument document;
    VTModel *canvas = nullptr;
    VFWithoutUndo(document.undoManager(), [&] {
        canvas = document.portfolio()->addModel();
        canvas->setPageOrientation(1);
    });
    const PrintCanvas landscape = PrintCanvas::fromModel(*canvas);
    EXPECT_EQ(landscape.canvasColor, QColor(Qt::white));
    EXPECT_TRUE(landscape.rotated);
    ASSERT_TRUE(landscape.backgroundGraphic);
    EXPECT_NE(landscape.backgroundGraphic, canvas->canvasBackgroundGraphic()); // a copy
    // The flag depends on the second argument as well as on the canvas: orientation 1 counts as
    // rotated by default, but not when 1 is passed here.
    EXPECT_FALSE(PrintCanvas::fromModel(*canvas, 1).rotated);
}

} // namespace
