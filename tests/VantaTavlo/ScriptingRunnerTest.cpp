// Scripts through the command-line runner, as a person runs them: documents made and saved by
// one run and read back by another, the element lists, the errors and their numbers, the
// time limit, one undo step per change, and scripts that would run other scripts.
#include "support/ScriptRunnerFixture.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QSettings>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <vector>

namespace {

// Scripts reach the program through script(source, options, arguments, timeout), and a ScriptRun
// brings back the exit code, the text of both output streams and, through result(), the value of
// the script's last expression as JSON. A test that needs two runs to share something passes it as
// a file under path(). Exit code or array size is usually asserted first, with ASSERT, so that a
// failed run reports its own error text instead of a row of wrong values.
class ScriptingRunnerTest : public ScriptRunnerFixture
{
};

// The second run gets nothing but the saved file, so a value it reports must have been written and
// read again. The two shapes spell the same kinds of value differently: index 0 gives its colour
// as fractions and its fill type as a code, index 1 uses 65535 for full red and a fill type by
// name.
TEST_F(ScriptingRunnerTest, ShapesMadeAndSavedReadBackInASecondRun)
{
    const QString saved = path(QStringLiteral("made.tavlo"));
    // With --save and no --doc the script still finds a document with one canvas to work on. The
    // names come from args, the values after the options, so i runs over 0 and 1 and the shapes
    // start at [10, 20] and [110, 20].
    const ScriptRun make = script(QStringLiteral(R"(
        var c = document.canvases[0];
        for (var i = 0; i < args.length; ++i)
            app.make("shape", {at: c, properties: {name: args[i], origin: [10 + 100 * i, 20], size: [80, 40],
                                                    fillColor: i == 0 ? [1, 0, 0] : [65535, 0, 0],
                                                    notes: "note " + i, userData: {kind: "box", index: String(i)},
                                                    fillType: i == 0 ? "VTf2" : "solid", gradientColor: "blue", gradientAngle: 30 * i}});
        c.shapes.length)"),
                            {QStringLiteral("--save"), saved}, {QStringLiteral("first"), QStringLiteral("second")});
    ASSERT_EQ(make.exitCode, 0) << make.errors.toStdString();
    EXPECT_EQ(make.result().toInt(), 2);

    // The shapes are mapped to plain records of the values wanted, since the result has to travel
    // back as JSON. The order of the list is the order in which the first run made them, which the
    // loop below relies on.
    const ScriptRun read = script(QStringLiteral(R"(
        document.canvases[0].shapes.map(function (s) {
            return {name: s.name, origin: s.origin, size: s.size, fill: s.fillColor, notes: s.notes, data: s.userData,
                    fillType: s.fillType, gradient: s.gradientColor, angle: s.gradientAngle};
        }))"),
                            {QStringLiteral("--doc"), saved});
    ASSERT_EQ(read.exitCode, 0) << read.errors.toStdString();
    const QJsonArray shapes = read.result().toArray();
    ASSERT_EQ(shapes.size(), 2) << read.output.toStdString();
    // For i = 1 this expects the name "second", the origin [110, 20], the notes "note 1" and an
    // angle of 30; for i = 0 the angle is 0.
    for (int i = 0; i < 2; ++i) {
        const QJsonObject shape = shapes[i].toObject();
        EXPECT_EQ(shape[u"name"].toString(), i == 0 ? u"first" : u"second");
        EXPECT_EQ(shape[u"origin"].toArray(), (QJsonArray {10 + 100 * i, 20}));
        EXPECT_EQ(shape[u"size"].toArray(), (QJsonArray {80, 40}));
        // {1, 0, 0} and {65535, 0, 0} are the same red.
        EXPECT_EQ(shape[u"fill"].toArray(), (QJsonArray {1, 0, 0})) << read.output.toStdString();
        EXPECT_EQ(shape[u"notes"].toString(), QStringLiteral("note %1").arg(i));
        // The code "VTf2" is accepted when setting but reads back as the name "linear gradient":
        // whichever spelling went in, the name comes out.
        EXPECT_EQ(shape[u"fillType"].toString(), i == 0 ? u"linear gradient" : u"solid");
        // A colour given by name reads back as its components, so "blue" becomes [0, 0, 1].
        EXPECT_EQ(shape[u"gradient"].toArray(), (QJsonArray {0, 0, 1}));
        EXPECT_EQ(shape[u"angle"].toDouble(), 30 * i);
        // The script stored String(i), so the index has to come back as the string "0" or "1"; a
        // number here would be unequal to the expected object.
        EXPECT_EQ(shape[u"data"].toObject(), (QJsonObject {{QStringLiteral("kind"), QStringLiteral("box")}, {QStringLiteral("index"), QString::number(i)}}));
    }
}

// The document holds the graphics A, B and C in that order, where A and C are shapes and B is a
// line. That mix is what tells an index within one class from a position on the canvas.
TEST_F(ScriptingRunnerTest, ElementListsCountByClassAndFindByNameAndId)
{
    const QString doc = threeGraphics();
    // The values in found are plain names and counts taken before the new shape is made, because
    // the insertion shifts the positions after it. The list of names is read last, to show where
    // the shape went.
    const ScriptRun run = script(QStringLiteral(R"(
        var c = document.canvases[0];
        var a = c.graphics.byName("A");
        var found = {
            shape1: c.shapes[1].name, line0: c.lines[0].name, polygons: c.polygons.length, solids: c.solids.length,
            byText: c.graphics.byName("Alpha").name, byId: c.graphics.byId(a.id).name, none: c.graphics.byName("Z"),
            tables: typeof c.tables, classOfLine: c.lines[0].class
        };
        app.make("shape", {at: c.shapes[1], properties: {name: "N"}});
        found.inserted = c.graphics.map(function (g) { return g.name; }).join();
        found)"),
                           {QStringLiteral("--doc"), doc});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QJsonObject found = run.result().toObject();
    // The index counts shapes only: the line B between A and C is passed over, so shapes[1] is C
    // although C is third among the graphics.
    EXPECT_EQ(found[u"shape1"].toString(), u"C");
    EXPECT_EQ(found[u"line0"].toString(), u"B");
    EXPECT_EQ(found[u"polygons"].toInt(), 2) << "polygons are the shapes";
    EXPECT_EQ(found[u"solids"].toInt(), 2);
    EXPECT_EQ(found[u"byText"].toString(), u"A") << "a name finds a graphic by its text too";
    EXPECT_EQ(found[u"byId"].toString(), u"A");
    // A name that matches nothing gives null instead of an error, so a script can test for it.
    EXPECT_TRUE(found[u"none"].isNull());
    EXPECT_EQ(found[u"tables"].toString(), u"undefined") << "no element list is called tables";
    EXPECT_EQ(found[u"classOfLine"].toString(), u"Line");
    EXPECT_EQ(found[u"inserted"].toString(), u"A,B,N,C") << "made before shapes[1], at canvas position 2";
}

// Each row runs in a process of its own on the same document and without --save, so no row sees
// what another one changed. A row states the number its error must carry at the very start of the
// error text.
TEST_F(ScriptingRunnerTest, FailuresAreErrorsWithTheirNumbersAndChangeNothing)
{
    const QString doc = threeGraphics();
    struct Case
    {
        const char *script;
        // The number expected right after "error " on standard error.
        int number;
    };
    // Rows to compare when adding one: a value of the wrong form gives mostly 6, an object that is
    // removed or an index past the end gives -1728 (the document has two shapes, so index 2 is one
    // too far), and a throw without a number gives -2700, while a thrown record keeps its own. In
    // the last row 40 rounds of doubling need only 41 arrays but stand for 2^40 innermost ones,
    // about a million million, so reading them one by one would never finish.
    const Case cases[] = {
        {R"(app.make("document", {template: "No Such Template"}))", 3},
        {R"(document.template = "Basic")", 4},
        {R"(document.canvases[0].shapes[0].setUserDataItem("size", 12))", 6},
        {R"(document.canvases[0].shapes[0].fillColor = [1, 0])", 6},
        {R"(document.canvases[0].shapes[0].fillColor = "no such colour")", 6},
        {R"(document.canvases[0].shapes[0].origin = [1, 2, 3])", 6},
        {R"(document.canvases[0].lines[0].points = [[0, 0]])", -10024},
        {R"(document.canvases[0].lines[0].points = 5)", -10001},
        {R"(var s = document.canvases[0].shapes[0]; s.remove(); s.name)", -1728},
        {R"(document.canvases[0].graphicAt("shapes", 2))", -1728},
        {R"(document.canvases[0].graphicAt("tables", 0))", 6},
        {R"(document.canvases[0].shapes[0].slide())", 5},
        {R"(document.canvases[0].shapes[0].lineJoin = "sharp")", 6},
        {R"(app.make("shape", {at: document.canvases[0], properties: {name: "X", fillColor: 7}}))", 6},
        {R"(this is not javascript)", -2700},
        // Whatever a script throws fails it, an Error or not.
        {R"(throw "plain")", -2700},
        {R"(function f() { throw 5; } f())", -2700},
        {R"(throw {number: 4, message: "thrown record"})", 4},
        // An argument that shares its parts is read as the whole it stands for: too large.
        {R"(var b = []; for (var i = 0; i < 40; ++i) b = [b, b]; app.make("shape", {at: b}))", 6},
    };
    for (const Case &c : cases) {
        const ScriptRun run = script(QString::fromUtf8(c.script), {QStringLiteral("--doc"), doc});
        EXPECT_NE(run.exitCode, 0) << c.script;
        // The colon belongs to the prefix, so an expected 6 cannot be satisfied by a longer number
        // that begins with 6.
        EXPECT_TRUE(run.errors.startsWith(QStringLiteral("error %1: ").arg(c.number)))
            << c.script << " gave " << run.errors.toStdString();
    }
    // A failed make leaves no half-made graphic behind.
    const ScriptRun count = script(QStringLiteral(R"(
        try { app.make("shape", {at: document.canvases[0], properties: {name: "X", fillColor: 7}}); } catch (e) {}
        document.canvases[0].graphics.length)"),
                             {QStringLiteral("--doc"), doc});
    EXPECT_EQ(count.result().toInt(), 3) << count.errors.toStdString();
    // Errors carry their number into the script, which can catch them.
    const ScriptRun caught = script(QStringLiteral("try { document.template = 'x'; } catch (e) { [e instanceof Error, e.number] }"),
                              {QStringLiteral("--doc"), doc});
    EXPECT_EQ(caught.result().toArray(), (QJsonArray {true, 4}));
}

// Good and bad sources are tried in one run, so the count of open documents can show that the five
// good ones were made and that no failure left one behind.
TEST_F(ScriptingRunnerTest, ADocumentIsMadeFromAListedTemplateOrAFileAndFromNothingElse)
{
    const QString three = threeGraphics();
    // Templates are listed by their path below this folder without the ending: Grp/My.ttemplate
    // appears as "Grp/My".
    const QString templates = path(QStringLiteral("data/vantaworks/VantaTavlo/Templates"));
    ASSERT_TRUE(QDir().mkpath(templates + QStringLiteral("/Grp")));
    // With -R the copy works whether the document is a single file or a folder.
    const auto copy = [&](const QString &to) {
        return QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-R"), three, to}) == 0;
    };
    ASSERT_TRUE(copy(templates + QStringLiteral("/Top.ttemplate")));
    ASSERT_TRUE(copy(templates + QStringLiteral("/Grp/My.ttemplate")));
    // This template has a name the program can list but contents it cannot read, which separates a
    // failure to find a template from a failure to load one.
    const QString damaged = templates + QStringLiteral("/Bad.ttemplate");
    QFile junk(damaged);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a document at all");
    // Closing writes the buffered text out, so the program, a separate process, finds it in the
    // file.
    junk.close();
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("plain folder"))));

    // graphics() makes a document and counts what is on its first canvas, so a copy of the
    // template gives 3 and an empty document 0. failure() returns the error number and whether the
    // message begins with the requested name and has ": " somewhere after its start. The count is
    // taken before the failures and once more after them.
    const ScriptRun run = script(QStringLiteral(R"(
        var before = app.documents.length;
        function graphics(options) { return app.make("document", options).canvases[0].graphics.length; }
        var made = [graphics({template: "Grp/My"}), graphics({template: "Top"}), graphics({properties: {template: "Top"}}),
                    graphics({template: args[0]}), graphics({})];
        var count = app.documents.length - before;
        function failure(t) {
            try { app.make("document", {template: t}); return "made"; }
            catch (e) { return [e.number, e.message.indexOf(": ") > 0 && e.message.indexOf(t) === 0]; }
        }
        [app.availableTemplates, made, count,
         [failure(args[1]), failure(args[2]), failure("/dev/zero"), failure(args[3]), failure("Bad")],
         failure("No Such Template"), app.documents.length - before])"),
                                 {}, {three, path(QStringLiteral("missing/x.tavlo")), damaged, path(QStringLiteral("plain folder"))});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QJsonArray r = run.result().toArray();
    ASSERT_EQ(r.size(), 6) << run.output.toStdString();
    EXPECT_TRUE(r[0].toArray().contains(QStringLiteral("Grp/My"))) << run.output.toStdString();
    // The first four are the template by its title in a folder, by its title at the top, through
    // the properties record and by a file path. The last request names no template and gets a
    // canvas without graphics.
    EXPECT_EQ(r[1].toArray(), (QJsonArray {3, 3, 3, 3, 0})) << "a listed title in a folder is that template, not a path";
    EXPECT_EQ(r[2].toInt(), 5);
    const QJsonArray paths = r[3].toArray();
    ASSERT_EQ(paths.size(), 5) << run.output.toStdString();
    // The rows are a path that does not exist, the damaged template by its path, a device and a
    // plain folder. The row number in the message tells which one went wrong.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(paths[i].toArray(), (QJsonArray {6, true})) << "a template file that cannot be read: error 6 \"PATH: …\", row " << i;
    // Only the number is checked here: the request was the title "Bad", and the test does not hold
    // the message to starting with it.
    EXPECT_EQ(paths[4].toArray().first().toInt(), 6) << "a listed template that cannot be read";
    // An unlisted title gives 3 where unreadable files give 6, and its message does not have the
    // form of a path followed by a reason.
    EXPECT_EQ(r[4].toArray(), (QJsonArray {3, false}));
    // Still the five good documents, although six requests failed in the meantime.
    EXPECT_EQ(r[5].toInt(), 5) << "no document is made in place of one that fails";
    EXPECT_FALSE(run.errors.contains(QLatin1String("NOTREACHED"))) << run.errors.toStdString();
    // The failure is the script's alone: nothing is presented to the user as a document error.
    EXPECT_FALSE(run.errors.contains(QLatin1String("Document error"))) << run.errors.toStdString();
}

