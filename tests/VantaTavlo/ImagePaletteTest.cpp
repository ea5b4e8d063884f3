// The image palettes in a document window as a person uses them: what the view model gathers
// about the image of the selected shapes, the edits of the palette (each one undo step that
// puts the saved canvas back exactly), refused numbers, the "Set Image" dialog linking or
// embedding a file and refusing files that are no usable picture, locks and read-only
// documents, the mask toggle and the canvas's cropping, the file manager, the canvas image
// palette, and the palettes in each display mode.

#include "common/TestPictures.h"
#include "support/InspectorWindowFixture.h"

#include <VantaTavlo/Shell/InspectorsMenu.h>

#include <TavloUI/Inspectors/Image/ImagePalette.h>
#include <TavloUI/Inspectors/Image/ImagePreview.h>
#include <TavloUI/Inspectors/Image/ImageViewModel.h>
#include <TavloUI/PaletteControls/PaletteButtons.h>
#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/PaletteControls/PaletteTextField.h>
#include <TavloUI/PaletteControls/TextFieldWithSteppers.h>
#include <TavloUI/Platform/FileManager.h>
#include <TavloUI/ViewModel/InspectorViewModels.h>

#include <TavloShapes/Images/ImageFiles.h>

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtGui/QAction>
#include <QtGui/QDesktopServices>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QToolButton>

#include <cmath>
#include <functional>
#include <limits>

namespace {

using MV = MultipleValues<double>;

QByteArray png(QSize size, QColor colour = Qt::darkCyan)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    image.setDotsPerMeterX(0);
    image.setDotsPerMeterY(0);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

quint32 crc32(const QByteArray &data)
{
    quint32 crc = 0xffffffffu;
    for (const char byte : data) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((value >> (24 - 8 * i)) & 0xff);
    return bytes;
}

/// A PNG whose header declares `side` by `side` pixels, with one tiny data chunk behind it.
QByteArray hugePNGHeader(quint32 side)
{
    QByteArray header = QByteArray("IHDR") + bigEndian(side) + bigEndian(side) + QByteArray("\x08\x02\x00\x00\x00", 5);
    QByteArray file("\x89PNG\r\n\x1a\n", 8);
    file += bigEndian(13) + header + bigEndian(crc32(header));
    const QByteArray data = QByteArray("IDAT") + QByteArray::fromHex("789c030000000001");
    file += bigEndian(quint32(data.size() - 4)) + data + bigEndian(crc32(data));
    return file;
}

class FolderCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    void open(const QUrl &url) { urls << url; }
};

class ImagePaletteTest : public InspectorWindowFixture
{
protected:
    void SetUp() override
    {
        InspectorWindowFixture::SetUp();
        image = window->imageViewModel.get();
        widePicture = write(QStringLiteral("wide.png"), png(QSize(200, 100)));
        squarePicture = write(QStringLiteral("square.png"), png(QSize(50, 50), Qt::darkRed));
    }
    QString write(const QString &name, const QByteArray &bytes) const
    {
        const QString path = sandbox.path(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    /// Shows `path` in `graphic` as the document had it when opened (no undo step).
    void giveImage(const GraphicPtr &graphic, const QString &path, bool link = false)
    {
        Error error;
        const ImageReferencePtr reference = ImageFiles::addImageFile(*document->portfolio(), path, link, &error);
        ASSERT_TRUE(reference) << error.toString().toStdString();
        VFWithoutUndo(undo(), [&] { std::dynamic_pointer_cast<SolidGraphic>(graphic)->setImageReference(reference); });
        settle();
    }
    static ImageFill fillOf(const GraphicPtr &graphic)
    {
        return std::dynamic_pointer_cast<SolidGraphic>(graphic)->imageFill().value_or(ImageFill());
    }
    static void setFill(const GraphicPtr &graphic, const ImageFill &fill, UndoManager *undo)
    {
        VFWithoutUndo(undo, [&] { std::dynamic_pointer_cast<SolidGraphic>(graphic)->setImageFill(fill); });
    }
    std::unique_ptr<QWidget> palette(DisplayMode mode, PaletteType type = PaletteType::image) const
    {
        return InspectorWindowFixture::palette(type, mode);
    }
    static QAction *gearItem(QWidget &content, const QString &title)
    {
        return menuItem(content, "imageGearMenu", title);
    }
    template<typename T>
    static T *shownTopLevel(const QString &name)
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *found = qobject_cast<T *>(widget); found && found->objectName() == name && found->isVisible())
                return found;
        return nullptr;
    }
    /// Chooses `path` in the open "Set Image" dialog, linked or embedded.
    void chooseInDialog(const QString &path, bool link)
    {
        QFileDialog *dialog = nullptr;
        ASSERT_TRUE(AppTestSupport::waitUntil([&] { return (dialog = shownTopLevel<QFileDialog>(QStringLiteral("setImageDialog"))); }, 5000));
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Set Image"));
        auto *choice = dialog->findChild<QRadioButton *>(link ? QStringLiteral("placeImageLink") : QStringLiteral("placeImageEmbed"));
        ASSERT_TRUE(choice);
        choice->setChecked(true);
        dialog->selectFile(path);
        QMetaObject::invokeMethod(dialog, "accept");
        settle();
    }

