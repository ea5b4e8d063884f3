// tavlo-file end to end: its options, every failure and its message, the edits, the two
// outputs, and the replacement of the document that a failed write leaves intact.

#include "support/DocumentFixtures.h"

#include <tavlo-file/TavloFile.h>

#include <DocumentWalker/TavloDocumentReader.h>

#include <Vanta/Error.h>
#include <Vanta/PlistPieces.h>
#include <Vanta/VFCompression.h>
#include <Vanta/VFGzipStream.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <vector>

#include <sys/stat.h>

namespace {

using Dict = PlistDictionary;
using Array = PlistArray;

// Whole seconds in UTC, because a date in an XML property list has no fractions and would not come
// back equal otherwise.
const QDateTime someDate(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC);

// The document behind most cases. It has two canvases, one graphic with name, text and user info,
// one layer without a name, and a master canvas, so edits that must leave masters alone can be
// told from those that do not. The CanvasCount in its user info is deliberately not a number: the
// index must list it as text while the metadata must replace it by the real count.
Dict richDocument()
{
    return Dict{
        {QStringLiteral("Creator"), QStringLiteral("Ann")},
        {QStringLiteral("CreationDate"), someDate},
        {QStringLiteral("Modifier"), QStringLiteral("Bob")},
        {QStringLiteral("ModificationDate"), someDate},
        {QStringLiteral("QuickLookThumbnail"), QByteArray("png")},
        {QStringLiteral("QuickLookPreview"), QByteArray("pdf")},
        {QStringLiteral("UserInfo"),
         Dict{{QStringLiteral("Authors"), Array{QStringLiteral("Ann Author")}}, {QStringLiteral("CanvasCount"), QStringLiteral("bogus")}}},
        {QStringLiteral("Sheets"),
         Array{Dict{{QStringLiteral("SheetTitle"), QStringLiteral("Ground plan")},
                    {QStringLiteral("Layers"), Array{Dict{{QStringLiteral("Name"), QStringLiteral("Walls")}},
                                                     Dict{{QStringLiteral("Name"), QStringLiteral("Doors")}}}},
                    {QStringLiteral("GraphicsList"),
                     Array{Dict{{QStringLiteral("Name"), QStringLiteral("door")},
                                {QStringLiteral("Text"), Dict{{QStringLiteral("Text"), rtf(QStringLiteral("Front door, oak."))}}},
                                {QStringLiteral("UserInfo"), Dict{{QStringLiteral("cost"), 250}}}}}}},
               Dict{{QStringLiteral("SheetTitle"), QStringLiteral("Elevation")}, {QStringLiteral("Layers"), Array{Dict{}}}}}},
        {QStringLiteral("MasterSheets"),
         Array{Dict{{QStringLiteral("SheetTitle"), QStringLiteral("Master A")},
                    {QStringLiteral("Layers"), Array{Dict{{QStringLiteral("Name"), QStringLiteral("Master layer")}}}}}}},
    };
}

// A document without "Sheets": it is its own single canvas.
Dict singleCanvasDocument()
{
    return Dict{{QStringLiteral("SheetTitle"), QStringLiteral("Only")},
                {QStringLiteral("Layers"), Array{Dict{{QStringLiteral("Name"), QStringLiteral("Top")}}}}};
}

QByteArray program()
{
    // The full path, in the local encoding, since the program puts it in front of its messages and
    // these are compared byte by byte.
    return toolPath(QStringLiteral("tavlo-file")).toLocal8Bit();
}

QByteArray usage()
{
    const QByteArray p = program();
    // The version macro is a string literal and joins the text around it at compile time. Tabs and
    // newlines count, because most failure cases compare the whole output.
    return "Usage:\t" + p
           + " [--package] [--flat] [--quicklook] [--no-quicklook] [--compress=(no|gzip|bzip2)] [--store] tavlofile\n"
             "\t"
           + p + " --index-terms tavlofile\n\t" + p
           + " --document-metadata tavlofile\n"
             "\tThe file is rewritten whole beside itself and then replaces it, so an error leaves the old file\n"
             "\ntavlo-file (VantaTavlo) " VT_PROJECT_VERSION "\n";
}

// What the document reader finds at a path after the tool has run; document has no value if the
// read fails.
struct ReadBack
{
    std::optional<Dict> document;
    bool isPackage = false;
    // Stays -1 when the reader fails, which matches none of the expected compressions.
    int compression = -1;
};

ReadBack readBack(const QString &path)
{
    ReadBack result;
    result.document = readTavloPlistFromPath(QString(), path, &result.isPackage, &result.compression, nullptr);
    return result;
}

// Every file below a document, with its content: what "untouched" compares.
std::map<QString, QByteArray> snapshot(const QString &path)
{
    std::map<QString, QByteArray> files;
    // A single file is stored under the empty name, so files and packages can be compared by the
    // same map.
    if (!QFileInfo(path).isDir()) {
        files[QString()] = fileBytes(path);
        return files;
    }
    // The function calls itself for subfolders, so it needs a named type that it can capture by
    // reference. Keys are paths relative to the document, such as "QuickLook/Thumbnail.png".
    // Folders get no entry of their own, which is why some tests also compare folderEntries.
    std::function<void(const QString &)> visit = [&](const QString &relative) {
        const QString full = relative.isEmpty() ? path : path + QLatin1Char('/') + relative;
        for (const QString &name : folderEntries(full)) {
            const QString child = relative.isEmpty() ? name : relative + QLatin1Char('/') + name;
            if (QFileInfo(path + QLatin1Char('/') + child).isDir())
                visit(child);
            else
                files[child] = fileBytes(path + QLatin1Char('/') + child);
        }
    };
    visit(QString());
    return files;
}

// Gives each test a temporary folder of its own, and the means to fill it and to translate the
// placeholders in arguments and expected messages.
class TavloFileTest : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return m_folder.filePath(name); }

    // Writes the standard set of documents afresh and answers the arguments with the
    // placeholders %FLAT%, %GZIP%, %BZIP2%, %PACKAGE%, %SINGLE%, %GARBAGE% and %MISSING% replaced.
    QStringList prepare(const QStringList &arguments)
    {
        // The test loops call this once per case on the same folder, so everything from the case
        // before has to go, including files that a run may have left behind. A package is a folder
        // and needs the recursive removal.
        for (const QString &name : folderEntries(m_folder.path())) {
            QFileInfo info(path(name));
            if (info.isDir())
                QDir(info.filePath()).removeRecursively();
            else
                QFile::remove(info.filePath());
        }
        writeDocument(path(QStringLiteral("flat.tavlo")), richDocument(), DocumentForm::FlatXML);
        writeDocument(path(QStringLiteral("gzip.tavlo")), richDocument(), DocumentForm::FlatGzip);
        writeDocument(path(QStringLiteral("bzip2.tavlo")), richDocument(), DocumentForm::FlatBzip2);
        writeDocument(path(QStringLiteral("package.tavlo")), richDocument(), DocumentForm::Package);
        writeDocument(path(QStringLiteral("single.tavlo")), singleCanvasDocument(), DocumentForm::FlatXML);
        // The sixth and last entry. No missing.tavlo is written, so the %MISSING% placeholder
        // becomes a path at which nothing exists.
        writeBytes(path(QStringLiteral("garbage.tavlo")), "garbage");
        QStringList result;
        for (QString argument : arguments) {
            // The pattern "%%1%" with FLAT filled in gives "%FLAT%", which is replaced by the path
            // of flat.tavlo. Options without a placeholder pass through unchanged.
            for (const char *name : {"FLAT", "GZIP", "BZIP2", "PACKAGE", "SINGLE", "GARBAGE", "MISSING"})
                argument.replace(QStringLiteral("%%1%").arg(QLatin1String(name)),
                                 path(QString::fromLatin1(name).toLower() + QStringLiteral(".tavlo")));
            result.append(argument);
        }
        return result;
    }

    // Translates an expected message. The names are the same as in prepare, so a message can
    // mention exactly the path that was passed as an argument.
    QByteArray expand(QByteArray text) const
    {
        text.replace("%P%", program());
        // The usage text already contains the program's path and needs no further replacement.
        text.replace("%USAGE%", usage());
        for (const char *name : {"FLAT", "GZIP", "PACKAGE", "GARBAGE", "MISSING"})
            text.replace("%" + QByteArray(name) + "%",
                         path(QString::fromLatin1(name).toLower() + QStringLiteral(".tavlo")).toLocal8Bit());
        return text;
    }

    QTemporaryDir m_folder;
};

