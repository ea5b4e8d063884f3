// The export data of a document by area and type: one canvas, the selection, every canvas
// (PDF only, one page per canvas), non-printing layers, the errors, and the scripted saves
// that always export one canvas.
#include "support/AppTestSupport.h"

#include <VantaTavlo/Documents/VTTavloDocument.h>
#include <VantaTavlo/Export/ExportHelper.h>

#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/Document/DocumentTypes.h>
#include <TavloShapes/Document/TavloErrors.h>
#include <TavloShapes/Document/TavloPlistReader.h>
#include <TavloShapes/Export/ExportType.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Images/ImageFill.h>
#include <TavloShapes/Images/ImageReference.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Text/AttributedString.h>

#include <Vanta/Error.h>
#include <Vanta/UndoManager.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>
#include <QtGui/QImage>

#include <gtest/gtest.h>

using namespace AppTestSupport;

namespace {

int pdfPageCount(const QByteArray &pdf, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        return -1;
    file.close();
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    if (!info.waitForFinished(20000) || info.exitCode() != 0)
        return -1;
    static const QRegularExpression pages(QStringLiteral("Pages: +(\\d+)"));
    const auto match = pages.match(QString::fromUtf8(info.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

class DocumentExportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ensureApplication();
        ASSERT_TRUE(sandbox.isValid());
        VFWithoutUndo(document.undoManager(), [&] {
            first = document.portfolio()->addModel();
            first->setCanvasSize(QSizeF(200, 100));
            left = redSquare(QRectF(10, 10, 40, 40));
            right = redSquare(QRectF(110, 10, 40, 40));
            first->addGraphic(left);
            first->addGraphic(right);
        });
    }

    GraphicPtr redSquare(const QRectF &frame)
    {
        auto square = ShapedGraphic::make(frame);
        square->setFillStyle(square->fillStyle()->styleWithDraws(true)->styleWithColor(VTColor::srgb(1, 0, 0)));
        return square;
    }

    void addSecondCanvas()
    {
        VFWithoutUndo(document.undoManager(), [&] {
            VTModel *second = document.portfolio()->addModel();
            second->setCanvasSize(QSizeF(300, 300));
            second->addGraphic(redSquare(QRectF(0, 0, 30, 30)));
        });
    }

    void setArea(VTExportAreaType area, bool nonPrinting = false)
    {
        VTExportSettings settings = document.exportSettings();
        settings.exportAreaType = area;
        settings.exportNonPrintingLayers = nonPrinting;
        document.setExportSettings(settings);
    }

    QImage png(Error *error = nullptr)
    {
        const std::optional<QByteArray> data = document.dataOfType(qint64(ExportType::PNG), 1.0, error);
        return data ? QImage::fromData(*data, "PNG") : QImage();
    }

    static bool isRed(const QImage &image, int x, int y)
    {
        const QColor c = image.pixelColor(x, y);
        return c.red() > 200 && c.green() < 60 && c.blue() < 60;
    }

    Sandbox sandbox;
    VTTavloDocument document;
    VTModel *first = nullptr;
    GraphicPtr left;
    GraphicPtr right;
};

TEST_F(DocumentExportTest, EachTypeOfOneCanvasHasItsOwnBytes)
{
    setArea(VTExportAreaType::CurrentCanvas);
    const struct
    {
        ExportType type;
        QByteArray start;
    } cases[] = {
        {ExportType::PNG, "\x89PNG"},
        {ExportType::JPEG, "\xff\xd8"},
        {ExportType::TIFF, "II"},
        {ExportType::PDF, "%PDF"},
        {ExportType::SVG, "<"},
        {ExportType::EPS, "%!PS"},
        {ExportType::BMP, "BM"},
        {ExportType::GIF, "GIF8"},
        {ExportType::PSD, "8BPS"},
        {ExportType::VisioXML, "<?xml"},
        // A folder answers its main file: the image map's page, the outline's XML, the
        // document's property list.
        {ExportType::HTMLImageMap, "<"},
        {ExportType::OutlinerXML, "<?xml"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(ExportTypes::typeIdentifier(c.type).toStdString());
        Error error;
        const std::optional<QByteArray> data = document.dataOfType(qint64(c.type), 1.0, &error);
        ASSERT_TRUE(data) << error.toString().toStdString();
        EXPECT_TRUE(data->startsWith(c.start)) << data->left(40).constData();
    }
    Error error;
    const std::optional<QByteArray> native = document.dataOfType(qint64(ExportType::Native), 1.0, &error);
    ASSERT_TRUE(native) << error.toString().toStdString();
    EXPECT_TRUE(TavloPlistReader::dictionaryFromData(*native, &error)) << error.toString().toStdString();
    EXPECT_FALSE(document.undoManager()->canUndo());
    EXPECT_TRUE(document.undoManager()->isUndoRegistrationEnabled());

    // The whole canvas at its size, with both squares.
    const QImage image = png();
    ASSERT_EQ(image.size(), QSize(200, 100));
    EXPECT_TRUE(isRed(image, 30, 30));
    EXPECT_TRUE(isRed(image, 130, 30));
}

TEST_F(DocumentExportTest, TheSelectionAreaExportsTheFrontWindowsSelection)
{
    setArea(VTExportAreaType::Selection);
    document.setActiveWindowProvider([&]() -> std::optional<VTAbstractDocument::ActiveWindow> {
        VTAbstractDocument::ActiveWindow front;
        front.currentCanvas = first;
        front.currentlyActiveSelection = {right};
        return front;
    });
    // As the export writes a selection: its own area, only the selected square in it.
    const QImage image = png();
    ASSERT_FALSE(image.isNull());
    EXPECT_LT(image.width(), 100);
    EXPECT_TRUE(isRed(image, image.width() / 2, image.height() / 2));
}

TEST_F(DocumentExportTest, NonPrintingLayersShowOnlyWhenAskedFor)
{
    VFWithoutUndo(document.undoManager(), [&] { first->layers().front()->setPrintable(false); });
    setArea(VTExportAreaType::CurrentCanvas, false);
    Error error;
    const QImage without = png(&error);
    // No graphics: an empty canvas, or the failure error; never the squares.
    if (!without.isNull()) {
        EXPECT_FALSE(isRed(without, 30, 30));
    } else {
        EXPECT_EQ(error.domain(), TavloErrors::Domain);
    }
    setArea(VTExportAreaType::CurrentCanvas, true);
    EXPECT_TRUE(isRed(png(), 30, 30));
}

TEST_F(DocumentExportTest, EveryCanvasIsOnePdfPageEach)
{
    // With one canvas, "every canvas" is that canvas.
    setArea(VTExportAreaType::CurrentCanvas);
    const std::optional<QByteArray> single = document.dataOfType(qint64(ExportType::PNG), 1.0, nullptr);
    setArea(VTExportAreaType::EntireDocument);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(document.dataOfType(qint64(ExportType::PNG), 1.0, nullptr), single);
    const std::string printed = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed, "") << "an ordinary export prints nothing";

    addSecondCanvas();
    Error error;
    const std::optional<QByteArray> pdf = document.dataOfType(qint64(ExportType::PDF), 1.0, &error);
    ASSERT_TRUE(pdf) << error.toString().toStdString();
    if (!QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()) {
        EXPECT_EQ(pdfPageCount(*pdf, sandbox.path(QStringLiteral("all.pdf"))), 2);
    }

    // Nothing else holds several canvases.
    for (const ExportType type : {ExportType::PNG, ExportType::SVG, ExportType::EPS}) {
        Error refused;
        EXPECT_FALSE(document.dataOfType(qint64(type), 1.0, &refused));
        EXPECT_EQ(refused.domain(), TavloErrors::Domain);
        EXPECT_EQ(refused.code(), 1);
    }
}

TEST_F(DocumentExportTest, AnUnknownTypeHasNoData)
{
    Error unknown;
    EXPECT_FALSE(document.dataOfType(99, 1.0, &unknown));
    EXPECT_EQ(unknown.code(), 1);
    EXPECT_FALSE(unknown.localizedDescription().isEmpty());
}

TEST_F(DocumentExportTest, TheScaleSizesTheImage)
{
    setArea(VTExportAreaType::CurrentCanvas);
    const std::optional<QByteArray> data = document.dataOfType(qint64(ExportType::PNG), 2.0, nullptr);
    ASSERT_TRUE(data);
    EXPECT_EQ(QImage::fromData(*data, "PNG").size(), QSize(400, 200));
}

TEST_F(DocumentExportTest, ScriptedSavesExportOneCanvasWhateverTheSettings)
{
    addSecondCanvas();
    setArea(VTExportAreaType::EntireDocument);
    const QString path = sandbox.path(QStringLiteral("one.png"));
    Error error;
    ASSERT_TRUE(document.scriptingSaveTo(path, ExportTypeTypeIdentifier(ExportType::PNG), &error))
        << error.toString().toStdString();
    EXPECT_EQ(QImage(path).size(), QSize(200, 100));
    EXPECT_EQ(document.exportSettings().exportAreaType, VTExportAreaType::EntireDocument);

    const std::optional<QByteArray> bytes =
        document.scriptingFileWrapperOfType(ExportTypeTypeIdentifier(ExportType::PNG), &error);
    ASSERT_TRUE(bytes) << error.toString().toStdString();
    EXPECT_EQ(QImage::fromData(*bytes, "PNG").size(), QSize(200, 100));
}

TEST_F(DocumentExportTest, EveryCanvasToAOneCanvasTypeIsAFolderOfFilesNamedByTitle)
{
    addSecondCanvas();
    VFWithoutUndo(document.undoManager(), [&] {
        first->setSheetTitle(QStringLiteral("../Plan"));
        document.portfolio()->models().at(1)->setSheetTitle(QStringLiteral("-Plan"));
    });
    setArea(VTExportAreaType::EntireDocument);
    const QString path = sandbox.path(QStringLiteral("canvases"));
    Error error;
    ASSERT_TRUE(document.writeSafelyToURL(path, ExportTypeTypeIdentifier(ExportType::PNG), SaveOperation::SaveTo, &error))
        << error.toString().toStdString();
    const QStringList files = QDir(path).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 2) << files.join(u',').toStdString();
    // A title is no path: "/" becomes ":" and a leading dot (which would hide the file) goes.
    EXPECT_EQ(files, (QStringList {QStringLiteral("-Plan.png"), QStringLiteral(":Plan.png")}));
    EXPECT_EQ(QImage(path + QStringLiteral("/:Plan.png")).size(), QSize(200, 100));
    EXPECT_EQ(QImage(QDir(path).filePath(QStringLiteral("-Plan.png"))).size(), QSize(300, 300));
    EXPECT_FALSE(document.savingModel());
    EXPECT_EQ(document.exportSettings().exportAreaType, VTExportAreaType::EntireDocument);
}

TEST_F(DocumentExportTest, ANativeCopyTakesTheExportFormatAndLeavesTheDocumentAlone)
{
    VTExportSettings settings = document.exportSettings();
    settings.exportTavloReadOnly = true;
    settings.tavloDocumentFormat = VTDocumentFormat::Format1; // flat, compressed
    document.setExportSettings(settings);
    document.updateChangeCount(false);
    const int formatBefore = document.documentFormat();
    const QString path = sandbox.path(QStringLiteral("copy.tavlo"));
    Error error;
    ASSERT_TRUE(document.writeSafelyToURL(path, DocumentTypes::Tavlo, SaveOperation::SaveTo, &error))
        << error.toString().toStdString();
    EXPECT_EQ(document.documentFormat(), formatBefore);
    EXPECT_FALSE(document.readOnly());
    EXPECT_FALSE(document.isDocumentEdited());
    EXPECT_TRUE(document.fileURL().isEmpty());

    VTTavloDocument copy;
    ASSERT_TRUE(copy.readFromURL(path, DocumentTypes::Tavlo, &error)) << error.toString().toStdString();
    EXPECT_TRUE(copy.readOnly());
    EXPECT_TRUE(copy.saveCompressed());
}

TEST_F(DocumentExportTest, SaveToWritesTheChosenTypeAfterTheWarning)
{
    setArea(VTExportAreaType::CurrentCanvas);
    const QString path = sandbox.path(QStringLiteral("copy.svg"));
    int asked = 0;
    VTAbstractDocument::setSaveToPanel([&](VTAbstractDocument &, QWidget *) {
        ++asked;
        return std::optional<VTAbstractDocument::SaveToChoice>(
            VTAbstractDocument::SaveToChoice {path, ExportTypeTypeIdentifier(ExportType::SVG)});
    });
    EXPECT_EQ(document.saveDocumentTo(), nullptr);
    EXPECT_EQ(asked, 0) << "the copy is written on the next turn of the main loop";
    QCoreApplication::processEvents();
    EXPECT_EQ(asked, 1);
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("<svg"));
    EXPECT_EQ(document.saveOperation(), SaveOperation::Save);
    VTAbstractDocument::setSaveToPanel(nullptr);
}

