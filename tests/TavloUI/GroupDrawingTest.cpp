// Groups and tables are opened up when drawing: members cast their own shadows inside the
// group's rotation, a table's cell shadows lie under all its cells, and shapes on artboard
// layers cast none. The bitmap, the PDF (read by poppler) and the SVG (read by librsvg) of one
// canvas must show the same.

#include "common/TestPictures.h"
#include "support/RenderTestDocument.h"
#include "support/TestStyles.h"

#include <TavloUI/Rendering/VTGraphic2Image.h>

#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/Export/ExportType.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/TableGroup.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr double Scale = 2.0;

std::shared_ptr<ShapedGraphic> shadowedBox(const QRectF &rect, const VTColor &fill)
{
    auto box = ShapedGraphic::make(rect, QStringLiteral("Rectangle"));
    giveFillAndStroke(*box, fill, 0);
    giveShadow(*box, true);
    return box;
}

/// One canvas with each case in its own corner.
struct GroupCanvas
{
    GroupCanvas() : document((ensureGuiApplication(), std::make_unique<GraphDocument>()))
    {
        canvas = document->portfolio()->addModel();
        canvas->setCanvasSize(QSizeF(200, 120));
        const VTColor blue = VTColor::srgb(0.2, 0.4, 0.9);

        // A plain group of two shadowed boxes.
        auto group = std::make_shared<Group>(GraphicList {shadowedBox(QRectF(10, 10, 30, 30), blue),
                                                          shadowedBox(QRectF(50, 10, 30, 30), blue)});
        // A white sheet behind everything, so that every output covers the same area.
        auto sheet = ShapedGraphic::make(QRectF(0, 0, 200, 120), QStringLiteral("Rectangle"));
        giveFillAndStroke(*sheet, VTColor::srgb(1, 1, 1), 0);
        // A horizontal bar in a group turned a quarter: it stands upright about (160, 35).
        auto bar = ShapedGraphic::make(QRectF(130, 30, 60, 10), QStringLiteral("Rectangle"));
        giveFillAndStroke(*bar, VTColor::srgb(0.9, 0.1, 0.1), 0);
        auto turned = std::make_shared<Group>(GraphicList {bar});
        turned->setRotation(90);
        // Two white cells side by side. The left one is in front, so it is drawn after the
        // right one: only the table's order keeps its shadow off the right cell.
        auto table = TableGroup::tableWithGraphics(
            {shadowedBox(QRectF(100, 70, 40, 30), VTColor::srgb(1, 1, 1)),
             shadowedBox(QRectF(140, 70, 40, 30), VTColor::srgb(1, 1, 1))},
            1, 2);
        canvas->addGraphics({group, turned, table});
        // The sheet lies on the bottom layer: shadows cast on lower layers fall on it.
        canvas->addGraphics({sheet}, canvas->addLayerAtIndex(int(canvas->layers().size())));

        // A shadowed box on an artboard layer.
        VTLayer *artboard = canvas->addLayerAtIndex(0);
        artboard->setIsArtboardLayer(true);
        canvas->addGraphics({shadowedBox(QRectF(10, 70, 30, 30), blue)}, artboard);
    }

    std::unique_ptr<GraphDocument> document;
    VTModel *canvas = nullptr;
};

/// The mean brightness (0 to 255) of a canvas rectangle of an image drawn at `Scale`.
double brightness(const QImage &image, const QRectF &canvasRect)
{
    const QRect pixels(QPoint(int(canvasRect.left() * Scale), int(canvasRect.top() * Scale)),
                       QPoint(int(canvasRect.right() * Scale) - 1, int(canvasRect.bottom() * Scale) - 1));
    double total = 0;
    int count = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            // Over white, as the readers of PDF and SVG draw.
            const double alpha = colour.alphaF();
            total += alpha * (colour.red() + colour.green() + colour.blue()) / 3.0 + (1 - alpha) * 255;
            ++count;
        }
    return count ? total / count : -1;
}

