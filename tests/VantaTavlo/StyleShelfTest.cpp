// The style shelf as a person uses it from a document window: opened from the Window menu,
// a style dropped on a chit is kept across launches, a chit dragged onto another copies its
// style, a chit dragged onto the canvas styles the graphic there, and a click does nothing.

#include "TavloUI/support/LightAndDarkShots.h"
#include "support/CanvasWindowFixture.h"

#include <VantaTavlo/Gadgets/StyleShelf.h>
#include <VantaTavlo/Tools/EditingTools.h>

#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/StyleType.h>

#include <Vanta/VFPreferenceWrapper.h>

#include <QtCore/QMimeData>
#include <QtGui/QAction>
#include <QtGui/QDropEvent>
#include <QtTest/QTest>
#include <QtWidgets/QMenuBar>

#include <gtest/gtest.h>

namespace {

class StyleShelfTest : public CanvasWindowFixture
{
protected:
    ~StyleShelfTest() override
    {
        if (QWidget *window = StyleShelfWindow::window())
            window->close();
        settle();
    }

    /// The shelf, opened as the person does: Window ▸ Style Shelf.
    VTStyleShelfMatrix *openShelf()
    {
        QAction *item = controller->window()->findChild<QAction *>(QStringLiteral("styleShelfItem"));
        if (!item)
            return nullptr;
        item->trigger();
        settle();
        QWidget *window = StyleShelfWindow::window();
        return window ? window->findChild<VTStyleShelfMatrix *>() : nullptr;
    }
    /// The fill of a blue rectangle, as the style property list a drag carries.
    static PlistDictionary blueFill()
    {
        auto shape = ShapedGraphic::make(QRectF(0, 0, 40, 40));
        shape->setFillStyle(FillStyleElement::defaultElement()->styleWithColor(VTColor::srgb(0, 0, 1)));
        VTStyleCell cell;
        cell.setCellStyle(StyleType::Fill, shape);
        PlistDictionary style;
        cell.addPropertyListRepresentation(style);
        return style;
    }
    static void drop(QWidget *target, const QPointF &at, const QMimeData &data)
    {
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
        settle();
    }
    static QPointF centreOf(const VTStyleShelfMatrix &shelf, int row, int column)
    {
        return QRectF(shelf.cellFrameAtRow(row, column)).center();
    }
    static QString stored()
    {
        return VFPreferenceWrapper::sharedPreferenceWrapper().stringForKey(VTStyleShelfMatrix::StyleShelfKey);
    }
};

TEST_F(StyleShelfTest, ADroppedStyleIsKeptAndAnEmptyShelfStoresEmptyChits)
{
    VTStyleShelfMatrix *shelf = openShelf();
    ASSERT_TRUE(shelf);
    EXPECT_EQ(shelf->numberOfRows() * shelf->numberOfColumns(), VTStyleShelfMatrix::Rows * VTStyleShelfMatrix::Columns);
    EXPECT_TRUE(stored().isEmpty()) << "nothing stored before the first drop";
    shelf->storeDefaults();
    Error error;
    const Plist empty = PlistIO::read(stored().toUtf8(), &error);
    ASSERT_TRUE(empty.isArray());
    ASSERT_EQ(int(empty.toArray().size()), VTStyleShelfMatrix::Rows * VTStyleShelfMatrix::Columns);
    for (const Plist &entry : empty.toArray())
        EXPECT_TRUE(entry.isDictionary() && entry.toDictionary().isEmpty());

    QMimeData style;
    VTStyleTool::writeStylePlist(blueFill(), style);
    EXPECT_EQ(VTStyleShelfMatrix::dragOperationFor(&style), Qt::CopyAction);
    QMimeData text;
    text.setText(QStringLiteral("no style"));
    EXPECT_EQ(VTStyleShelfMatrix::dragOperationFor(&text), Qt::IgnoreAction);
    drop(shelf, centreOf(*shelf, 1, 2), style);
    ASSERT_TRUE(shelf->cellAtRow(1, 2)->graphic());
    EXPECT_FALSE(shelf->cellAtRow(0, 0)->graphic());
    EXPECT_TRUE(shelf->toolTipAtPoint(centreOf(*shelf, 1, 2).toPoint()).has_value());
    // A drop outside the chits or without a style changes nothing.
    EXPECT_FALSE(shelf->concludeDrop(style, QPointF(-5, -5)));
    EXPECT_FALSE(shelf->concludeDrop(text, centreOf(*shelf, 0, 0)));
    EXPECT_FALSE(shelf->cellAtRow(0, 0)->graphic());

    // The next launch's shelf shows it in the same chit.
    VTStyleShelfMatrix next;
    ASSERT_TRUE(next.cellAtRow(1, 2)->graphic());
    EXPECT_EQ(next.cellAtRow(1, 2)->cellStyle(), StyleType::Fill);
    EXPECT_FALSE(next.cellAtRow(0, 0)->graphic());
    saveLightAndDarkShots(QStringLiteral("StyleShelfTest-shelf"), [] { return StyleShelfWindow::window()->grab().toImage(); });
}

TEST_F(StyleShelfTest, AChitDraggedOntoAnotherOrOntoTheCanvasCopiesItsStyleAndAClickDoesNothing)
{
    VTStyleShelfMatrix *shelf = openShelf();
    ASSERT_TRUE(shelf);
    QMimeData style;
    VTStyleTool::writeStylePlist(blueFill(), style);
    drop(shelf, centreOf(*shelf, 0, 0), style);
    ASSERT_TRUE(shelf->cellAtRow(0, 0)->graphic());

    // A click on an empty chit or a filled one selects nothing.
    for (const QPoint cell : {QPoint(3, 0), QPoint(0, 0)}) {
        QTest::mouseClick(shelf, Qt::LeftButton, {}, centreOf(*shelf, cell.y(), cell.x()).toPoint());
        EXPECT_TRUE(shelf->selectedCells().empty());
    }
    EXPECT_FALSE(shelf->cellAtRow(0, 3)->graphic());

    // What a drag of the first chit carries: the style alone, under the style type.
    const std::optional<VTStyleMatrix::StyleDrag> drag = shelf->styleDragForCellAtRow(0, 0, QPointF());
    ASSERT_TRUE(drag);
    QMimeData carried;
    carried.setData(VTStyleMatrix::GraphicStyleType, drag->data);
    drop(shelf, centreOf(*shelf, 0, 4), carried);
    ASSERT_TRUE(shelf->cellAtRow(0, 4)->graphic());
    EXPECT_TRUE(shelf->cellAtRow(0, 0)->graphic()) << "the source chit keeps its style";
    EXPECT_TRUE(VTStyleShelfMatrix().cellAtRow(0, 4)->graphic()) << "stored after the drop";

    const auto shape = addShape(QRectF(100, 100, 80, 60));
    drop(view, view->documentToView(QPointF(140, 130)), carried);
    ASSERT_TRUE(shape->fillStyle());
    EXPECT_EQ(shape->fillStyle()->color().toQColor(), QColor(0, 0, 255));
}

} // namespace