    std::shared_ptr<ImageViewModel> image;
    QString widePicture;
    QString squarePicture;
};

TEST_F(ImagePaletteTest, TheViewModelGathersTheImageItsPlacementAndWhatItIs)
{
    select({wide});
    EXPECT_FALSE(image->disabled());
    EXPECT_FALSE(image->hasImage());
    EXPECT_TRUE(image->imageReference().wrappedValue().isNone());
    EXPECT_EQ(image->imageInfo(), QStringLiteral("Visible Size: 200 \u00d7 100 px"))
        << "a shape without an image still tells its visible size";

    giveImage(wide, widePicture);
    select({wide});
    EXPECT_TRUE(image->hasImage());
    EXPECT_EQ(image->offset(), QPointF(0, 0));
    EXPECT_EQ(image->scale(), QSizeF(1, 1));
    EXPECT_EQ(image->opacity().wrappedValue(), MV::one(1));
    EXPECT_EQ(image->cachedImageGraphicBounds(), QRectF(100, 100, 200, 100));
    EXPECT_EQ(image->imageSize().wrappedValue(), MultipleValues<QString>::one(QStringLiteral("200 \u00d7 100 px")));
    EXPECT_EQ(image->resolution().wrappedValue(), MultipleValues<QString>::one(QStringLiteral("72 DPI")));
    const QString info = image->imageInfo().value_or(QString());
    EXPECT_TRUE(info.startsWith(QStringLiteral("Kind: "))) << info.toStdString();
    for (const char *line : {"Image Size: 200 \u00d7 100 px", "Visible Size: 200 \u00d7 100 px", "Resolution: 72 DPI",
                             "File Size: ", "Color Space: "})
        EXPECT_TRUE(info.contains(QString::fromUtf8(line))) << line;

    // The y offset shows downwards: 0 stays a plain 0 (never a negative zero), 5 up shows as -5.
    for (const auto &[stored, shownY] : std::vector<std::pair<double, double>> {{0.0, 0.0}, {-0.0, 0.0}, {5.0, -5.0}}) {
        setFill(wide, fillOf(wide).withImageOffset(QPointF(0.25, stored)), undo());
        image->updatePalette();
        ASSERT_TRUE(image->offsetY().wrappedValue().isOne());
        const double value = *image->offsetY().wrappedValue().singleValue();
        EXPECT_EQ(value, shownY);
        EXPECT_EQ(std::signbit(value), std::signbit(shownY));
    }
    // 3 written is 3 down, the x offset kept.
    image->offsetY().setWrappedValue(MV::one(3));
    EXPECT_EQ(fillOf(wide).imageOffset(), QPointF(0.25, -3));
    EXPECT_TRUE(fillOf(wide).lockScale()) << "writing an offset fixes the scale";

    // Two images placed differently: the offsets are mixed, the preview says so, one graphic's
    // bounds are no longer cached, and masking needs exactly one.
    giveImage(narrow, widePicture);
    select({wide, narrow});
    EXPECT_TRUE(image->offsetX().wrappedValue().isMultiple());
    EXPECT_FALSE(image->offset());
    EXPECT_TRUE(image->cachedImageGraphicBounds().isNull());
    EXPECT_TRUE(image->maskingDisabled());
    EXPECT_TRUE(image->imageReference().wrappedValue().isOne()) << "both show the document's one copy of the file";
}