// One call that must change no document, either because it fails or because there is nothing to
// do.
struct FailureCase
{
    const char *name;
    QStringList arguments;
    int exitCode;
    const char *err;             // exact; %P% the program, %USAGE% the usage text
    bool errEndsWithUsage = false; // getopt_long adds its own complaint first
    // Where standard output goes if it is not to be captured. Each write to /dev/full fails with
    // "No space left on device", which tests the output errors without filling a disk.
    QString stdoutFile = {};
};

TEST_F(TavloFileTest, FailuresAndTheirMessagesLeaveTheDocumentsAlone)
{
    // Being asked for nothing and finding nothing to change both exit with 0, though each writes a
    // line to the error output; the other cases exit with 1. "--strip" is the beginning of several
    // option names, so getopt_long cannot choose one. The second compression option is refused
    // even though its value is valid.
    const std::vector<FailureCase> cases = {
        {"unknown option", {"--bogus", "%FLAT%"}, 1, "", true},
        {"missing argument of -c", {"%FLAT%", "-c"}, 1, "", true},
        {"missing argument of -o", {"%FLAT%", "-o"}, 1, "", true},
        {"ambiguous abbreviation", {"--strip", "%FLAT%"}, 1, "", true},
        {"second compression option", {"--compress=gzip", "-c", "bzip2", "%FLAT%"}, 1, "%USAGE%"},
        {"no path", {"--index-terms"}, 1, "%USAGE%"},
        {"unknown compression word", {"--compress=zip", "%FLAT%"}, 1, "%P%: unknown compression type\n%USAGE%"},
        {"more than one path", {"--index-terms", "%FLAT%", "%GZIP%"}, 1, "%P%: Too many arguments\n%USAGE%"},
        {"--quicklook without a path", {"--quicklook"}, 1, "%USAGE%"},
        {"nothing asked", {"%FLAT%"}, 0, "%P%: nothing to do\n"},
        {"--store alone", {"--store", "%FLAT%"}, 0, "%P%: nothing to do\n"},
        {"path not accessible", {"--index-terms", "%MISSING%"}, 1, "%MISSING%: No such file or directory\n"},
        {"path not accessible for an edit", {"--strip-creator", "%MISSING%"}, 1, "%MISSING%: No such file or directory\n"},
        {"unreadable document", {"--document-metadata", "%GARBAGE%"}, 1,
         "%P%: cannot read %GARBAGE%: The file is not a VantaTavlo document.\n"},
        {"nothing changed", {"--compress=gzip", "%GZIP%"}, 0, "%P%: no change to plist\n"},
        {"package with no other change", {"--package", "%PACKAGE%"}, 0, "%P%: no change to plist\n"},
        {"stripping what is absent", {"--strip-creator", "%SINGLE%"}, 0, "%P%: no change to plist\n"},
        {"terms not writable", {"--index-terms", "%FLAT%"}, 1, "%P%: cannot write terms: No space left on device\n", false,
         QStringLiteral("/dev/full")},
        {"metadata not writable", {"--document-metadata", "%FLAT%"}, 1,
         "%P%: cannot write info: No space left on device\n", false, QStringLiteral("/dev/full")},
    };
    for (const FailureCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList arguments = prepare(c.arguments);
        // Taken after prepare, which rewrites the documents, and before the run.
        const auto before = snapshot(m_folder.path());
        const ProgramRun run = runTool(QStringLiteral("tavlo-file"), arguments, c.stdoutFile);
        EXPECT_EQ(run.exitCode, c.exitCode);
        if (c.errEndsWithUsage) {
            // The wording of the complaint belongs to the C library, so only the end of the output
            // is compared.
            EXPECT_TRUE(run.err.endsWith(usage())) << run.err.toStdString();
            // The case must fail because of the option and not because the leftover arguments were
            // taken for several paths.
            EXPECT_FALSE(run.err.startsWith(program() + ": Too many")) << run.err.toStdString();
        } else {
            EXPECT_EQ(run.err.toStdString(), expand(c.err).toStdString());
        }
        // Compared with == inside EXPECT_TRUE, so a difference does not print the bytes of all
        // documents.
        EXPECT_TRUE(snapshot(m_folder.path()) == before) << "a document changed";
    }
}

// One successful edit, described as a change to the original dictionary instead of as a complete
// expected document.
struct EditCase
{
    const char *name;
    QStringList arguments; // the document is the last argument
    const char *err;
    // Applied to a fresh copy of the original in memory; the result must equal what the tool
    // wrote.
    std::function<void(Dict &)> expectedChange;
    int expectedCompression;
    // Looked at only for the package; the flat documents have no such folder.
    bool quickLookFolderRemains = true;
};

