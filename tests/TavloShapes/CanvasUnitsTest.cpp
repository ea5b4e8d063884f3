// A canvas's units, ruler origin, zoom meaning, page geometry and tool prototypes: undo,
// notices, arithmetic and the stored form.
#include "support/ModelFixture.h"

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/FileFormat/ModelCoding.h>
#include <TavloShapes/FileFormat/PropertyListContexts.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/PrototypeManager.h>
#include <TavloShapes/Notify/ModelNotifications.h>
#include <TavloShapes/Scale/VTScale.h>
#include <TavloShapes/Styles/FillStyleElement.h>

#include <Vanta/Error.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Comparing stored forms compares the canvas's whole written state at once, so a side effect on
// another stored setting shows up too.
PlistDictionary snapshot(ModelFixture &f)
{
    return f.canvasSnapshot();
}

// A canvas read back from `plist` into a portfolio of its own.
struct Reread
{
    ModelFixture fixture;
    // Separate from the canvas the fixture already has; tests look at this one for what was read.
    std::shared_ptr<VTModel> canvas = std::make_shared<VTModel>();
    QStringList warnings;

    explicit Reread(const PlistDictionary &plist)
    {
        VFWithoutUndo(&fixture.undo, [&] { fixture.portfolio.insertModel(canvas, 0); });
        PropertyListImportContext in(plist);
        Error error;
        // Bad values inside the list must not fail the load. They end as defaults or warnings,
        // which is why success is expected for damaged input too.
        VFWithoutUndo(&fixture.undo, [&] { EXPECT_TRUE(ModelCoding::loadPropertyListRepresentation(*canvas, plist, in, &error)); });
        // The context ends with this constructor, so its warnings are copied out for the tests.
        warnings = in.warnings();
    }
};

// One setting and how to recognise it. The predicate takes the canvas as an argument because it is
// asked of two: the one that was changed and the one read back. It must be false for a new canvas,
// or the check after undo would fail.
struct SettingCase
{
    const char *name;
    std::function<void(VTModel &)> change;
    const char *settingKey; // ModelViewSettingChangeKey of the notice
    std::function<bool(const VTModel &)> changed;
};

TEST(CanvasUnits, SettersUndoRedoAndSurviveTheStoredForm)
{
    // The scale text gives a fraction of 100 because 1 m is 100 times 1 cm. A canvas scale of 0.5
    // doubles the extent: the finite rectangle measures twice the canvas size in both directions.
    const std::vector<SettingCase> rows {
        {"scale text", [](VTModel &c) { c.displayScale()->setScaleString(QStringLiteral("1 cm = 1 m")); }, "displayScale",
         [](const VTModel &c) { return std::abs(c.displayScale()->representativeFraction() - 100.0) < 1e-9; }},
        {"display units", [](VTModel &c) { c.displayScale()->setRepresentativeFractionUnits(DistanceUnit::Millimeters); },
         "displayScale", [](const VTModel &c) { return c.displayScale()->displayUnits() == DistanceUnit::Millimeters; }},
        {"ruler origin", [](VTModel &c) { c.setRulerOrigin(QPointF(36, -12.5)); }, "rulerOrigin",
         [](const VTModel &c) { return c.hasCustomRulerOrigin() && c.rulerOrigin() == QPointF(36, -12.5); }},
        {"keep to scale", [](VTModel &c) { c.setKeepGraphicsToScale(true); }, "keepGraphicsToScale",
         [](const VTModel &c) { return c.keepGraphicsToScale(); }},
        {"base zoom", [](VTModel &c) { c.setZoomWYSIWYG(VTBaseZoomSetting::DevicePixels); }, "zoomWYSIWYG",
         [](const VTModel &c) { return c.zoomWYSIWYG() == VTBaseZoomSetting::DevicePixels; }},
        {"canvas scale", [](VTModel &c) { c.setScale(0.5); }, "scale",
         [](const VTModel &c) { return c.scale() == 0.5 && c.finiteCanvasRect().size() == c.canvasSize() * 2; }},
    };
    for (const SettingCase &row : rows) {
        SCOPED_TRACE(row.name);
        // A new fixture for each row keeps the undo stack and the received notices free of earlier
        // rows.
        ModelFixture f;
        const PlistDictionary before = snapshot(f);
        f.step([&] { row.change(*f.canvas); });
        ASSERT_TRUE(row.changed(*f.canvas));
        bool noticed = false;
        // Other notices may arrive as well. One of them has to match in name, sender and setting
        // key together.
        for (const Notification &n : f.received)
            if (n.name == QLatin1String(ModelNotifications::ModelDidChangeNotification) && n.sender == f.canvas
                && n.userInfo.value(QString::fromLatin1(ModelNotifications::ModelViewSettingChangeKey)).toString()
                    == QLatin1String(row.settingKey))
                noticed = true;
        EXPECT_TRUE(noticed);
        const PlistDictionary after = snapshot(f);
        // Fails for a setting that changes in memory but never reaches the stored form.
        EXPECT_NE(after, before);

        Reread copy(after);
        EXPECT_TRUE(row.changed(*copy.canvas));
        EXPECT_TRUE(copy.warnings.isEmpty());

        // A single undo has to take back everything the change did, down to the stored form, and a
        // single redo has to bring it all back.
        ASSERT_TRUE(f.undo.undo());
        EXPECT_EQ(snapshot(f), before);
        EXPECT_FALSE(row.changed(*f.canvas));
        ASSERT_TRUE(f.undo.redo());
        EXPECT_EQ(snapshot(f), after);
    }
}

