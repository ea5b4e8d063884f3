// Exports running on the export thread while the document goes on being edited on the main
// thread: instances of a master are added, restyled and removed, graphics move, a canvas
// whose name a text shows is renamed. Images, Visio drawings, native copies and outlines
// alike. Every export still finishes with its file, and the master's list of
// instances holds only the document's own. Built with VT_THREAD_SANITIZER=ON (see
// scripts/tsan.sh) the same test shows that the two threads share nothing they change.
#include "support/AppTestSupport.h"

#include <VantaTavlo/Documents/VTTavloDocument.h>
#include <VantaTavlo/Export/ExportHelper.h>
#include <VantaTavlo/Export/ExportQueue.h>
#include <VantaTavlo/Export/ExportSizes.h>

#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Text/AttributedString.h>

#include <Vanta/UndoManager.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>

#include <gtest/gtest.h>

using namespace AppTestSupport;

namespace {

std::shared_ptr<ShapedGraphic> shape(const QRectF &frame, const VTColor &color)
{
    auto graphic = ShapedGraphic::make(frame, QStringLiteral("Rectangle"));
    graphic->setFillStyle(graphic->fillStyle()->styleWithDraws(true)->styleWithColor(color));
    return graphic;
}

class ExportThreadsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sandbox.isValid());
        VFWithoutUndo(document.undoManager(), [&] {
            canvas = document.portfolio()->addModel();
            canvas->setCanvasSize(QSizeF(300, 200));
            auto shaped = shape(QRectF(0, 0, 40, 30), VTColor::srgb(1, 0, 0));
            shaped->setTextContents(AttributedString(QStringLiteral("Master")));
            master = shaped;
            document.portfolio()->makeReferenceGraphicsModel()->addGraphic(master);
            for (int n = 0; n < 6; ++n)
                addInstance(QPointF(10 + 45 * n, 20));
            // A text naming the canvas, which every turn renames: the copies take the name
            // before they leave the main thread.
            auto label = shape(QRectF(150, 150, 120, 30), VTColor::srgb(1, 1, 1));
            label->setTextContents(AttributedString(QStringLiteral("<%Canvas%> of <%CanvasCount%>")));
            canvas->addGraphic(label);
            // An instance inside a group: its copy's master must be private too.
            auto member = shape(QRectF(20, 120, 40, 30), VTColor::srgb(0, 0, 1));
            auto group = std::make_shared<Group>(GraphicList {member, shape(QRectF(80, 120, 30, 30), VTColor::srgb(0, 1, 0))});
            canvas->addGraphic(group);
            member->setReferenceGraphic(master);
        });
    }

    GraphicPtr addInstance(const QPointF &at)
    {
        auto instance = shape(QRectF(at, QSizeF(40, 30)), VTColor::srgb(0, 0, 0));
        canvas->addGraphic(instance);
        instance->setReferenceGraphic(master);
        return instance;
    }

    /// One turn of editing, as a person would do it while the export runs.
    void edit(int turn)
    {
        VFWithoutUndo(document.undoManager(), [&] {
            const GraphicPtr added = addInstance(QPointF(5 + turn % 200, 60 + turn % 100));
            master->setFillStyle(master->fillStyle()->styleWithColor(VTColor::srgb((turn % 10) / 10.0, 0.5, 0.2)));
            added->setBounds(added->bounds().translated(1, 1));
            if (turn % 2)
                canvas->removeGraphic(added);
            canvas->setSheetTitle(QStringLiteral("Canvas %1").arg(turn));
        });
    }

    /// The master lists the graphics of its document only: an export's copies take their look
    /// from copies of the master, so none of them is listed, while it waits or after.
    void expectOnlyTheDocumentsInstances()
    {
        for (const GraphicPtr &instance : master->referenceInstances()) {
            const Graphic *outer = instance.get();
            while (outer->group())
                outer = outer->group();
            EXPECT_EQ(outer->model(), canvas) << "an instance outside the document is listed";
        }
    }

    Sandbox sandbox;
    VTTavloDocument document;
    VTModel *canvas = nullptr;
    GraphicPtr master;
};

TEST_F(ExportThreadsTest, EditingWhileExportsRunLeavesEveryExportItsFileAndTheMasterItsOwnInstances)
{
    const std::vector<ExportType> types = {ExportType::PNG,      ExportType::PDF,    ExportType::SVG,
                                           ExportType::PSD,      ExportType::TIFF,   ExportType::VisioXML,
                                           ExportType::Native,   ExportType::OutlinerXML};
    ExportHelper driver(document);
    VTExportSettings settings = document.exportSettings();
    settings.exportAreaType = VTExportAreaType::CurrentCanvas;
    driver.setExportSettings(settings);
    QStringList written;
    QStringList expected;
    int turn = 0;
    for (int round = 0; round < 3; ++round)
        for (ExportType type : types) {
            ExportHelper::Request request;
            request.type = type;
            request.path = sandbox.path(QStringLiteral("export-%1-%2.%3")
                                            .arg(round)
                                            .arg(int(type))
                                            .arg(ExportTypes::preferredFileExtension(type).value_or(QString())));
            request.sizes = {ScaledExport {4.0f, std::nullopt}};
            expected << request.path;
            ASSERT_TRUE(driver.enqueueExport(request, [&](const QStringList &urls, const std::optional<QString> &, int, int) {
                written << urls;
            }));
            expectOnlyTheDocumentsInstances();
            // Edit until the export thread has done all that is queued.
            QElapsedTimer waited;
            waited.start();
            while (!ExportQueue::shared().waitUntilAllOperationsAreFinished(0) && waited.elapsed() < 60000) {
                edit(++turn);
                QCoreApplication::processEvents();
            }
        }
    ASSERT_TRUE(ExportQueue::shared().waitUntilAllOperationsAreFinished(60000));
    for (int pass = 0; pass < 5 && written.size() < expected.size(); ++pass)
        QCoreApplication::processEvents();

    EXPECT_EQ(written, expected);
    for (const QString &path : expected)
        EXPECT_GT(QFileInfo(path).size(), 0) << path.toStdString();
    EXPECT_GT(turn, 0) << "the document was edited while exports ran";
    expectOnlyTheDocumentsInstances();
}

} // namespace