TEST_F(ImagePaletteTest, EachEditOfThePaletteIsOneUndoStepThatRestoresTheSavedCanvas)
{
    giveImage(wide, squarePicture);
    select({wide});
    ASSERT_FALSE(undo()->canUndo());
    struct Edit
    {
        const char *name;
        std::function<void(QWidget &)> perform;
        std::function<bool()> happened;
    };
    auto typeInto = [](const char *field, const char *text) {
        return [field, text](QWidget &content) {
            auto *number = content.findChild<TextFieldWithSteppers *>(QString::fromLatin1(field));
            ASSERT_TRUE(number) << field;
            number->textField()->setFocus();
            number->textField()->selectAll();
            QTest::keyClicks(number->textField(), QString::fromLatin1(text));
            QTest::keyClick(number->textField(), Qt::Key_Return);
        };
    };
    auto click = [](const char *name) {
        return [name](QWidget &content) {
            auto *button = content.findChild<QAbstractButton *>(QString::fromLatin1(name));
            ASSERT_TRUE(button) << name;
            ASSERT_TRUE(button->isEnabled()) << name;
            button->click();
        };
    };
    auto menuItem = [](const char *title) {
        return [title](QWidget &content) {
            QAction *item = gearItem(content, QString::fromUtf8(title));
            ASSERT_TRUE(item && item->isEnabled()) << title;
            item->trigger();
        };
    };
    const GraphicPtr shape = wide;
    const std::vector<Edit> edits = {
        {"horizontal offset", typeInto("imageOffsetX", "50%"), [shape] { return fillOf(shape).imageOffset().x() == 0.5 && fillOf(shape).lockScale(); }},
        {"vertical offset", typeInto("imageOffsetY", "25%"), [shape] { return fillOf(shape).imageOffset().y() == -0.25; }},
        {"horizontal scale", typeInto("imageScaleWidth", "150%"), [shape] { return fillOf(shape).computedScale().width() == 1.5; }},
        {"opacity", [](QWidget &content) {
             auto *row = content.findChild<QWidget *>(QStringLiteral("imageOpacity"));
             ASSERT_TRUE(row);
             auto *number = row->findChild<TextFieldWithSteppers *>();
             ASSERT_TRUE(number);
             number->textField()->setFocus();
             number->textField()->selectAll();
             QTest::keyClicks(number->textField(), QStringLiteral("40%"));
             QTest::keyClick(number->textField(), Qt::Key_Return);
         }, [shape] { return std::abs(fillOf(shape).imageOpacity() - 0.4) < 1e-9 && !fillOf(shape).lockScale(); }},
        {"tile", click("imageTile"), [shape] { return fillOf(shape).imageSizing() == VTImageSizingType::Tile; }},
        {"resize with shape", click("imageResizeWithShape"), [shape] { return fillOf(shape).imageSizing() == VTImageSizingType::ResizeWithShape; }},
        {"fit to shape", click("imageFitToShape"), [shape] { return fillOf(shape).computedScale() == QSizeF(4, 2) && fillOf(shape).lockScale(); }},
        {"top left", menuItem("Position at Top Left"), [shape] { return fillOf(shape).imageOffset().x() < 0; }},
        {"remove", menuItem("Remove Image"), [shape] { return !std::dynamic_pointer_cast<SolidGraphic>(shape)->image(); }},
    };
    for (const Edit &edit : edits) {
        SCOPED_TRACE(edit.name);
        // Fitting is offered once the image's scale is fixed (centred at a free scale it fits).
        setFill(shape, fillOf(shape).withLockScale(std::string(edit.name) == "fit to shape"), undo());
        const PlistDictionary before = savedCanvas();
        auto content = palette(DisplayMode::full);
        edit.perform(*content);
        settle();
        EXPECT_TRUE(edit.happened());
        ASSERT_TRUE(undo()->canUndo());
        undo()->undo();
        settle();
        EXPECT_EQ(savedCanvas(), before) << "one step puts the canvas back exactly";
        EXPECT_FALSE(undo()->canUndo());
    }
}

