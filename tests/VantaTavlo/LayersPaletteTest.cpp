// The layers palette in a document window: the tree of layers and graphics, the row toggles
// with and without Alt, the opacity bar and the add-layer button, drags between rows, and a
// read-only window in which none of them changes anything.

#include "support/InspectorWindowFixture.h"

#include <TavloUI/PaletteControls/PaletteFocusView.h>
#include <TavloUI/PaletteControls/PaletteSlider.h>
#include <TavloUI/Sidebar/LayerRowControls.h>
#include <TavloUI/Sidebar/LayerView.h>
#include <TavloUI/Sidebar/OpacitySlider.h>
#include <TavloUI/Sidebar/LayersOutlineCoordinator.h>
#include <TavloUI/Sidebar/PaletteNSOutlineView.h>
#include <TavloUI/Sidebar/PaletteOutlineRows.h>
#include <TavloUI/PaletteControls/PaletteTextEditors.h>

#include <TavloShapes/Model/VTLayer.h>

#include <QtCore/QMimeData>
#include <QtGui/QEnterEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QToolButton>

namespace {

class LayersPaletteTest : public InspectorWindowFixture
{
protected:
    void fillCanvas(VTModel &canvas) override
    {
        InspectorWindowFixture::fillCanvas(canvas);
        canvas.addLayerAtIndex(1)->setName(QStringLiteral("Paper"));
        canvas.layerAtIndex(0)->setName(QStringLiteral("Ink"));
    }
    LayerView &layers(QWidget &content)
    {
        auto *view = qobject_cast<LayerView *>(&content);
        EXPECT_TRUE(view);
        return *view;
    }
    void selectRow(LayerView &view, const QModelIndex &index)
    {
        view.outline()->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        settle();
    }
    PaletteLayerOutlineRow *layerRow(LayerView &view, int row)
    {
        view.outline()->installVisibleRowViews();
        return qobject_cast<PaletteLayerOutlineRow *>(view.outline()->rowView(view.coordinator()->index(row, 0)));
    }
    LayerRowRightControls *toggles(LayerView &view, int row)
    {
        PaletteLayerOutlineRow *line = layerRow(view, row);
        return line ? qobject_cast<LayerRowRightControls *>(line->rightControls()) : nullptr;
    }
    static void hover(QWidget *row)
    {
        QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
        QApplication::sendEvent(row, &enter);
    }
};

TEST_F(LayersPaletteTest, ShowsTheCanvasLayersAndTheirGraphics)
{
    auto content = palette(PaletteType::layers, DisplayMode::full);
    LayerView &view = layers(*content);
    PaletteOutlineViewCoordinator &tree = *view.coordinator();
    ASSERT_EQ(tree.rowCount(), 2);
    const QModelIndex ink = tree.index(0, 0);
    EXPECT_EQ(tree.data(ink, Qt::DisplayRole).toString(), QStringLiteral("Ink"));
    EXPECT_EQ(tree.rowCount(ink), 2);
    EXPECT_EQ(tree.graphicAt(tree.index(0, 0, ink)), canvas->layerAtIndex(0)->graphics().front());
    EXPECT_EQ(tree.rowCount(tree.index(1, 0)), 0);
    EXPECT_TRUE(tree.hasChildren(tree.index(1, 0))) << "an empty layer can still be opened";
    EXPECT_TRUE(layerRow(view, 0)) << "layer rows are the sidebar's layer rows";
    EXPECT_EQ(tree.autosaveName(), QStringLiteral("com.vantaworks.vantatavlo.palette.layers.%1").arg(canvas->uniqueID()));
    // The graphic rows show their graphics' chits.
    view.outline()->expand(ink);
    settle();
    view.outline()->installVisibleRowViews();
    content->resize(260, 240);
    content->grab().save(QStringLiteral("LayersPaletteTest-graphic-rows.png"));

    // Renaming in place is one step.
    const PlistDictionary saved = savedCanvas();
    ASSERT_TRUE(tree.setData(ink, QStringLiteral("Ink 2"), Qt::EditRole));
    EXPECT_EQ(canvas->layerAtIndex(0)->name(), QStringLiteral("Ink 2"));
    expectOneStepBackTo(saved);
}

TEST_F(LayersPaletteTest, TogglesShowWhereALayerDiffersAndAltInvertsTheOthers)
{
    VTLayer layer;
    struct Case
    {
        bool printable, visible, locked, artboard, display;
        LayerRowColumns expected;
    };
    using C = LayerRowColumns;
    const Case cases[] = {
        {true, true, false, false, false, {C::Nothing, C::Nothing, C::Nothing}},
        {true, true, false, false, true, {C::Button, C::Button, C::Button}},
        {true, false, false, false, false, {C::Nothing, C::Button, C::Placeholder}},
        {false, true, false, false, false, {C::Button, C::Placeholder, C::Placeholder}},
        {false, true, false, true, false, {C::Nothing, C::Nothing, C::Nothing}},
        {true, true, true, false, false, {C::Nothing, C::Nothing, C::Button}},
    };
    for (const Case &c : cases) {
        layer.setPrintable(c.printable);
        layer.setVisible(c.visible);
        layer.setLocked(c.locked);
        layer.setIsArtboardLayer(c.artboard);
        EXPECT_EQ(LayerRowColumns::forLayer(layer, c.display), c.expected)
            << c.printable << c.visible << c.locked << c.artboard << c.display;
    }

    auto content = palette(PaletteType::layers, DisplayMode::full);
    LayerView &view = layers(*content);
    VTLayer *ink = canvas->layerAtIndex(0);
    LayerRowRightControls *row = toggles(view, 0);
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->button(LayerRowToggles::Toggle::lock)->isVisible()) << "an ordinary layer shows no toggles";
    hover(layerRow(view, 0));
    ASSERT_TRUE(row->button(LayerRowToggles::Toggle::lock)->isVisible()) << "the pointer over the row shows them all";