// A canvas moved away from its origin, or drawn at another scale, exports the area it shows,
// through the document's data and through a written file alike.
TEST_F(DocumentExportTest, TheExportedAreaIsTheOneTheCanvasShows)
{
    struct Case
    {
        const char *name;
        QPointF origin;
        double scale;
    };
    for (const Case &c : {Case {"origin", QPointF(-100, -50), 1.0}, Case {"scale", QPointF(0, 0), 2.0},
                          Case {"both", QPointF(40, 30), 0.5}}) {
        SCOPED_TRACE(c.name);
        GraphicPtr corner;
        VFWithoutUndo(document.undoManager(), [&] {
            first->setScale(c.scale);
            first->setCanvasOrigin(c.origin);
            corner = redSquare(QRectF(first->finiteCanvasRect().topLeft() + QPointF(2, 2), QSizeF(12, 12)));
            first->addGraphic(corner);
        });
        const QRectF shown = first->finiteCanvasRect();
        setArea(VTExportAreaType::CurrentCanvas);
        const QImage data = png();
        const QString path = sandbox.path(QStringLiteral("area-%1.png").arg(QString::fromLatin1(c.name)));
        Error error;
        ASSERT_TRUE(document.writeSafelyToURL(path, ExportTypeTypeIdentifier(ExportType::PNG), SaveOperation::SaveTo, &error))
            << error.toString().toStdString();
        for (const QImage &image : {data, QImage(path)}) {
            ASSERT_EQ(image.size(), shown.size().toSize());
            EXPECT_TRUE(isRed(image, 6, 6)) << "the graphic at the shown corner is in the picture's corner";
        }
        VFWithoutUndo(document.undoManager(), [&] { first->removeGraphic(corner); });
    }
}