class GroupDrawing : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    std::unique_ptr<VTGraphic2Image> renderer()
    {
        auto image = std::make_unique<VTGraphic2Image>(doc.canvas->graphics(), doc.canvas, true);
        image->setBounds(QRectF(0, 0, 200, 120));
        return image;
    }

    QString write(const QString &name, const QByteArray &data) { return writeTestFile(dir.filePath(name), data); }

    QImage png() { return QImage::fromData(renderer()->dataRepresentationOfType(qint64(ExportType::PNG), Scale).value_or(QByteArray())); }

    QImage pdfThroughPoppler()
    {
        const auto pdf = renderer()->dataRepresentationOfType(qint64(ExportType::PDF), 1.0);
        if (!pdf)
            return {};
        const QString path = write(QStringLiteral("canvas.pdf"), *pdf);
        const QString out = dir.filePath(QStringLiteral("poppler"));
        if (!runTool("pdftoppm", {"-r", QString::number(72 * Scale), "-png", "-singlefile", path, out}))
            return {};
        return QImage(out + QStringLiteral(".png"));
    }

    QImage svgThroughLibrsvg()
    {
        const QString path = write(QStringLiteral("canvas.svg"), renderer()->svgRepresentation());
        const QString out = dir.filePath(QStringLiteral("rsvg.png"));
        if (!runTool("rsvg-convert", {"-w", QString::number(200 * Scale), "-h", QString::number(120 * Scale), "-o", out, path}))
            return {};
        return QImage(out);
    }

    GroupCanvas doc;
    QTemporaryDir dir;
};

} // namespace

TEST_F(GroupDrawing, EveryOutputOpensGroupsAndTablesTheSameWay)
{
    struct Output
    {
        const char *name;
        const char *tool;
        std::function<QImage()> image;
    };
    const Output outputs[] = {
        {"PNG", nullptr, [this] { return png(); }},
        {"PDF via pdftoppm", "pdftoppm", [this] { return pdfThroughPoppler(); }},
        {"SVG via rsvg-convert", "rsvg-convert", [this] { return svgThroughLibrsvg(); }},
    };
    // Canvas areas, each just inside or just outside what a case draws.
    struct Probe
    {
        const char *what;
        QRectF area;
        bool dark; // below 235 of 255
    };
    const Probe probes[] = {
        {"shadow of a grouped box", QRectF(80.5, 16, 1.5, 20), true},
        {"turned group's bar, upright", QRectF(157, 45, 6, 10), true},
        {"where the bar lay before turning", QRectF(131, 32, 12, 6), false},
        {"shadow of the right table cell", QRectF(180.5, 76, 1.5, 20), true},
        {"right cell beside the left cell's shadow", QRectF(140.5, 76, 1.5, 20), false},
        {"beside a box on an artboard layer", QRectF(40.5, 76, 1.5, 20), false},
    };
    QImage reference;
    for (const Output &output : outputs) {
        SCOPED_TRACE(output.name);
        if (output.tool && !haveTool(QString::fromLatin1(output.tool))) {
            ADD_FAILURE() << output.tool << " is needed to read this output";
            continue;
        }
        const QImage image = output.image();
        ASSERT_EQ(image.size(), QSize(400, 240));
        // Kept in the build tree to look at when a check fails.
        TestPictures::save(image, QStringLiteral("GroupDrawing-%1.png").arg(QString::fromLatin1(output.name).section(QLatin1Char(' '), 0, 0)));
        for (const Probe &probe : probes) {
            const double value = brightness(image, probe.area);
            if (probe.dark)
                EXPECT_LT(value, 235) << probe.what;
            else
                EXPECT_GT(value, 235) << probe.what;
        }
        // Exported PDF leaves artboard layers out altogether: compare the rest. Vector shadows
        // have harder edges than the bitmap's blurred ones, hence the margin.
        QImage compared = image.convertToFormat(QImage::Format_ARGB32);
        QPainter(&compared).fillRect(QRectF(0, 60 * Scale, 50 * Scale, 60 * Scale), Qt::white);
        if (reference.isNull())
            reference = compared;
        else
            EXPECT_LT(meanDifference(reference, compared), 8.0) << "the outputs disagree";
    }
}