TEST_F(TavloFileTest, Edits)
{
    const auto unchanged = [](Dict &) {};
    // Used for the package as well: its property list holds these two keys besides the files in
    // the QuickLook folder, and both have to go.
    const auto withoutPreviews = [](Dict &d) {
        d.remove(u"QuickLookThumbnail");
        d.remove(u"QuickLookPreview");
    };
    // Takes the array out, changes each canvas in place and puts the array back. MasterSheets is
    // not touched, which is how the strip cases check that master canvases keep their names.
    const auto withSheets = [](Dict &d, const std::function<void(Dict &)> &change) {
        Array sheets = d.arrayValue(u"Sheets");
        for (Plist &sheet : sheets)
            change(sheet.dictionary());
        d.insert(QStringLiteral("Sheets"), sheets);
    };
    // Takes whatever dictionary holds the layers: a canvas of the rich document, or the whole
    // document where there is no Sheets key.
    const auto withoutLayerNames = [](Dict &canvas) {
        Array layers = canvas.arrayValue(u"Layers");
        for (Plist &layer : layers)
            layer.dictionary().remove(u"Name");
        canvas.insert(QStringLiteral("Layers"), layers);
    };
    // An edit keeps the compression the document had unless an option asks for another: removing
    // the previews of the gzip document still gives 1, and stripping the bzip2 document still
    // gives 2. A new compression is by itself reason enough to rewrite, so those cases expect an
    // unchanged dictionary. With --store the choices are written into the document, under
    // saveQuickLookFiles and FileType.
    const std::vector<EditCase> cases = {
        {"--compress without a value selects gzip", {"--compress", "%FLAT%"}, "", unchanged, 1},
        {"--compress=none", {"--compress=none", "%GZIP%"}, "", unchanged, 0},
        {"--compress=no", {"--compress=no", "%BZIP2%"}, "", unchanged, 0},
        {"-c with its value apart", {"-c", "gzip", "%BZIP2%"}, "", unchanged, 1},
        {"--compress=bzip2 rewrites an unchanged flat document", {"--compress=bzip2", "%FLAT%"}, "", unchanged, 2},
        {"abbreviated --comp", {"--comp=bzip2", "%FLAT%"}, "", unchanged, 2},
        {"--no-quicklook removes the previews of a flat document", {"--no-quicklook", "%GZIP%"}, "", withoutPreviews, 1},
        {"abbreviated --no", {"--no", "%FLAT%"}, "", withoutPreviews, 0},
        {"the last Quick Look mode counts", {"--quicklook=x", "--no-quicklook", "%FLAT%"}, "", withoutPreviews, 0},
        {"--no-quicklook removes a package's folder", {"--no-quicklook", "%PACKAGE%"},
         "%P%: removed QuickLook subdirectory\n", withoutPreviews, 0, false},
        {"--store --no-quicklook --flat",
         {"--store", "--no-quicklook", "--flat", "%FLAT%"}, "",
         [&](Dict &d) {
             withoutPreviews(d);
             d.insert(QStringLiteral("saveQuickLookFiles"), QStringLiteral("NO"));
             d.insert(QStringLiteral("FileType"), QStringLiteral("flat"));
         },
         0},
        {"--store --package on a package", {"-s", "-p", "%PACKAGE%"}, "",
         [](Dict &d) { d.insert(QStringLiteral("FileType"), QStringLiteral("package")); }, 0},
        {"--strip-canvas-names leaves master canvases", {"--strip-canvas-names", "%FLAT%"}, "",
         [&](Dict &d) { withSheets(d, [](Dict &canvas) { canvas.remove(u"SheetTitle"); }); }, 0},
        {"--strip-layer-names leaves master canvases", {"--strip-layer-names", "%FLAT%"}, "",
         [&](Dict &d) { withSheets(d, withoutLayerNames); }, 0},
        {"--strip-layer-names without Sheets", {"--strip-layer-names", "%SINGLE%"}, "", withoutLayerNames, 0},
        {"--strip-canvas-names without Sheets", {"--strip-canvas-names", "%SINGLE%"}, "",
         [](Dict &d) { d.remove(u"SheetTitle"); }, 0},
        {"--strip-creator", {"--strip-creator", "%PACKAGE%"}, "",
         [](Dict &d) {
             d.remove(u"Creator");
             d.remove(u"CreationDate");
         },
         0},
        {"--strip-modifier and -o", {"-o", "ignored", "--strip-modifier", "%BZIP2%"}, "",
         [](Dict &d) {
             d.remove(u"Modifier");
             d.remove(u"ModificationDate");
         },
         2},
    };
    for (const EditCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList arguments = prepare(c.arguments);
        // Relies on each case naming its document last; the path has been filled in by prepare.
        const QString document = arguments.last();
        const ProgramRun run = runTool(QStringLiteral("tavlo-file"), arguments);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.err.toStdString(), expand(c.err).toStdString());
        // An edit prints nothing on standard output, which is reserved for terms and metadata.
        EXPECT_TRUE(run.out.isEmpty());
        const ReadBack after = readBack(document);
        ASSERT_TRUE(after.document);
        // The two kinds of start document are told apart by file name, since a case stores only
        // the arguments.
        Dict original = document.endsWith(QStringLiteral("single.tavlo")) ? singleCanvasDocument() : richDocument();
        c.expectedChange(original);
        EXPECT_EQ(*after.document, original);
        EXPECT_EQ(after.compression, c.expectedCompression);
        const bool package = document.endsWith(QStringLiteral("package.tavlo"));
        // None of these options changes the form: --flat is given to a flat document only and
        // --package to a package only.
        EXPECT_EQ(after.isPackage, package);
        if (package) {
            EXPECT_EQ(QFileInfo::exists(document + QStringLiteral("/QuickLook")), c.quickLookFolderRemains);
        }
        // Nothing is left beside the document.
        EXPECT_EQ(folderEntries(m_folder.path()).size(), 6);
    }
}

// Unpacks the result with the compression function instead of the document reader, so the two
// steps, bzip2 and the list inside it, are checked apart.
TEST_F(TavloFileTest, RewritesCompressedDataAsAnXMLPropertyList)
{
    const QStringList arguments = prepare({QStringLiteral("--compress=bzip2"), QStringLiteral("%FLAT%")});
    ASSERT_EQ(runTool(QStringLiteral("tavlo-file"), arguments).exitCode, 0);
    const QByteArray bytes = fileBytes(arguments.last());
    // Guards the next step: were the file written without compression, the test would stop here
    // with a clear cause.
    ASSERT_TRUE(VFDataIsBzip2Compressed(bytes));
    const std::optional<QByteArray> xml = VFDataCreateUncompressedBzip2Data(bytes, nullptr);
    ASSERT_TRUE(xml);
    EXPECT_EQ(parsePlist(*xml), Plist(richDocument()));
}