// Both ways of reading a file from a script, open and import, must refuse these paths, and so must
// the --doc option, which reads its document before the script runs.
TEST_F(ScriptingRunnerTest, OpeningADeviceOrAFileOfNoKnownTypeIsAnError)
{
    // A device that never ends, and a file without an extension that no filter reads.
    const QString unknown = path(QStringLiteral("notes"));
    QFile file(unknown);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("plain words, no drawing");
    file.close();
    // Two paths with two attempts each give four numbers, and a 0 would mark an attempt that went
    // through. The counts of documents and canvases are read at the end to show that a refused
    // file added neither.
    const ScriptRun run = script(QStringLiteral(R"(
        var numbers = [];
        [args[0], "/dev/zero"].forEach(function (p) {
            try { app.open(p); numbers.push(0); } catch (e) { numbers.push(e.number); }
            try { document.import(p); numbers.push(0); } catch (e) { numbers.push(e.number); }
        });
        [numbers, app.documents.length, document.canvases.length])"),
                                 {QStringLiteral("--save"), path(QStringLiteral("opened.tavlo"))}, {unknown});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.result().toArray(), (QJsonArray {QJsonArray {6, 6, 6, 6}, 1, 1})) << run.output.toStdString();

    const ScriptRun device = script(QStringLiteral("1"), {QStringLiteral("--doc"), QStringLiteral("/dev/zero")});
    // Exit code 2 says that the run never got as far as its script, here the harmless "1"; a
    // script that fails ends with 1.
    EXPECT_EQ(device.exitCode, 2);
    EXPECT_TRUE(device.errors.startsWith(QStringLiteral("error 6: /dev/zero: \"zero\" is not a document."))) << device.errors.toStdString();
    // Refused before its type is looked up: no import-filter diagnostic for it.
    EXPECT_FALSE(device.errors.contains(QLatin1String("NOTREACHED"))) << device.errors.toStdString();
    const ScriptRun plain = script(QStringLiteral("1"), {QStringLiteral("--doc"), unknown});
    EXPECT_EQ(plain.exitCode, 2);
}