TEST_F(ImagePaletteTest, PlacingAndFittingFollowTheShapeAndRefuseSizesThatGiveNoNumber)
{
    giveImage(wide, squarePicture);
    select({wide});
    EXPECT_TRUE(image->originalSizeDisabled()) << "centred at its own size";
    EXPECT_TRUE(image->fitToShapeDisabled());
    image->positionImageAtTopLeft();
    EXPECT_NEAR(fillOf(wide).imageOffset().x(), -(200.0 - 50) / (200 + 50), 1e-12);
    EXPECT_NEAR(fillOf(wide).imageOffset().y(), (100.0 - 50) / (100 + 50), 1e-12);
    image->fitImageToShape();
    EXPECT_EQ(fillOf(wide).computedScale(), QSizeF(4, 2)) << "stretched to the bounds";
    EXPECT_EQ(fillOf(wide).imageOffset(), QPointF(0, 0));
    image->setTilesImage(true);
    image->positionImageAtTopLeft();
    EXPECT_EQ(fillOf(wide).imageOffset(), QPointF(-1, 1)) << "a tiled image starts at the top left";
    image->setResizesWithShape(false);
    EXPECT_EQ(fillOf(wide).imageSizing(), VTImageSizingType::Manual) << "turning either sizing off places by hand";

    // Two shapes with different sizings: neither toggle is on, neither is kept off.
    giveImage(narrow, squarePicture);
    setFill(narrow, fillOf(narrow).withImageSizing(VTImageSizingType::Tile), undo());
    setFill(wide, fillOf(wide).withImageSizing(VTImageSizingType::ResizeWithShape), undo());
    select({wide, narrow});
    auto content = palette(DisplayMode::full);
    auto *resize = content->findChild<QAbstractButton *>(QStringLiteral("imageResizeWithShape"));
    auto *tile = content->findChild<QAbstractButton *>(QStringLiteral("imageTile"));
    ASSERT_TRUE(resize && tile);
    EXPECT_FALSE(resize->isChecked());
    EXPECT_FALSE(tile->isChecked());
    EXPECT_TRUE(resize->isEnabled() && tile->isEnabled());
    EXPECT_FALSE(image->originalSizeDisabled()) << "with two images the single-image rule does not apply";
    select({narrow});
    EXPECT_TRUE(tile->isChecked());
    EXPECT_FALSE(resize->isEnabled()) << "a tiled image does not also resize with its shape";

    // A shape without area, and numbers that are no sensible offset or scale, change nothing.
    VFWithoutUndo(undo(), [&] { narrow->setBounds(QRectF(400, 120, 0, 80)); });
    setFill(narrow, fillOf(narrow).withImageSizing(VTImageSizingType::Manual), undo());
    undo()->removeAllActions();
    select({narrow});
    const PlistDictionary before = savedCanvas();
    image->fitImageToShape();
    EXPECT_EQ(savedCanvas(), before) << "a shape without area has no fitting scale";
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const auto &[name, value, cell] : std::vector<std::tuple<const char *, double, ImageViewModel::Number *>> {
             {"NaN offset", nan, &image->offsetX()},
             {"endless offset", inf, &image->offsetY()},
             {"huge offset", 1e12, &image->offsetX()},
             {"zero scale", 0, &image->scaleWidth()},
             {"negative scale", -2, &image->scaleHeight()},
             {"NaN scale", nan, &image->scaleHeight()},
             {"huge scale", 1e9, &image->scaleWidth()},
             {"opacity above 1", 1.5, &image->opacity()},
             {"negative opacity", -0.5, &image->opacity()},
         }) {
        SCOPED_TRACE(name);
        cell->setWrappedValue(MV::one(value));
        EXPECT_EQ(savedCanvas(), before);
    }
    EXPECT_FALSE(undo()->canUndo()) << "refused values leave no undo step";
}

