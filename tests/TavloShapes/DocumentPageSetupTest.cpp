// The document's page setup, its reference-objects canvas and the document settings a copy
// carries: kept through every format, absent from documents that never had them, safe
// against unusable stored values.
#include "support/DocumentTestSupport.h"

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/Error.h>
#include <Vanta/UndoManager.h>

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace DocumentTestSupport;

namespace {

// Checks how a document keeps its page setup and its canvas of reference graphics, by writing a
// sample document, reading it again and comparing the two. The landscape setup built here is the
// common test value: it is set on a document, then expected back from files, from redo and from
// the pasteboard dictionary. Other tests feed PrintInfo unusable stored values, or take entries
// out of the property list and put wrong ones in before reading. Reading is expected to fall back
// to defaults or leave a warning, while setPrintInfo refuses a bad value outright.
PrintInfo a4Landscape()
{
    PrintInfo info;
    info.paperSize = QSizeF(595.28, 841.89);
    info.orientation = PrintInfo::Orientation::Landscape;
    info.leftMargin = 36;
    info.rightMargin = 0;
    info.topMargin = 72.5;
    info.bottomMargin = 10;
    info.horizontallyCentered = false;
    info.scalingFactor = 0.5;
    return info;
}

// Uses EXPECT because ASSERT can't be used in a function that returns a value. After a failure the
// result is null, so the caller has to check it before use.
std::unique_ptr<GraphDocument> reopen(const QString &path)
{
    Error error;
    auto document = GraphDocument::documentWithContentsOfURL(path, {}, &error);
    EXPECT_TRUE(document) << error.toString().toStdString();
    return document;
}

TEST(DocumentPageSetup, PageSetupAndSymbolsCanvasSurviveEveryFormat)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Each format writes its own file, doc0.tavlo to doc4.tavlo, so no pass can read what an
    // earlier one left behind.
    for (int format = 0; format <= 4; ++format) {
        SCOPED_TRACE(format);
        auto document = makeSampleDocument();
        document->setDocumentFormat(format);
        ASSERT_TRUE(document->setPrintInfo(a4Landscape()));
        // The first call makes the canvas and later calls return the same one, so calling it again
        // does not replace symbols already there.
        VTModel *symbols = document->portfolio()->makeReferenceGraphicsModel();
        ASSERT_TRUE(symbols);
        EXPECT_EQ(document->portfolio()->makeReferenceGraphicsModel(), symbols) << "made once";
        auto master = TestGraphic::make(QRectF(1, 2, 30, 40));
        VFWithoutUndo(document->undoManager(), [&] { symbols->addGraphic(master); });

        const QString file = folder.filePath(QStringLiteral("doc%1.tavlo").arg(format));
        Error error;
        ASSERT_TRUE(document->writeSafelyToURL(file, {}, SaveOperation::Save, &error)) << error.toString().toStdString();
        auto reread = reopen(file);
        ASSERT_TRUE(reread);
        EXPECT_EQ(reread->printInfo(), a4Landscape());
        const VTModelPtr &readSymbols = reread->portfolio()->referenceGraphicsModel();
        ASSERT_TRUE(readSymbols);
        EXPECT_TRUE(readSymbols->isReferenceModel());
        EXPECT_TRUE(readSymbols->isReferenceGraphicsModel());
        EXPECT_EQ(readSymbols->portfolio(), reread->portfolio());
        ASSERT_EQ(readSymbols->allGraphics().size(), 1u);
        EXPECT_EQ(readSymbols->allGraphics().front()->bounds(), QRectF(1, 2, 30, 40));
        // The sample has two canvases of its own. The symbols canvas is reached through
        // referenceGraphicsModel() and must not raise this count, or it would show up as a third
        // drawing.
        EXPECT_EQ(reread->portfolio()->models().size(), 2u) << "the symbols canvas is not one of the canvases";
        for (const VTModelPtr &model : reread->portfolio()->models())
            EXPECT_FALSE(model->isReferenceModel());
        // Graphics and canvases are found again by their IDs, so the symbols canvas must not come
        // back with the ID of an ordinary one.
        EXPECT_NE(readSymbols->uniqueID(), reread->portfolio()->models().front()->uniqueID());
        EXPECT_EQ(comparableContent(*reread), comparableContent(*document));
        EXPECT_TRUE(reread->loadWarnings().isEmpty()) << reread->loadWarnings().join(QLatin1Char('\n')).toStdString();
    }
}