// One long script runs the commands in a row on the same graphics, so the order matters: a line is
// counted before a and b are grouped, and the texts are replaced only after the six cells exist.
// The answers come back as one array, whose positions the checks below follow.
TEST_F(ScriptingRunnerTest, CommandsConnectAssembleSlideFlipAndReplace)
{
    // shape() puts its graphic on the first canvas unless a third argument names another, as for
    // far. tableShape is [rows, columns]: [2, 4] asks for 8 places for 6 graphics and is refused,
    // [0, 6] has no row and is refused too, and [2] leaves the columns to be worked out, 6 / 2 =
    // 3.
    const ScriptRun run = script(QStringLiteral(R"(
        var c = document.canvases[0];
        var other = app.make("canvas", {at: document, properties: {name: "Other"}});
        function shape(name, x, on) { return app.make("shape", {at: on || c, properties: {name: name, text: name + " text", origin: [x, 0]}}); }
        var hub = shape("hub", 0), a = shape("a", 200), b = shape("b", 400), far = shape("far", 0, other);
        var lines = hub.connect([a, b, far], {lineType: "orthogonal"});
        var ends = lines.map(function (l) { return [l.source.name, l.destination.name, l.lineType]; });
        var outgoing = hub.outgoingLines.length, incoming = a.incomingLines.length;
        a.slide([5, 7]);
        a.flip("vertical");
        var six = [];
        for (var i = 0; i < 6; ++i) six.push(shape("cell" + i, 100 * i));
        var tooMany = "", zero = "";
        try { app.assemble(six, {tableShape: [2, 4]}); } catch (e) { tooMany = e.number + " " + e.message; }
        try { app.assemble(six, {tableShape: [0, 6]}); } catch (e) { zero = String(e.number); }
        var table = app.assemble(six, {tableShape: [2]});
        var shape = [table.rowCount, table.columnCount, table.rows[1].graphics.map(function (g) { return g.name; }).join(),
                     table.columns[0].graphics.map(function (g) { return g.name; }).join()];
        var group = app.assemble([a, b]);
        var replaced = document.replace("text", "words");
        var top = app.make("layer", {at: c, properties: {name: "Top"}});
        hub.layer = top;
        hub.shadow = true; hub.shadowVector = [4, 5]; hub.shadowFuzziness = 2;
        var moved = [hub.layer.name, top.graphics.length, hub.shadowVector, hub.shadowFuzziness];
        lines[0].headScale = 2;
        hub.autosizing = "VTt1";
        hub.magnets = [[0.5, 0], [2, -3]];
        a.jump = other;
        b.jump = document.canvases[0];
        moved.push(lines[0].headScale, hub.autosizing, hub.magnets, a.jump.name, b.jump.name);
        [ends, outgoing, incoming, a.origin, a.verticallyFlipped, tooMany, zero, table.class, table.graphics.length,
         group.class, group.shapes.length, replaced, far.text, c.graphics.byName("hub words").name, moved, shape])"),
                                 {QStringLiteral("--save"), path(QStringLiteral("commands.tavlo"))});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QJsonArray r = run.result().toArray();
    ASSERT_EQ(r.size(), 16) << run.output.toStdString();
    // Each entry is source, destination and line type. Three targets were given but only a and b
    // share a canvas with hub, and far is left out without failing the command.
    EXPECT_EQ(r[0].toArray(), (QJsonArray {QJsonArray {QStringLiteral("hub"), QStringLiteral("a"), QStringLiteral("orthogonal")},
                                           QJsonArray {QStringLiteral("hub"), QStringLiteral("b"), QStringLiteral("orthogonal")}}))
        << "a target on another canvas gives no line";
    EXPECT_EQ(r[1].toInt(), 2);
    EXPECT_EQ(r[2].toInt(), 1);
    // a was made at [200, 0], and sliding by [5, 7] adds to that.
    EXPECT_EQ(r[3].toArray(), (QJsonArray {205, 7}));
    EXPECT_TRUE(r[4].toBool());
    // The message names columns first, so the request [2, 4] is reported as "4 by 2".
    EXPECT_EQ(r[5].toString(), QStringLiteral("6 Table shape (4 by 2) must match the number of graphics (6)"));
    EXPECT_EQ(r[6].toString(), QStringLiteral("6"));
    EXPECT_EQ(r[7].toString(), QStringLiteral("Table"));
    EXPECT_EQ(r[8].toInt(), 6);
    EXPECT_EQ(r[9].toString(), QStringLiteral("Group"));
    EXPECT_EQ(r[10].toInt(), 2);
    // The texts of hub, a, b and far and of the six cells make 4 + 6 = 10. By then a and b sit in
    // a group, the cells in a table and far on the other canvas, so all of these places have to be
    // searched.
    EXPECT_EQ(r[11].toInt(), 10) << "every canvas's texts, members of groups included";
    EXPECT_EQ(r[12].toString(), QStringLiteral("far words"));
    // The search is for the new text "hub words", and it finds the graphic whose name is still
    // "hub": replacing text leaves names alone.
    EXPECT_EQ(r[13].toString(), QStringLiteral("hub"));
    // These follow the order in which moved was filled. The autosizing code "VTt1" reads back as
    // its name, and the magnet [2, -3] comes back as [1, -1], each coordinate held between -1 and
    // 1, while [0.5, 0] lies inside the range and stays as given.
    EXPECT_EQ(r[14].toArray(), (QJsonArray {QStringLiteral("Top"), 1, QJsonArray {4, 5}, 2, 2, QStringLiteral("fit text"),
                                            QJsonArray {QJsonArray {0.5, 0}, QJsonArray {1, -1}}, QStringLiteral("Other"),
                                            QStringLiteral("Canvas 1")}));
    // The cells fill the table row by row: the second row holds 3, 4 and 5, and the first column
    // holds 0 and 3.
    EXPECT_EQ(r[15].toArray(), (QJsonArray {2, 3, QStringLiteral("cell3,cell4,cell5"),
                                            QStringLiteral("cell0,cell3")}))
        << "six graphics with [2] are 2 rows of 3, in the order given";
}

// The same layout is started in three ways, from the canvas, from a layer and from a list of
// graphics, each time on three fresh shapes.
TEST_F(ScriptingRunnerTest, LayoutSettingsAndTheLayoutOfACanvasALayerAndAList)
{
    // place() stacks three connected shapes on the same origin, so spread() can be true only if a
    // layout moved at least one of the first two. The unknown code "VTl9" is tried last, and
    // layoutType is read after it to show that the refused value did not replace the earlier one.
    const ScriptRun run = script(QStringLiteral(R"(
        var c = document.canvases[0];
        function place() {
            var made = [];
            for (var i = 0; i < 3; ++i) made.push(app.make("shape", {at: c, properties: {origin: [0, 0]}}));
            made[0].connect([made[1], made[2]]);
            return made;
        }
        function spread(made) { return made[0].origin.join() !== made[1].origin.join(); }
        var l = c.layoutInfo;
        l.layoutType = "VTl0";
        l.layoutDirection = "left to right";
        l.forceDirectedShapeRepulsion = 0;
        var first = place(); c.layout();
        var second = place(); first[0].layer.layout();
        var third = place(); app.layout(third);
        var codes = [];
        try { l.layoutType = "VTl9"; } catch (e) { codes.push(e.number); }
        [spread(first), spread(second), spread(third), l.layoutType, l.layoutDirection, codes])"),
                                 {QStringLiteral("--save"), path(QStringLiteral("layout.tavlo"))});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // "VTl0" was assigned and "hierarchical" is read: like the fill types, layout types go in as a
    // code and come out as a name.
    EXPECT_EQ(run.result().toArray(), (QJsonArray {true, true, true, QStringLiteral("hierarchical"), QStringLiteral("left to right"),
                                                    QJsonArray {6}}))
        << run.output.toStdString();
}

// insertCanvas does two different things: a canvas from another document is copied and stays where
// it was, while a canvas of this document changes its position. The counts on both sides tell the
// two apart.
TEST_F(ScriptingRunnerTest, CanvasesOfAnotherDocumentAreCopiedAndOwnOnesMove)
{
    const QString other = threeGraphics();
    // The number of canvases goes 1, then 2 with the copy, 3 with Second, and still 3 after Second
    // is inserted at 0, since that is a move. Removing Second leaves 2 and the next removal 1; the
    // last canvas cannot be removed.
    const ScriptRun run = script(QStringLiteral(R"(
        var source = app.open(args[0]);
        var copied = document.insertCanvas(source.canvases[0], 0);
        var second = app.make("canvas", {at: document, properties: {name: "Second"}});
        document.insertCanvas(second, 0);
        var names = document.canvases.map(function (c) { return c.name; });
        var copiedShapes = copied.shapes.length;
        var lastError = 0;
        second.remove();
        var afterRemove = document.canvases.length;
        try { second.name; } catch (e) { lastError = e.number; }
        var refused = 0;
        document.canvases[0].remove();
        try { document.canvases[0].remove(); } catch (e) { refused = e.number; }
        [app.documents.length, names.length, names[0], copiedShapes, source.canvases.length,
         source.canvases[0].graphics.length, afterRemove, lastError, refused, document.canvases.length])"),
                                 {QStringLiteral("--save"), path(QStringLiteral("canvases.tavlo"))}, {other});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // In order: 2 documents, 3 names with "Second" first, 2 shapes in the copy, the source still
    // with its 1 canvas and 3 graphics, 2 canvases after the first removal, -1728 for using the
    // removed canvas, 4 for removing the last one, and 1 canvas left.
    EXPECT_EQ(run.result().toArray(), (QJsonArray {2, 3, QStringLiteral("Second"), 2, 1, 3, 2, -1728, 4, 1}))
        << run.output.toStdString();
}

// The imported canvas joins the one already there, so the document ends with two. The number of
// open documents stays 1, which shows that the file is not left open as a document beside it, and
// a missing file gives error 6 without adding a canvas.
TEST_F(ScriptingRunnerTest, ImportAddsTheCanvasesOfAFileReadThroughItsFilter)
{
    const QString graph = dotGraph();
    const ScriptRun run = script(QStringLiteral(R"(
        var made = document.import(args[0]);
        var failed = 0;
        try { document.import(args[1]); } catch (e) { failed = e.number; }
        [made.length, document.canvases.length, made[0].shapes.length, made[0].lines.length, failed, app.documents.length])"),
                                 {QStringLiteral("--save"), path(QStringLiteral("imported.tavlo"))},
                                 {graph, path(QStringLiteral("missing.tavlo"))});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.result().toArray(), (QJsonArray {1, 2, 3, 2, 6, 1})) << run.output.toStdString();
}

