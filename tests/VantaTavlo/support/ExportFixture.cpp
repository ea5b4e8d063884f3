/*
 * Builds one two-canvas document in memory for export tests, and gives those tests the means to
 * read files and run other programs. The test's set-up makes the application first, then checks
 * the sandbox, then stores the drawing in the fixture. The canvases belong to the document's
 * portfolio, while the graphics are also held by shared pointers, so a test can compare what was
 * exported with the very objects it came from. The program runner does not depend on the drawing:
 * it collects exit code and output into a plain value.
 */
#include "ExportFixture.h"

#include <VantaTavlo/Documents/VTTavloDocument.h>

#include <TavloShapes/Actions/DocumentJump.h>
#include <TavloShapes/Actions/Link.h>
#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Images/ImageFill.h>
#include <TavloShapes/Images/ImageReference.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Text/AttributedString.h>

#include <Vanta/UndoManager.h>

#include <QtCore/QFile>
#include <QtCore/QBuffer>
#include <QtCore/QProcess>
#include <QtGui/QImage>

namespace ExportFixture {

QString hostileText()
{
    // The space after \x07 ends the hex escape; a letter such as the "e" of "end" placed right
    // after it would be read as another hex digit.
    return QStringLiteral("A & B \"quoted\" <tag> 'it' \U0001F600 bell\x07 end");
}

QString hostileURL()
{
    // Left unencoded on purpose: the space, quotes and angle brackets reach the link as they
    // stand, so each export has to escape them for its own format.
    return QStringLiteral("https://example.com/a b?x=1&y=\"2\"<script>");
}

namespace {

std::shared_ptr<ShapedGraphic> filledShape(const QRectF &frame, const QString &shape, const VTColor &color)
{
    auto graphic = ShapedGraphic::make(frame, shape);
    // The style calls are chained and their result is set back on the graphic; both changes,
    // drawing and colour, arrive in one assignment.
    graphic->setFillStyle(graphic->fillStyle()->styleWithDraws(true)->styleWithColor(color));
    return graphic;
}

} // namespace

// The raw canvas pointers stay good only while the document lives. Moving the Drawing keeps them
// valid, since the document itself stays where it is on the heap.
Drawing makeDrawing()
{
    Drawing drawing;
    drawing.document = std::make_unique<VTTavloDocument>();
    VTTavloDocument &document = *drawing.document;
    VFWithoutUndo(document.undoManager(), [&] {
        drawing.plan = document.portfolio()->addModel();
        // The slash matters to exports that name files after canvases, because it would otherwise
        // be taken as a folder separator.
        drawing.plan->setSheetTitle(QStringLiteral("Plan A/B"));
        drawing.plan->setCanvasSize(QSizeF(400, 300));
        drawing.site = document.portfolio()->addModel();
        drawing.site->setSheetTitle(QStringLiteral("Site"));
        drawing.site->setCanvasSize(QSizeF(300, 200));

        auto rectangle = filledShape(QRectF(20, 20, 80, 40), QStringLiteral("Rectangle"), VTColor::srgb(1, 0, 0));
        rectangle->setLink(std::make_shared<const Link>(Link::withURLString(hostileURL())));
        rectangle->setTextContents(AttributedString(QStringLiteral("Start")));
        rectangle->setNotes(AttributedString(QStringLiteral("Note of start")));
        rectangle->setUserData(PlistDictionary {{QStringLiteral("owner"), Plist(QStringLiteral("ann"))}});
        drawing.linkedRectangle = rectangle;

        auto circle = filledShape(QRectF(200, 40, 40, 40), QStringLiteral("Circle"), VTColor::srgb(0, 0, 1));
        // The jump takes its target by position, so both canvases must be added before this line,
        // and a canvas put ahead of them would change where the link leads.
        circle->setLink(std::make_shared<const Link>(Link::withDocumentJump(
            DocumentJump(document.portfolio()->models().at(1), CanvasJumpRegion::EntireCanvas))));
        circle->setTextContents(AttributedString(QStringLiteral("End")));
        drawing.circle = circle;

        auto rotated = filledShape(QRectF(300, 200, 60, 30), QStringLiteral("Rectangle"), VTColor::srgb(0, 1, 0));
        rotated->setRotation(30);
        rotated->setTextContents(AttributedString(hostileText()));
        drawing.rotated = rotated;

        // The ends lie on the shapes' edges: the rectangle spans x 20 to 100 and y 20 to 60, so
        // (100, 40) is the middle of its right side, and (200, 60) is the circle's leftmost point.
        auto line = LineGraphic::make({QPointF(100, 40), QPointF(200, 60)});
        drawing.line = line;

        auto first = filledShape(QRectF(40, 150, 40, 40), QStringLiteral("Rectangle"), VTColor::srgb(1, 1, 0));
        auto second = filledShape(QRectF(100, 150, 40, 40), QStringLiteral("Rectangle"), VTColor::srgb(1, 0, 1));
        auto group = std::make_shared<Group>(GraphicList {first, second});
        group->setLink(std::make_shared<const Link>(Link::withURLString(QStringLiteral("https://example.com/group"))));
        drawing.group = group;

        auto text = ShapedGraphic::make(QRectF(150, 240, 120, 30));
        text->setTextContents(AttributedString(QStringLiteral("Plain text")));
        drawing.text = text;

        QImage picture(16, 8, QImage::Format_ARGB32);
        picture.fill(QColor(200, 100, 50));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        // The frame is four times the 16 by 8 picture in both directions, so the proportions stay
        // 2 to 1.
        auto image = ShapedGraphic::make(QRectF(250, 120, 64, 32));
        image->setImageFill(ImageFill(ImageReference::imageWithData(png, QStringLiteral("png"), nullptr)));
        drawing.image = image;

        drawing.plan->addGraphics({rectangle, circle, rotated, line, group, text, image});
        line->setTail(VTConnection(rectangle));
        line->setHead(VTConnection(circle));
        auto label = ShapedGraphic::make(QRectF(140, 40, 40, 16));
        label->setTextContents(AttributedString(QStringLiteral("goes to")));
        line->addLabel(label);

        // The graphics added so far remain in the layer they went to; only the shape added below
        // with this layer named goes into it.
        VTLayer *top = drawing.plan->addLayerAtIndex(0);
        top->setName(QStringLiteral("Top & \"Layer\" \U0001F600"));
        auto onTop = filledShape(QRectF(300, 20, 50, 50), QStringLiteral("Rectangle"), VTColor::srgb(0, 1, 1));
        drawing.plan->addGraphic(onTop, top);
        drawing.onTopLayer = onTop;

        drawing.site->addGraphic(filledShape(QRectF(10, 10, 100, 50), QStringLiteral("Rectangle"), VTColor::srgb(0.5, 0.5, 0.5)));
    });
    return drawing;
}

// An empty file and one that cannot be opened give the same result, so check for existence
// separately where that matters.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void DrawingTest::SetUp()
{
    AppTestSupport::ensureApplication();
    // When this fails, the drawing is never made and GoogleTest skips the test body, so document()
    // is not reached with a null pointer.
    ASSERT_TRUE(sandbox.isValid());
    drawing = makeDrawing();
}

Run run(const QString &program, const QStringList &arguments, int timeoutMs)
{
    Run result;
    QProcess process;
    process.start(program, arguments);
    // A program that does not start keeps the default exit code of -1 and empty texts.
    if (!process.waitForStarted(10000))
        return result;
    process.waitForFinished(timeoutMs);
    // A crash also gives -1, but what the program wrote before it is still collected below.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = QString::fromUtf8(process.readAllStandardOutput());
    result.errors = QString::fromUtf8(process.readAllStandardError());
    return result;
}

} // namespace ExportFixture