TEST(CanvasUnits, RefusedValuesChangeNothingAndRegisterNoUndo)
{
    ModelFixture f;
    const PlistDictionary before = snapshot(f);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // These calls run outside f.step and with undo enabled, so anything they registered would show
    // in canUndo below.
    f.canvas->setRulerOrigin(QPointF(nan, 0));
    // The cast gets a number past the type system, so the setter has to check the range itself.
    f.canvas->setZoomWYSIWYG(VTBaseZoomSetting(5));
    // Page and canvas extents are divided by the scale, so neither 0 nor infinity could give a
    // usable size.
    f.canvas->setScale(0);
    f.canvas->setScale(std::numeric_limits<double>::infinity());
    f.canvas->setCanvasOrigin(QPointF(0, nan));
    f.canvas->resetRulerOrigin(); // already at the canvas's corner
    f.canvas->displayScale()->setScaleString(QStringLiteral("nonsense"));
    EXPECT_FALSE(f.undo.canUndo());
    EXPECT_EQ(snapshot(f), before);
    EXPECT_TRUE(f.received.empty());
}

TEST(CanvasUnits, TheRulerOriginFollowsTheCanvasUntilMovedAndAfterReset)
{
    ModelFixture f;
    // With no origin of its own the ruler reports the canvas's corner, here (-20, -30). Once set
    // to (5, 5) it stays there while the canvas moves to (0, 0), and a reset makes it report that
    // corner.
    f.step([&] { f.canvas->setCanvasOrigin(QPointF(-20, -30)); });
    EXPECT_EQ(f.canvas->rulerOrigin(), QPointF(-20, -30));
    f.step([&] { f.canvas->setRulerOrigin(QPointF(5, 5)); });
    f.step([&] { f.canvas->setCanvasOrigin(QPointF(0, 0)); });
    EXPECT_EQ(f.canvas->rulerOrigin(), QPointF(5, 5));
    f.step([&] { f.canvas->resetRulerOrigin(); });
    EXPECT_FALSE(f.canvas->hasCustomRulerOrigin());
    EXPECT_EQ(f.canvas->rulerOrigin(), QPointF(0, 0));
    // Undoing the reset has to restore the custom point itself, since (5, 5) can no longer be
    // derived from the canvas.
    ASSERT_TRUE(f.undo.undo());
    EXPECT_EQ(f.canvas->rulerOrigin(), QPointF(5, 5));
}