// The terms of richDocument in the order of the walk, with or without the canvas titles.
Array expectedTerms(bool withCanvasTitles)
{
    // One entry of the result is an array holding the words of one text.
    const auto words = [](std::initializer_list<const char *> list) {
        Array array;
        for (const char *word : list)
            array.emplace_back(QString::fromUtf8(word));
        return Plist(array);
    };
    // Canvases come last to first, so "Elevation" precedes "Ground plan", and the layers run from
    // Doors to Walls. Words lose their punctuation: "Front door, oak." gives three. A user-info
    // entry begins with its key, as in cost and 250. The nameless layer of the second canvas adds
    // nothing, and neither does Authors, whose value is an array and not a string.
    Array terms;
    if (withCanvasTitles)
        terms.push_back(words({"Elevation"}));
    if (withCanvasTitles)
        terms.push_back(words({"Ground", "plan"}));
    terms.push_back(words({"door"}));
    terms.push_back(words({"Front", "door", "oak"}));
    terms.push_back(words({"cost", "250"}));
    terms.push_back(words({"Doors"}));
    terms.push_back(words({"Walls"}));
    terms.push_back(words({"Master", "A"}));
    terms.push_back(words({"Master", "layer"}));
    terms.push_back(words({"CanvasCount", "bogus"}));
    return terms;
}

TEST_F(TavloFileTest, IndexTermsComeFromTheDocumentBeforeItIsEdited)
{
    // Both options in one call, so the printed terms show whether the document was read before or
    // after the titles were removed.
    const QStringList arguments =
        prepare({QStringLiteral("--index-terms"), QStringLiteral("--strip-canvas-names"), QStringLiteral("%PACKAGE%")});
    const ProgramRun run = runTool(QStringLiteral("tavlo-file"), arguments);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, QByteArray());
    // The titles are still among the terms.
    EXPECT_EQ(parsePlist(run.out), Plist(expectedTerms(true)));
    // The document was stripped after the terms were printed.
    EXPECT_EQ(parsePlist(runTool(QStringLiteral("tavlo-file"), {QStringLiteral("--index-terms"), arguments.last()}).out),
              Plist(expectedTerms(false)));
}

TEST_F(TavloFileTest, IndexTermsSkipTextsWithoutWords)
{
    // The title consists of punctuation only and gives no entry. In the note, 'e9 is é in the
    // default code page, and 26085 and 26412 are the two characters of the third expected word
    // group. The rest shows where words split: "3.5" stays whole while "x-ray" becomes two.
    Dict document{{QStringLiteral("Sheets"),
                   Array{Dict{{QStringLiteral("SheetTitle"), QStringLiteral(" -- !? ")},
                              {QStringLiteral("UserInfo"), Dict{{QStringLiteral("k"), QStringLiteral("...")}}},
                              {QStringLiteral("GraphicsList"),
                               Array{Dict{{QStringLiteral("Notes"), rtf(QStringLiteral("caf\\'e9 \\u26085?\\u26412? 3.5 x-ray"))}}}}}}},
                  {QStringLiteral("UserInfo"), Dict{{QStringLiteral("when"), someDate}}}};
    QStringList arguments = prepare({QStringLiteral("--index-terms"), QStringLiteral("%FLAT%")});
    // prepare has just written the standard flat document to this path; it is replaced by the one
    // for this test.
    writeDocument(arguments.last(), document, DocumentForm::FlatXML);
    const ProgramRun run = runTool(QStringLiteral("tavlo-file"), arguments);
    ASSERT_EQ(run.exitCode, 0);
    // An entry holding only its key is dropped: the canvas user-info value "..." has no
    // words, and the document's date is no string.
    const Array expected{Array{QStringLiteral("caf\u00e9"), QStringLiteral("\u65e5\u672c"), QStringLiteral("3.5"),
                               QStringLiteral("x"), QStringLiteral("ray")}};
    EXPECT_EQ(parsePlist(run.out), Plist(expected));
}

TEST_F(TavloFileTest, DocumentMetadata)
{
    // "--doc" is an abbreviation that fits --document-metadata alone, so getopt_long accepts it.
    const QStringList arguments = prepare({QStringLiteral("--doc"), QStringLiteral("%GZIP%")});
    const ProgramRun run = runTool(QStringLiteral("tavlo-file"), arguments);
    EXPECT_EQ(run.exitCode, 0);
    const Plist metadata = parsePlist(run.out);
    // The layers are 2 on the first canvas, 1 on the second and 1 on the master, 4 in all. The
    // canvas count leaves the master out and is 2.
    const Dict expected{{QStringLiteral("Authors"), Array{QStringLiteral("Ann Author")}},
                        {QStringLiteral("CanvasCount"), 2}, // the count replaces the user-info entry
                        {QStringLiteral("LayerCount"), 4},
                        {QStringLiteral("GraphicCount"), 1}};
    EXPECT_EQ(metadata, Plist(expected));
    // The count has to be a number in the output, not text that happens to look like one.
    EXPECT_TRUE(metadata[u"LayerCount"].isInteger());
}

TEST_F(TavloFileTest, TermsThenMetadataInOneRun)
{
    // The options are given in the opposite order to the expected output: terms come first
    // whatever the order of the arguments.
    const QStringList arguments =
        prepare({QStringLiteral("--document-metadata"), QStringLiteral("--index-terms"), QStringLiteral("%SINGLE%")});
    const ProgramRun run = runTool(QStringLiteral("tavlo-file"), arguments);
    ASSERT_EQ(run.exitCode, 0);
    // The output is two complete property lists, one after the other. The closing tag and its
    // newline are 9 characters, so the cut falls right behind the first list.
    const qsizetype split = run.out.indexOf("</plist>\n") + 9;
    EXPECT_EQ(parsePlist(run.out.left(split)),
              Plist(Array{Array{QStringLiteral("Only")}, Array{QStringLiteral("Top")}}));
    EXPECT_EQ(parsePlist(run.out.mid(split)),
              Plist(Dict{{QStringLiteral("CanvasCount"), 1}, {QStringLiteral("LayerCount"), 1}, {QStringLiteral("GraphicCount"), 0}}));
}