TEST_F(ImagePaletteTest, SetImageLinksOrEmbedsTheChosenFileInOneUndoStep)
{
    select({wide, narrow});
    auto content = palette(DisplayMode::full);
    for (const bool link : {false, true}) {
        SCOPED_TRACE(link ? "linked" : "embedded");
        const PlistDictionary before = savedCanvas();
        QAction *choose = gearItem(*content, QStringLiteral("Choose Image\u2026"));
        ASSERT_TRUE(choose && choose->isEnabled());
        choose->trigger();
        chooseInDialog(widePicture, link);
        for (const GraphicPtr &shape : {wide, narrow}) {
            const ImageReferencePtr shown = std::dynamic_pointer_cast<SolidGraphic>(shape)->image();
            ASSERT_TRUE(shown);
            EXPECT_EQ(shown->isAlias(), link);
            EXPECT_EQ(shown->image().size(), QSize(200, 100));
        }
        EXPECT_EQ(image->hasLinkedImage(), link);
        auto *fileSize = content->findChild<QLabel *>(QStringLiteral("imageFileSize"));
        ASSERT_TRUE(fileSize);
        if (link) {
            EXPECT_EQ(fileSize->text(), QStringLiteral("linked"));
        }
        EXPECT_EQ(bool(gearItem(*content, QStringLiteral("Show in File Manager"))), link);
        EXPECT_EQ(bool(gearItem(*content, QStringLiteral("Embed File in Document"))), link);
        undo()->undo();
        settle();
        EXPECT_EQ(savedCanvas(), before);
    }

    // Embedding a linked image keeps the picture and drops the link, as one step.
    giveImage(wide, widePicture, true);
    select({wide});
    const PlistDictionary linked = savedCanvas();
    ASSERT_TRUE(image->embedImage());
    EXPECT_FALSE(std::dynamic_pointer_cast<SolidGraphic>(wide)->image()->isAlias());
    EXPECT_EQ(std::dynamic_pointer_cast<SolidGraphic>(wide)->image()->image().size(), QSize(200, 100));
    undo()->undo();
    EXPECT_EQ(savedCanvas(), linked);
}

TEST_F(ImagePaletteTest, FilesThatAreNoUsablePictureGetAMessageAndChangeNothing)
{
    QByteArray truncated = png(QSize(300, 300));
    truncated.truncate(truncated.size() / 2);
    const std::vector<std::pair<const char *, QString>> files = {
        {"truncated PNG", write(QStringLiteral("cut.png"), truncated)},
        {"huge declared size", write(QStringLiteral("huge.png"), hugePNGHeader(100000))},
        {"text", write(QStringLiteral("notes.png"), QByteArray("no picture at all"))},
        {"empty", write(QStringLiteral("empty.png"), QByteArray())},
    };
    select({wide});
    auto content = palette(DisplayMode::full);
    const PlistDictionary before = savedCanvas();
    const size_t images = document->portfolio()->imageReferences().size();
    for (const auto &[name, path] : files)
        for (const bool link : {false, true}) {
            SCOPED_TRACE(std::string(name) + (link ? " linked" : " embedded"));
            gearItem(*content, QStringLiteral("Choose Image\u2026"))->trigger();
            chooseInDialog(path, link);
            QMessageBox *message = nullptr;
            ASSERT_TRUE(AppTestSupport::waitUntil([&] { return (message = shownTopLevel<QMessageBox>(QStringLiteral("imageRefusal"))); }, 5000));
            EXPECT_TRUE(message->text().contains(QFileInfo(path).fileName())) << message->text().toStdString();
            message->accept();
            settle();
            EXPECT_EQ(savedCanvas(), before);
            EXPECT_FALSE(undo()->canUndo());
            EXPECT_EQ(document->portfolio()->imageReferences().size(), images);
        }
}