    const PlistDictionary saved = savedCanvas();
    QTest::mouseClick(row->button(LayerRowToggles::Toggle::lock), Qt::LeftButton, Qt::AltModifier);
    settle();
    EXPECT_FALSE(ink->isVisible());
    EXPECT_FALSE(ink->isPrintable());
    EXPECT_FALSE(ink->isLocked()) << "Alt leaves the button's own setting";
    expectOneStepBackTo(saved);
    QTest::mouseClick(row->button(LayerRowToggles::Toggle::visibility), Qt::LeftButton);
    settle();
    EXPECT_FALSE(ink->isVisible());
    EXPECT_TRUE(ink->isPrintable());
}

TEST_F(LayersPaletteTest, OpacityEditsTheActiveLayerOnceALayerIsChosen)
{
    auto content = palette(PaletteType::layers, DisplayMode::full);
    LayerView &view = layers(*content);
    canvas->setActiveLayer(canvas->layerAtIndex(0));
    settle();
    ASSERT_TRUE(view.opacitySlider()->hasLayer());
    EXPECT_FALSE(view.opacitySlider()->isEnabled()) << "no layer chosen in the list yet";
    selectRow(view, view.coordinator()->index(1, 0));
    EXPECT_EQ(canvas->activeLayer(), canvas->layerAtIndex(1)) << "the chosen layer becomes active";
    ASSERT_TRUE(view.opacitySlider()->isEnabled());

    const PlistDictionary saved = savedCanvas();
    type(view, "layerOpacitySlider", QStringLiteral("50%"));
    EXPECT_DOUBLE_EQ(canvas->layerAtIndex(1)->opacity(), 0.5);
    for (const QString &refused : {QStringLiteral("150"), QStringLiteral("-5 %"), QStringLiteral("half")}) {
        type(view, "layerOpacitySlider", refused);
        EXPECT_DOUBLE_EQ(canvas->layerAtIndex(1)->opacity(), 0.5) << refused.toStdString();
    }
    expectOneStepBackTo(saved);
}