// Exports draw copies that belong to no canvas; a text tag in them still shows what it shows
// on the canvas: the picture is the one of the same text typed out.
TEST_F(DocumentExportTest, TextTagsShowTheCanvasLayerAndDocumentTheGraphicIsOn)
{
    setArea(VTExportAreaType::CurrentCanvas);
    std::shared_ptr<ShapedGraphic> label;
    VFWithoutUndo(document.undoManager(), [&] {
        first->setSheetTitle(QStringLiteral("Floor Plan"));
        first->layers().front()->setName(QStringLiteral("Walls"));
        label = ShapedGraphic::make(QRectF(20, 55, 170, 40));
        first->addGraphic(label);
    });
    auto pictureOf = [&](const QString &text) {
        VFWithoutUndo(document.undoManager(), [&] { label->setTextContents(AttributedString(text)); });
        return png();
    };
    const QImage blank = pictureOf(QString());
    for (const auto &[tagged, typed] : {std::pair {"<%Canvas%>", "Floor Plan"}, std::pair {"<%Layer%>", "Walls"},
                                        std::pair {"<%CanvasNumber%> of <%CanvasCount%>", "1 of 1"}}) {
        SCOPED_TRACE(tagged);
        const QImage expected = pictureOf(QString::fromLatin1(typed));
        ASSERT_NE(expected, blank);
        EXPECT_EQ(pictureOf(QString::fromLatin1(tagged)), expected);
    }
}