TEST_F(ImagePaletteTest, LockedGraphicsAndReadOnlyDocumentsKeepTheirImages)
{
    giveImage(wide, widePicture, true);
    VFWithoutUndo(undo(), [&] { wide->setIsLocked(true); });
    select({wide});
    const PlistDictionary before = savedCanvas();
    EXPECT_FALSE(image->disabled()) << "the palette stays open on a locked image";
    EXPECT_FALSE(image->hasImage());
    EXPECT_EQ(image->linkedFiles(), QStringList {widePicture}) << "its file can still be shown";
    image->opacity().setWrappedValue(MV::one(0.5));
    image->removeImage();
    image->resetOffsetAndScale();
    EXPECT_TRUE(image->embedImage());
    EXPECT_TRUE(std::dynamic_pointer_cast<SolidGraphic>(wide)->image()->isAlias()) << "a locked image stays linked";
    EXPECT_FALSE(image->placeImageFile(squarePicture, false));
    EXPECT_EQ(savedCanvas(), before);
    EXPECT_FALSE(undo()->canUndo());

    VFWithoutUndo(undo(), [&] { wide->setIsLocked(false); });
    const PlistDictionary unlocked = savedCanvas();
    window->setReadOnly(true);
    image->updatePalette();
    auto content = palette(DisplayMode::full);
    QAction *choose = gearItem(*content, QStringLiteral("Choose Image\u2026"));
    ASSERT_TRUE(choose);
    EXPECT_FALSE(choose->isEnabled());
    image->chooseImage(content.get());
    settle();
    EXPECT_FALSE(shownTopLevel<QFileDialog>(QStringLiteral("setImageDialog"))) << "no dialog without an editable graphic";
    image->fitImageToShape();
    EXPECT_EQ(savedCanvas(), unlocked);
    window->setReadOnly(false);
}

TEST_F(ImagePaletteTest, TheMaskToggleStartsAndFollowsTheCanvasCropping)
{
    giveImage(wide, widePicture);
    giveImage(narrow, squarePicture);
    select({wide});
    auto content = palette(DisplayMode::full);
    auto *mask = content->findChild<QToolButton *>(QStringLiteral("imageMask"));
    ASSERT_TRUE(mask && mask->isEnabled());
    EXPECT_TRUE(gearItem(*content, QStringLiteral("Mask Image")));
    mask->click();
    settle();
    EXPECT_TRUE(view->isCropping());
    EXPECT_TRUE(mask->isChecked());
    QAction *exit = gearItem(*content, QStringLiteral("Exit Masking Mode"));
    ASSERT_TRUE(exit);
    exit->trigger();
    settle();
    EXPECT_FALSE(view->isCropping());
    view->setIsCropping(true);
    settle();
    EXPECT_TRUE(mask->isChecked()) << "cropping started on the canvas shows in the palette";
    view->setIsCropping(false);
    settle();
    EXPECT_FALSE(mask->isChecked());

    select({wide, narrow});
    EXPECT_FALSE(mask->isEnabled()) << "masking takes exactly one image";
    EXPECT_FALSE(gearItem(*content, QStringLiteral("Mask Image")));
}