// Each assignment to the grid is an undo step of its own, so three changes are taken back by
// exactly three undos.
TEST_F(ScriptingRunnerTest, GridSettingsChangeAndUndo)
{
    // showsGrid is set to the opposite of what it was, so the assignment is a real change whatever
    // the grid starts with. The refused 0 comes after the undos and therefore cannot disturb the
    // steps being counted.
    const ScriptRun run = script(QStringLiteral(R"(
        var grid = document.canvases[0].gridInfo;
        var before = [grid.majorGridSpacing, grid.showsGrid];
        grid.majorGridSpacing = 36;
        grid.showsGrid = !before[1];
        grid.gridColor = [65535, 0, 0];
        var after = [grid.majorGridSpacing, grid.showsGrid, grid.gridColor];
        document.undo(); document.undo(); document.undo();
        var bad = 0;
        try { grid.minorGridSteps = 0; } catch (e) { bad = e.number; }
        [after, [grid.majorGridSpacing, grid.showsGrid], before, bad])"),
                                 {QStringLiteral("--save"), path(QStringLiteral("grid.tavlo"))});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QJsonArray r = run.result().toArray();
    ASSERT_EQ(r.size(), 4) << run.output.toStdString();
    const QJsonArray after = r[0].toArray();
    EXPECT_EQ(after[0].toDouble(), 36);
    EXPECT_EQ(after[2].toArray(), (QJsonArray {1, 0, 0}));
    // The state after the undos is compared with what the script read at the start, not with fixed
    // numbers, so other default grid settings would not break the test.
    EXPECT_EQ(r[1].toArray(), r[2].toArray()) << "three changes, three steps back";
    EXPECT_EQ(r[3].toInt(), 6);
}

// The shape is renamed before the endless loop, so there is a change that could be saved by
// mistake. Neither the file named by --save nor the opened document may show it.
TEST_F(ScriptingRunnerTest, AScriptThatRunsTooLongIsStoppedAndNothingIsSaved)
{
    const QString doc = threeGraphics();
    const QByteArray before = contents(doc);
    // If the document could not be read, the comparison at the end would set empty against empty
    // and prove nothing.
    ASSERT_FALSE(before.isEmpty());
    const QString out = path(QStringLiteral("never.tavlo"));
    // The limit of one second is the program's own; the 30000 milliseconds are how long the test
    // waits for the process, far enough beyond it that a limit that does not work shows as a
    // failure here.
    const ScriptRun run = script(QStringLiteral("document.canvases[0].shapes[0].name = 'changed'; while (true) {}"),
                           {QStringLiteral("--doc"), doc, QStringLiteral("--save"), out, QStringLiteral("--time-limit"),
                            QStringLiteral("1")},
                           {}, 30000);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.startsWith(QStringLiteral("error -128: "))) << run.errors.toStdString();
    EXPECT_FALSE(QFile::exists(out)) << "a failed script saves nothing";
    EXPECT_EQ(contents(doc), before);
}

// A step is judged by a text of eight properties of the graphics, so an undo that restores the
// changed property but disturbs another of them is noticed too.
TEST_F(ScriptingRunnerTest, EachChangeIsOneUndoStepThatRestoresItExactly)
{
    const QString doc = threeGraphics();
    // Four changes give five states, numbered 0 to 4. The loop starts at states.length - 2 = 3,
    // the state before the last change, and goes down to 0 with one undo each. The redo must then
    // lead to state 1, which makes five answers in all.
    const ScriptRun run = script(QStringLiteral(R"(
        function dump() {
            return JSON.stringify(document.canvases[0].graphics.map(function (g) {
                return [g.name, g.origin, g.size, g.strokeColor, g.thickness, g.notes, g.userData, g.fillColor];
            }));
        }
        var s = document.canvases[0].shapes[0];
        var states = [dump()];
        s.fillColor = [0, 0, 1]; states.push(dump());
        s.origin = [300, 300]; states.push(dump());
        s.thickness = 5; states.push(dump());
        app.make("shape", {at: document.canvases[0], properties: {name: "new", origin: [5, 5]}}); states.push(dump());
        var restored = [];
        for (var i = states.length - 2; i >= 0; --i) {
            document.undo();
            restored.push(dump() === states[i]);
        }
        document.redo();
        restored.push(dump() === states[1]);
        restored)"),
                           {QStringLiteral("--doc"), doc});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.result().toArray(), (QJsonArray {true, true, true, true, true})) << run.output.toStdString();
}