TEST_F(DocumentExportTest, VisioXMLWritesTheRulerOriginAndScaleOfEachCanvas)
{
    VFWithoutUndo(document.undoManager(), [&] {
        first->setScale(2.0);
        first->setCanvasOrigin(QPointF(-144, 72));
    });
    const QString path = sandbox.path(QStringLiteral("drawing.vdx"));
    Error error;
    ASSERT_TRUE(document.writeSafelyToURL(path, ExportTypeTypeIdentifier(ExportType::VisioXML), SaveOperation::SaveTo, &error))
        << error.toString().toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(file.readAll());
    auto value = [&](const char *element) {
        const QRegularExpression pattern(QStringLiteral("<%1>([^<]*)</%1>").arg(QString::fromLatin1(element)));
        return pattern.match(xml).captured(1).toDouble();
    };
    EXPECT_DOUBLE_EQ(value("XRulerOrigin"), 2.0);
    EXPECT_DOUBLE_EQ(value("YRulerOrigin"), -1.0);
    EXPECT_DOUBLE_EQ(value("PageScale"), 2.0);
    EXPECT_NEAR(value("PageWidth"), first->finiteCanvasRect().width() / 72.0, 1e-6);
}

// A native copy stores a linked image's file in itself when the export settings say so; the
// document keeps its link either way.
TEST_F(DocumentExportTest, ANativeCopyCopiesLinkedImagesWhenAskedTo)
{
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    const QString linked = sandbox.path(QStringLiteral("picture.png"));
    ASSERT_TRUE(picture.save(linked));
    QFile original(linked);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    VFWithoutUndo(document.undoManager(), [&] {
        auto shown = ShapedGraphic::make(QRectF(60, 60, 8, 8));
        shown->setImageFill(ImageFill(document.portfolio()->addImageFromReference(
            ImageReference::linkedImage(QStringLiteral("picture.png"), linked))));
        first->addGraphic(shown);
    });
    for (const bool copying : {false, true}) {
        SCOPED_TRACE(copying ? "copying" : "linking");
        VTExportSettings settings = document.exportSettings();
        settings.exportTavloCopyLinkedImages = copying;
        document.setExportSettings(settings);
        const QString path = sandbox.path(copying ? QStringLiteral("copied.tavlo") : QStringLiteral("linked.tavlo"));
        Error error;
        ASSERT_TRUE(document.writeSafelyToURL(path, DocumentTypes::Tavlo, SaveOperation::SaveTo, &error))
            << error.toString().toStdString();
        EXPECT_FALSE(document.isCopyingLinkedImages());
        ASSERT_EQ(document.portfolio()->imageReferences().size(), 1u);
        EXPECT_TRUE(document.portfolio()->imageReferences().front()->isAlias()) << "the document keeps its link";

        VTTavloDocument copy;
        ASSERT_TRUE(copy.readFromURL(path, DocumentTypes::Tavlo, &error)) << error.toString().toStdString();
        ImageReferencePtr read;
        for (const GraphicPtr &graphic : copy.portfolio()->models().front()->allGraphics())
            if (const auto *solid = dynamic_cast<const SolidGraphic *>(graphic.get()); solid && solid->imageFill())
                read = solid->imageFill()->imageReference();
        ASSERT_TRUE(read);
        const ImageReference &image = *read;
        EXPECT_EQ(image.isAlias(), !copying);
        if (copying)
            EXPECT_EQ(image.originalData(), bytes);
        else
            EXPECT_EQ(image.absolutePath(), linked);
    }
}

// Saving every canvas as an image map writes the type last chosen for export instead.
TEST_F(DocumentExportTest, AnImageMapOfEveryCanvasIsWrittenInTheLastExportType)
{
    addSecondCanvas();
    setArea(VTExportAreaType::EntireDocument);
    VFPreference::preferenceForKey(ExportHelper::LastExportTypeKey)->setStringValue(ExportTypeTypeIdentifier(ExportType::PNG));
    const QString path = sandbox.path(QStringLiteral("canvases"));
    Error error;
    ASSERT_TRUE(document.writeSafelyToURL(path, ExportTypeTypeIdentifier(ExportType::HTMLImageMap), SaveOperation::SaveTo, &error))
        << error.toString().toStdString();
    const QStringList files = QDir(path).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 2) << files.join(u',').toStdString();
    for (const QString &file : files) {
        EXPECT_TRUE(file.endsWith(QLatin1String(".png"))) << file.toStdString();
        EXPECT_FALSE(QImage(QDir(path).filePath(file)).isNull());
    }
    VFPreference::preferenceForKey(ExportHelper::LastExportTypeKey)->restoreDefaultValue();
}

} // namespace