TEST_F(ImagePaletteTest, EachPalettesMaskCropsTheImageThatPaletteShows)
{
    giveImage(wide, widePicture);
    const GraphicPtr background = canvas->canvasBackgroundGraphic();
    giveImage(background, squarePicture);
    window->updateCanvasPalettes();
    select({narrow});
    auto canvasImage = palette(DisplayMode::full, PaletteType::canvasImage);
    auto images = palette(DisplayMode::full);
    auto *canvasMask = canvasImage->findChild<QToolButton *>(QStringLiteral("imageMask"));
    auto *mask = images->findChild<QToolButton *>(QStringLiteral("imageMask"));
    ASSERT_TRUE(canvasMask && mask);
    EXPECT_FALSE(mask->isEnabled()) << "the selected shape has no image to mask";

    // With a shape selected, the canvas image palette crops the background, not the shape.
    ASSERT_TRUE(canvasMask->isEnabled());
    canvasMask->click();
    settle();
    EXPECT_EQ(view->cropEditingGraphic(), background);
    EXPECT_TRUE(view->selection()->selectedGraphics().empty()) << "the background's crop lasts while nothing is selected";
    EXPECT_TRUE(canvasMask->isChecked());

    // The image palette crops its own graphic, and the canvas image palette shows it is not masking.
    select({wide});
    ASSERT_TRUE(mask->isEnabled());
    mask->click();
    settle();
    EXPECT_EQ(view->cropEditingGraphic(), wide);
    EXPECT_TRUE(mask->isChecked());
    EXPECT_FALSE(canvasMask->isChecked());
    QAction *item = menuItem(*canvasImage, "imageGearMenu", QStringLiteral("Mask Image"));
    ASSERT_TRUE(item) << "the canvas image palette offers to mask its own image";
    item->trigger();
    settle();
    EXPECT_EQ(view->cropEditingGraphic(), background);
    EXPECT_FALSE(mask->isChecked());
    QTest::keyClick(view, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(view->isCropping());
    EXPECT_FALSE(canvasMask->isChecked()) << "ending the crop on the canvas shows in the palette";
}

TEST_F(ImagePaletteTest, ShowInFileManagerOpensTheFolderWhenNoFileManagerAnswers)
{
    // The file manager is reached over the session bus; the test's bus has none, so the folder opens.
    FolderCatcher opened;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
    EXPECT_EQ(FileManager::folders({widePicture, squarePicture, QStringLiteral("/elsewhere/x.png")}),
              QStringList({QFileInfo(widePicture).absolutePath(), QStringLiteral("/elsewhere")}));
    giveImage(wide, widePicture, true);
    select({wide});
    auto content = palette(DisplayMode::full);
    QAction *reveal = gearItem(*content, QStringLiteral("Show in File Manager"));
    ASSERT_TRUE(reveal);
    reveal->trigger();
    const bool answered = AppTestSupport::waitUntil([&] { return !opened.urls.isEmpty(); }, 5000);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    if (!answered)
        GTEST_SKIP() << "a file manager on this session bus showed the file";
    EXPECT_EQ(opened.urls, QList<QUrl> {QUrl::fromLocalFile(QFileInfo(widePicture).absolutePath())});
}

TEST_F(ImagePaletteTest, TheCanvasImagePaletteEditsTheCanvasBackground)
{
    const std::shared_ptr<ImageViewModel> background = window->canvasImageViewModel.get();
    background->updatePalette();
    const GraphicList inspected = background->inspectedGraphics();
    ASSERT_EQ(inspected.size(), 1u);
    EXPECT_EQ(inspected.front(), canvas->canvasBackgroundGraphic());
    const PlistDictionary before = savedCanvas();
    ASSERT_TRUE(background->placeImageFile(widePicture, false));
    EXPECT_TRUE(std::dynamic_pointer_cast<SolidGraphic>(canvas->canvasBackgroundGraphic())->image());
    auto content = palette(DisplayMode::full, PaletteType::canvasImage);
    EXPECT_EQ(content->objectName(), QStringLiteral("canvasImagePalette"));
    auto *tile = content->findChild<QAbstractButton *>(QStringLiteral("imageTile"));
    ASSERT_TRUE(tile && tile->isEnabled());
    tile->click();
    settle();
    EXPECT_EQ(fillOf(canvas->canvasBackgroundGraphic()).imageSizing(), VTImageSizingType::Tile);
    undo()->undo();
    undo()->undo();
    settle();
    EXPECT_EQ(savedCanvas(), before);
}

TEST_F(ImagePaletteTest, EachDisplayModeShowsItsControls)
{
    giveImage(wide, widePicture);
    select({wide});
    struct Mode
    {
        DisplayMode mode;
        const char *name;
        bool preview;
        bool grid;
        bool ruler;
    };
    for (const Mode &mode : {Mode {DisplayMode::full, "full", true, true, false},
                             Mode {DisplayMode::medium, "medium", true, false, false},
                             Mode {DisplayMode::smart, "smart", true, false, false},
                             Mode {DisplayMode::hud, "hud", true, false, false},
                             Mode {DisplayMode::ruler, "ruler", false, false, true}}) {
        SCOPED_TRACE(mode.name);
        auto content = palette(mode.mode);
        EXPECT_EQ(bool(content->findChild<ImagePreview *>()), mode.preview);
        EXPECT_EQ(bool(content->findChild<QWidget *>(QStringLiteral("imageOffsetScaleGrid"))), mode.grid);
        EXPECT_EQ(bool(content->findChild<QWidget *>(QStringLiteral("imageRulerOpacity"))), mode.ruler);
        EXPECT_EQ(bool(content->findChild<QWidget *>(QStringLiteral("imageRulerMask"))), mode.ruler);
        TestPictures::save(content->grab(), QStringLiteral("image-palette-%1.png").arg(QString::fromLatin1(mode.name)));
    }
    const QPalette original = QApplication::palette();
    QApplication::setPalette(PaletteColors::darkPalette());
    TestPictures::save(palette(DisplayMode::full)->grab(), QStringLiteral("image-palette-full-dark.png"));
    QApplication::setPalette(original);
}

TEST_F(ImagePaletteTest, ThePreviewShowsWhatPartOfTheImageTheShapeShows)
{
    EXPECT_EQ(ImagePreview::fittedSize(QSizeF(200, 100)), QSizeF(75, 37.5));
    EXPECT_EQ(ImagePreview::fittedSize(QSizeF(100, 200)), QSizeF(37.5, 75));
    EXPECT_EQ(ImagePreview::fittedSize(QSizeF(0, 0)), QSizeF());

    select({wide});
    auto content = palette(DisplayMode::full);
    auto *preview = content->findChild<ImagePreview *>();
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->placeholder(), QStringLiteral("Click to add an image"));
    EXPECT_FALSE(preview->infoButton()->isVisibleTo(preview));
    // A click on the empty tile (once it is told from a double click) asks for an image.
    QTest::mouseClick(preview->tile(), Qt::LeftButton, {}, preview->tile()->rect().center());
    QFileDialog *dialog = nullptr;
    ASSERT_TRUE(AppTestSupport::waitUntil([&] { return (dialog = shownTopLevel<QFileDialog>(QStringLiteral("setImageDialog"))); }, 5000));
    QMetaObject::invokeMethod(dialog, "reject");
    settle();

    giveImage(wide, widePicture);
    select({wide});
    EXPECT_EQ(preview->placeholder(), QString());
    EXPECT_EQ(preview->visibleImageRect(), QRectF(0, 0, 75, 37.5)) << "the whole image shows, centred";
    EXPECT_TRUE(preview->infoButton()->isVisibleTo(preview));
    EXPECT_TRUE(preview->infoButton()->toolTip().contains(QStringLiteral("Image Size: 200 \u00d7 100 px")));
    EXPECT_FALSE(preview->fileSizeLabel()->text().isEmpty());

    giveImage(narrow, widePicture);
    setFill(narrow, fillOf(narrow).withComputedScale(QSizeF(2, 2)), undo());
    select({wide, narrow});
    EXPECT_EQ(preview->placeholder(), QStringLiteral("mixed")) << "one image at two scales";
    EXPECT_EQ(preview->visibleImageRect(), QRectF());
    QTest::mouseClick(preview->tile(), Qt::LeftButton, {}, preview->tile()->rect().center());
    AppTestSupport::waitUntil([] { return false; }, 400);
    EXPECT_FALSE(shownTopLevel<QFileDialog>(QStringLiteral("setImageDialog"))) << "one image, however placed: no dialog";
}

TEST_F(ImagePaletteTest, TheImagePalettesOpenInTheRightSidebar)
{
    giveImage(wide, widePicture);
    select({wide});
    for (const auto &[type, name] : std::vector<std::pair<PaletteType, QString>> {
             {PaletteType::image, QStringLiteral("imagePalette")}, {PaletteType::canvasImage, QStringLiteral("canvasImagePalette")}}) {
        SCOPED_TRACE(name.toStdString());
        InspectorsMenu::openPalette(*controller, type);
        settle();
        bool shown = false;
        for (ImagePalette *candidate : controller->window()->findChildren<ImagePalette *>())
            shown = shown || (candidate->isVisible() && candidate->objectName() == name);
        EXPECT_TRUE(shown);
        TestPictures::save(controller->window()->grab(), QStringLiteral("%1-window.png").arg(name));
    }
}

} // namespace

#include "ImagePaletteTest.moc"