TEST(CanvasUnits, ScaleChangesPostUnitChangeFromTheScaleAndZoomChangesCarryTheWYSIWYGKey)
{
    ModelFixture f;
    std::vector<Notification> units;
    // Unit changes are posted to the default center, not to the fixture's, so they need an
    // observer of their own. The token is declared after the vector and so goes first, ending the
    // observation before the vector is destroyed.
    NotificationToken token = NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(UnitChangeNotification), nullptr, [&](const Notification &n) { units.push_back(n); });
    f.canvas->displayScale()->setRepresentativeFractionUnits(DistanceUnit::Centimeters);
    ASSERT_EQ(units.size(), 1u);
    // Listeners get the scale object as the sender, not the canvas that owns it.
    EXPECT_EQ(units[0].sender, f.canvas->displayScale().get());
    EXPECT_EQ(units[0].userInfo.value(QString::fromLatin1(UnitsKey)).toInt(), int(DistanceUnit::Centimeters));

    f.resetCounts();
    f.canvas->setZoomWYSIWYG(VTBaseZoomSetting::PhysicalSize);
    ASSERT_EQ(f.received.size(), 1u);
    EXPECT_TRUE(f.received[0].userInfo.contains(QString::fromLatin1(ModelNotifications::ModelWYSIWYGChangeKey)));
}

TEST(CanvasPages, PageSizeComesFromTheDocumentsPaperTurnedAndScaled)
{
    GraphDocument document;
    PrintInfo info;
    info.paperSize = QSizeF(600, 800);
    info.leftMargin = info.rightMargin = info.topMargin = info.bottomMargin = 50;
    info.scalingFactor = 0.5;
    ASSERT_TRUE(document.setPrintInfo(info));
    VTModel *canvas = document.portfolio()->addModel();
    EXPECT_EQ(canvas->pageSize(), QSizeF(1000, 1400)); // (600 - 100) / 0.5, (800 - 100) / 0.5
    canvas->setPageOrientation(1);
    // Turning swaps the sides after margins and scaling are applied: 1000 x 1400 becomes 1400 x
    // 1000.
    EXPECT_EQ(canvas->pageSize(), QSizeF(1400, 1000));
    canvas->setCustomMargins(true); // own margins of 0
    // With margins of 0 the whole turned sheet counts: 800 / 0.5 by 600 / 0.5.
    EXPECT_EQ(canvas->pageSize(), QSizeF(1600, 1200));
    canvas->setScale(2);
    // The canvas's scale divides once more, after the print scaling: 1600 / 2 by 1200 / 2.
    EXPECT_EQ(canvas->pageSize(), QSizeF(800, 600));
}

