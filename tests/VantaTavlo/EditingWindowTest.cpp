// The editing commands as a person reaches them in a document window: the Edit and View
// menus, the commands the menus run through the router, and drops onto the canvas view.

#include "support/AppTestSupport.h"
#include "support/EditingTestHost.h"

#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Documents/VTTavloDocument.h>
#include <VantaTavlo/Editing/EditingCommandIds.h>
#include <VantaTavlo/Shell/CommandRouter.h>
#include <VantaTavlo/Window/DocumentWindows.h>
#include <VantaTavlo/Window/TavloWindowController.h>
#include <VantaTavlo/Window/VTWindow.h>

#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>

#include <TavloUI/DrawingViews/TavloView.h>
#include <TavloUI/Pasteboard/PasteboardTypes.h>

#include <Vanta/UndoManager.h>

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QDropEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include <gtest/gtest.h>

namespace Ids = EditingCommandIds;

namespace {

class EditingWindowTest : public ::testing::Test
{
protected:
    EditingWindowTest() : windows(documents, router)
    {
        document = std::make_shared<VTTavloDocument>();
        VFWithoutUndo(document->undoManager(), [&] {
            canvas = document->portfolio()->addModel();
            shape = ShapedGraphic::make(QRectF(60, 60, 80, 50));
            canvas->addGraphic(shape);
        });
        documents.addDocument(document);
        windows.showDocument(*document);
        controller = windows.controllersFor(document.get()).front();
        view = controller->tavloView();
        view->setFocus();
        QCoreApplication::processEvents();
    }

    QAction *menuItem(const QString &menuTitle, const QString &identifier) const
    {
        for (QAction *top : controller->window()->menuBar()->actions()) {
            if (!top->menu() || top->menu()->title().remove(u'&') != menuTitle)
                continue;
            QList<QMenu *> menus {top->menu()};
            while (!menus.isEmpty()) {
                QMenu *menu = menus.takeFirst();
                for (QAction *action : menu->actions()) {
                    if (action->menu())
                        menus.append(action->menu());
                    else if (action->objectName() == identifier)
                        return action;
                }
            }
        }
        return nullptr;
    }

    // What a person does: the menu is opened (validation), then the item is chosen.
    bool choose(const QString &menuTitle, const QString &identifier)
    {
        QAction *action = menuItem(menuTitle, identifier);
        if (!action)
            return false;
        router.validateAllActions();
        if (!action->isEnabled())
            return false;
        action->trigger();
        document->undoManager()->closeAutomaticGroup();
        return true;
    }

    AppTestSupport::Sandbox sandbox;
    VTDocumentController documents;
    CommandRouter router;
    DocumentWindows windows;
    std::shared_ptr<VTAbstractDocument> document;
    VTModel *canvas = nullptr;
    std::shared_ptr<ShapedGraphic> shape;
    TavloWindowController *controller = nullptr;
    TavloView *view = nullptr;
};

TEST_F(EditingWindowTest, CopyAndPasteFromTheEditMenu)
{
    EXPECT_FALSE(choose(QStringLiteral("Edit"), Ids::Copy)) << "nothing selected: Copy is disabled";
    view->selection()->clearAndSelectGraphic(shape);
    ASSERT_TRUE(choose(QStringLiteral("Edit"), Ids::Copy));
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(PasteboardTypes::GraphicsPasteboardType));
    ASSERT_TRUE(choose(QStringLiteral("Edit"), Ids::Paste));
    ASSERT_TRUE(choose(QStringLiteral("Edit"), Ids::Duplicate));
    EXPECT_EQ(canvas->graphicCount(), 3);
    EXPECT_EQ(document->undoManager()->undoActionName(), QStringLiteral("Duplicate"));
    view->grab().save(QStringLiteral(VT_BINARY_DIR "/tests/EditingWindowTest-pasted.png"));
    ASSERT_TRUE(document->undoManager()->undo());
    ASSERT_TRUE(document->undoManager()->undo());
    EXPECT_EQ(canvas->graphicCount(), 1);

    view->selection()->clearAndSelectGraphic(shape);
    ASSERT_TRUE(choose(QStringLiteral("Edit"), Ids::CopyAsSVG));
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("image/svg+xml")));
}

TEST_F(EditingWindowTest, GuidesFromTheViewMenu)
{
    QAction *show = menuItem(QStringLiteral("View"), Ids::ShowGuides);
    ASSERT_NE(show, nullptr);
    ASSERT_TRUE(choose(QStringLiteral("View"), Ids::NewHorizontalGuide));
    ASSERT_EQ(canvas->horizontalGuides().size(), 1u);
    router.validateAllActions();
    EXPECT_TRUE(show->isChecked());
    ASSERT_TRUE(choose(QStringLiteral("View"), Ids::ClearGuides));
    EXPECT_TRUE(canvas->allGuides().empty());
    EXPECT_FALSE(choose(QStringLiteral("View"), Ids::ClearGuides)) << "no guides: Clear Guides is disabled";
}

TEST_F(EditingWindowTest, APictureDroppedOnTheCanvasViewBecomesAGraphic)
{
    QMimeData data;
    data.setData(QStringLiteral("image/png"), pngOf(30, 20));
    const QPointF at = view->documentToView(QPointF(300, 200));
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(view, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(view, &drop);
    document->undoManager()->closeAutomaticGroup();
    EXPECT_TRUE(drop.isAccepted());
    ASSERT_EQ(canvas->graphicCount(), 2);
    const GraphicList selected = view->selection()->selectedGraphics();
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected.front()->geometricBounds(), QRectF(285, 190, 30, 20));
    EXPECT_EQ(document->undoManager()->undoActionName(), QStringLiteral("Dropped Image"));
    view->grab().save(QStringLiteral(VT_BINARY_DIR "/tests/EditingWindowTest-dropped.png"));
}

} // namespace
