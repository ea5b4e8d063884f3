/*
 * Builds a sample document through the model's own setters and turns documents into property lists
 * that tests can compare. The sample registers the test graphic's coder first, then fills two
 * canvases and a master canvas, and drops the undo actions at the end. The comparable form starts
 * from the full property list and takes out what may differ after a re-read. The file helpers
 * stand apart from this and report failure through their return values.
 */
#include "DocumentTestSupport.h"

#include <TavloShapes/Model/PrototypeManager.h>
#include <TavloShapes/Scale/VTScale.h>

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/FileFormat/GraphicCoding.h>
#include <TavloShapes/FileFormat/PropertyListContexts.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Text/AttributedString.h>

#include <Vanta/UndoManager.h>

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>

namespace DocumentTestSupport {

// The static local is initialised on the first call and never again, so callers may repeat this
// freely without registering the coder twice.
void registerTestGraphicCoder()
{
    static const bool registered = [] {
        GraphicCoding::registerCoder({QStringLiteral("TestGraphic"), [] { return TestGraphic::make(); }, {}, {}});
        return true;
    }();
    (void)registered;
}

// With `extraGraphics` at 0 the second canvas stays without graphics. The caller owns the
// document, and the canvases and layers used here are reached through it.
std::unique_ptr<GraphDocument> makeSampleDocument(int extraGraphics)
{
    registerTestGraphicCoder();
    auto document = std::make_unique<GraphDocument>();
    VTPortfolio &portfolio = *document->portfolio();
    portfolio.setUserData({{QStringLiteral("kMDItemSubject"), QStringLiteral("Plans")},
                           {QStringLiteral("kMDItemKeywords"), PlistArray {Plist("one"), Plist("two")}}});

    VTModel *first = portfolio.addModel();
    first->setSheetTitle(QStringLiteral("Ground floor"));
    first->setUserData({{QStringLiteral("floor"), 0}});
    first->setCanvasSize(QSizeF(1000, 800.5));
    first->setHorizontalPages(3, 2);
    // A new canvas already has a layer, which is why front() can be used at once and the added
    // layers take indexes 1 and 2.
    first->layers().front()->setName(QStringLiteral("Walls"));
    VTLayer *furniture = first->addLayerAtIndex(1);
    furniture->setName(QStringLiteral("Furniture"));
    VTLayer *hidden = first->addLayerAtIndex(2);
    hidden->setName(QStringLiteral("Hidden notes"));
    hidden->setVisible(false);
    hidden->setLocked(true);
    first->setActiveLayer(furniture);
    first->displayScale()->setScaleString(QStringLiteral("1 in = 12 ft"));
    first->setRulerOrigin(QPointF(36, 48));
    first->setKeepGraphicsToScale(true);
    first->setZoomWYSIWYG(VTBaseZoomSetting::PhysicalSize);
    first->prototypeManager().shapePrototype()->setRotation(15);
    first->prototypeManager().linePrototype()->setGraphicName(QStringLiteral("Pipe"));

    auto wall = TestGraphic::make(QRectF(10, 20, 300, 5.25));
    wall->setGraphicName(QStringLiteral("North wall"));
    wall->setNotes(AttributedString(QStringLiteral("Load-bearing — check with the engineer")));
    wall->setUserData({{QStringLiteral("material"), QStringLiteral("brick")}, {QStringLiteral("cost"), 12.5}});
    first->addGraphic(wall, first->layers().front().get());

    auto chair = TestGraphic::make(QRectF(50, 60, 20, 20));
    chair->setRotation(30);
    chair->setSkewX(12.5);
    chair->setScalingOptions(Graphic::MaintainAspectRatio | Graphic::ScaleStroke);
    chair->setAutoresizingMask(Graphic::WidthSizable | Graphic::MaxYMargin);
    auto table = TestGraphic::make(QRectF(80, 60, 40, 30));
    table->flipHorizontally();
    auto lamp = TestGraphic::make(QRectF(130, 60, 5, 5));
    lamp->setIsLocked(true);
    // Groups are built from the inside out, since the outer one takes the inner as a member. Only
    // the outer group is added to the canvas; chair, table and lamp come along inside it.
    auto inner = std::make_shared<Group>(GraphicList {table, lamp});
    inner->setOnlyConnectToTheGroup(true);
    auto outer = std::make_shared<Group>(GraphicList {chair, inner});
    outer->setGraphicName(QStringLiteral("Dining"));
    first->addGraphic(outer, furniture);

    auto secret = TestGraphic::make(QRectF(0, 0, 1, 1));
    secret->setIsVisible(false);
    first->addGraphic(secret, hidden);

    VTModel *second = portfolio.addModel();
    second->setSheetTitle(QStringLiteral("Garden"));
    second->setCanvasSizingMode(VTCanvasSizingMode::Infinite);
    second->setScale(2.0);
    second->setCanvasOrigin(QPointF(-100, -50));
    for (int i = 0; i < extraGraphics; ++i) {
        // Squares of 10 lie in rows of 100 at a pitch of 12.5, and i / 100 is an integer division
        // that gives the row. For i = 250 the place is (50 * 12.5, 2 * 12.5) = (625, 25).
        auto g = TestGraphic::make(QRectF(i % 100 * 12.5, i / 100 * 12.5, 10, 10));
        // Named and unnamed graphics are mixed: with 10 extra graphics, numbers 0 and 7 get names.
        if (i % 7 == 0)
            g->setGraphicName(QStringLiteral("Plant %1").arg(i));
        second->addGraphic(g);
    }

    // The master is created on its own and titled before the portfolio takes it in.
    auto master = std::make_shared<VTModel>();
    master->internalSetSheetTitle(QStringLiteral("Title block"));
    portfolio.insertMasterModel(master, 0);
    master->addLayerAtIndex(0)->setName(QStringLiteral("Shared"));
    master->addGraphic(TestGraphic::make(QRectF(0, 700, 576, 33)));

    document->setWindowInfo({{QStringLiteral("ShowRuler"), true}, {QStringLiteral("Frame"), QStringLiteral("{{0, 0}, {800, 600}}")}});
    // Must stay after the last edit, so that the caller receives a document with nothing to undo.
    document->undoManager()->removeAllActions();
    return document;
}

PlistDictionary propertyList(GraphDocument &document)
{
    PropertyListExportContext context(document.portfolio());
    return document.documentPropertyListRepresentation(context);
}

PlistDictionary comparableContent(GraphDocument &document)
{
    // The key is removed from this local list; the document itself is not changed.
    PlistDictionary plist = propertyList(document);
    plist.remove(QStringLiteral("FileType"));
    return plist;
}

// An empty result stands for an empty file as well as for one that cannot be opened.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Existing content is replaced. A write that takes fewer bytes than given counts as failure, just
// like a file that cannot be opened.
bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Folders are listed along with files. Sorting is needed because QDirIterator promises no order,
// and two trees could otherwise not be compared as lists.
QStringList listTree(const QString &folder)
{
    QStringList entries;
    const QDir root(folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries.append(root.relativeFilePath(it.next()));
    entries.sort();
    return entries;
}

} // namespace DocumentTestSupport
