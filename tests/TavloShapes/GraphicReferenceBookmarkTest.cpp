// Where a graphic came from: bookmarks of stencil graphics, what they accept, and how they
// travel with the graphic through its property list.
#include "support/ModelFixture.h"

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/FileFormat/GraphicCoding.h>
#include <TavloShapes/FileFormat/PropertyListContexts.h>
#include <TavloShapes/Graphics/GraphicReferenceBookmark.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/Error.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>

#include <gtest/gtest.h>

// Checks which addresses a GraphicReferenceBookmark accepts and how it survives being written to a
// property list and read back. The first test works on bookmarks alone, going through a table of
// addresses from create() to url() and the stored form. The second puts a bookmark on a graphic in
// a document and sends the graphic out through an export context and in again, either keeping the
// bookmark or replacing it with one that names the document. Both use a temporary folder, because
// url() depends on whether the file exists.
TEST(GraphicReferenceBookmark, AcceptsLocalFilesOnlyAndAnswersAURLWhileTheFileExists)
{
    QTemporaryDir folder;
    const QString stencil = folder.filePath(QStringLiteral("Shapes.tstencil"));
    // Opening for writing creates the file; the temporary QFile closes at the end of the statement
    // and leaves an empty file behind, which is all the test needs.
    ASSERT_TRUE(QFile(stencil).open(QIODevice::WriteOnly));
    const QString gone = folder.filePath(QStringLiteral("Gone.tstencil"));

    struct Row
    {
        const char *name;
        // No value and an empty string are different inputs: without a value a bookmark is made
        // that has no file, while an empty string is refused.
        std::optional<QString> url;
        bool made;
        std::optional<QString> resolves;
    };
    // Being made and resolving are separate answers: a path to a missing file is accepted but
    // yields no URL. The path with "/./" comes back tidied, and a file URL comes back as a plain
    // path.
    const std::vector<Row> rows {
        {"a path", stencil, true, stencil},
        {"a file URL", QUrl::fromLocalFile(stencil).toString(), true, stencil},
        {"an untidy path", folder.path() + QStringLiteral("/./Shapes.tstencil"), true, stencil},
        {"a file that has gone", gone, true, std::nullopt},
        {"no file", std::nullopt, true, std::nullopt},
        {"a relative path", QStringLiteral("Shapes.tstencil"), false, std::nullopt},
        {"a web address", QStringLiteral("https://example.com/Shapes.tstencil"), false, std::nullopt},
        {"an empty text", QString(), false, std::nullopt},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const auto bookmark = GraphicReferenceBookmark::create(row.url, 42);
        ASSERT_EQ(bookmark != nullptr, row.made);
        if (!bookmark)
            continue;
        EXPECT_EQ(bookmark->url(), row.resolves);
        EXPECT_EQ(bookmark->graphicID(), 42);
        // Run for bookmarks without a resolvable file too, so storing one must not depend on the
        // file being there.
        const auto read = GraphicReferenceBookmark::fromPropertyList(bookmark->propertyListRepresentation());
        ASSERT_TRUE(read);
        EXPECT_EQ(*read, *bookmark) << "the stored form reads back equal";
    }
    EXPECT_FALSE(GraphicReferenceBookmark::fromPropertyList({{QStringLiteral("URL"), stencil}}))
        << "no identifier: no bookmark";
    EXPECT_FALSE(GraphicReferenceBookmark::fromPropertyList(
        {{QStringLiteral("URL"), 7}, {QStringLiteral("GraphicID"), 1}}))
        << "a URL of the wrong type";
}

TEST(GraphicReferenceBookmark, TravelsWithTheGraphicOrNamesItsSourceDocument)
{
    QTemporaryDir folder;
    const QString stencil = folder.filePath(QStringLiteral("Shapes.tstencil"));
    ASSERT_TRUE(QFile(stencil).open(QIODevice::WriteOnly));
    GraphDocument document;
    // The drawing is given a path but never saved; the path alone is what the replaced bookmark
    // has to record.
    document.setFileURL(folder.filePath(QStringLiteral("Drawing.tavlo")));
    VTModel *canvas = nullptr;
    auto graphic = ShapedGraphic::make(QRectF(0, 0, 10, 10));
    VFWithoutUndo(document.undoManager(), [&] {
        canvas = document.portfolio()->addModel();
        canvas->addGraphic(graphic);
    });
    // Set outside VFWithoutUndo on purpose: inside it, the check that nothing can be undone would
    // prove nothing.
    graphic->setSourceGraphicBookmark(GraphicReferenceBookmark::create(stencil, 7));
    ASSERT_FALSE(document.undoManager()->canUndo()) << "a note about the graphic, not an edit";

    // Writes the graphic to a property list and reads it into a new one, returning that one's
    // bookmark, or null if reading failed. The flag decides whether the bookmark is written as it
    // is or replaced by one to this document.
    const auto roundTrip = [&](bool replace) {
        PropertyListExportContext out(canvas, false);
        out.setReplaceSourceBookmark(replace);
        const PlistDictionary plist = GraphicCoding::propertyListRepresentation(*graphic, out);
        PropertyListImportContext in(plist);
        Error error;
        const GraphicPtr read = GraphicCoding::graphicWithPropertyListRepresentation(plist, in, true, &error);
        EXPECT_TRUE(read) << error.toString().toStdString();
        return read ? read->sourceGraphicBookmark() : nullptr;
    };
    const auto kept = roundTrip(false);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->url(), stencil);
    EXPECT_EQ(kept->graphicID(), 7);
    EXPECT_EQ(graphic->copy()->sourceGraphicBookmark(), graphic->sourceGraphicBookmark()) << "copies keep it";

    const auto replaced = roundTrip(true);
    ASSERT_TRUE(replaced);
    // recordedPath() is compared rather than url(), since Drawing.tavlo does not exist on disk and
    // url() would have no answer.
    EXPECT_EQ(replaced->recordedPath(), QDir::cleanPath(document.fileURL()));
    EXPECT_EQ(replaced->graphicID(), graphic->uniqueID()) << "names the graphic in the document it was written from";

    // Without a bookmark and without replacing, the graphic must read back with none.
    graphic->setSourceGraphicBookmark(nullptr);
    EXPECT_FALSE(roundTrip(false));
}