// Builds a chain across two canvases: plain refers to instance on the same canvas, and instance
// refers to master on the symbols canvas. Both links must be restored from IDs after reading.
TEST(DocumentPageSetup, InstancesFindTheirSymbolAgain)
{
    auto document = makeSampleDocument();
    VTModel *canvas = document->portfolio()->models().front().get();
    VTModel *symbols = document->portfolio()->makeReferenceGraphicsModel();
    auto master = TestGraphic::make(QRectF(0, 0, 30, 30));
    auto instance = TestGraphic::make(QRectF(100, 100, 30, 30));
    auto plain = TestGraphic::make(QRectF(200, 100, 30, 30));
    // An ASSERT that fails inside this lambda leaves only the lambda; the test body still goes on
    // to the lines below.
    VFWithoutUndo(document->undoManager(), [&] {
        symbols->addGraphic(master);
        canvas->addGraphics({instance, plain});
        ASSERT_TRUE(instance->setReferenceGraphic(master));
        ASSERT_TRUE(plain->setReferenceGraphic(instance));
    });

    PlistDictionary plist = propertyList(*document);
    GraphDocument reread;
    Error error;
    ASSERT_TRUE(reread.readFromData(PlistIO::write(plist, PlistIO::Format::XML), {}, &error));
    EXPECT_TRUE(reread.loadWarnings().isEmpty()) << reread.loadWarnings().join(QLatin1Char('\n')).toStdString();
    VTModel *readCanvas = reread.portfolio()->models().front().get();
    // Unique IDs are kept through the file, so the IDs of the original graphics find their
    // counterparts in the document read back.
    Graphic *readInstance = readCanvas->getGraphicForUniqueID(instance->uniqueID());
    Graphic *readPlain = readCanvas->getGraphicForUniqueID(plain->uniqueID());
    ASSERT_TRUE(readInstance && readPlain);
    const GraphicPtr readMaster = readInstance->referenceGraphic();
    ASSERT_TRUE(readMaster);
    // The master has to be the graphic on the new document's own symbols canvas, with its old ID,
    // and not a copy made for the instance.
    EXPECT_EQ(readMaster->model(), reread.portfolio()->referenceGraphicsModel().get());
    EXPECT_EQ(readMaster->uniqueID(), master->uniqueID());
    EXPECT_EQ(readPlain->referenceGraphic().get(), readInstance) << "a reference on an ordinary canvas is found by its canvas";

    // Without its symbol an instance is read as a plain graphic, with a warning.
    plist.remove(QStringLiteral("ReferenceSheet"));
    GraphDocument orphaned;
    ASSERT_TRUE(orphaned.readFromData(PlistIO::write(plist, PlistIO::Format::XML), {}, &error));
    // One warning is expected although two references were stored: instance lost its master, but
    // plain's target is still on the canvas.
    EXPECT_EQ(orphaned.loadWarnings().size(), 1);
    EXPECT_FALSE(orphaned.portfolio()->models().front()->getGraphicForUniqueID(instance->uniqueID())->isReferenceInstance());
}

TEST(DocumentPageSetup, DocumentsWithoutThemReadAndWriteAsBefore)
{
    auto document = makeSampleDocument();
    // Taken before any symbols canvas exists, this list serves twice: to show that an empty
    // symbols canvas leaves the output unchanged, and as the old file read below.
    const PlistDictionary before = propertyList(*document);
    EXPECT_FALSE(before.contains(QStringLiteral("PrintInfo")));
    EXPECT_FALSE(before.contains(QStringLiteral("ReferenceSheet")));
    EXPECT_FALSE(document->portfolio()->referenceGraphicsModel());
    EXPECT_EQ(document->printInfo(), PrintInfo());

    // A symbols canvas that holds nothing adds nothing to the file.
    document->portfolio()->makeReferenceGraphicsModel();
    EXPECT_EQ(propertyList(*document), before);

    // An old file (no page setup, no symbols) reads with the defaults and no symbols canvas.
    GraphDocument reread;
    Error error;
    ASSERT_TRUE(reread.readFromData(PlistIO::write(before, PlistIO::Format::XML), {}, &error))
        << error.toString().toStdString();
    EXPECT_EQ(reread.printInfo(), PrintInfo());
    EXPECT_FALSE(reread.portfolio()->referenceGraphicsModel());
    EXPECT_TRUE(reread.loadWarnings().isEmpty());
}