TEST_F(LayersPaletteTest, AddingALayerMakesItActiveAndEditsItsName)
{
    auto content = palette(PaletteType::layers, DisplayMode::full);
    LayerView &view = layers(*content);
    const PlistDictionary saved = savedCanvas();
    QTest::mouseClick(view.addLayerButton(), Qt::LeftButton);
    settle();
    ASSERT_EQ(canvas->layers().size(), 3u);
    VTLayer *added = canvas->activeLayer();
    ASSERT_TRUE(added);
    const QModelIndexList selected = view.outline()->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(view.coordinator()->layerAt(selected.front()).get(), added) << "the new layer's row is selected";
    PaletteLayerOutlineRow *row = nullptr;
    for (int i = 0; i < view.coordinator()->rowCount() && !row; ++i)
        if (view.coordinator()->layerAt(view.coordinator()->index(i, 0)).get() == added)
            row = layerRow(view, i);
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->nameField()->rowIsSelected() || row->nameField()->hasFocus()) << "its name is being edited";
    expectOneStepBackTo(saved);
}

TEST_F(LayersPaletteTest, RowsDragBetweenLayers)
{
    auto content = palette(PaletteType::layers, DisplayMode::full);
    LayerView &view = layers(*content);
    PaletteOutlineViewCoordinator &tree = *view.coordinator();
    const QModelIndex ink = tree.index(0, 0);
    const QModelIndex paper = tree.index(1, 0);
    std::unique_ptr<QMimeData> drag(tree.mimeData({tree.index(0, 0, ink)}));
    ASSERT_TRUE(drag);
    const PlistDictionary saved = savedCanvas();
    ASSERT_TRUE(tree.canDropMimeData(drag.get(), Qt::MoveAction, -1, 0, paper));
    ASSERT_TRUE(tree.dropMimeData(drag.get(), Qt::MoveAction, -1, 0, paper));
    settle();
    EXPECT_EQ(canvas->layerAtIndex(0)->graphicCount(), 1);
    EXPECT_EQ(canvas->layerAtIndex(1)->graphicCount(), 1);
    EXPECT_EQ(tree.rowCount(tree.index(1, 0)), 1) << "the list reads the tree again";
    expectOneStepBackTo(saved);

    // A locked layer takes nothing.
    canvas->layerAtIndex(1)->setLocked(true);
    settle();
    drag.reset(tree.mimeData({tree.index(0, 0, tree.index(0, 0))}));
    EXPECT_FALSE(tree.canDropMimeData(drag.get(), Qt::MoveAction, -1, 0, tree.index(1, 0)));
}

TEST_F(LayersPaletteTest, AReadOnlyWindowLeavesTheBarAndTogglesInert)
{
    auto content = palette(PaletteType::layers, DisplayMode::full);
    LayerView &view = layers(*content);
    LayerRowRightControls *row = toggles(view, 0);
    ASSERT_TRUE(row);
    selectRow(view, view.coordinator()->index(0, 0));
    window->setReadOnly(true);
    document->portfolio()->setReadOnly(true);
    settle();
    EXPECT_FALSE(view.toolbar()->isEnabled());
    const PlistDictionary saved = savedCanvas();
    QTest::mouseClick(view.addLayerButton(), Qt::LeftButton);
    view.addLayer();
    EXPECT_FALSE(row->button(LayerRowToggles::Toggle::lock)->isEnabled());
    QTest::mouseClick(row->button(LayerRowToggles::Toggle::lock), Qt::LeftButton);
    settle();
    EXPECT_EQ(savedCanvas(), saved);
    EXPECT_FALSE(view.coordinator()->flags(view.coordinator()->index(0, 0)).testFlag(Qt::ItemIsEditable));
}

} // namespace