// Setting a parameter that belongs to another kind of shape turns the shape into that kind:
// starPoints makes a star, arrowWidth an arrow, an angle a wedge. The bounds stay as they were,
// and values out of range are brought to the nearest limit instead of being refused.
TEST_F(ScriptingRunnerTest, AdjustableShapesPaddingAndFreeOutlines)
{
    // The script notes values in out right after each change, because the next one may turn the
    // shape into something else. The order also matters for the undo, which directly follows
    // endAngle and so takes back exactly the change from arrow to wedge.
    const ScriptRun run = script(QStringLiteral(R"(
        var c = document.canvases[0];
        var s = app.make("shape", {at: c, properties: {origin: [10, 20], size: [100, 50]}});
        var out = {plain: [s.starPoints, s.innerRadius, s.endAngle, s.arrowWidth, s.shaftHeight, s.pointList]};
        s.starPoints = 7;
        out.star = [s.shapeName, s.starPoints, s.origin, s.size];
        s.innerRadius = 0.5;
        out.radius = [s.starPoints, s.innerRadius];
        s.arrowWidth = -5;
        out.arrow = [s.shapeName, s.arrowWidth, s.starPoints];
        s.shaftHeight = 1.5; out.arrow.push(s.shaftHeight);
        s.shaftHeight = -0.2; out.arrow.push(s.shaftHeight);
        s.endAngle = 90;
        out.wedge = [s.shapeName, s.startAngle, s.endAngle, s.origin, s.size];
        document.undo();
        out.undone = [s.shapeName, s.shaftHeight];
        s.sidePadding = 12.7;
        out.padding = [s.sidePadding, s.topBottomPadding];
        s.topBottomPadding = 3;
        out.padding.push(s.topBottomPadding, s.sidePadding);
        var b = app.make("shape", {at: c});
        b.pointList = [[0, 0], [0, 0], [100, 0], [100, 0], [100, 0], [100, 100], [100, 100], [0, 100], [0, 100]];
        out.outline = [b.shapeName, b.pointList.length, b.pointList[5], b.origin, b.size];
        out)"), {QStringLiteral("--save"), path(QStringLiteral("shapes.tavlo"))});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QJsonObject out = run.result().toObject();
    // A plain rectangle has none of these parameters: the numbers read as 0 and the list of points
    // as null, with no error.
    EXPECT_EQ(out[u"plain"].toArray(), (QJsonArray {0, 0, 0, 0, 0, QJsonValue::Null})) << run.output.toStdString();
    // A rectangle turns into a star in the same bounds.
    EXPECT_EQ(out[u"star"].toArray(), (QJsonArray {QStringLiteral("AdjustableStar"), 7, QJsonArray {10, 20}, QJsonArray {100, 50}}));
    // innerRadius belongs to the star as well, so setting it keeps the kind and the seven points.
    EXPECT_EQ(out[u"radius"].toArray(), (QJsonArray {7, 0.5}));
    // The arrow keeps its parameters in the shape's ranges (0.05 ... 1).
    EXPECT_EQ(out[u"arrow"].toArray(), (QJsonArray {QStringLiteral("AdjustableArrow"), 0.05, 0, 1, 0.05}));
    EXPECT_EQ(out[u"wedge"].toArray(),
              (QJsonArray {QStringLiteral("AdjustableWedge"), 0, 90, QJsonArray {10, 20}, QJsonArray {100, 50}}));
    // One undo brings back both the kind and its parameter: the arrow has the shaft height of 0.05
    // it had before it became a wedge.
    EXPECT_EQ(out[u"undone"].toArray(), (QJsonArray {QStringLiteral("AdjustableArrow"), 0.05}));
    // Padding is whole points; the side padding brings the linked top and bottom along.
    EXPECT_EQ(out[u"padding"].toArray(), (QJsonArray {12, 12, 3, 12}));
    // The nine points are kept with their repeats, and the one at index 5 is [100, 100]. Origin
    // and size follow from the points, which reach from 0 to 100 both ways.
    EXPECT_EQ(out[u"outline"].toArray(),
              (QJsonArray {QStringLiteral("Bezier"), 9, QJsonArray {100, 100}, QJsonArray {0, 0}, QJsonArray {100, 100}}))
        << run.output.toStdString();

    struct Case
    {
        // Not a whole script here but the value that is assigned to pointList, put into the script
        // below in place of %1.
        const char *script;
        int number;
    };
    // Nine points were accepted above. Eight and three are lists of points but no outline and give
    // -10024, while a value that is no list at all gives -10001.
    const Case cases[] = {
        {"[[0,0],[1,1],[2,2],[3,3],[4,4],[5,5],[6,6],[7,7]]", -10024},
        {"[[0,0],[1,1],[2,2]]", -10024},
        {"7", -10001},
    };
    for (const Case &c : cases) {
        // The shape's name is read after the refusal, in the catch block, and must still be
        // "Rectangle": an outline that is refused does not turn the shape into a free one.
        const ScriptRun bad = script(QStringLiteral(R"(
            var s = app.make("shape", {at: document.canvases[0]});
            try { s.pointList = %1; } catch (e) { [e.number, s.shapeName] })").arg(QString::fromUtf8(c.script)),
                                     {QStringLiteral("--save"), path(QStringLiteral("bad.tavlo"))});
        EXPECT_EQ(bad.result().toArray(), (QJsonArray {c.number, QStringLiteral("Rectangle")})) << c.script << bad.output.toStdString();
    }
    // Only the start angle is given. The shape becomes a wedge all the same, and its end angle
    // reads 270.
    const ScriptRun start = script(QStringLiteral(R"(
        var s = app.make("shape", {at: document.canvases[0]});
        s.startAngle = 30;
        [s.shapeName, s.startAngle, s.endAngle])"),
                                     {QStringLiteral("--save"), path(QStringLiteral("start.tavlo"))});
    EXPECT_EQ(start.result().toArray(), (QJsonArray {QStringLiteral("AdjustableWedge"), 30, 270})) << start.output.toStdString();
}

// Margins and collapsing are changed in turn and then taken back by two undos, which shows which
// of the assignments counted as steps.
TEST_F(ScriptingRunnerTest, SubgraphMarginsAndCollapsing)
{
    // collapsed is set twice on purpose. The first undo expands the subgraph, and the second
    // reaches the change made before collapsing, the right margin, which goes from 30 back to 18.
    const ScriptRun run = script(QStringLiteral(R"(
        var c = document.canvases[0];
        var a = app.make("shape", {at: c, properties: {origin: [10, 10]}});
        var b = app.make("shape", {at: c, properties: {origin: [200, 10]}});
        var g = app.assemble([a, b], {subgraph: true});
        function margins() { return [g.topMargin, g.leftMargin, g.bottomMargin, g.rightMargin]; }
        var out = {kind: [g.class, g.collapsed], margins: [margins()]};
        g.topMargin = -4; out.margins.push(margins());
        g.rightMargin = 30; out.margins.push(margins());
        g.collapsed = true;
        g.collapsed = true;
        out.collapsed = [g.collapsed];
        document.undo();
        out.collapsed.push(g.collapsed);
        document.undo();
        out.margins.push(margins());
        out)"),
                                 {QStringLiteral("--save"), path(QStringLiteral("subgraph.tavlo"))});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QJsonObject out = run.result().toObject();
    EXPECT_EQ(out[u"kind"].toArray(), (QJsonArray {QStringLiteral("Subgraph"), false})) << run.output.toStdString();
    // The margins start at 18 on each side, a negative top margin becomes 0, the right one becomes
    // 30 and is then undone. The 0 at the top stays, as no third undo is made.
    EXPECT_EQ(out[u"margins"].toArray(), (QJsonArray {QJsonArray {18, 18, 18, 18}, QJsonArray {0, 18, 18, 18},
                                                      QJsonArray {0, 18, 18, 30}, QJsonArray {0, 18, 18, 18}}));
    // Collapsing what is collapsed is no step of its own: one undo expands it again.
    EXPECT_EQ(out[u"collapsed"].toArray(), (QJsonArray {true, false}));
}

// The same script runs twice, and --trust is the only difference. Without it openURL throws error
// 4, which ends the run; with it the sent script works on the open document.
TEST_F(ScriptingRunnerTest, ScriptsSentByURLRunOnlyWithTrust)
{
    const QString doc = threeGraphics();
    // The sent script is encoded so that its quotes, braces and spaces survive as one query value.
    // The last line looks for the shape it makes, so it is true only if that script has already
    // run when openURL returns.
    const QString source = QStringLiteral(R"(
        app.openURL("vantatavlo:///run?script=" + encodeURIComponent(
            'app.make("shape", {at: document.canvases[0], properties: {name: "sent"}})'));
        document.canvases[0].graphics.byName("sent") !== null)");
    const ScriptRun refused = script(source, {QStringLiteral("--doc"), doc});
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_TRUE(refused.errors.contains(QLatin1String("Refused without --trust"))) << refused.errors.toStdString();
    EXPECT_TRUE(refused.errors.contains(QLatin1String("error 4: "))) << refused.errors.toStdString();

    const ScriptRun trusted = script(source, {QStringLiteral("--doc"), doc, QStringLiteral("--trust")});
    EXPECT_EQ(trusted.exitCode, 0) << trusted.errors.toStdString();
    // The whole JSON value is compared, so a string or a number that merely counts as true would
    // not pass.
    EXPECT_EQ(trusted.result(), QJsonValue(true));

}

// A run from the command line has no window, so the alert fails with error 4 and exit code 1
// instead of waiting for an answer nobody can give.
TEST_F(ScriptingRunnerTest, AnAlertWithNoWindowToShowItOnIsAnError)
{
    const ScriptRun run = script(QStringLiteral("app.displayAlert('Hello!')"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains(QLatin1String("error 4: An alert needs the application's windows."))) << run.errors.toStdString();
}

// Refusal, installation, names that lead elsewhere and an existing link are tried one after the
// other on the same scripts folder, so each part also sees what the earlier ones left there.
TEST_F(ScriptingRunnerTest, AnInstallLinkWritesItsScriptIntoTheScriptsFolderOnlyWithTrustAndNeverRunsIt)
{
    const QString folder = path(QStringLiteral("data/vantaworks/VantaTavlo/Scripts"));
    // The text ends with a call that makes a document. If installing ran it, app.documents.length,
    // the value of the installing script, would be 1 instead of 0.
    const QString plugIn = QStringLiteral("({name: 'Sent', actions: {Go: function () {}}}); app.make('document')");
    // The name and the script arrive as args and are encoded on their way into the link, so a
    // slash or a dot in a name reaches the program as it was given.
    const QString install = QStringLiteral("app.openURL('vantatavlo:///install?name=' + encodeURIComponent(args[0]) + "
                                           "'&script=' + encodeURIComponent(args[1])); app.documents.length");
    const ScriptRun refused = script(install, {}, {QStringLiteral("Sent"), plugIn});
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_TRUE(refused.errors.contains(QLatin1String("error 4: "))) << refused.errors.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/Sent.js")));

    const ScriptRun trusted = script(install, {QStringLiteral("--trust")}, {QStringLiteral("Sent"), plugIn});
    ASSERT_EQ(trusted.exitCode, 0) << trusted.errors.toStdString();
    EXPECT_EQ(trusted.result(), QJsonValue(0)) << "installing runs nothing of the script";
    QFile installed(folder + QStringLiteral("/Sent.js"));
    ASSERT_TRUE(installed.open(QIODevice::ReadOnly));
    // The text is stored unchanged, quotes and punctuation included, after its way through the
    // encoded link.
    EXPECT_EQ(QString::fromUtf8(installed.readAll()), plugIn);
    installed.close();

    // Names that would leave the scripts folder write nothing, anywhere.
    for (const char *name : {"../Escaped.js", "sub/Escaped.js", "..", ".hidden.js", "/Escaped.js"}) {
        // Names the entry in the report if a check below fails, as the expectations are the same
        // for the whole list.
        SCOPED_TRACE(name);
        const ScriptRun escaped = script(install, {QStringLiteral("--trust")}, {QString::fromLatin1(name), plugIn});
        EXPECT_NE(escaped.exitCode, 0);
        EXPECT_TRUE(escaped.errors.contains(QLatin1String("not a name for a file of the scripts folder")))
            << escaped.errors.toStdString();
    }
    // Hidden files are listed as well; otherwise a stray .hidden.js would go unnoticed. Sent.js
    // from the trusted run must be the only file.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList {QStringLiteral("Sent.js")});
    // This is where "../Escaped.js" would land, one folder above the scripts.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("data/vantaworks/VantaTavlo/Escaped.js"))));

    // A link of that name in the folder (to a file elsewhere) is not written through.
    const QString outside = path(QStringLiteral("outside.js"));
    QFile target(outside);
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    target.write("// mine");
    target.close();
    // The link is made under a name that passes the check of names, so what is tested is the
    // existing entry in the folder, not the spelling.
    ASSERT_TRUE(QFile::link(outside, folder + QStringLiteral("/Linked.js")));
    const ScriptRun linked = script(install, {QStringLiteral("--trust")}, {QStringLiteral("Linked.js"), plugIn});
    EXPECT_NE(linked.exitCode, 0);
    // The file is opened anew, so its present contents are read and not anything left from writing
    // it.
    ASSERT_TRUE(target.open(QIODevice::ReadOnly));
    EXPECT_EQ(target.readAll(), QByteArray("// mine"));
}

// A failed export must say so in its error and exit code and print nothing as a result. A good one
// is judged by the file itself, first by its opening bytes and then by its size in pixels.
TEST_F(ScriptingRunnerTest, AFailedExportIsAnErrorAndAGoodOneWritesTheFile)
{
    const QString doc = threeGraphics();
    // The folder does not exist, so the file cannot be written whatever the document holds.
    const ScriptRun failed = script(QStringLiteral("document.export('/nonexistent/folder/x.png', 'public.png')"),
                              {QStringLiteral("--doc"), doc});
    EXPECT_NE(failed.exitCode, 0);
    EXPECT_TRUE(failed.errors.startsWith(QLatin1String("error 6: "))) << failed.errors.toStdString();
    EXPECT_TRUE(failed.output.isEmpty());

    const QString png = path(QStringLiteral("x.png"));
    const ScriptRun written = script(QStringLiteral("document.export(args[0], 'public.png')"), {QStringLiteral("--doc"), doc}, {png});
    EXPECT_EQ(written.exitCode, 0) << written.errors.toStdString();
    QFile file(png);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Only the first four of the eight bytes are compared. The escape \x89 ends before the P,
    // which is no hexadecimal digit.
    EXPECT_TRUE(file.read(8).startsWith("\x89PNG"));

    // The area and the scale of the options: twice the pixels of the same area at scale 1.
    const QString one = path(QStringLiteral("one.png")), two = path(QStringLiteral("two.png"));
    const QString svg = path(QStringLiteral("scaled.svg"));
    // The area is given once by name and once by the code "VTe1". Both have to mean the same area,
    // or the sizes compared below would not be in the ratio of the scales. The SVG is tried with a
    // scale to see it refused, and a 0 would mean it was accepted.
    const ScriptRun scaled = script(QStringLiteral(R"(
        document.export(args[0], "public.png", {area: "all objects"});
        document.export(args[1], "public.png", {area: "VTe1", scale: 2});
        var refused = 0;
        try { document.export(args[2], "public.svg-image", {scale: 2}); } catch (e) { refused = e.number; }
        refused)"),
                                    {QStringLiteral("--doc"), doc}, {one, two, svg});
    ASSERT_EQ(scaled.exitCode, 0) << scaled.errors.toStdString();
    EXPECT_EQ(scaled.result().toInt(), 6) << "an SVG has no scale";
    // The refusal comes before anything is written, so not even an empty file is there.
    EXPECT_FALSE(QFile::exists(svg));
    const QImage small(one), large(two);
    // Two images that failed to load would both have an empty size, and twice nothing is nothing,
    // so the comparison below needs a real image first.
    ASSERT_FALSE(small.isNull());
    EXPECT_EQ(large.size(), small.size() * 2);
}

// Completeness is checked from outside once the process has ended: the two exported files are read
// whole, the settings from their file, and the answer from the output.
TEST_F(ScriptingRunnerTest, ARunEndsOnceItsFilesItsSettingsAndItsAnswerAreWritten)
{
    // The runner ends the process without taking the application down: what it exported, the
    // settings the run changed (the opened document joins the recent ones) and the answer on
    // standard output must all be complete by then, also for the second of two exports.
    const QString doc = threeGraphics();
    const QString first = path(QStringLiteral("first.svg")), second = path(QStringLiteral("second.svg"));
    const ScriptRun run = script(QStringLiteral(R"(
        document.export(args[0], "public.svg-image");
        document.export(args[1], "public.svg-image");
        "exported")"),
                                 {QStringLiteral("--doc"), doc}, {first, second});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.result().toString(), QStringLiteral("exported"));
    QFile a(first), b(second);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    // The first file is kept in memory as the measure for the second: both come from the same
    // unchanged document, so a second export cut short by the end of the process would differ.
    const QByteArray drawn = a.readAll();
    EXPECT_TRUE(drawn.startsWith("<?xml")) << drawn.left(80).toStdString();
    // The closing tag is the end of an SVG, so finding it shows that the file was not cut off.
    // trimmed() allows for a line break after it.
    EXPECT_TRUE(drawn.trimmed().endsWith("</svg>"));
    EXPECT_EQ(b.readAll(), drawn);
    // The settings are read from the file the program wrote, named by its path, and not from the
    // settings of the test's own process.
    const QSettings settings(path(QStringLiteral("config/vantaworks/VantaTavlo.conf")), QSettings::IniFormat);
    EXPECT_TRUE(settings.value(QStringLiteral("RecentDocuments")).toStringList().contains(doc))
        << settings.value(QStringLiteral("RecentDocuments")).toString().toStdString();

    // A run that fails ends the same way: its error said, its exit code kept.
    const ScriptRun failed = script(QStringLiteral("document.export(args[0], 'public.svg-image'); throw new Error('late')"),
                                    {QStringLiteral("--doc"), doc}, {path(QStringLiteral("third.svg"))});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_TRUE(failed.errors.contains(QLatin1String("late"))) << failed.errors.toStdString();
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("third.svg"))).size() > 0);
}