// Each row is read on its own through fromPropertyList. A value that can't be used falls back to
// its default, while usable values beside it are kept, so the result is a valid page setup in
// every row.
TEST(DocumentPageSetup, UnusableStoredValuesFallBackWithoutLosingTheRest)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row
    {
        const char *name;
        PlistDictionary stored;
        PrintInfo expected;
    };
    // The expected setups start from the defaults and change one field each, so a comparison also
    // shows that nothing else was taken over from the stored values.
    PrintInfo legal;
    legal.paperSize = QSizeF(612, 1008);
    PrintInfo wideLeft;
    wideLeft.leftMargin = 100;
    PrintInfo landscape;
    landscape.orientation = PrintInfo::Orientation::Landscape;
    // With a left margin of -5 and paper of 612 by 1008, the paper is kept and the margin falls
    // back. Margins are also judged together: 400 on the left and 400 on the right make 800, more
    // than the landscape page is wide, so both fall back while the orientation stays.
    const std::vector<Row> rows {
        {"wrong types", {{"PaperSize", 5}, {"Orientation", "landscape"}, {"LeftMargin", "wide"}, {"ScalingFactor", true}}, PrintInfo()},
        {"not finite", {{"LeftMargin", nan}, {"ScalingFactor", std::numeric_limits<double>::infinity()}}, PrintInfo()},
        {"negative margin kept apart", {{"LeftMargin", -5.0}, {"PaperSize", "{612, 1008}"}}, legal},
        {"zero and huge scale", {{"ScalingFactor", 0.0}, {"LeftMargin", 100}}, wideLeft},
        {"margins larger than the paper", {{"LeftMargin", 400}, {"RightMargin", 400}, {"Orientation", 1}}, landscape},
        {"paper of no size", {{"PaperSize", "{0, -3}"}}, PrintInfo()},
        {"paper too large", {{"PaperSize", "{1e9, 792}"}}, PrintInfo()},
        {"unknown orientation", {{"Orientation", 7}}, PrintInfo()},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const PrintInfo info = PrintInfo::fromPropertyList(row.stored);
        EXPECT_TRUE(info.isValid());
        EXPECT_EQ(info, row.expected);
    }

    // In a file, an unusable page setup or symbols entry is not a reason to refuse the document.
    auto document = makeSampleDocument();
    PlistDictionary plist = propertyList(*document);
    // The scale of -1 falls back to 1.0, but the top margin of 20 beside it is kept, just as in
    // the rows above.
    plist.insert(QStringLiteral("PrintInfo"), PlistDictionary {{"ScalingFactor", -1.0}, {"TopMargin", 20}});
    plist.insert(QStringLiteral("ReferenceSheet"), QStringLiteral("not a canvas"));
    GraphDocument reread;
    Error error;
    ASSERT_TRUE(reread.readFromData(PlistIO::write(plist, PlistIO::Format::XML), {}, &error));
    EXPECT_EQ(reread.printInfo().topMargin, 20);
    EXPECT_EQ(reread.printInfo().scalingFactor, 1.0);
    EXPECT_FALSE(reread.portfolio()->referenceGraphicsModel());
    // The two bad entries together leave a single warning.
    EXPECT_EQ(reread.loadWarnings().size(), 1);
}