// Runs the program inside the test process, with memory streams for its output.
class InProcessRun
{
public:
    explicit InProcessRun(const QStringList &arguments)
    {
        m_arguments.push_back(program());
        for (const QString &argument : arguments)
            m_arguments.push_back(argument.toLocal8Bit());
        // Built only after the last argument has been added, because it holds pointers into the
        // strings of m_arguments. Those must stay in place while the program runs.
        std::vector<char *> argv;
        for (QByteArray &argument : m_arguments)
            argv.push_back(argument.data());
        // Argument vectors end with a null pointer by C convention; it is not part of the count
        // passed on.
        argv.push_back(nullptr);
        char *outBuffer = nullptr;
        char *errBuffer = nullptr;
        size_t outSize = 0;
        size_t errSize = 0;
        // The memory streams store their buffer address and size in these variables, and the
        // values are dependable only after a flush or a close.
        TavloFileStreams streams{open_memstream(&outBuffer, &outSize), open_memstream(&errBuffer, &errSize)};
        exitCode = tavloFileMain(int(m_arguments.size()), argv.data(), streams);
        // Must come before the buffers are read, for only closing brings the addresses and sizes
        // up to date.
        std::fclose(streams.out);
        std::fclose(streams.err);
        // Copies by length and not up to a zero byte, and must happen before the buffers are
        // freed.
        out = QByteArray(outBuffer, qsizetype(outSize));
        err = QByteArray(errBuffer, qsizetype(errSize));
        // open_memstream allocates the buffer and leaves it to the caller; closing the stream does
        // not release it.
        std::free(outBuffer);
        std::free(errBuffer);
    }

    int exitCode = -1;
    QByteArray out;
    QByteArray err;

private:
    // Owns the characters that argv points to.
    std::vector<QByteArray> m_arguments;
};

// Tries a file and a package, since the two are replaced in different ways, and compares both the
// contents and the names in the folder.
TEST_F(TavloFileTest, AFailedWriteLeavesTheOldDocumentAndNoTemporary)
{
    for (const char *document : {"%FLAT%", "%PACKAGE%"}) {
        SCOPED_TRACE(document);
        const QStringList arguments = prepare({QStringLiteral("--strip-creator"), QString::fromLatin1(document)});
        const auto before = snapshot(m_folder.path());
        const QStringList entriesBefore = folderEntries(m_folder.path());
        // The switch is global, so it is set just before the run and turned off with -1 right
        // after it, ahead of the checks and of later runs in this process.
        TavloFileTesting::setWriteFailureAfter(16);
        const InProcessRun run(arguments);
        TavloFileTesting::setWriteFailureAfter(-1);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, program() + ": Could not write result to '" + arguments.last().toLocal8Bit()
                               + "': No space left on device");
        EXPECT_TRUE(snapshot(m_folder.path()) == before);
        EXPECT_EQ(folderEntries(m_folder.path()), entriesBefore);
        // Checks inside the package too, where a temporary could lie without showing in the outer
        // folder.
        EXPECT_EQ(folderEntries(path(QStringLiteral("package.tavlo"))),
                  (QStringList{QStringLiteral("QuickLook"), QStringLiteral("data.plist")}));
    }
}

TEST_F(TavloFileTest, AFailedCompressionLeavesTheDocumentAndFails)
{
    for (const char *compression : {"--compress=gzip", "--compress=bzip2"}) {
        SCOPED_TRACE(compression);
        // The edit is included so that there is a change to write besides the new compression;
        // neither may reach the file.
        const QStringList arguments =
            prepare({QString::fromLatin1(compression), QStringLiteral("--strip-creator"), QStringLiteral("%FLAT%")});
        const auto before = snapshot(m_folder.path());
        // Stays set until it is cleared, so it is cleared before anything else runs in this
        // process.
        TavloFileTesting::setCompressionFails(true);
        const InProcessRun run(arguments);
        TavloFileTesting::setCompressionFails(false);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, program() + ": could not compress: compression failed\n");
        EXPECT_TRUE(snapshot(m_folder.path()) == before);
    }
}

TEST_F(TavloFileTest, InProcessRunsStartAfreshAndKeepTheFileMode)
{
    const QStringList arguments = prepare({QStringLiteral("--strip-creator"), QStringLiteral("%FLAT%")});
    const QByteArray encoded = QFile::encodeName(arguments.last());
    // The tool replaces the document by a new file, which would get default permissions if the old
    // ones were not carried over. The mode 0640 makes that visible wherever the default differs
    // from it.
    ASSERT_EQ(::chmod(encoded.constData(), 0640), 0);
    const InProcessRun first(arguments);
    EXPECT_EQ(first.exitCode, 0);
    EXPECT_EQ(first.err, QByteArray());
    struct stat info;
    ASSERT_EQ(::stat(encoded.constData(), &info), 0);
    // st_mode also holds the file type; the mask leaves the permission bits only.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    // A second run in the same process parses its options from the start again.
    const InProcessRun second(arguments);
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(second.err, program() + ": no change to plist\n");
}

// The width and height of a PNG's header; none for bytes that are no PNG.
std::optional<std::pair<quint32, quint32>> pngSize(const QByteArray &png)
{
    // A PNG begins with 8 signature bytes and a 4-byte chunk length, so the name IHDR stands at
    // 12, the width at 16 and the height at 20. All of that needs 24 bytes, and the length is
    // checked before any of them is read by index.
    if (!png.startsWith("\x89PNG\r\n\x1a\n") || png.size() < 24 || png.mid(12, 4) != "IHDR")
        return std::nullopt;
    const auto number = [&](int at) {
        // The numbers are big-endian: 00 00 01 00 gives 256. The cast to quint8 comes first
        // because a plain char may be negative and would fill the upper bits with ones.
        return quint32(quint8(png[at])) << 24 | quint32(quint8(png[at + 1])) << 16 | quint32(quint8(png[at + 2])) << 8
               | quint32(quint8(png[at + 3]));
    };
    return std::pair {number(16), number(20)};
}

// A document with an image: embedded in its flat form, a file of its own in a package.
Dict documentWithImage(bool embedded)
{
    Dict image {{QStringLiteral("ImageID"), 1}, {QStringLiteral("Extension"), QStringLiteral("png")}};
    if (embedded)
        image.insert(QStringLiteral("Data"), QByteArray("image bytes"));
    else
        image.insert(QStringLiteral("File"), QStringLiteral("image1.png"));
    // The rest is richDocument, including the previews; tests that expect those elsewhere remove
    // the two keys themselves.
    Dict document = richDocument();
    document.insert(QStringLiteral("ImageList"), Array {image});
    return document;
}

