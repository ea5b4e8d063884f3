// Native saves of the application's documents store a thumbnail of the first canvas (at the
// head of flat files, in the QuickLook folder of packages) unless the document asks not to.

#include "support/AppTestSupport.h"

#include <VantaTavlo/Documents/VTTavloDocument.h>

#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/Document/VTQLDocument.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Styles/FillStyleElement.h>

#include <Vanta/Error.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include <gtest/gtest.h>

TEST(StoredThumbnail, NativeSavesStoreTheFirstCanvasUnlessTheDocumentSaysNo)
{
    AppTestSupport::ensureApplication();
    struct Row
    {
        const char *name;
        PreferredFileType form;
        bool compressed;
        bool saveQuickLook;
    };
    const std::vector<Row> rows = {
        {"flat.tavlo", PreferredFileType::Flat, false, true},
        {"compressed.tavlo", PreferredFileType::Flat, true, true},
        {"package.tavlo", PreferredFileType::Package, false, true},
        {"none.tavlo", PreferredFileType::Flat, true, false},
    };
    QTemporaryDir folder;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        VTTavloDocument document;
        VTModel *first = document.portfolio()->addModel();
        first->setCanvasSize(QSizeF(400, 200));
        auto shape = ShapedGraphic::make(QRectF(100, 50, 200, 100));
        shape->setFillStyle(shape->fillStyle()->styleWithDraws(true)->styleWithColor(VTColor::srgb(1, 0, 0)));
        first->addGraphics({shape});
        document.portfolio()->addModel()->setCanvasSize(QSizeF(100, 100));
        document.setPreferredFileType(row.form);
        document.setSaveCompressed(row.compressed);
        document.setSaveQuickLookFiles(row.saveQuickLook);
        const QString path = folder.filePath(QString::fromLatin1(row.name));
        Error error;
        ASSERT_TRUE(document.writeSafelyToURL(path, QString(), SaveOperation::SaveTo, &error))
            << error.toString().toStdString();

        const QByteArray png = VTQLDocument::storedThumbnailAtURL(path);
        if (!row.saveQuickLook) {
            EXPECT_TRUE(png.isEmpty());
            continue;
        }
        const QImage image = QImage::fromData(png, "PNG");
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(256, 128)) << "the first canvas, its aspect kept";
        const QColor middle = image.pixelColor(128, 64);
        EXPECT_GT(middle.red(), 200);
        EXPECT_LT(middle.green(), 60);
        EXPECT_EQ(image.pixelColor(3, 3), QColor(Qt::white));
    }
}