TEST(DocumentPageSetup, ChangingThePageSetupIsAnUndoableEdit)
{
    auto document = makeSampleDocument();
    // Building the sample may leave undo actions behind. Clearing them and marking the state clean
    // gives the edited flag a known start, so that it later reflects the page setup alone.
    document->undoManager()->removeAllActions();
    document->undoManager()->markClean();
    ASSERT_FALSE(document->isDocumentEdited());

    PrintInfo broken;
    broken.scalingFactor = 0;
    EXPECT_FALSE(document->setPrintInfo(broken));
    // The two margins add up to 800, which leaves no height to print on with the default paper. A
    // refused setup must change neither the stored value nor the edited flag.
    PrintInfo noRoom;
    noRoom.topMargin = 400;
    noRoom.bottomMargin = 400;
    EXPECT_FALSE(document->setPrintInfo(noRoom));
    EXPECT_EQ(document->printInfo(), PrintInfo());
    EXPECT_FALSE(document->isDocumentEdited());

    // The explicit group makes the change one undo step, so a single undo() returns to the clean
    // state and a single redo() brings the setup back.
    document->undoManager()->beginUndoGrouping();
    ASSERT_TRUE(document->setPrintInfo(a4Landscape()));
    document->undoManager()->endUndoGrouping();
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_EQ(document->undoManager()->undoActionName(), QStringLiteral("Page Setup"));
    ASSERT_TRUE(document->undoManager()->undo());
    EXPECT_EQ(document->printInfo(), PrintInfo());
    EXPECT_FALSE(document->isDocumentEdited());
    ASSERT_TRUE(document->undoManager()->redo());
    EXPECT_EQ(document->printInfo(), a4Landscape());

    // Landscape swaps the sides, so 595.28 by 841.89 becomes 841.89 by 595.28. The margins apply
    // to the turned page: the area starts at (36, 72.5), its width loses 36 + 0 and its height
    // 72.5 + 10 = 82.5. The scaling factor of 0.5 has no part in these sizes.
    EXPECT_EQ(a4Landscape().orientedPaperSize(), QSizeF(841.89, 595.28));
    EXPECT_EQ(a4Landscape().imageableBounds(), QRectF(36, 72.5, 841.89 - 36, 595.28 - 82.5));
    EXPECT_EQ(a4Landscape().withZeroMargins().imageableBounds(), QRectF(QPointF(), QSizeF(841.89, 595.28)));
}

// The dictionary describes where copied content comes from. It is built from the document's
// current state on each call, so the entries for file name and page setup appear only after those
// have been set.
TEST(DocumentPageSetup, PasteboardDictionaryNamesTheDocumentAndCanvas)
{
    auto document = makeSampleDocument();
    VTModel *second = document->portfolio()->models().at(1).get();
    const PlistDictionary first = document->pasteboardDictionary();
    EXPECT_EQ(first.integerValue(u"ModelCount"), 2);
    // The fallback of -1 tells a missing entry from a real index of 0, which is the value expected
    // here.
    EXPECT_EQ(first.integerValue(u"ModelIndex", -1), 0) << "the current canvas by default";
    EXPECT_EQ(first.stringValue(u"SheetTitle"), document->portfolio()->models().front()->sheetTitle());
    EXPECT_FALSE(first.contains(QStringLiteral("FileName")));
    EXPECT_FALSE(first.contains(QStringLiteral("PrintInfo")));

    const PlistDictionary forSecond = document->pasteboardDictionary(second);
    EXPECT_EQ(forSecond.integerValue(u"ModelIndex"), 1);
    EXPECT_EQ(forSecond, document->pasteboardDictionary(second)) << "equal for the same document and canvas";
    EXPECT_NE(forSecond, first);
    // A second sample has the same content, so the dictionary must also hold something that tells
    // one document from another.
    EXPECT_NE(makeSampleDocument()->pasteboardDictionary(), first) << "another document differs";

    ASSERT_TRUE(document->setPrintInfo(a4Landscape()));
    document->setFileURL(QStringLiteral("drawings/a.tavlo"));
    const PlistDictionary named = document->pasteboardDictionary();
    // The path comes back as it was set, still relative.
    EXPECT_EQ(named.stringValue(u"FileName"), QStringLiteral("drawings/a.tavlo"));
    EXPECT_EQ(PrintInfo::fromPropertyList(named.dictionaryValue(u"PrintInfo")), a4Landscape());
}

} // namespace