TEST_F(TavloFileTest, QuickLookDrawsTheThumbnailTheApplicationStores)
{
    // A flat document: the thumbnail leads its property list; nothing else changes.
    const QString flat = path(QStringLiteral("sample.tavlo"));
    // Works on a copy, because the tool rewrites the file it is given.
    ASSERT_TRUE(QFile::copy(QStringLiteral(VT_SOURCE_DIR "/resources/samples/Sample.tavlo"), flat));
    const ReadBack before = readBack(flat);
    ASSERT_TRUE(before.document);
    ProgramRun run = runTool(QStringLiteral("tavlo-file"), {QStringLiteral("--quicklook"), flat});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    ReadBack after = readBack(flat);
    ASSERT_TRUE(after.document);
    ASSERT_FALSE(after.document->isEmpty());
    // Position matters and not only presence: a program looking for the picture can stop reading
    // early.
    EXPECT_EQ(after.document->begin()->first, QStringLiteral("QuickLookThumbnail")) << "thumbnailers find it first";
    const QByteArray thumbnail = after.document->value(u"QuickLookThumbnail").toData();
    const auto size = pngSize(thumbnail);
    ASSERT_TRUE(size);
    // The longer side is 256 pixels; the shorter one depends on the shape of the canvas.
    EXPECT_EQ(std::max(size->first, size->second), 256u);
    // With the new key taken out again the document must equal the one from before the run.
    Dict withoutThumbnail = *after.document;
    withoutThumbnail.remove(u"QuickLookThumbnail");
    EXPECT_EQ(withoutThumbnail, *before.document);

    // --store with it records that the application writes the pictures again.
    Dict refused = *before.document;
    // Starts from a document that records a refusal of the pictures, so that there is something
    // for --store to undo. The entry is removed, not set to another value.
    refused.insert(QStringLiteral("saveQuickLookFiles"), QStringLiteral("NO"));
    writeDocument(flat, refused, DocumentForm::FlatGzip);
    run = runTool(QStringLiteral("tavlo-file"), {QStringLiteral("--quicklook"), QStringLiteral("--store"), flat});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    after = readBack(flat);
    ASSERT_TRUE(after.document);
    EXPECT_FALSE(after.document->contains(u"saveQuickLookFiles"));
    EXPECT_TRUE(after.document->value(u"QuickLookThumbnail").isData());
    // The document was written as gzip, and adding a thumbnail does not change that.
    EXPECT_EQ(after.compression, 1);

    // A package: its QuickLook folder gets the picture, and the run says so; its property
    // list stays as it was.
    const QString package = path(QStringLiteral("sample-package.tavlo"));
    writeDocument(package, *before.document, DocumentForm::Package);
    // The raw bytes are kept, since an equal dictionary would not show whether the list had been
    // rewritten.
    const QByteArray plist = fileBytes(package + QStringLiteral("/data.plist"));
    run = runTool(QStringLiteral("tavlo-file"), {QStringLiteral("--quicklook"), package});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.err, program() + ": wrote the Quick Look thumbnail\n");
    EXPECT_EQ(fileBytes(package + QStringLiteral("/data.plist")), plist);
    EXPECT_TRUE(pngSize(fileBytes(package + QStringLiteral("/QuickLook/Thumbnail.png"))));
    // The preview that writeDocument put there is left alone; only the thumbnail is new.
    EXPECT_EQ(fileBytes(package + QStringLiteral("/QuickLook/Preview.pdf")), QByteArray("%PDF-1.4 preview"));
    EXPECT_EQ(folderEntries(package + QStringLiteral("/QuickLook")),
              (QStringList {QStringLiteral("Preview.pdf"), QStringLiteral("Thumbnail.png")}));
    // With an edit of its property list as well: both are written, and said once.
    run = runTool(QStringLiteral("tavlo-file"), {QStringLiteral("--quicklook"), QStringLiteral("--strip-creator"), package});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // An exact comparison, so the line appearing twice would fail.
    EXPECT_EQ(run.err, program() + ": wrote the Quick Look thumbnail\n");
    after = readBack(package);
    ASSERT_TRUE(after.document);
    EXPECT_FALSE(after.document->contains(u"Creator"));
    EXPECT_TRUE(pngSize(fileBytes(package + QStringLiteral("/QuickLook/Thumbnail.png"))));

    // A document with no canvas to draw: a clear message, the document as it was.
    const QString empty = path(QStringLiteral("empty.tavlo"));
    // An empty Sheets array means no canvas at all, unlike a document without that key, which is
    // its own canvas.
    writeDocument(empty, Dict {{QStringLiteral("Sheets"), Array {}}}, DocumentForm::FlatXML);
    const QByteArray emptyBytes = fileBytes(empty);
    // The edit is asked for together with the thumbnail to show that one failure stops the whole
    // run: no part of it is written.
    run = runTool(QStringLiteral("tavlo-file"), {QStringLiteral("--quicklook"), QStringLiteral("--strip-creator"), empty});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(program() + ": cannot make the Quick Look thumbnail of " + empty.toLocal8Bit()))
        << run.err.toStdString();
    EXPECT_EQ(fileBytes(empty), emptyBytes);
}