// Unlike the endless loop in the script above, the time here is spent inside one call of the
// application, so the limit has to be noticed while the command works through its list.
TEST_F(ScriptingRunnerTest, ACommandWalkingALongListStopsAtTheTimeLimit)
{
    // Each line costs more than the last as the canvas grows: a hundred thousand would take
    // minutes. The command ends at the limit, and the runner saves nothing.
    const QString doc = threeGraphics();
    const QString out = path(QStringLiteral("never.tavlo"));
    // The list holds the same shape a hundred thousand times and is quickly built; the lines made
    // by connect are what takes the time.
    const ScriptRun run = script(QStringLiteral(R"(
        var c = document.canvases[0], a = c.shapes[0], b = c.shapes[1], targets = [];
        for (var i = 0; i < 100000; ++i) targets.push(b);
        a.connect(targets))"),
                                 {QStringLiteral("--doc"), doc, QStringLiteral("--save"), out, QStringLiteral("--time-limit"),
                                  QStringLiteral("2")},
                                 {}, 30000);
    EXPECT_EQ(run.exitCode, 1) << "still running after 30 s, or " << run.errors.toStdString();
    EXPECT_TRUE(run.errors.startsWith(QStringLiteral("error -128: "))) << run.errors.toStdString();
    EXPECT_FALSE(QFile::exists(out));
}

// The script keeps busy for one and a half seconds. A limit that overflowed to nothing or to a
// negative time would stop it before that, while the longest limit lets it reach 'done'.
TEST_F(ScriptingRunnerTest, ATimeLimitTooLongToCountIsTheLongestLimit)
{
    // Seconds beyond what milliseconds can hold once stopped every script at once.
    const ScriptRun run = script(QStringLiteral("var t = Date.now(); while (Date.now() - t < 1500) {} 'done'"),
                                 {QStringLiteral("--time-limit"), QStringLiteral("1e300")}, {}, 30000);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.result().toString(), QStringLiteral("done"));
}

// The program is started directly with an exact list of arguments, since the lists themselves are
// what is wrong here. Each case must end with exit code 2.
TEST_F(ScriptingRunnerTest, TheCommandLineIsCheckedBeforeAnythingRuns)
{
    QProcess process;
    // Gives the program an environment made for the fixture's home folder.
    process.setProcessEnvironment(AppTestSupport::programEnvironment(home.path()));
    struct Case
    {
        QStringList arguments;
        const char *error;
    };
    // A vector, because the loop below adds more rows. Each row holds the arguments and a piece of
    // the expected error. The test never creates x.js, and yet the rows naming it expect an error
    // about the options: these are checked before the file is looked for. A missing file has its
    // own error 3.
    std::vector<Case> cases = {
        {{QStringLiteral("--run"), QStringLiteral("x.js")}, "go with --headless"},
        {{QStringLiteral("--headless"), QStringLiteral("--run")}, "--run needs a value"},
        {{QStringLiteral("--headless"), QStringLiteral("--run"), QStringLiteral("x.js"), QStringLiteral("--time-limit"),
          QStringLiteral("soon")},
         "--time-limit needs a number"},

        {{QStringLiteral("--headless")}, "error 5: --headless needs --run FILE.js"},
        {{QStringLiteral("--headless"), QStringLiteral("--run"), path(QStringLiteral("none.js"))}, "error 3: "},
        // A device or a pipe never ends: it is refused before anything is read.
        {{QStringLiteral("--headless"), QStringLiteral("--run"), QStringLiteral("/dev/zero")}, "error 6: /dev/zero: the script is not a file"},
        {{QStringLiteral("--headless"), QStringLiteral("--run"), path(QStringLiteral("pipe.js"))}, "the script is not a file"},
    };
    // No finite positive number of seconds.
    for (const char *seconds : {"inf", "nan", "-inf", "1e400", "0"})
        cases.push_back({{QStringLiteral("--headless"), QStringLiteral("--run"), QStringLiteral("x.js"), QStringLiteral("--time-limit"),
                          QString::fromLatin1(seconds)},
                         "--time-limit needs a number"});
    // The pipe has to exist before the loop starts the program. No one writes to it, so a program
    // that opened it to read would wait for ever instead of refusing it.
    ASSERT_EQ(::mkfifo(path(QStringLiteral("pipe.js")).toLocal8Bit().constData(), 0600), 0);
    for (const auto &c : cases) {
        // The binary folder is a string set by the build and joined to the rest when this is
        // compiled, so the test runs the program that was built with it.
        process.start(QStringLiteral(VT_BINARY_DIR "/bin/vantatavlo"), c.arguments);
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 2) << c.error;
        // The text is searched, not compared from its start, as some rows give only a piece from
        // the middle of the message.
        EXPECT_TRUE(QString::fromUtf8(process.readAllStandardError()).contains(QLatin1String(c.error))) << c.error;
    }
}