// Pages round outwards to multiples of the page size: with pages of 100 a left edge of -50 becomes
// -100, a right edge of 450 becomes 500 and a bottom of 260 becomes 300. A side that may not
// autosize keeps the canvas's own edge, so growing at the left alone gives -50 to 300. A margin of
// 10 moves the left edge to -60, but the top stays at 0 because the first page already reaches
// above the graphic.
TEST(CanvasPages, DrawingRectangleCoversInfiniteCanvasesGraphicsAndRoundsToPages)
{
    struct Row
    {
        const char *name;
        VTCanvasSizingMode mode;
        bool paginate;
        QRectF expected;
        // Rows that leave out the last three fields grow towards every side, have no margin and
        // hold the one graphic.
        int sides = VTModel::AutosizeAll;
        int margin = 0;
        bool empty = false;
    };
    constexpr auto autosizing = VTCanvasSizingMode::Autosizing;
    // Canvas 0,0 300 x 200; one graphic reaching from (-50, 150) to (450, 260); pages 100 x 100.
    const std::vector<Row> rows {
        {"fixed", VTCanvasSizingMode::Fixed, false, QRectF(0, 0, 300, 200)},
        {"fixed, pages", VTCanvasSizingMode::Fixed, true, QRectF(0, 0, 300, 200)},
        {"infinite", VTCanvasSizingMode::Infinite, false, QRectF(QPointF(-50, 0), QPointF(450, 260))},
        {"infinite, pages", VTCanvasSizingMode::Infinite, true, QRectF(QPointF(-100, 0), QPointF(500, 300))},
        {"autosizing: a page grown over the graphics", autosizing, false, QRectF(QPointF(-50, 0), QPointF(450, 260))},
        {"autosizing with a margin", autosizing, false, QRectF(QPointF(-60, 0), QPointF(460, 270)), 15, 10},
        {"autosizing right and bottom only: the top-left stays", autosizing, false,
         QRectF(QPointF(0, 0), QPointF(450, 260)), VTModel::AutosizeRight | VTModel::AutosizeBottom},
        {"autosizing at the left only: the other sides stay", autosizing, false,
         QRectF(QPointF(-50, 0), QPointF(300, 200)), VTModel::AutosizeLeft},
        {"autosizing, pages", autosizing, true, QRectF(QPointF(-100, 0), QPointF(500, 300))},
        {"autosizing, empty: one page at the canvas's corner, smaller than the canvas", autosizing, false,
         QRectF(0, 0, 100, 100), VTModel::AutosizeAll, 0, true},
        {"autosizing towards no side is fixed", autosizing, false, QRectF(0, 0, 300, 200), 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ModelFixture f;
        VFWithoutUndo(&f.undo, [&] {
            f.canvas->setCanvasSize(QSizeF(300, 200));
            f.canvas->setCanvasSizingMode(row.mode);
            f.canvas->setAutosizingBehavior(row.sides);
            f.canvas->setAutosizingMargin(row.margin);
            if (!row.empty)
                f.canvas->addGraphic(ShapedGraphic::make(QRectF(QPointF(-50, 150), QPointF(450, 260))));
        });
        // The page size is passed in, so the result does not depend on a document's paper.
        const QRectF drawn = f.canvas->drawingRectWithPageSize(QSizeF(100, 100), row.paginate);
        // The graphic's stroke reaches half a point beyond its bounds.
        EXPECT_NEAR(drawn.left(), row.expected.left(), 1.0);
        EXPECT_NEAR(drawn.top(), row.expected.top(), 1.0);
        EXPECT_NEAR(drawn.right(), row.expected.right(), 1.0);
        EXPECT_NEAR(drawn.bottom(), row.expected.bottom(), 1.0);
        if (row.paginate) {
            // Exact, unlike the edges above: the tolerance of 1.0 would let through a rectangle
            // that misses the page grid by a fraction.
            EXPECT_EQ(std::fmod(drawn.width(), 100.0), 0.0) << "whole pages";
            EXPECT_EQ(std::fmod(drawn.height(), 100.0), 0.0);
        }
    }
}

TEST(CanvasPages, ViewRectangleMovesTheBackgroundOfInfiniteCanvasesOnly)
{
    ModelFixture f;
    VFWithoutUndo(&f.undo, [&] { f.canvas->setCanvasSize(QSizeF(300, 200)); });
    const QRectF view(-500, -400, 2000, 1500);
    // Called on a canvas that is not infinite, where the background must keep to the canvas's own
    // 300 x 200.
    f.canvas->updateGeometryForViewRect(view);
    EXPECT_EQ(f.canvas->canvasBackgroundGraphic()->bounds(), QRectF(0, 0, 300, 200));
    VFWithoutUndo(&f.undo, [&] { f.canvas->setCanvasSizingMode(VTCanvasSizingMode::Infinite); });
    // Taken after the sizing mode has changed, so the comparison below covers the view update
    // alone.
    const PlistDictionary before = snapshot(f);
    f.resetCounts();
    // Deliberately not wrapped in VFWithoutUndo: the call itself must register nothing.
    f.canvas->updateGeometryForViewRect(view);
    EXPECT_EQ(f.canvas->canvasBackgroundGraphic()->bounds(), view);
    EXPECT_FALSE(f.undo.canUndo());
    EXPECT_EQ(snapshot(f), before) << "the view's area is not document state";
}

TEST(CanvasPrototypes, DefaultsAreFreeStandingAndChangedOnesAreStored)
{
    ModelFixture f;
    PrototypeManager &prototypes = f.canvas->prototypeManager();
    for (int i = 0; i < PrototypeManager::kindCount; ++i) {
        const auto kind = PrototypeManager::Kind(i);
        SCOPED_TRACE(PrototypeManager::keyForKind(kind).toStdString());
        const GraphicPtr graphic = prototypes.prototype(kind);
        ASSERT_TRUE(graphic);
        EXPECT_EQ(graphic->layer(), nullptr);
        // Line tools need a line to draw with and the other tools must not get one, so both
        // directions are checked for every kind.
        EXPECT_EQ(dynamic_cast<LineGraphic *>(graphic.get()) != nullptr,
                  kind == PrototypeManager::Kind::Line || kind == PrototypeManager::Kind::Connection);
    }
    EXPECT_FALSE(prototypes.textPrototype()->fillStyle()->draws());
    EXPECT_FALSE(snapshot(f).contains(QStringLiteral("Prototypes"))) << "prototypes only looked at are not written";

    // A prototype a line tool cannot use is refused.
    const GraphicPtr line = prototypes.linePrototype();
    // The refusal is silent: the setter reports nothing, and the prototype from before is still
    // the same object.
    prototypes.setPrototype(PrototypeManager::Kind::Line, ShapedGraphic::make(QRectF(0, 0, 5, 5)));
    EXPECT_EQ(prototypes.linePrototype(), line);

    // Changed through the returned pointer, without a call to setPrototype. Writing still has to
    // notice that this prototype differs from its default.
    prototypes.shapePrototype()->setRotation(45);
    Reread copy(snapshot(f));
    EXPECT_EQ(copy.canvas->prototypeManager().shapePrototype()->rotation(), 45.0);
    EXPECT_EQ(copy.canvas->graphicCount(), 0) << "prototypes are not placed on the canvas";
}

TEST(CanvasPrototypes, UnreadablePrototypesKeepTheDefaultsWithAWarning)
{
    ModelFixture f;
    PlistDictionary plist = snapshot(f);
    // A well-formed graphic, but of a class the line tool cannot use. The Shape entry below is not
    // a graphic at all, so both ways of being unusable are covered.
    PlistDictionary shapeAsLine;
    shapeAsLine.insert(QStringLiteral("Class"), QStringLiteral("ShapedGraphic"));
    shapeAsLine.insert(QStringLiteral("Bounds"), QStringLiteral("{{0, 0}, {5, 5}}"));
    PlistDictionary stored;
    stored.insert(QStringLiteral("Line"), shapeAsLine);
    stored.insert(QStringLiteral("Shape"), QStringLiteral("not a graphic"));
    plist.insert(QStringLiteral("Prototypes"), stored);
    plist.insert(QStringLiteral("DisplayScale"), PlistDictionary {{QStringLiteral("DisplayUnits"), 999}});
    plist.insert(QStringLiteral("ZoomWYSIWYG"), 12);
    plist.insert(QStringLiteral("CanvasScale"), -3.0);
    plist.insert(QStringLiteral("RulerOrigin"), QStringLiteral("{nan, 1}"));
    Reread copy(plist);
    EXPECT_TRUE(dynamic_cast<LineGraphic *>(copy.canvas->prototypeManager().linePrototype().get()));
    // Six stored values are bad, yet three warnings are expected, so not every bad value adds one
    // of its own. A reader that starts to warn about another value changes this number.
    EXPECT_EQ(copy.warnings.size(), 3);
    EXPECT_EQ(copy.canvas->zoomWYSIWYG(), VTBaseZoomSetting::Points);
    EXPECT_EQ(copy.canvas->scale(), 1.0);
    EXPECT_FALSE(copy.canvas->hasCustomRulerOrigin());
}

} // namespace
