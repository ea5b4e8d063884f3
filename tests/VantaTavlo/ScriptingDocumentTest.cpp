// Scripts through the command-line runner on documents and canvases: export settings objects and
// the records of a format as the export reads them, a canvas's arrangement, background, pages
// and layers (each change one undo step restoring the saved document exactly), a canvas's
// import, replacing a canvas, and the stencils on this device; made documents, canvases and
// layers with their properties (a failed make leaves nothing, not even a step to undo), shared
// canvases moved, whole page counts, and a device refused while a folder is read as a diagram
// of its files.
#include "support/ScriptRunnerFixture.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QRegularExpression>
#include <QtGui/QImage>

#include <Vanta/VFCompression.h>

#include <gtest/gtest.h>

namespace {

// The tests share one pattern: a script runs through script(), the exit code is asserted, and the
// script's last expression is read back with run.result(). Scripts gather their findings in one
// closing array, so the order of its entries must stay in step with the indexes or the expected
// array in the C++ checks. Refused calls are caught inside the script and kept as error numbers,
// which is why a run full of refusals still has to end with exit code 0.
class ScriptingDocumentTest : public ScriptRunnerFixture
{
protected:
    /// The property list a saved document keeps its contents in, but for the time of the save
    /// (its picture for file browsers, drawn anew at each save, is a file of its own).
    static QString saved(const QString &document)
    {
        // A saved document is a folder, and its contents are in data.plist directly inside it.
        QFile file(QDir(document).filePath(QStringLiteral("data.plist")));
        // A file that can't be opened gives an empty text. Two unreadable documents would
        // therefore compare as equal, so a caller must first assert that at least one side is not
        // empty.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // The plist may be stored compressed or plain; both have to come out as the same text
        // before they can be compared. The result is optional, and having no value ends as an
        // empty text like a missing file.
        const std::optional<QByteArray> plist = VFDataDecompressIfNeeded(file.readAll(), nullptr);
        // Two saves of equal documents still differ in this date. The pattern takes the key, the
        // date element right after it and the white space in front, so no blank line is left to
        // differ, and dates under other keys stay in the comparison.
        static const QRegularExpression saveTime(QStringLiteral("\\s*<key>ModificationDate</key>\\s*<date>[^<]*</date>"));
        return plist ? QString::fromUtf8(*plist).remove(saveTime) : QString();
    }
};

// Export choices can be set by name or by a four-letter code and read back as names: "VTe2" comes
// back as "canvas range". A value that is not known is ignored without an error, so after
// "no-such-extension" the image type is still "jpg". Records for a format are checked more
// strictly and do raise errors.
TEST_F(ScriptingDocumentTest, ExportSettingsObjectsAndFormatRecords)
{
    // Records merge into the settings: VTpp 3 from the first png record still reads as resolution
    // 3 after a second record that has only a regionorigin. expectError pushes 0 when a call
    // succeeds, so errors has one entry per call and a missing refusal shows up at its own
    // position. The exportScale of 5 is set after s is assigned to app.exportSettings, to find out
    // whether the application keeps the same object or a copy.
    const ScriptRun run = script(QStringLiteral(R"(
        var s = app.exportObject;
        var fresh = [s.exportAreaType, s.exportScale, s.useArtboards, s.HTMLImageType, app.exportSettings];
        s.exportScale = 2;
        s.exportAreaType = "VTe2";
        var area = s.exportAreaType;
        s.HTMLImageType = "jpg";
        var jpeg = s.HTMLImageType;
        s.HTMLImageType = "no-such-extension";
        var records = [s.exportSettingsForFormat("public.svg-image"), s.exportSettingsForFormat("public.png")];
        s.setExportSettingsForFormat("public.png", {VTpp: 3, includeborder: true});
        s.setExportSettingsForFormat("public.png", {regionorigin: [5, 5]});
        var resolution = s.exportSettingsForFormat("public.png").resolution;
        var errors = [];
        function expectError(f) { try { f(); errors.push(0); } catch (e) { errors.push(e.number); } }
        s.setExportSettingsForFormat("public.png", {regionsize: [100, 50]});
        var region = [s.origin, s.size];
        expectError(function () { s.size = [1, 1]; });
        expectError(function () { s.setExportSettingsForFormat("public.png", {drawsbackground: "yes", scale: 4}); });
        expectError(function () { s.setExportSettingsForFormat("public.svg-image", {scale: 2}); });
        expectError(function () { s.exportSettingsForFormat("no.such.format"); });
        expectError(function () { app.exportSettings = document; });
        app.exportSettings = s;
        s.exportScale = 5;
        [fresh, area, jpeg, s.HTMLImageType, records, resolution, s.exportScale, errors, region,
         app.exportSettings.exportScale, app.exportObject.exportScale, document.exportRecord.exportAreaType])"),
                                 {QStringLiteral("--save"), path(QStringLiteral("settings.tavlo"))});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // The scale of 2 appears in the png record and not in the svg one, as an svg takes no scale.
    // Of the refusals, setting size directly is 4 and the four bad values are 6. A regionsize
    // given alone reads back with origin [0, 0]. Near the end, 5 shows that app.exportSettings is
    // the very object assigned, and 1 that app.exportObject hands out fresh settings at each read.
    const QJsonArray expected {QJsonArray {QStringLiteral("current canvas"), 1, false, QStringLiteral("png"), QJsonValue()},
                               QStringLiteral("canvas range"),
                               QStringLiteral("jpg"),
                               QStringLiteral("jpg"),
                               QJsonArray {QJsonObject {{QStringLiteral("resolution"), 1}},
                                           QJsonObject {{QStringLiteral("resolution"), 1}, {QStringLiteral("scale"), 2}}},
                               3,
                               5,
                               QJsonArray {4, 6, 6, 6, 6},
                               QJsonArray {QJsonArray {0, 0}, QJsonArray {100, 50}},
                               5,
                               1,
                               QStringLiteral("current canvas")};
    EXPECT_EQ(run.result().toArray(), expected) << run.output.toStdString();
}

// A command called with too few values says how many it takes, as English counts them.
TEST_F(ScriptingDocumentTest, ACommandMissingItsValuesSaysHowManyItTakes)
{
    // message() returns the error's number and text as a pair, or an empty text if nothing was
    // thrown, so a call that wrongly succeeds can't match the expected pairs.
    const ScriptRun run = script(QStringLiteral(R"(
        var s = app.exportObject;
        function message(f) { try { f(); return ""; } catch (e) { return [e.number, e.message]; } }
        [message(function () { s.exportSettingsForFormat(); }),
         message(function () { s.setExportSettingsForFormat("public.png"); })])"));
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // The count is what the command takes in total, not what is still missing: the second call
    // passes one value of two and is told 2.
    const QJsonArray expected {
        QJsonArray {5, QStringLiteral("missing argument: exportSettingsForFormat takes 1 argument")},
        QJsonArray {5, QStringLiteral("missing argument: setExportSettingsForFormat takes 2 arguments")}};
    EXPECT_EQ(run.result().toArray(), expected) << run.output.toStdString();
}

// Sizes are compared with a first export at the default scale, so the test needs no knowledge of
// how large the drawn graphics are. Scale and resolution each multiply the pixel size, whether
// they come from a record or from a settings object.
TEST_F(ScriptingDocumentTest, TheExportReadsTheScaleAndResolutionOfItsSettings)
{
    const QString doc = threeGraphics();
    // These four paths become args[0] to args[3]. The script call appends never.svg as args[4] and
    // region.png as args[5], so adding a file here would shift both of those indexes.
    const QStringList files {path(QStringLiteral("one.png")), path(QStringLiteral("record.png")),
                             path(QStringLiteral("object.png")), path(QStringLiteral("resolution.png"))};
    // The second export names its area by the code "VTe1" and the first by "all objects"; the
    // check for a doubled size holds only if both cover the same area. The svg export sits in its
    // own try block because it must fail while the script goes on to report the number.
    const ScriptRun run = script(QStringLiteral(R"(
        document.export(args[0], "public.png", {area: "all objects"});
        document.export(args[1], "public.png", {area: "VTe1", scale: 2});
        var s = app.exportObject;
        s.exportAreaType = "all objects";
        s.exportScale = 3;
        document.export(args[2], "public.png", s);
        document.export(args[3], "public.png", {area: "all objects", resolution: 2});
        document.export(args[5], "public.png", {regionorigin: [10, 10], regionsize: [100, 50]});
        var refused = 0;
        try { document.export(args[4], "public.svg-image", {scale: 2}); } catch (e) { refused = e.number; }
        refused)"),
                                 {QStringLiteral("--doc"), doc},
                                 QStringList(files) << path(QStringLiteral("never.svg")) << path(QStringLiteral("region.png")));
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.result().toInt(), 6) << "an SVG comes in one size";
    // The refusal has to come before the output is created, so that no empty or partial file is
    // left behind.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("never.svg"))));
    const QImage one(files[0]);
    // A null image has size 0 by 0, and twice or three times that is still 0 by 0. Without this
    // assertion, exports that all failed would pass the size checks below.
    ASSERT_FALSE(one.isNull());
    EXPECT_EQ(QImage(files[1]).size(), one.size() * 2) << "the record's scale";
    EXPECT_EQ(QImage(files[2]).size(), one.size() * 3) << "the settings object's scale";
    EXPECT_EQ(QImage(files[3]).size(), one.size() * 2) << "the record's resolution";
    // This size is absolute: a region of 100 by 50 at the default scale gives exactly that many
    // pixels, whatever graphics lie inside it.
    EXPECT_EQ(QImage(path(QStringLiteral("region.png"))).size(), QSize(100, 50)) << "the record's region";
}

// Undo is tested by its result on disk. The script makes a run of changes, undoes all but the
// first and saves; a second script makes only that first change on the same original and saves,
// and the two property lists must match.
TEST_F(ScriptingDocumentTest, CanvasArrangementBackgroundAndPagesAreOneUndoStepEach)
{
    const QString original = threeGraphics();
    const QString undone = path(QStringLiteral("undone.tavlo"));
    // The order matters here. The fill comes first because undo works backwards and eight steps
    // must leave just that one change. The move to x 5000 comes before pageAdjust(), which needs a
    // graphic beyond the first page to raise the page count. The values in before and after are
    // read ahead of the undo loop. If an ignored or repeated assignment recorded a step, eight
    // undos would stop too early and the saved files would differ.
    const ScriptRun run = script(QStringLiteral(R"(
        var c = document.canvases[0];
        var red = c.shapes[0];
        red.fillColor = [1, 0, 0];
        var before = [c.rowAlignment, c.columnAlignment, c.rowSpacing, c.autoAdjustCanvasSize, c.horizontalPages];
        c.rowAlignment = "bottom";
        c.columnAlignment = "VEa2";
        c.rowAlignment = "VTq9";
        c.rowSpacing = 12;
        c.columnSpacing = 7;
        c.canvasBackground = red;
        c.autoAdjustCanvasSize = true;
        c.autoAdjustCanvasSize = true;
        red.origin = [5000, 10];
        c.pageAdjust();
        var after = [c.rowAlignment, c.columnAlignment, c.rowSpacing, c.columnSpacing, c.canvasBackground.fillColor,
                     c.autoAdjustCanvasSize, c.horizontalPages > 1, red.origin[0], c.pageSize.length];
        // Nine changes: the fill, two alignments, two spacings, the background, the sizing,
        // the move and the pages; the unknown code and the same sizing again make none.
        for (var i = 0; i < 8; ++i)
            document.undo();
        [before, after])"),
                                 {QStringLiteral("--doc"), original, QStringLiteral("--save"), undone});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QJsonArray r = run.result().toArray();
    ASSERT_EQ(r.size(), 2) << run.output.toStdString();
    // These are the values of an untouched canvas. Each differs from what is set later, so the
    // second array proves that the assignments took effect.
    EXPECT_EQ(r[0].toArray(), (QJsonArray {QStringLiteral("middle"), QStringLiteral("center"), 36, false, 1})) << run.output.toStdString();
    // "bottom" survives the later "VTq9" because the unknown code is ignored, and "VEa2" reads
    // back as "right". The page count is only checked to be above 1, as the exact number depends
    // on the page size.
    EXPECT_EQ(r[1].toArray(), (QJsonArray {QStringLiteral("bottom"), QStringLiteral("right"), 12, 7, QJsonArray {1, 0, 0}, true,
                                           true, 5000, 2}))
        << run.output.toStdString();

    // The fill stays (not undone); everything after it is as it was.
    const QString reference = path(QStringLiteral("reference.tavlo"));
    // The reference goes through the same load, edit and save as the tested document. Comparing
    // with the original file instead would also show the fill and whatever a save writes
    // differently.
    const ScriptRun red = script(QStringLiteral("document.canvases[0].shapes[0].fillColor = [1, 0, 0]; 0"),
                                 {QStringLiteral("--doc"), original, QStringLiteral("--save"), reference});
    ASSERT_EQ(red.exitCode, 0) << red.errors.toStdString();
    // saved() gives an empty text for a file it can't read, and two empty texts would be equal.
    ASSERT_FALSE(saved(reference).isEmpty());
    // The whole text is compared, so a leftover key or a value that changed slightly on the way
    // back fails the test even if no script property would show it.
    EXPECT_EQ(saved(undone).toStdString(), saved(reference).toStdString()) << "each change was one step that restored it exactly";
}

// With no --doc, the script starts on a document with one canvas and one layer, "Layer 1". Layers
// made with app.make go in at index 0, ahead of the existing ones.
TEST_F(ScriptingDocumentTest, LayersMoveAndSharedLayersShowOnOtherCanvases)
{
    // The index given to insertLayer counts positions before the layer is taken out: with
    // "Top,Layer 1", inserting Top at 2 means past the end and gives "Layer 1,Top". A shared layer
    // is different, as inserting it into another canvas leaves it in the first one too. The
    // refused calls are made before the removals, so kept can show that other was not touched by
    // them.
    const ScriptRun run = script(QStringLiteral(R"(
        var c = document.canvases[0];
        var other = app.make("canvas", {at: document, properties: {name: "Other"}});
        var top = app.make("layer", {at: c, properties: {name: "Top"}});
        function names(canvas) { return canvas.layers.map(function (l) { return l.name; }).join(); }
        var first = names(c);
        c.insertLayer(top, 2);
        var moved = names(c);
        var shared = app.make("shared layer", {at: c, properties: {name: "Everywhere"}});
        var sharedCanvases = document.masterModels.map(function (m) { return m.name; }).join();
        other.insertLayer(c.layers.byName("Everywhere"), 0);
        var shown = [names(other), other.layers[0].shared];
        other.layers[0].name = "Renamed";
        var renamed = [document.masterModels[0].name, c.layers[0].name];
        var errors = [];
        function expectError(f) { try { f(); errors.push(0); } catch (e) { errors.push(e.number); } }
        expectError(function () { c.layers = []; });
        expectError(function () { c.removeLayer(9); });
        expectError(function () { c.insertLayer(c, 0); });
        expectError(function () { other.replaceLayer(0, top); });
        var kept = names(other);
        c.removeLayer(0);
        var removed = names(c);
        expectError(function () { other.removeLayer(1); });
        [first, moved, sharedCanvases, shown, renamed, errors, kept, removed])"),
                                 {QStringLiteral("--save"), path(QStringLiteral("layers.tavlo"))});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QJsonArray r = run.result().toArray();
    ASSERT_EQ(r.size(), 8) << run.output.toStdString();
    EXPECT_EQ(r[0].toString(), QStringLiteral("Top,Layer 1"));
    EXPECT_EQ(r[1].toString(), QStringLiteral("Layer 1,Top")) << "a layer of the canvas moves";
    EXPECT_EQ(r[2].toString(), QStringLiteral("Everywhere")) << "a shared layer makes a shared canvas";
    EXPECT_EQ(r[3].toArray(), (QJsonArray {QStringLiteral("Everywhere,Layer 1"), true}));
    // The name was changed through the layer of the second canvas, and it is read back from the
    // shared canvas and from the first canvas. All three are views of one thing, so a name must
    // not be stored for each canvas.
    EXPECT_EQ(r[4].toArray(), (QJsonArray {QStringLiteral("Renamed"), QStringLiteral("Renamed")}))
        << "renaming a shared layer renames its shared canvas";
    // In order: emptying the layer list is 4, an index out of range is -1728, a canvas passed as a
    // layer is 6, replacing with another canvas's layer is 4, and removing the last own layer is
    // 4. That last canvas still showed the shared layer, which shows that a shared layer does not
    // count as an own one.
    EXPECT_EQ(r[5].toArray(), (QJsonArray {4, -1728, 6, 4, 4}))
        << "a layer of another canvas replaces nothing; the last own layer stays";
    EXPECT_EQ(r[6].toString(), QStringLiteral("Renamed,Layer 1"));
    EXPECT_EQ(r[7].toString(), QStringLiteral("Layer 1,Top")) << "the shared layer went from this canvas only";
}

// Import adds to a canvas that is already there, while replaceCanvas swaps a whole canvas for a
// copy from another document. The failing calls name a file that does not exist and an index past
// the end.
TEST_F(ScriptingDocumentTest, ACanvasImportsAFileAndACanvasIsReplacedByIndex)
{
    const QString graph = dotGraph();
    const QString other = threeGraphics();
    // The refused replaceCanvas(5, ...) stands between the successful one and the undo on purpose.
    // A single undo must bring back "Second", which works only if the refused call recorded no
    // step of its own.
    const ScriptRun run = script(QStringLiteral(R"(
        var c = document.canvases[0];
        var imported = c.import(args[0]);
        var afterImport = [imported.length, c.shapes.length, c.lines.length, document.canvases.length, c.lines[0].source !== null];
        var failed = 0;
        try { c.import(args[2]); } catch (e) { failed = e.number; }
        var second = app.make("canvas", {at: document, properties: {name: "Second"}});
        var source = app.open(args[1]);
        var put = document.replaceCanvas(1, source.canvases[0]);
        var replaced = [document.canvases.length, document.canvases[1].graphics.length, put.name, source.canvases.length];
        var range = 0;
        try { document.replaceCanvas(5, second); } catch (e) { range = e.number; }
        document.undo();
        [afterImport, failed, replaced, range, document.canvases.map(function (k) { return k.name; }).join()])"),
                                 {QStringLiteral("--save"), path(QStringLiteral("imported.tavlo"))},
                                 {graph, other, path(QStringLiteral("missing.dot"))});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QJsonArray r = run.result().toArray();
    ASSERT_EQ(r.size(), 5) << run.output.toStdString();
    // Five graphics came in: three shapes and two lines. The canvas count is still 1, so the
    // import did not add a canvas, and a line with a source shows that the connections were made
    // as well as the drawing.
    EXPECT_EQ(r[0].toArray(), (QJsonArray {5, 3, 2, 1, true})) << "the graph's graphics, connected, on the one canvas";
    EXPECT_EQ(r[1].toInt(), 6);
    EXPECT_EQ(r[2].toArray()[0].toInt(), 2);
    EXPECT_EQ(r[2].toArray()[1].toInt(), 3) << "the other document's canvas is copied in";
    EXPECT_EQ(r[2].toArray()[3].toInt(), 1) << "and the other document keeps it";
    EXPECT_EQ(r[3].toInt(), -1728);
    // Only the end of the list is compared, since the name of the first canvas does not matter to
    // this test.
    EXPECT_TRUE(r[4].toString().endsWith(QLatin1String(",Second"))) << "one undo step brings the replaced canvas back";
}

TEST_F(ScriptingDocumentTest, StencilsOnThisDeviceAreStencilObjects)
{
    // The stencil folder lies under the test's own data directory and must be filled before the
    // script starts, because the script only reads what is already there.
    const QString folder = path(QStringLiteral("data/vantaworks/VantaTavlo/Stencils"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // The copy gets a new file name, and the script then finds it as "Mine". A stencil's name, and
    // that of its document, thus comes from the file and not from its contents.
    ASSERT_TRUE(QFile::copy(QStringLiteral(VT_SOURCE_DIR "/resources/stencils/Arrows.tstencil"), folder + QStringLiteral("/Mine.tstencil")));
    const ScriptRun run = script(QStringLiteral(R"(
        var stencils = app.stencils;
        var s = stencils.byName("Mine");
        [stencils.length, s.name, s.path.endsWith("/Mine.tstencil"), s.document.canvases.length > 0,
         s.portfolio.document.name, app.documents.length])"));
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // The first 1 means that the copied file is the only stencil listed. The closing 0 counts open
    // documents: reading s.document and s.portfolio must not add the stencil to them.
    EXPECT_EQ(run.result().toArray(), (QJsonArray {1, QStringLiteral("Mine"), true, true, QStringLiteral("Mine"), 0}))
        << "the stencil is read as a document of its own, not opened: " << run.output.toStdString();
}

// A row or column is a view of the table. Reading it picks out cells, setting its width moves what
// follows, and assigning a whole list of rows or columns rebuilds the table. Such a list may mix
// existing slices, plain lists of graphics and records with graphics and a width.
TEST_F(ScriptingDocumentTest, TableRowsAndColumnsAreSlicesThatRebuildTheTableAndASubgraphShowsItsBackground)
{
    // Four cells with tableShape [2] make a table of two by two. The bad lists cover, in order,
    // rows of unequal length, the same cell twice, a record with both width and size, an empty
    // list, and the table placed inside itself. They run after the undo, so unchanged can be
    // compared with the restored table.
    const ScriptRun run = script(QStringLiteral(R"(
        var c = document.canvases[0];
        function cell(name, x, y) { return app.make("shape", {at: c, properties: {name: name, origin: [x, y], size: [80, 40]}}); }
        function names(slice) { return slice.graphics.map(function (g) { return g.name; }).join(); }
        var cells = [cell("t0", 0, 0), cell("t1", 100, 0), cell("t2", 0, 50), cell("t3", 100, 50)];
        var t = app.assemble(cells, {tableShape: [2]});
        var read = [t.rows.length, names(t.rows[0]), names(t.columns[1]), t.rows[0].width, t.rows[1].width,
                    t.columns[0].width, t.rows[1].columns[0].size, names(t.rows[1].columns[1])];
        var errors = [];
        function expectError(f) { try { f(); errors.push(0); } catch (e) { errors.push(e.number); } }
        expectError(function () { return t.rows[0].columns[0].width; });
        expectError(function () { t.rows[0].graphics = []; });
        t.rows[0].width = 80;
        var widened = [t.rows[0].width, t.rows[1].graphics[0].origin[1]];
        var extra = [cell("e0", 300, 300), cell("e1", 400, 300)];
        t.rows = [t.rows[1], t.rows[0], {graphics: extra, width: 25}];
        var rebuilt = [t.rowCount, names(t.rows[0]), names(t.rows[2]), t.rows[2].width, c.graphics.length];
        document.undo();
        var undone = [t.rowCount, names(t.rows[0]), c.graphics.length];
        expectError(function () { t.rows = [[cells[0]], [cells[1], cells[2]]]; });
        expectError(function () { t.rows = [[cells[0], cells[0]]]; });
        expectError(function () { t.rows = [{graphics: [cells[0]], width: 1, size: [1, 1]}]; });
        expectError(function () { t.rows = []; });
        expectError(function () { t.columns = [[t, cells[0]]]; });
        var unchanged = [t.rowCount, names(t.rows[0])];
        t.columns = [[cells[1], cells[3]]];
        var narrowed = [t.rowCount, t.columnCount, c.graphics.length];
        var subgraph = app.assemble([extra[0], extra[1]], {subgraph: true});
        subgraph.backgroundGraphic.fillColor = [0, 0, 1];
        var background = [subgraph.backgroundGraphic.class, subgraph.backgroundGraphic.fillColor];
        [read, errors, widened, rebuilt, undone, unchanged, narrowed, background])"),
                                 {QStringLiteral("--save"), path(QStringLiteral("table.tavlo"))});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QJsonArray r = run.result().toArray();
    ASSERT_EQ(r.size(), 8) << run.output.toStdString();
    // A slice reaches to the start of the next one: the first row runs from y 0 to 50 and so has
    // width 50, though its cells are 40 high, and the first column runs from x 0 to 100. The last
    // row has nothing after it and keeps its own 40. For a row, width is thus measured downwards.
    EXPECT_EQ(r[0].toArray(), (QJsonArray {2, QStringLiteral("t0,t1"), QStringLiteral("t1,t3"), 50, 40, 100, QJsonArray {100, 40},
                                           QStringLiteral("t3")}));
    // The two 4s are things that can't be set or read at all: the width of a single cell, which
    // lies in a row and a column at once, and the graphics of a slice. The five 6s are the
    // unusable lists.
    EXPECT_EQ(r[1].toArray(), (QJsonArray {4, 4, 6, 6, 6, 6, 6})) << run.output.toStdString();
    // Row 0 grows from 50 to 80, a difference of 30, so the cells of row 1 move from y 50 to y 80.
    EXPECT_EQ(r[2].toArray(), (QJsonArray {80, 80})) << "the rows below move by the difference";
    // Existing rows can be put in a new order, so "t2,t3" is now first. The record's width of 25
    // is used although its cells are 40 high. The canvas count drops from 3, the table and two
    // loose shapes, to 1.
    EXPECT_EQ(r[3].toArray(), (QJsonArray {3, QStringLiteral("t2,t3"), QStringLiteral("e0,e1"), 25, 1}))
        << "graphics of the canvas join the table";
    EXPECT_EQ(r[4].toArray(), (QJsonArray {2, QStringLiteral("t0,t1"), 3})) << "one undo step";
    EXPECT_EQ(r[5].toArray(), (QJsonArray {2, QStringLiteral("t0,t1")})) << "a failed rebuild changes nothing";
    // Only t1 and t3 remain in the table, as two rows of one column. The canvas then holds the
    // table, e0 and e1, and the released t0 and t2, which makes 5.
    EXPECT_EQ(r[6].toArray(), (QJsonArray {2, 1, 5})) << "cells left out go back onto the canvas";
    EXPECT_EQ(r[7].toArray(), (QJsonArray {QStringLiteral("Shape"), QJsonArray {0, 0, 1}})) << "a subgraph's background";
}

// Assigning grid or layout settings copies their values from another canvas. A list with settings
// in it is accepted too, while an empty list or a plain number is ignored without an error.
TEST_F(ScriptingDocumentTest, CanvasSettingsCopyFromAnotherCanvasAndAURLTextIsChecked)
{
    // The two ignored assignments come right before the undo. If either had recorded a step, the
    // undo would use that one up and the layout type would still read "radial".
    const ScriptRun run = script(QStringLiteral(R"(
        var c = document.canvases[0];
        var other = app.make("canvas", {at: document, properties: {name: "Other"}});
        other.gridInfo.majorGridSpacing = 50;
        other.layoutInfo.layoutType = "radial";
        var before = [c.gridInfo.majorGridSpacing, c.layoutInfo.layoutType];
        c.gridInfo = [other.gridInfo, c.gridInfo];
        c.layoutInfo = other.layoutInfo;
        c.gridInfo = [];
        c.layoutInfo = 5;
        var copied = [c.gridInfo.majorGridSpacing, c.layoutInfo.layoutType, other.layoutInfo.layoutType];
        document.undo();
        var undone = c.layoutInfo.layoutType;
        var bad = 0;
        try { app.openURL("not a URL at all"); } catch (e) { bad = e.number; }
        [before, copied, undone, bad])"),
                                 {QStringLiteral("--save"), path(QStringLiteral("settings.tavlo"))});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QJsonArray r = run.result().toArray();
    ASSERT_EQ(r.size(), 4) << run.output.toStdString();
    // The spacing must not be 50 to begin with, or finding 50 after the copy would prove nothing.
    EXPECT_NE(r[0].toArray()[0].toDouble(), 50);
    EXPECT_EQ(r[1].toArray(), (QJsonArray {50, QStringLiteral("radial"), QStringLiteral("radial")}));
    EXPECT_EQ(r[2].toString(), r[0].toArray()[1].toString()) << "a copy is one undo step; values that are no settings make none";
    EXPECT_EQ(r[3].toInt(), 6);
}

// Properties are applied as part of the make. If one of them is refused, the new object goes as
// well, together with any properties that were already accepted.
TEST_F(ScriptingDocumentTest, MadeDocumentsCanvasesAndLayersTakeTheirPropertiesAndAFailedMakeLeavesNothing)
{
    // A template in a folder of the user's templates: its title is "Grp/My".
    const QString original = threeGraphics();
    // A template is a folder like other documents, so the last part of this path is a directory
    // that mkpath creates. Its title is the path below Templates without the suffix.
    const QString templates = path(QStringLiteral("data/vantaworks/VantaTavlo/Templates/Grp/My.ttemplate"));
    ASSERT_TRUE(QDir().mkpath(templates));
    // Only the files at the top level are copied, which is enough here because the document's
    // contents lie there.
    for (const QString &name : QDir(original).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(QDir(original).filePath(name), QDir(templates).filePath(name)));
    // The failed makes must run before the successful ones, since untouched describes a document
    // nobody has changed. Inside untouched, edited is read before undo() is called, as an undo
    // could itself alter that state. The layer with the good name "W" and the bad visible value
    // covers a make that fails halfway through.
    const ScriptRun run = script(QStringLiteral(R"(
        var c = document.canvases[0];
        function number(f) { try { f(); return 0; } catch (e) { return e.number; } }
        // Failed makes first: the document stays unedited, with nothing to undo.
        var failed = [number(function () { app.make("shape", {at: c, properties: {fillColor: "nope"}}); }),
                      number(function () { app.make("shared layer", {at: c, properties: {name: 5}}); }),
                      number(function () { app.make("layer", {at: c, properties: {name: "W", visible: "no"}}); }),
                      number(function () { app.make("canvas", {at: document, properties: {canvasSize: "big"}}); }),
                      number(function () { app.make("document", {template: "/no/such/template.tavlo"}); }),
                      number(function () { app.make("document", {properties: {linksVisible: "x"}}); })];
        var untouched = [document.edited, document.undo(), c.layers.length, document.canvases.length,
                         document.masterModels.length, c.graphics.length, app.documents.length];
        var layer = app.make("layer", {at: c, properties: {name: "V", visible: false, locked: true}});
        var canvas = app.make("canvas", {at: document, properties: {name: "K", canvasSize: [300, 200]}});
        var made = app.make("document", {properties: {linksVisible: true}});
        var fromTemplate = app.make("document", {template: "Grp/My"});
        [failed, untouched, [layer.name, layer.visible, layer.locked], [canvas.name, canvas.canvasSize],
         [made.linksVisible, made.undo()], fromTemplate.canvases[0].graphics.length])"),
                                 {QStringLiteral("--doc"), original});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QJsonArray r = run.result().toArray();
    ASSERT_EQ(r.size(), 6) << run.output.toStdString();
    EXPECT_EQ(r[0].toArray(), (QJsonArray {6, 6, 6, 6, 6, 6})) << run.output.toStdString();
    // In order: not edited, nothing undone, one layer, one canvas, no shared canvas, the three
    // original graphics and one open document. That last 1 shows that the two failed document
    // makes left no document open.
    EXPECT_EQ(r[1].toArray(), (QJsonArray {false, false, 1, 1, 0, 3, 1})) << "nothing half made, nothing to undo";
    EXPECT_EQ(r[2].toArray(), (QJsonArray {QStringLiteral("V"), false, true}));
    EXPECT_EQ(r[3].toArray(), (QJsonArray {QStringLiteral("K"), QJsonArray {300, 200}}));
    EXPECT_EQ(r[4].toArray(), (QJsonArray {true, false})) << "a new document starts with its properties, nothing to undo";
    EXPECT_EQ(r[5].toInt(), 3) << "a listed template in a folder is found by its title";
}

// Shared canvases have a list of their own, apart from the ordinary canvases. The third argument
// of insertCanvas picks that list, and a canvas may move within its list but not across to the
// other.
TEST_F(ScriptingDocumentTest, SharedCanvasesMovePageCountsAreWholeAndWhatIsNoDocumentIsNotOpened)
{
    const QString folder = path(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Moving "Two" to index 0 must keep it shown on the canvas, so the layer count is read along
    // with the order. The page values cover three ways to be wrong: 1e12 is far beyond a 32-bit
    // integer, 2.7 is not whole and 0 is below the minimum. /dev/zero can be read without end, so
    // it has to be refused before its contents are read, or the script would hang.
    const ScriptRun run = script(QStringLiteral(R"(
        var c = document.canvases[0];
        function number(f) { try { f(); return 0; } catch (e) { return e.number; } }
        app.make("shape", {at: c});
        app.make("shared layer", {at: c, properties: {name: "One"}});
        app.make("shared layer", {at: c, properties: {name: "Two"}});
        function shared() { return document.masterModels.map(function (m) { return m.name; }).join(); }
        var before = shared();
        document.insertCanvas(document.masterModels[1], 0, true);
        var moved = [shared(), c.layers.length];
        var wrongList = [number(function () { document.insertCanvas(c, 0, true); }),
                         number(function () { document.insertCanvas(document.masterModels[0], 0); }),
                         number(function () { document.replaceCanvas(0, document.masterModels[0]); })];
        var unchanged = [shared(), document.canvases.length];
        // The only canvas of a document can be replaced.
        var single = app.make("document", {});
        single.replaceCanvas(0, c);
        var replaced = [single.canvases.length, single.canvases[0].shapes.length];
        var pages = [number(function () { c.verticalPages = 1e12; }), number(function () { c.verticalPages = 2.7; }),
                     number(function () { c.horizontalPages = 0; }), c.verticalPages];
        c.horizontalPages = 3;
        var pageText = ""; try { c.verticalPages = 1e12; } catch (e) { pageText = e.message; }
        var notDocuments = [number(function () { app.open("/dev/zero"); }), number(function () { app.open(args[0]); }),
                            number(function () { document.import(args[0]); })];
        [before, moved, wrongList, unchanged, replaced, pages, c.horizontalPages, notDocuments, pageText])"),
                                 {QStringLiteral("--save"), path(QStringLiteral("shared.tavlo"))}, {folder});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // The exit code alone is not enough: a run can finish with the right result and still have
    // written such a message on the way.
    EXPECT_FALSE(run.errors.contains(QLatin1String("NOTREACHED"))) << run.errors.toStdString();
    const QJsonArray r = run.result().toArray();
    ASSERT_EQ(r.size(), 9) << run.output.toStdString();
    EXPECT_EQ(r[0].toString(), QStringLiteral("One,Two"));
    EXPECT_EQ(r[1].toArray(), (QJsonArray {QStringLiteral("Two,One"), 3})) << "moved among the shared canvases, still shown";
    EXPECT_EQ(r[2].toArray(), (QJsonArray {4, 4, 4})) << "a canvas does not change lists";
    EXPECT_EQ(r[3].toArray(), (QJsonArray {QStringLiteral("Two,One"), 1}));
    // The replaced canvas was the only one in its document. The count is still 1, and the one
    // shape is the shape made on c at the start of the script.
    EXPECT_EQ(r[4].toArray(), (QJsonArray {1, 1}));
    // The final 1 is the page count after the three refusals, so a refused number is not rounded
    // or clamped into the range.
    EXPECT_EQ(r[5].toArray(), (QJsonArray {6, 6, 6, 1})) << "page counts are whole numbers from 1";
    EXPECT_EQ(r[6].toInt(), 3);
    // The folder is empty and is still accepted, both when opened and when imported; only the
    // device is refused.
    EXPECT_EQ(r[7].toArray(), (QJsonArray {6, 0, 0})) << "a device is no document; a folder is read by the folder reader";
    // The text is compared in full, as it is what a script's user gets to see. It names the
    // property, the type of the value and the allowed range, but not the value itself.
    EXPECT_EQ(r[8].toString(), QStringLiteral("Attempted to set verticalPages to a value of type number (must be a whole number from 1 to 10000)"));
}

} // namespace

// Localizations are a record of languages, each a record of keys and texts. The first script adds,
// merges and saves; the second opens the saved file to check what was kept and to undo an addition
// of its own.
TEST_F(ScriptingDocumentTest, LocalizationsAreKeptWithTheDocumentSavedAndUndoable)
{
    const QString original = threeGraphics();
    const QString kept = path(QStringLiteral("localized.tavlo"));
    // The refused texts are, in order, no JSON, a list, a language with a text in place of a
    // record, a number where a text belongs, and an empty language name. The localizations are
    // read after all of them, so a refused text that was partly merged would show up in the first
    // result.
    const ScriptRun added = script(QStringLiteral(R"(
        document.addLocalizations('{"de": {"Hello": "Hallo", "Bye": "Tschüss"}, "fr": {"Hello": "Bonjour"}}');
        document.addLocalizations('{"de": {"Hello": "Guten Tag"}}');
        var refused = [];
        for (var text of ['not json', '[1]', '{"de": "Hallo"}', '{"de": {"Hello": 3}}', '{"": {}}'])
            try { document.addLocalizations(text); } catch (e) { refused.push(e.number); }
        [document.localizations, refused])"),
                                   {QStringLiteral("--doc"), original, QStringLiteral("--save"), kept});
    ASSERT_EQ(added.exitCode, 0) << added.errors.toStdString();
    const QJsonArray r = added.result().toArray();
    ASSERT_EQ(r.size(), 2) << added.output.toStdString();
    // JSON objects compare without regard to the order of keys, so the order in which languages
    // were added does not matter. The "ü" also checks that text outside ASCII comes through the
    // script and its output intact.
    const QJsonObject expected {{QStringLiteral("de"), QJsonObject {{QStringLiteral("Hello"), QStringLiteral("Guten Tag")},
                                                                    {QStringLiteral("Bye"), QStringLiteral("Tschüss")}}},
                                {QStringLiteral("fr"), QJsonObject {{QStringLiteral("Hello"), QStringLiteral("Bonjour")}}}};
    EXPECT_EQ(r[0].toObject(), expected) << "a later text replaces one of its language and key; the others stay";
    // The loop adds a number only when a text is refused. One wrongly accepted text would leave
    // four entries instead of five and fail here.
    EXPECT_EQ(r[1].toArray(), (QJsonArray {6, 6, 6, 6, 6})) << "what is no record of records of texts is refused";

    // Saved with the document; adding is one step to undo.
    const ScriptRun reopened = script(QStringLiteral(R"(
        var saved = document.localizations;
        document.addLocalizations('{"it": {"Hello": "Ciao"}}');
        var added = Object.keys(document.localizations).sort();
        document.undo();
        [saved, added, Object.keys(document.localizations).sort()])"),
                                      {QStringLiteral("--doc"), kept});
    ASSERT_EQ(reopened.exitCode, 0) << reopened.errors.toStdString();
    const QJsonArray again = reopened.result().toArray();
    ASSERT_EQ(again.size(), 3) << reopened.output.toStdString();
    // The same expected object is used before saving and after reopening, so the merged "Guten
    // Tag" and the accented text must both survive the file.
    EXPECT_EQ(again[0].toObject(), expected);
    EXPECT_EQ(again[1].toArray(), (QJsonArray {QStringLiteral("de"), QStringLiteral("fr"), QStringLiteral("it")}));
    EXPECT_EQ(again[2].toArray(), (QJsonArray {QStringLiteral("de"), QStringLiteral("fr")}));
}