// Exporting and saving to an existing folder must fail and leave it alone, except where the folder
// is itself a document package, which saving may write again.
TEST_F(ScriptingRunnerTest, AnExportOrASaveNeverReplacesAFolderOfOtherFiles)
{
    const QString doc = threeGraphics();
    const QString folder = path(QStringLiteral("deep"));
    // The file lies two folders down, so the comparison of contents also covers what is deep
    // inside.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/sub/subsub")));
    QFile kept(folder + QStringLiteral("/sub/subsub/b.txt"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("2");
    kept.close();
    const QByteArray before = contents(folder);

    const ScriptRun exported = script(QStringLiteral("document.export(args[0], 'public.png')"), {QStringLiteral("--doc"), doc}, {folder});
    EXPECT_EQ(exported.exitCode, 1);
    EXPECT_TRUE(exported.errors.startsWith(QLatin1String("error 6: "))) << exported.errors.toStdString();
    EXPECT_TRUE(exported.errors.contains(QLatin1String("is a folder"))) << exported.errors.toStdString();
    const ScriptRun saved = script(QStringLiteral("document.canvases[0].graphics.length"),
                                   {QStringLiteral("--doc"), doc, QStringLiteral("--save"), folder});
    // Exit code 3 belongs to the saving: the script itself succeeded, whereas the failed export
    // above happened inside the script and gives 1.
    EXPECT_EQ(saved.exitCode, 3);
    EXPECT_TRUE(saved.errors.contains(QLatin1String("is a folder"))) << saved.errors.toStdString();
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(contents(folder), before);

    // A document package is written again in its place.
    const QString package = path(QStringLiteral("package.tavlo"));
    ASSERT_TRUE(QDir().mkpath(package));
    // An empty data.plist in a folder with the document ending is enough for it to count as a
    // package, whatever the file holds.
    QFile data(package + QStringLiteral("/data.plist"));
    ASSERT_TRUE(data.open(QIODevice::WriteOnly));
    data.close();
    const ScriptRun again = script(QStringLiteral("1"), {QStringLiteral("--doc"), doc, QStringLiteral("--save"), package});
    EXPECT_EQ(again.exitCode, 0) << again.errors.toStdString();
    // Opening the package again and finding three graphics shows that the document really replaced
    // the empty data file.
    EXPECT_EQ(script(QStringLiteral("document.canvases[0].graphics.length"), {QStringLiteral("--doc"), package}).result().toInt(), 3);
}

// The limit covers more than the script's own statements: turning its result into JSON, copying
// arguments and reading a thrown value can run script code or walk huge data, and must end as
// well.
TEST_F(ScriptingRunnerTest, NoResultOrArgumentOutrunsTheTimeLimit)
{
    // A list that holds itself succeeds, with null in place of each inner reference. Doubling 40
    // times stands for 2^40 lists, and a length of 300000000 costs nothing to set but much to
    // write out, so both are refused with 6. A getter that never returns runs only when the result
    // or the error is read, and there the time limit ends it with -128.
    const struct
    {
        const char *script;
        int number; // 0: succeeds
    } cases[] = {
        {"var a = []; a.push(a, a); a", 0},
        {"var b = []; for (var i = 0; i < 40; ++i) b = [b, b]; b", 6},
        {"var a = []; a.length = 300000000; a", 6},
        {"({get x() { while (true) {} }})", -128},
        {"app.make.apply(app, new Array(100000))", 6},
        // What a script throws is read within the limit too.
        {"throw {get message() { while (true) {} }}", -128},
    };
    for (const auto &c : cases) {
        const ScriptRun run = script(QString::fromUtf8(c.script), {QStringLiteral("--time-limit"), QStringLiteral("2")}, {}, 30000);
        if (c.number == 0) {
            EXPECT_EQ(run.exitCode, 0) << c.script << ": " << run.errors.toStdString();
            // Both entries of the list are the list itself, hence two nulls.
            EXPECT_EQ(run.result().toArray(), (QJsonArray {QJsonValue::Null, QJsonValue::Null})) << c.script;
        } else {
            EXPECT_EQ(run.exitCode, 1) << c.script;
            EXPECT_TRUE(run.errors.startsWith(QStringLiteral("error %1: ").arg(c.number)))
                << c.script << " gave " << run.errors.toStdString();
        }
    }
}

// NaN and the infinities are refused in points, sizes, colours, plain numbers and the properties
// of a new shape alike, with error 6 each time.
TEST_F(ScriptingRunnerTest, NumbersThatAreNotFiniteAreRefusedAndNothingIsStored)
{
    const QString doc = threeGraphics();
    // A 0 in numbers would mark an assignment that went through. messages grows only on failure,
    // so index 4 is the message about thickness only while the cases before it fail too. The
    // values are compared as JSON text, where a stored NaN would show as null.
    const ScriptRun run = script(QStringLiteral(R"(
        var s = document.canvases[0].shapes[0];
        var origin = s.origin, size = s.size, fill = s.fillColor;
        var numbers = [], messages = [];
        [function () { s.origin = [NaN, 1]; }, function () { s.origin = {x: Infinity}; },
         function () { s.size = [Infinity, 5]; }, function () { s.fillColor = [NaN, 0, 0]; },
         function () { s.thickness = NaN; },
         function () { app.make("shape", {at: document.canvases[0], properties: {origin: [-Infinity, 0]}}); }
        ].forEach(function (f) { try { f(); numbers.push(0); } catch (e) { numbers.push(e.number); messages.push(e.message); } });
        [numbers, messages[4], JSON.stringify([s.origin, s.size, s.fillColor]) == JSON.stringify([origin, size, fill]),
         document.canvases[0].graphics.length])"),
                                 {QStringLiteral("--doc"), doc});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QJsonArray result = run.result().toArray();
    EXPECT_EQ(result[0].toArray(), (QJsonArray {6, 6, 6, 6, 6, 6})) << run.output.toStdString();
    EXPECT_EQ(result[1].toString(), QStringLiteral("Attempted to set thickness to a value of type number that is not finite (must be number)"));
    EXPECT_TRUE(result[2].toBool()) << run.output.toStdString();
    // The shape with an infinite origin was not made, so the three graphics of the document
    // remain.
    EXPECT_EQ(result[3].toInt(), 3);
}

// Reading arguments can run getters of the script, and these getters remove the very object the
// command is for. The command has to notice that after reading and give -1728, the same error as
// for an object removed beforehand.
TEST_F(ScriptingRunnerTest, ACommandWhoseArgumentsRemoveItsTargetChangesNothing)
{
    const QString saved = path(QStringLiteral("removed.tavlo"));
    // In turn: a goes while its list of targets is read, b while its user data is read, and the
    // canvas nc while the name of a new shape for it is read. For d the target e is already gone,
    // and f goes through a getter on a plain record. Five attempts, five errors.
    const ScriptRun run = script(QStringLiteral(R"(
        var c = document.canvases[0], numbers = [];
        function attempt(f) { try { f(); numbers.push(0); } catch (e) { numbers.push(e.number); } }
        var a = app.make("shape", {at: c}), b = app.make("shape", {at: c});
        var l = [b];
        Object.defineProperty(l, 0, {get: function () { a.remove(); return b; }});
        attempt(function () { a.connect(l); });
        attempt(function () { b.userData = {get a() { b.remove(); return "x"; }}; });
        var nc = app.make("canvas", {at: document});
        attempt(function () {
            app.make("shape", {at: nc, properties: {get name() { nc.remove(); return "z"; }}});
        });
        var d = app.make("shape", {at: c}), e = app.make("shape", {at: c});
        e.remove();
        attempt(function () { d.connect([e]); });
        // A record posing as an object of the application is read like any record.
        var f = app.make("shape", {at: c}), g = app.make("shape", {at: c});
        attempt(function () { f.connect({get __n() { f.remove(); return g; }}); });
        [numbers, c.lines.length, document.canvases.length])"),
                                 {QStringLiteral("--save"), saved});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QJsonArray result = run.result().toArray();
    EXPECT_EQ(result[0].toArray(), (QJsonArray {-1728, -1728, -1728, -1728, -1728})) << run.output.toStdString();
    EXPECT_EQ(result[1].toInt(), 0) << "no line glued to a removed graphic";
    // nc was removed by its own getter and stays removed, so only the first canvas is left.
    EXPECT_EQ(result[2].toInt(), 1);
}

// The getter on Object.prototype would remove a shape and throw if it were called, and the
// replaced functions would set ran. Both traces are read at the end.
TEST_F(ScriptingRunnerTest, ScriptCodeThatACommandMeetsChangesNothing)
{
    // A command never runs a getter of a built-in prototype for an option the record leaves
    // out (the record's copy inherits nothing), and replaced built-ins are not the ones the
    // engine uses.
    const QString doc = threeGraphics();
    // properties is left out of the first command on purpose, so that a lookup through the
    // prototype would meet the getter. It is deleted again before the built-ins are replaced,
    // which keeps the two parts apart.
    const ScriptRun run = script(QStringLiteral(R"(
        var c = document.canvases[0], met = 0, ran = false;
        Object.defineProperty(Object.prototype, "properties", {configurable: true, get: function () {
            ++met;
            c.shapes[1].remove();
            throw new Error("mine");
        }});
        var made = app.make("shape", {at: c});
        delete Object.prototype.properties;
        Object.create = Object.defineProperty = Reflect.apply = function () { ran = true; return {}; };
        Map.prototype.has = WeakMap.prototype.get = function () { ran = true; return false; };
        var lines = c.shapes[0].connect([c.shapes[1]]);
        [met, c.shapes.length, lines.length, lines[0].source.name, ran, typeof made.name])"),
                                 {QStringLiteral("--doc"), doc});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // met is 0, the shapes are A, C and the new one, one line starts at A, ran is still false, and
    // the new shape has a name that is a string.
    EXPECT_EQ(run.result().toArray(), (QJsonArray {0, 3, 1, QStringLiteral("A"), false, QStringLiteral("string")}))
        << run.output.toStdString();
}

TEST_F(ScriptingRunnerTest, SettersOfBuiltInPrototypesNeverSeeACommandsArguments)
{
    // The copy of a command's arguments is filled before the command runs: an accessor a script
    // put on a built-in prototype for an index or a key of them neither takes a value in
    // passing nor hands one back to the command later. Lists inside records, records inside
    // lists and a "__proto__" key are copied as they are.
    const QString doc = threeGraphics();
    // metMaking is taken right after the first command, so it counts the accessors met in making
    // the shape alone. JSON.parse is used because it makes "__proto__" an ordinary key, while the
    // same word in an object literal would set the prototype and never reach the command as a key.
    const ScriptRun run = script(QStringLiteral(R"(
        var c = document.canvases[0], met = 0;
        var shapes = c.shapes, first = shapes[0], second = shapes[1];
        function trap(on, key) {
            Object.defineProperty(on, key, {configurable: true,
                get: function () { ++met; return 999; }, set: function () { ++met; }});
        }
        trap(Array.prototype, "0"); trap(Array.prototype, "1"); trap(Object.prototype, "origin");
        var made = app.make("shape", {at: c, properties: {origin: [30, 40], size: [50, 60], text: [{text: "A"}, {text: "B"}]}});
        var metMaking = met;
        first.connect([second, made]);
        delete Array.prototype[0]; delete Array.prototype[1]; delete Object.prototype.origin;
        var refused = "";
        try { app.make("shape", {at: c, properties: JSON.parse('{"__proto__": 5, "name": "N"}')}); } catch (e) { refused = e.message; }
        [metMaking, made.origin, made.size, made.text.text, first.outgoingLines.length, refused.indexOf("__proto__") >= 0])"),
                                 {QStringLiteral("--doc"), doc});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // A value read back from an accessor would be 999, so the origin [30, 40] shows that the given
    // one arrived. The two pieces of text are joined to "AB", and both targets got their line.
    EXPECT_EQ(run.result().toArray(), (QJsonArray {0, QJsonArray {30, 40}, QJsonArray {50, 60}, QStringLiteral("AB"), 2, true}))
        << run.output.toStdString();
}

// The error a script throws while its arguments are read comes back to the script itself, with its
// own message or value, and the command does nothing.
TEST_F(ScriptingRunnerTest, AnErrorWhileArgumentsAreReadIsTheScriptsAndChangesNothing)
{
    const QString doc = threeGraphics();
    // trapOn() wraps a record or a list so that reading one chosen key throws and other keys read
    // as usual. The six attempts cover the place of a new shape, its properties, the listing of
    // keys, a getter that throws a string, one that throws a number, and an entry of a list.
    const ScriptRun run = script(QStringLiteral(R"(
        var c = document.canvases[0], results = [];
        function attempt(f) {
            try { f(); results.push("went on"); } catch (e) { results.push(e instanceof Error ? e.message : String(e)); }
        }
        function trapOn(key, target) {
            return new Proxy(target, {get: function (t, k) { if (k === key) throw new Error("trap"); return t[k]; }});
        }
        attempt(function () { app.make("shape", trapOn("at", {at: c})); });
        attempt(function () { app.make("shape", trapOn("properties", {at: c, properties: {name: "P"}})); });
        attempt(function () { app.make("shape", new Proxy({}, {ownKeys: function () { throw new Error("keys"); }})); });
        attempt(function () { app.make("shape", {at: c, get properties() { throw "plain"; }}); });
        attempt(function () { c.shapes[0].name = {get x() { throw 7; }}; });
        attempt(function () { c.shapes[0].connect(trapOn("0", [c.shapes[1]])); });
        [results, c.graphics.length, c.shapes[0].name])"),
                                 {QStringLiteral("--doc"), doc});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QJsonArray result = run.result().toArray();
    // attempt() notes the message of an Error and the text of anything else, so the thrown 7
    // appears as "7". "went on" would mean that a command swallowed the error.
    EXPECT_EQ(result[0].toArray(), (QJsonArray {QStringLiteral("trap"), QStringLiteral("trap"), QStringLiteral("keys"),
                                                QStringLiteral("plain"), QStringLiteral("7"), QStringLiteral("trap")}))
        << run.output.toStdString();
    EXPECT_EQ(result[1].toInt(), 3) << "nothing made";
    EXPECT_EQ(result[2].toString(), QStringLiteral("A"));
}

// typeof gives "undefined" for a name that does not exist, where using the name would throw, so
// the script can ask for each of them. The 22 counts the classes offered to scripts and has to
// change with them.
TEST_F(ScriptingRunnerTest, NothingButTheApplicationsObjectsIsInstalled)
{
    const ScriptRun run = script(QStringLiteral(R"(
        [typeof require, typeof XMLHttpRequest, typeof Qt, typeof console, typeof print, typeof app,
         VantaTavlo.name, Object.keys(VantaTavlo.classes).length, app.windows.length,
         typeof app.__n, Reflect.ownKeys(app).length])"));
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QString undefined = QStringLiteral("undefined");
    // The last two entries say that app shows no inner handle named __n and no own keys at all.
    EXPECT_EQ(run.result().toArray(), (QJsonArray {undefined, undefined, undefined, undefined, undefined, QStringLiteral("object"),
                                                    QStringLiteral("VantaTavlo"), 22, 0, undefined, 0}));
}

// Started in a folder of the person's, the program and the modules it loads later (here those
// that write and finish a PDF) look for libraries only where they were built or installed:
// never in the working folder, where a library of the same name would be loaded in their place.
TEST_F(ScriptingRunnerTest, TheProgramLoadsNoLibraryFromTheFolderItIsStartedIn)
{
    const QString document = threeGraphics();
    // LD_DEBUG=libs makes the loader of glibc report on standard error each file it tries for a
    // library. That report is what the test reads from run.errors.
    extraEnvironment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("libs"));
    // The program is started in this folder, so a relative path tried by the loader would lead
    // here.
    workingFolder = home.path();
    const QString pdf = path(QStringLiteral("page.pdf"));
    const ScriptRun run = script(QStringLiteral("document.export(args[0], \"com.adobe.pdf\"); 1"), {QStringLiteral("--doc"), document}, {pdf});
    // The report of the loader is long, so only its last 2000 characters are shown, where a
    // failure of the run itself is likely to stand.
    ASSERT_EQ(run.exitCode, 0) << run.errors.right(2000).toStdString();
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);
    // Captures the path after "trying file=", up to the next blank.
    const QRegularExpression tried(QStringLiteral("trying file=(\\S+)"));
    QStringList files;
    for (auto match = tried.globalMatch(run.errors); match.hasNext();)
        files << match.next().captured(1);
    // A loader that does not know LD_DEBUG writes no such lines. The test is then skipped, since
    // an empty list would pass the check below without having looked at anything.
    if (files.isEmpty())
        GTEST_SKIP() << "the loader tells nothing of its search here";
    // The module is loaded late, during the export. Finding it in the list shows that the report
    // reaches that far, so the check for relative paths covers those searches too.
    EXPECT_TRUE(std::any_of(files.begin(), files.end(), [](const QString &file) { return file.contains(u"libqpdf"); }))
        << "the PDF was finished without its module";
    // A relative path is resolved against the working folder, so one such entry means that a
    // library was looked for there.
    QStringList relative;
    std::copy_if(files.begin(), files.end(), std::back_inserter(relative), [](const QString &file) { return QFileInfo(file).isRelative(); });
    // At most three paths are shown, and min() keeps first() from being asked for more than the
    // list has.
    EXPECT_TRUE(relative.isEmpty()) << relative.size() << " looked for in the working folder, the first "
                                    << relative.first(std::min<qsizetype>(relative.size(), 3)).join(u", ").toStdString();
}

} // namespace