// Converts each flat form into a package and back again, so the second step checks that the first
// one lost nothing.
TEST_F(TavloFileTest, PackageExpandsAFlatDocumentAndFlatFlattensAPackage)
{
    struct Case
    {
        const char *name;
        DocumentForm form;
        QStringList options;
        // The compression of the package's data.plist after the first conversion.
        int compression;
    };
    const std::vector<Case> cases = {
        {"flat XML to package", DocumentForm::FlatXML, {QStringLiteral("--package")}, 0},
        {"gzip to package, staying gzip", DocumentForm::FlatGzip, {QStringLiteral("-p")}, 1},
        {"bzip2 to package as XML", DocumentForm::FlatBzip2, {QStringLiteral("--package"), QStringLiteral("--compress=no")}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString document = path(QStringLiteral("images.tavlo"));
        // The path may hold a folder or a file from the case before. Each of the two calls handles
        // one kind and has no effect on the other.
        QDir(document).removeRecursively();
        QFile::remove(document);
        writeDocument(document, documentWithImage(true), c.form);
        ProgramRun run = runTool(QStringLiteral("tavlo-file"), c.options + QStringList {document});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        ReadBack after = readBack(document);
        ASSERT_TRUE(after.document);
        EXPECT_TRUE(after.isPackage);
        EXPECT_EQ(after.compression, c.compression);
        // The image is a file of the package; the previews are files of its QuickLook folder.
        EXPECT_EQ(folderEntries(document),
                  (QStringList {QStringLiteral("QuickLook"), QStringLiteral("data.plist"), QStringLiteral("image1.png")}));
        EXPECT_EQ(fileBytes(document + QStringLiteral("/image1.png")), QByteArray("image bytes"));
        EXPECT_EQ(fileBytes(document + QStringLiteral("/QuickLook/Thumbnail.png")), QByteArray("png"));
        EXPECT_EQ(fileBytes(document + QStringLiteral("/QuickLook/Preview.pdf")), QByteArray("pdf"));
        // In the package the image entry names a file, image1.png, in place of carrying the data,
        // and the previews have left the property list for the QuickLook folder.
        Dict expected = documentWithImage(false);
        expected.remove(u"QuickLookThumbnail");
        expected.remove(u"QuickLookPreview");
        EXPECT_EQ(*after.document, expected);
        EXPECT_EQ(folderEntries(m_folder.path()), QStringList {QStringLiteral("images.tavlo")}) << "nothing left beside it";

        // And back: the flat document it was.
        run = runTool(QStringLiteral("tavlo-file"), {QStringLiteral("--flat"), document});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        after = readBack(document);
        ASSERT_TRUE(after.document);
        EXPECT_FALSE(after.isPackage);
        EXPECT_TRUE(QFileInfo(document).isFile());
        // The image data and both previews are back in the property list, as in the document this
        // case began with.
        EXPECT_EQ(*after.document, documentWithImage(true));
        EXPECT_EQ(folderEntries(m_folder.path()), QStringList {QStringLiteral("images.tavlo")});
    }

    // --no-quicklook --store with --flat: no previews are taken along, the choice is recorded.
    const QString package = path(QStringLiteral("package.tavlo"));
    writeDocument(package, documentWithImage(false), DocumentForm::PackageGzip);
    // writeDocument stores the property list but not the image it names, so the file is added by
    // hand; without it the flattening would be refused.
    writeBytes(package + QStringLiteral("/image1.png"), "image bytes");
    const ProgramRun run = runTool(QStringLiteral("tavlo-file"),
                                   {QStringLiteral("--no-quicklook"), QStringLiteral("--store"), QStringLiteral("--flat"), package});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const ReadBack after = readBack(package);
    ASSERT_TRUE(after.document);
    EXPECT_FALSE(after.isPackage);
    // The package had a gzip property list, and the flat document takes that over.
    EXPECT_EQ(after.compression, 1);
    Dict expected = documentWithImage(true);
    expected.remove(u"QuickLookThumbnail");
    expected.remove(u"QuickLookPreview");
    // Both choices end up in the document: no previews from --no-quicklook, and the flat form from
    // --flat.
    expected.insert(QStringLiteral("saveQuickLookFiles"), QStringLiteral("NO"));
    expected.insert(QStringLiteral("FileType"), QStringLiteral("flat"));
    EXPECT_EQ(*after.document, expected);
}

TEST_F(TavloFileTest, AFlatteningThatWouldLoseSomethingLeavesThePackageAlone)
{
    struct Case
    {
        const char *name;
        // Makes the one change to a sound package that must stop the flattening.
        std::function<void(const QString &package)> prepare;
        const char *message;
    };
    // The first two cases hold something that has no place in a flat document, and the last two
    // lack an image that the document needs. Refusing is the only way to lose nothing, because the
    // flat file would replace the whole folder.
    const std::vector<Case> cases = {
        {"a version-control folder", [](const QString &package) { QDir().mkpath(package + QStringLiteral("/.git/objects")); },
         "the package holds \".git\", which a flat document cannot keep"},
        {"a file of another program", [](const QString &package) { writeBytes(package + QStringLiteral("/notes.txt"), "mine"); },
         "the package holds \"notes.txt\", which a flat document cannot keep"},
        {"a missing image file", [](const QString &package) { QFile::remove(package + QStringLiteral("/image1.png")); },
         "image1.png is not a regular file"},
        {"an image file that is a link",
         [this](const QString &package) {
             QFile::remove(package + QStringLiteral("/image1.png"));
             // The link leads to a file that exists and can be read, so it is refused for being a
             // link and not for being broken.
             writeBytes(path(QStringLiteral("elsewhere.png")), "not the package's");
             QFile::link(path(QStringLiteral("elsewhere.png")), package + QStringLiteral("/image1.png"));
         },
         "image1.png is not a regular file"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString package = path(QStringLiteral("package.tavlo"));
        // Each case starts from a complete package, so the damage done by the one before does not
        // add up.
        QDir(package).removeRecursively();
        writeDocument(package, documentWithImage(false), DocumentForm::Package);
        writeBytes(package + QStringLiteral("/image1.png"), "image bytes");
        c.prepare(package);
        // Taken after the damage, as the package in that state is what must survive.
        const auto before = snapshot(package);
        const ProgramRun run = runTool(QStringLiteral("tavlo-file"), {QStringLiteral("--flat"), package});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.startsWith(program() + ": cannot flatten " + package.toLocal8Bit() + ": ")) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        // Still a folder: the flat file did not take its place.
        EXPECT_TRUE(QFileInfo(package).isDir());
        EXPECT_TRUE(snapshot(package) == before);
    }

    // An image file name that leads out of the package reads nothing from there.
    const QString package = path(QStringLiteral("escape.tavlo"));
    Dict document = documentWithImage(false);
    // Seen from the package, this name is outside.png in the folder around it.
    document.insert(QStringLiteral("ImageList"),
                    Array {Dict {{QStringLiteral("ImageID"), 1}, {QStringLiteral("File"), QStringLiteral("../outside.png")}}});
    writeDocument(package, document, DocumentForm::Package);
    // The file exists, so a tool that followed the name would find it and succeed; the error must
    // come from the path alone.
    writeBytes(path(QStringLiteral("outside.png")), "outside");
    const auto before = snapshot(package);
    const ProgramRun run = runTool(QStringLiteral("tavlo-file"), {QStringLiteral("--flat"), package});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("leads out of the package")) << run.err.toStdString();
    EXPECT_TRUE(snapshot(package) == before);
}

TEST_F(TavloFileTest, AFailedConversionLeavesTheOldDocumentAndNoTemporary)
{
    for (const char *option : {"--package", "--flat"}) {
        SCOPED_TRACE(option);
        // Each option gets the form it has to convert, as a package given to --package would end
        // without writing. The std::string makes this a comparison of text and not of two
        // pointers.
        const QStringList arguments =
            prepare({QString::fromLatin1(option), QString::fromLatin1(option == std::string("--flat") ? "%PACKAGE%" : "%FLAT%")});
        const auto before = snapshot(m_folder.path());
        const QStringList entriesBefore = folderEntries(m_folder.path());
        // Makes the new form fail while it is being written, before it could replace the old one.
        TavloFileTesting::setWriteFailureAfter(16);
        const InProcessRun run(arguments);
        TavloFileTesting::setWriteFailureAfter(-1);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.startsWith(program() + ": Could not write result to '" + arguments.last().toLocal8Bit() + "': "))
            << run.err.toStdString();
        EXPECT_TRUE(snapshot(m_folder.path()) == before);
        // Finds a half-written package or file left beside the document, even an empty folder that
        // the snapshot would not list.
        EXPECT_EQ(folderEntries(m_folder.path()), entriesBefore);
    }
}

} // namespace

