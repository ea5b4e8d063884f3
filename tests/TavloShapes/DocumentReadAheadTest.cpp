// A document read ahead, as a headless run reads its document while it starts, is opened from
// what was read when it is still the file there, and read anew otherwise.
#include "support/DocumentTestSupport.h"

#include <TavloShapes/Document/DocumentTreeReading.h>
#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/Error.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QScopeGuard>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace DocumentTestSupport;

namespace {

class DocumentReadAheadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        auto document = makeSampleDocument();
        ASSERT_TRUE(document->writeSafelyToURL(file, {}, SaveOperation::Save, nullptr));
    }
    // Nothing started by one test is left for the next.
    void TearDown() override { DocumentReadAhead::take(file); }

    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("plan.tavlo"));
};

QString titleOf(GraphDocument &document)
{
    return document.portfolio()->models().front()->sheetTitle();
}

// The tree read ahead is the one the file gives, it is taken once, and by the file it was
// started for, however that file is named.
TEST_F(DocumentReadAheadTest, IsTakenOnceForTheFileItWasStartedFor)
{
    const DocumentTreeRead direct = readDocumentTree(file);
    ASSERT_TRUE(direct.tree) << direct.error.toString().toStdString();

    DocumentReadAhead::start(file);
    EXPECT_FALSE(DocumentReadAhead::take(folder.filePath(QStringLiteral("other.tavlo"))));
    const QString working = QDir::currentPath();
    const auto restore = qScopeGuard([&] { QDir::setCurrent(working); });
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    const std::optional<DocumentTreeRead> ahead = DocumentReadAhead::take(QStringLiteral("./plan.tavlo"));
    ASSERT_TRUE(ahead);
    ASSERT_TRUE(ahead->tree);
    EXPECT_EQ(*ahead->tree, *direct.tree);
    EXPECT_EQ(ahead->compression, direct.compression);
    EXPECT_FALSE(DocumentReadAhead::take(file)) << "taken twice";
}

// The open takes what was read ahead; a file written since, or one that cannot be read, is
// read by the open itself, with the failure it always tells.
TEST_F(DocumentReadAheadTest, TheOpenTakesItUnlessTheFileChangedOrFails)
{
    DocumentReadAhead::start(file);
    Error error;
    std::unique_ptr<GraphDocument> opened = GraphDocument::documentWithContentsOfURL(file, {}, &error);
    ASSERT_TRUE(opened) << error.toString().toStdString();
    EXPECT_EQ(titleOf(*opened).toStdString(), "Ground floor");
    EXPECT_FALSE(DocumentReadAhead::take(file)) << "the open read the file again";

    DocumentReadAhead::start(file);
    opened->portfolio()->models().front()->setSheetTitle(QStringLiteral("Changed since"));
    ASSERT_TRUE(opened->writeSafelyToURL(file, {}, SaveOperation::Save, nullptr));
    std::unique_ptr<GraphDocument> reopened = GraphDocument::documentWithContentsOfURL(file, {}, &error);
    ASSERT_TRUE(reopened) << error.toString().toStdString();
    EXPECT_EQ(titleOf(*reopened).toStdString(), "Changed since");

    const QString damaged = folder.filePath(QStringLiteral("damaged.tavlo"));
    ASSERT_TRUE(writeAll(damaged, "<?xml version=\"1.0\"?><plist><dict><key>Sheets"));
    Error plain;
    EXPECT_FALSE(GraphDocument::documentWithContentsOfURL(damaged, {}, &plain));
    DocumentReadAhead::start(damaged);
    Error afterAhead;
    EXPECT_FALSE(GraphDocument::documentWithContentsOfURL(damaged, {}, &afterAhead));
    EXPECT_EQ(afterAhead.toString(), plain.toString());
    EXPECT_FALSE(DocumentReadAhead::take(damaged));
}

} // namespace
