// The libraries of rare actions are loaded when one is first taken, not with the application's
// libraries: a start maps none of them. The PDF libraries come when a PDF is first read or
// finished, libcrypto when an encrypted document is first opened, SQLite when a stencil index
// is first opened. This program links none of them itself: its encrypted document was written
// when it was built.

#include "VantaTavlo/fixtures/encrypted/EncryptedFixture.h"
#include "common/ScriptedKeys.h"

#include <VantaTavlo/Stencils/Index/StencilIndex.h>

#include <TavloUI/Rendering/PDFOutline.h>

#include <Vanta/VFDocumentEncryptionSettings.h>

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>

#include <gtest/gtest.h>

namespace {

/// Whether a library whose file name starts with `name` is mapped into this process.
bool mapped(const char *name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    const QByteArray prefix = QByteArray("/") + name;
    for (const QByteArray &line : maps.readAll().split('\n'))
        if (line.contains(prefix))
            return true;
    return false;
}

QByteArray onePagePDF()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QSizeF(200, 100), QPageSize::Point));
        QPainter painter(&writer);
        painter.drawRect(10, 10, 50, 20);
    }
    return buffer.data();
}

class LibrariesAtStart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!QFile::exists(QStringLiteral("/proc/self/maps")))
            GTEST_SKIP() << "no /proc/self/maps to read what is mapped";
    }
};

TEST_F(LibrariesAtStart, NoneOfTheLibrariesOfRareActionsIsMapped)
{
    ASSERT_TRUE(mapped("libVantaTavloApp.so")) << "the application's libraries are loaded";
    for (const char *library :
         {"libQt6Pdf.so", "libopenjp2.so", "libqpdf.so", "libpoppler", "libcrypto.so", "libVantaDecryption.so", "libsqlite3.so"})
        EXPECT_FALSE(mapped(library)) << library;
}

TEST_F(LibrariesAtStart, ThePDFLibrariesAreLoadedWhenAPDFIsFirstFinished)
{
    EXPECT_FALSE(mapped("libqpdf.so"));
    EXPECT_FALSE(mapped("libpoppler"));
    EXPECT_FALSE(mapped("libTavloPDFEditing.so"));

    Error error;
    const std::optional<QByteArray> outlined = PDFOutline::withPageOutline(onePagePDF(), {QStringLiteral("Canvas 1")}, &error);
    ASSERT_TRUE(outlined) << error.localizedDescription().toStdString();
    EXPECT_TRUE(outlined->contains("/Outlines"));
    EXPECT_TRUE(mapped("libqpdf.so"));
    EXPECT_FALSE(mapped("libpoppler"));
}

TEST_F(LibrariesAtStart, LibcryptoIsLoadedWhenAnEncryptedDocumentIsFirstOpened)
{
    EXPECT_FALSE(mapped("libcrypto.so"));

    QFile file(QStringLiteral(VT_ENCRYPTED_FIXTURE));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << VT_ENCRYPTED_FIXTURE;
    EncryptedDocuments::ScriptedKeys keys({EncryptedFixture::Password});
    Error error;
    const std::optional<QByteArray> plain = VFDocumentEncryptionSettings::decryptContents(file.readAll(), keys, &error);
    ASSERT_TRUE(plain) << error.localizedDescription().toStdString();
    EXPECT_EQ(*plain, EncryptedFixture::Plain);
    EXPECT_TRUE(mapped("libcrypto.so"));
    EXPECT_TRUE(mapped("libVantaDecryption.so"));
}

TEST_F(LibrariesAtStart, SQLiteIsLoadedWhenAStencilIndexIsFirstOpened)
{
    EXPECT_FALSE(mapped("libsqlite3.so"));

    StencilIndex index;
    ASSERT_TRUE(index.isOpen()) << index.openProblem().toStdString();
    EXPECT_TRUE(index.setMetaValue(QStringLiteral("Language"), QStringLiteral("en")));
    EXPECT_EQ(index.metaValue(QStringLiteral("Language")), QStringLiteral("en"));
    EXPECT_TRUE(mapped("libsqlite3.so"));
}

} // namespace
