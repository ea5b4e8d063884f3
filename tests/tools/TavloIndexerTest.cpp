// The metadata extractor: the attributes of a document, and nothing for a file that is none.

#include "support/DocumentFixtures.h"

#include <TavloIndexer/TavloIndexer.h>

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Dict = PlistDictionary;
using Array = PlistArray;

// Both the import test and the command test use this document, so the counts they expect come from
// here. It has two canvases and one graphic. Second's two layer dictionaries make up the layer
// count of 2, since First has no Layers list.
Dict indexedDocument()
{
    // The RTF paragraph mark turns into a line break, so this one text gives the two lines Hello
    // and world in the expected content. The price entry becomes the line "price = 2.5".
    const Dict box{{QStringLiteral("Name"), QStringLiteral("box")},
                   {QStringLiteral("Text"), Dict{{QStringLiteral("Text"), rtf(QStringLiteral("Hello\\par world"))}}},
                   {QStringLiteral("Notes"), QString()},
                   {QStringLiteral("UserInfo"), Dict{{QStringLiteral("price"), 2.5}}}};
    return Dict{
        {QStringLiteral("Sheets"),
         Array{Dict{{QStringLiteral("SheetTitle"), QStringLiteral("First")},
                    {QStringLiteral("GraphicsList"), Array{box}},
                    {QStringLiteral("HPages"), 2},
                    {QStringLiteral("VPages"), 3},
                    {QStringLiteral("UserInfo"), Dict{{QStringLiteral("tags"), Array{QStringLiteral("a"), QStringLiteral("b c")}}}}},
               Dict{{QStringLiteral("SheetTitle"), QStringLiteral("Second")},
                    {QStringLiteral("Layers"), Array{Dict{}, Dict{{QStringLiteral("Name"), QStringLiteral("Ink")}}}}}}},
        {QStringLiteral("UserInfo"),
         Dict{{QStringLiteral("kMDItemAuthors"), Array{QStringLiteral("Ann")}},
              {QStringLiteral("kMDItemCreator"), QStringLiteral("not the creator")},
              {QStringLiteral("Project"), QStringLiteral("Harbour")}}},
    };
}

TEST(TavloIndexer, FillsTheAttributes)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("doc.tavlo"));
    // In this form the path names a folder holding a gzip property list, so the import has to find
    // the list inside it and unpack it.
    writeDocument(path, indexedDocument(), DocumentForm::PackageGzip);
    // The entry present before the call must survive, which shows that the import adds to the
    // caller's dictionary and does not replace it.
    Dict attributes{{QStringLiteral("kept"), 1}};
    ASSERT_TRUE(importTavloMetadata(&attributes, QStringLiteral("com.vantaworks.vantatavlo.document"), path));
    const Dict expected{
        {QStringLiteral("kept"), 1},
        {QStringLiteral("kMDItemAuthors"), Array{QStringLiteral("Ann")}},
        {QStringLiteral("kMDItemCreator"), QStringLiteral("VantaTavlo")}, // set after the user info
        {QStringLiteral("Project"), QStringLiteral("Harbour")},
        // The last canvas comes first; the unnamed layer and the empty notes add no line.
        {QStringLiteral("kMDItemTextContent"),
         QStringLiteral("Second\nInk\nFirst\nbox\nHello\nworld\nprice = 2.5\ntags = ( a, \"b c\" )\n")},
        {QStringLiteral("com_vantaworks_VantaTavlo_CanvasCount"), 2},
        {QStringLiteral("com_vantaworks_VantaTavlo_LayerCount"), 2},
        {QStringLiteral("com_vantaworks_VantaTavlo_GraphicCount"), 1},
        {QStringLiteral("kMDItemNumberOfPages"), 7}, // 2 x 3, and 1 for the canvas without page counts
    };
    // The whole dictionaries are compared, so an unexpected extra attribute fails the test just as
    // a missing one does.
    EXPECT_EQ(attributes, expected);
}

TEST(TavloIndexer, SetsNothingForAFileThatIsNoDocument)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("notes.txt"));
    writeBytes(path, "just some text");
    // The two candidates fail in different ways: the first can be read but holds plain text, the
    // second does not exist.
    for (const QString &candidate : {path, folder.filePath(QStringLiteral("missing"))}) {
        SCOPED_TRACE(candidate.toStdString());
        // A new dictionary for each candidate keeps an attribute set for one from being blamed on
        // the other.
        Dict attributes;
        EXPECT_FALSE(importTavloMetadata(&attributes, QString(), candidate));
        EXPECT_TRUE(attributes.isEmpty());
    }
}

TEST(TavloIndexer, CommandPrintsTheAttributes)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("doc.tavlo"));
    // The flat bzip2 form complements the gzip package of the import test, so the two tests cover
    // different ways of storing the same content.
    writeDocument(path, indexedDocument(), DocumentForm::FlatBzip2);
    const ProgramRun run = runTool(QStringLiteral("tavlo-indexer"), {path});
    EXPECT_EQ(run.exitCode, 0);
    // parsePlist gives the null value for anything but an XML property list, so this also checks
    // the format of the output.
    const Plist printed = parsePlist(run.out);
    EXPECT_EQ(printed[u"com_vantaworks_VantaTavlo_CanvasCount"], Plist(2));
    EXPECT_EQ(printed[u"kMDItemNumberOfPages"], Plist(7));

    // On failure the message goes to standard error and standard output stays empty, so a reader
    // of the output never gets a partial list.
    const ProgramRun bad = runTool(QStringLiteral("tavlo-indexer"), {folder.filePath(QStringLiteral("missing"))});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(bad.out.isEmpty());
    EXPECT_TRUE(bad.err.contains("cannot read")) << bad.err.toStdString();
}

} // namespace