namespace {

// A document as the application writes it for a large diagram: the sample document's shapes
// (its styles) again and again, each with an identifier and a text of its own, and lines glued
// between them; over 256 MiB of XML, compressed.
QString writeLargeDocument(const QString &folder, int shapes)
{
    Error error;
    const std::optional<Dict> sample =
        readTavloPlistFromPath(QString(), QStringLiteral(VT_SOURCE_DIR "/resources/samples/Sample.tavlo"), nullptr,
                               nullptr, &error);
    if (!sample)
        return {};
    Plist document(*sample);
    // A reference into document, so the changes below land in the list that is written later. It
    // relies on the sample having a Sheets array with at least one canvas.
    Dict &canvas = document.dictionary().find(u"Sheets")->array().front().dictionary();
    // A copy, because the canvas's own list is replaced further down while these serve as
    // patterns.
    const Array models = canvas.arrayValue(u"GraphicsList");
    Array graphics;
    // One line for every two shapes: 120000 shapes need room for 180000 graphics.
    graphics.reserve(size_t(shapes + shapes / 2));
    for (int i = 0; i < shapes; ++i) {
        // Goes round the sample's graphics again and again; the ID and Text of the pattern are
        // then replaced by values of its own.
        Dict shape = models[size_t(i) % models.size()].toDictionary();
        shape.insert(QStringLiteral("ID"), i + 1);
        shape.insert(QStringLiteral("Text"), Dict{{QStringLiteral("Text"), rtf(QStringLiteral("Step %1").arg(i + 1))}});
        graphics.push_back(std::move(shape));
    }
    // Joins the shapes in pairs, 1 with 2, 3 with 4; with an odd number the last shape stays
    // alone. The line IDs start at shapes + 1, so they do not collide with those of the shapes.
    for (int i = 0; i + 1 < shapes; i += 2) {
        graphics.push_back(Dict{{QStringLiteral("Class"), QStringLiteral("LineGraphic")},
                                {QStringLiteral("ID"), shapes + i + 1},
                                {QStringLiteral("Points"), Array{QStringLiteral("{0, 0}"), QStringLiteral("{10, 0}")}},
                                {QStringLiteral("Tail"), Dict{{QStringLiteral("ID"), i + 1}}},
                                {QStringLiteral("Head"), Dict{{QStringLiteral("ID"), i + 2}}}});
    }
    canvas.insert(QStringLiteral("GraphicsList"), std::move(graphics));
    QByteArray compressed;
    VFStreamGzipCompressor compressor;
    bool written = true;
    qint64 textSize = 0;
    // The XML goes to the compressor piece by piece, so the whole text is never held in memory at
    // once.
    PlistIO::writeXML(document, [&](const char *bytes, qsizetype length) {
        textSize += length;
        // Once a write fails, written stays false and no later piece is compressed; the size is
        // still counted.
        written = written && compressor.write(bytes, length, &compressed, nullptr);
    });
    // Finishing writes what the compressor still holds and the gzip trailer. A text of 256 MiB or
    // less counts as a failure, so the test cannot pass on a document that is too small to prove
    // anything.
    if (!written || !compressor.finish(&compressed, nullptr) || textSize <= qint64(256) << 20)
        return {};
    const QString path = folder + QStringLiteral("/large.tavlo");
    QFile file(path);
    // A short write also fails here, instead of leaving a truncated document for the reader to
    // stumble over.
    if (!file.open(QIODevice::WriteOnly) || file.write(compressed) != compressed.size())
        return {};
    return path;
}

} // namespace

// A document whose text passes 1 GiB once expanded is read like the application reads it:
// the sample's property list with a run of blank space inside its top dictionary, compressed
// in concatenated gzip members so that the file itself stays small.
TEST(TavloFile, ReadsADocumentExpandingPastOneGibibyte)
{
    Error error;
    const std::optional<Dict> sample =
        readTavloPlistFromPath(QString(), QStringLiteral(VT_SOURCE_DIR "/resources/samples/Sample.tavlo"), nullptr,
                               nullptr, &error);
    ASSERT_TRUE(sample) << error.toString().toStdString();
    const QByteArray text = PlistIO::write(Plist(*sample), PlistIO::Format::XML);
    // The cut falls right behind the first "<dict>", where blanks may stand without changing the
    // list. sizeof counts the closing zero of the literal, hence the 1 taken off.
    const qsizetype split = text.indexOf("<dict>") + qsizetype(sizeof("<dict>") - 1);
    // If the tag is not found, indexOf gives -1 and split is 5, which fails this check against 6.
    ASSERT_GT(split, qsizetype(sizeof("<dict>") - 1));
    const qint64 memberSize = qint64(64) << 20;
    // The same compressed member is appended many times, which is much quicker than compressing a
    // gibibyte of blanks.
    const QByteArray blank =
        *VFDataCreateCompressedGzipData(QByteArray(memberSize, ' '), VFGzipHeader::Include, 9, nullptr);
    QByteArray document = *VFDataCreateCompressedGzipData(text.left(split), nullptr);
    qint64 expanded = text.size();
    // The count starts with the text itself, so for a sample below 64 MiB sixteen members are
    // enough: 16 * 64 MiB is exactly 1 GiB and the text takes it past that.
    for (; expanded <= (qint64(1) << 30); expanded += memberSize)
        document += blank;
    document += *VFDataCreateCompressedGzipData(text.mid(split), nullptr);
    // Confirms that the large size exists only after expansion, and that the tool is not being
    // tested with a large file.
    ASSERT_LT(document.size(), qint64(64) << 20);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("expanding.tavlo"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(document), document.size());
    // Closing writes out what the file object still buffers; the tool runs while the object is
    // alive and must see the whole document.
    file.close();

    const ProgramRun run = runTool(QStringLiteral("tavlo-file"), {QStringLiteral("--document-metadata"), path});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The count of the sample itself, which shows that the list was parsed to its end beyond the
    // blanks.
    EXPECT_EQ(parsePlist(run.out)[u"CanvasCount"].toInteger(), 1);
}

// The companions read the large documents the application writes (this one was once refused
// as too large to be read).
TEST(TavloFile, ReadsALargeDocument)
{
    QTemporaryDir folder;
    // Must be large enough for writeLargeDocument to reach its minimum text size; fewer shapes
    // could make it return no path.
    const int shapes = 120000;
    const QString path = writeLargeDocument(folder.path(), shapes);
    ASSERT_FALSE(path.isEmpty());
    const ProgramRun run = runTool(QStringLiteral("tavlo-file"), {QStringLiteral("--document-metadata"), path});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const Plist metadata = parsePlist(run.out);
    // 120000 shapes and 60000 lines. Each shape counts once, even if its pattern is a group.
    EXPECT_EQ(metadata[u"GraphicCount"].toInteger(), shapes + shapes / 2);
    EXPECT_EQ(metadata[u"CanvasCount"].toInteger(), 1);
}
