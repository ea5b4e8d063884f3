// The rules of the export sheet's panes, driven through their controls: which panes and rows
// show for which format and area, which areas may be chosen, how typed values are cleaned,
// how the preview pages through files, and the trip of every option into the document's
// export settings and back.

#include "support/AppTestSupport.h"

#include <VantaTavlo/Documents/VTTavloDocument.h>
#include <VantaTavlo/Export/Sheet/CreateOptionsView.h>
#include <VantaTavlo/Export/Sheet/ExportAreaView.h>
#include <VantaTavlo/Export/Sheet/ExportFormatView.h>
#include <VantaTavlo/Export/Sheet/ExportPreviewView.h>
#include <VantaTavlo/Gadgets/UnitTextField.h>
#include <VantaTavlo/Export/Sheet/ExportSettingsView.h>
#include <VantaTavlo/Export/Sheet/ExportSizesView.h>
#include <VantaTavlo/Export/Sheet/ExportViewController.h>
#include <VantaTavlo/Export/Sheet/ImageSettingsView.h>
#include <VantaTavlo/Export/Sheet/PSDCompositeReader.h>
#include <VantaTavlo/Export/ExportQueue.h>
#include <VantaTavlo/Preferences/VTTextField.h>

#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Scale/VTScale.h>

#include <Vanta/Error.h>
#include <Vanta/UndoManager.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <QtGui/QStandardItemModel>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

namespace {

using AppTestSupport::waitUntil;

/// Clicks a check box or radio button on its box, where a click counts.
void click(QAbstractButton *button)
{
    // The click lands 8 pixels in from the left edge and halfway down, so a button 20 pixels high
    // is hit at (8, 10). A click in the middle of a wide button could fall beside its label and
    // toggle nothing.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

// Most of these panes are never put on screen, and isVisible() is false for every child of an
// unshown window. isHidden() tells only whether the widget itself was hidden, so a child of a
// hidden pane still counts as shown here.
bool shown(const QWidget *widget)
{
    return !widget->isHidden();
}

/// Three canvases: "Shapes" with two shapes, "Empty", and "Boards" with an artboard.
struct Portfolio
{
    std::shared_ptr<VTTavloDocument> document = std::make_shared<VTTavloDocument>();
    // The bare pointers name models held in the portfolio's list, where shared() finds them again
    // by address. Use them only while `document` is alive.
    VTModel *shapes = nullptr;
    VTModel *empty = nullptr;
    VTModel *boards = nullptr;
    GraphicPtr square;
    GraphicPtr board;

    // Builds everything outside undo. The order of the addModel calls is the order of the
    // canvases, and their number, three, is what the PDF test expects as its page count. The two
    // shapes lie apart, at x 10 to 60 and x 100 to 140, and the square is kept so that tests can
    // pass it as a selection.
    Portfolio()
    {
        VFWithoutUndo(document->undoManager(), [&] {
            shapes = document->portfolio()->addModel();
            shapes->setCanvasSize(QSizeF(300, 200));
            square = ShapedGraphic::make(QRectF(10, 10, 50, 40));
            shapes->addGraphic(square);
            shapes->addGraphic(ShapedGraphic::make(QRectF(100, 60, 40, 40)));
            empty = document->portfolio()->addModel();
            boards = document->portfolio()->addModel();
            // The layer is marked as an artboard layer before the board goes in, and the board is
            // added to that layer by name. It is the layer that makes this graphic an artboard; it
            // is made by the same call as the plain shapes.
            VTLayer *artboards = boards->addLayerAtIndex(0);
            artboards->setIsArtboardLayer(true);
            board = ShapedGraphic::make(QRectF(0, 0, 120, 90));
            boards->addGraphic(board, artboards);
        });
    }

    // Finds the list's own pointer for a bare one by comparing addresses, since the descriptor
    // call takes a list of VTModelPtr. A canvas of another portfolio, or null, gives nullptr.
    VTModelPtr shared(VTModel *canvas) const
    {
        for (const VTModelPtr &model : document->portfolio()->models())
            if (model.get() == canvas)
                return model;
        return nullptr;
    }
    // Describes one chosen canvas with the given selection; by default nothing is selected. The
    // whole portfolio goes in as well, and the artboard test depends on that when it finds an
    // artboard on a canvas other than the chosen one.
    std::vector<CanvasDescriptor> descriptors(VTModel *canvas, const GraphicList &selection = {}) const
    {
        return CanvasDescriptors::exportDescriptorWithSelectedModels(*document->portfolio(), {shared(canvas)}, selection);
    }
};

class ExportPanesTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test goes on with a sandbox
    // that could not be made.
    void SetUp() override { ASSERT_TRUE(sandbox.isValid()); }
    AppTestSupport::Sandbox sandbox;
};

// The settings column ------------------------------------------------------------------------

struct PaneRow
{
    ExportType type;
    // `image` and `sizes` stand for whole panes of the settings column, while the three flags
    // after them stand for single check boxes inside the format pane.
    bool image;
    bool sizes;
    bool transparency;
    bool notes;
    bool compress;
};

// A single pane is taken through all the formats without being rebuilt, so a row also fails when
// something is left over from the format before it. When adding a format, remember that its place
// in the table decides which leftovers it meets.
TEST_F(ExportPanesTest, EachFormatShowsItsPanesAndHiddenBoxesReadOff)
{
    const PaneRow rows[] = {
        {ExportType::PNG, true, true, true, false, false},         {ExportType::JPEG, true, true, false, false, false},
        {ExportType::BMP, true, true, true, false, false},         {ExportType::GIF, true, true, false, false, false},
        {ExportType::TIFF, true, true, true, false, false},        {ExportType::PSD, false, true, true, false, false},
        {ExportType::OutlinerXML, false, false, false, false, true}, {ExportType::Native, false, false, false, false, false},
        {ExportType::PDF, false, true, true, true, false},         {ExportType::EPS, true, true, true, false, false},
        {ExportType::HTMLImageMap, true, true, true, false, false}, {ExportType::SVG, false, false, true, false, false},
        {ExportType::VisioXML, false, false, false, false, false},
    };
    ExportSettingsView pane;
    pane.arrangeViews();
    int changes = 0;
    pane.setSettingsDidChange([&] { ++changes; });
    // Transparency is the reverse of drawing the background, so false here switches the box on.
    // Both this box and the notes box are on before the loop starts; when one of them later reads
    // off, that comes from its being hidden and not from its value.
    pane.setIncludeBackgroundGraphic(false); // transparency on
    pane.setIncludeNotes(true);
    for (const PaneRow &row : rows) {
        SCOPED_TRACE(int(row.type));
        // A page count above one brings the create options into view. This has to be repeated for
        // each row, because the type change below hides them again, and the check that they are
        // hidden would otherwise prove nothing.
        pane.setSingleFilePageCount(3);
        ASSERT_TRUE(shown(pane.createOptionsView()));
        // The page count may report changes of its own, so the counter starts again here and the
        // check below counts only what the type change reports.
        changes = 0;
        pane.differentiateForExportType(row.type);
        EXPECT_GE(changes, 1) << "a change of type ends with a change call";
        EXPECT_TRUE(shown(pane.exportFormatView()));
        EXPECT_TRUE(shown(pane.exportAreaView()));
        EXPECT_EQ(shown(pane.imageSettingsView()), row.image);
        EXPECT_EQ(shown(pane.exportSizesView()), row.sizes);
        EXPECT_FALSE(shown(pane.createOptionsView())) << "every change of type hides the create options";
        ExportFormatView &format = *pane.exportFormatView();
        EXPECT_EQ(shown(format.transparencyCheckbox()), row.transparency);
        EXPECT_EQ(shown(format.includeNotesCheckBox()), row.notes);
        EXPECT_EQ(shown(format.compressCheckBox()), row.compress);
        EXPECT_EQ(shown(format.flatFilePopUp()), row.type == ExportType::Native);
        // A hidden transparency box reads off: the background is drawn.
        EXPECT_EQ(pane.includeBackgroundGraphic(), !row.transparency);
        // Notes were switched on once, before the loop. PDF is the only row that shows the box,
        // and it comes after eight rows that hide it, so reading true there also proves that
        // hiding the box does not clear it.
        EXPECT_EQ(pane.includeNotes(), row.notes);
    }
    pane.setSingleFilePageCount(1);
    EXPECT_FALSE(shown(pane.createOptionsView()));
}

TEST_F(ExportPanesTest, TheFormatLabelNamesTheImageOfAnImageMapOnly)
{
    ExportSettingsView pane;
    pane.arrangeViews();
    pane.differentiateForExportType(ExportType::HTMLImageMap);
    pane.setHtmlImageType(HTMLImageMapImageType::JPEG);
    // The image type was written from code, so the change is announced by hand before the label is
    // read. The click on the TIFF button further down needs no such call.
    pane.somethingChanged();
    const QString title = ExportFormatOptions::formatOptionTitles(ExportType::HTMLImageMap).front().title;
    EXPECT_EQ(pane.exportFormatView()->staticFormatLabel()->text(), title + QStringLiteral("+ (.jpg)"));
    click(pane.imageSettingsView()->tiffButton());
    EXPECT_EQ(pane.exportFormatView()->staticFormatLabel()->text(), title + QStringLiteral("+ (.tiff)"));
    pane.differentiateForExportType(ExportType::PNG);
    // Once the type is PNG the format view holds no image type at all, which is why the label
    // falls back to the bare title without the "+ (.tiff)" ending.
    EXPECT_FALSE(pane.exportFormatView()->htmlImageType());
    EXPECT_EQ(pane.exportFormatView()->staticFormatLabel()->text(),
              ExportFormatOptions::formatOptionTitles(ExportType::PNG).front().title);
}

TEST_F(ExportPanesTest, NativeCopiesOfferTheFiveFileFormsAndKeepHiddenChoices)
{
    ExportFormatView format;
    int changes = 0;
    format.setSettingsDidChange([&] { ++changes; });
    // These two are set before the type is known and are read back only after the view has been
    // through Native and VisioXML, so they must survive both changes.
    format.setReadOnly(true);
    format.setCompressOnDisk(true);
    format.differentiateForExportType(ExportType::Native);
    QComboBox *forms = format.flatFilePopUp();
    ASSERT_EQ(forms->count(), 5);
    // The numbers are the forms' stored values in menu order, so a position in the menu is not the
    // value of the form. Position 0 holds 3, the zipped file, and position 2 holds 0, which is why
    // picking position 2 below gives Format0.
    const int order[] = {3, 4, 0, 1, 2};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(forms->itemData(i).toInt(), order[i]);
    EXPECT_EQ(forms->currentText(), QStringLiteral("Single File (Zipped)"));
    ASSERT_TRUE(shown(format.formatPopUp()));
    // Picking a form and a kind in the popups takes them over.
    forms->setCurrentIndex(2);
    // QComboBox sends activated() only when a person picks an item, never for setCurrentIndex().
    // The signal is therefore sent by hand on the next line, and that one signal takes over the
    // choices of both popups and reports one change.
    format.formatPopUp()->setCurrentIndex(2);
    emit format.formatPopUp()->activated(2);
    EXPECT_EQ(format.flatOption(), VTDocumentFormat::Format0);
    EXPECT_EQ(format.tavloSubTypeExtension(), TavloFileExtension::Template);
    EXPECT_EQ(changes, 1);
    // Boxes hidden for another type keep what they hold; notes and transparency read off.
    format.differentiateForExportType(ExportType::VisioXML);
    // VisioXML shows neither of these boxes, yet their values are still there. A value must not be
    // dropped when its box is hidden, or a visit to another format would lose the choice.
    EXPECT_TRUE(format.readOnly());
    EXPECT_TRUE(format.compressOnDisk());
    EXPECT_FALSE(format.useTransparency());
    format.differentiateForExportType(ExportType::Native);
    EXPECT_EQ(format.flatFilePopUp()->currentData().toInt(), 0) << "the current form stays selected";
    // Position 2 is the Template kind picked above; the trip through VisioXML and back has not
    // reset it.
    EXPECT_EQ(format.formatPopUp()->currentIndex(), 2);
}

TEST_F(ExportPanesTest, CreateOptionsKeepExactlyOneButtonOn)
{
    CreateOptionsView options;
    int changes = 0;
    options.setSettingsDidChange([&] { ++changes; });
    // The view starts with neither button on, a state that the setter and clicks then leave for
    // good. Until that happens the getter answers as if separate files were chosen.
    EXPECT_FALSE(options.createSinglePDF()) << "with both buttons off it reads off";
    options.setCreateSinglePDF(true);
    EXPECT_TRUE(options.firstOption()->isChecked() && !options.secondOption()->isChecked());
    options.setCreateSinglePDF(false);
    EXPECT_TRUE(!options.firstOption()->isChecked() && options.secondOption()->isChecked());
    EXPECT_EQ(changes, 0) << "writing from code reports nothing";
    // Clicking the first button while the second is on must move the choice with one report,
    // although two buttons change their state.
    click(options.firstOption());
    EXPECT_TRUE(options.createSinglePDF());
    EXPECT_FALSE(options.secondOption()->isChecked());
    EXPECT_EQ(changes, 1);
}

// The area pane ------------------------------------------------------------------------------

TEST_F(ExportPanesTest, AreasThatCannotBeExportedAreNotOffered)
{
    // One area view and one popup serve the whole test, so each part sets both the descriptors and
    // the current model before it checks anything. The descriptors carry the selection, and the
    // current model decides whether there are objects to export.
    Portfolio portfolio;
    ExportAreaView area;
    AreaPopupView &popup = *area.exportAreaPopupOneRow();
    // Finds the menu position from the stored area and asks the popup's own rule about it, so an
    // item can be checked without opening the menu.
    const auto enabled = [&](VTExportAreaType type) {
        return popup.validateMenuItem(popup.popup()->findData(int(type)));
    };
    // The menu, in order, without the canvas range.
    ASSERT_EQ(popup.popup()->count(), 4);
    EXPECT_EQ(popup.popup()->itemText(0), QStringLiteral("Entire Document"));
    EXPECT_EQ(popup.popup()->itemText(3), QStringLiteral("Selection (Current Canvas)"));

    // Nothing selected on a canvas with shapes: the selection becomes all objects.
    area.setPortfolioDescriptor(portfolio.descriptors(portfolio.shapes));
    popup.setCurrentModel(portfolio.shapes);
    // The selection is asked for first, and the type change then finds it cannot stand and
    // replaces it. The shapes canvas has objects, so the replacement is all objects; the empty
    // canvas below has none, so there it is the current canvas.
    area.setExportArea(VTExportAreaType::Selection);
    area.differentiateForExportType(ExportType::PNG);
    EXPECT_EQ(area.exportArea(), VTExportAreaType::AllObjects);
    EXPECT_FALSE(enabled(VTExportAreaType::Selection));
    EXPECT_TRUE(enabled(VTExportAreaType::AllObjects));

    // On an empty canvas it becomes the current canvas, and all objects cannot be chosen.
    area.setPortfolioDescriptor(portfolio.descriptors(portfolio.empty));
    popup.setCurrentModel(portfolio.empty);
    area.setExportArea(VTExportAreaType::Selection);
    area.differentiateForExportType(ExportType::PNG);
    EXPECT_EQ(area.exportArea(), VTExportAreaType::CurrentCanvas);
    EXPECT_FALSE(enabled(VTExportAreaType::AllObjects));
    // The descriptors stay as they were; only the current model is taken away. This separates "no
    // canvas" from "a canvas without objects", and both must refuse all objects.
    popup.setCurrentModel(nullptr);
    EXPECT_FALSE(enabled(VTExportAreaType::AllObjects)) << "without a current canvas";

    // A selection holding an artboard cannot be exported as a selection.
    area.setPortfolioDescriptor(portfolio.descriptors(portfolio.boards, {portfolio.board}));
    popup.setCurrentModel(portfolio.boards);
    // No type change follows this call. The area is refused while it is being set, and the value
    // is read back at once.
    area.setExportArea(VTExportAreaType::Selection);
    EXPECT_FALSE(enabled(VTExportAreaType::Selection));
    EXPECT_EQ(area.exportArea(), VTExportAreaType::EntireDocument) << "the refused item gives way";
    EXPECT_FALSE(shown(area.marginOptionView())) << "the rows follow the area the popup now shows";
    // Only the selection changes here: the popup's current model is still the boards canvas. The
    // item becomes available because the selection now holds a plain shape in place of the
    // artboard.
    area.setPortfolioDescriptor(portfolio.descriptors(portfolio.shapes, {portfolio.square}));
    EXPECT_TRUE(enabled(VTExportAreaType::Selection));

    // Opening the popup validates its items, as a person sees them.
    area.setPortfolioDescriptor(portfolio.descriptors(portfolio.empty));
    popup.setCurrentModel(portfolio.empty);
    area.differentiateForExportType(ExportType::PNG);
    popup.popup()->showPopup();
    // A QComboBox keeps its items in a QStandardItemModel unless it is given another model. The
    // cast reaches the items' enabled flags, which are what greys out a line in the open menu.
    const auto *items = qobject_cast<QStandardItemModel *>(popup.popup()->model());
    ASSERT_TRUE(items);
    EXPECT_FALSE(items->item(popup.popup()->findData(int(VTExportAreaType::AllObjects)))->isEnabled());
    EXPECT_TRUE(items->item(popup.popup()->findData(int(VTExportAreaType::CurrentCanvas)))->isEnabled());
    popup.popup()->hidePopup();

    // Formats that always take the whole document.
    for (ExportType type : {ExportType::PSD, ExportType::Native, ExportType::VisioXML}) {
        area.setExportArea(VTExportAreaType::CurrentCanvas);
        // Another area was asked for just before, so reading the whole document afterwards shows
        // that the type imposes it. The popup is switched off as well, and its rule refuses the
        // current canvas, so neither way leads to another area.
        area.differentiateForExportType(type);
        EXPECT_EQ(area.exportArea(), VTExportAreaType::EntireDocument);
        EXPECT_FALSE(popup.popup()->isEnabled());
        EXPECT_FALSE(enabled(VTExportAreaType::CurrentCanvas));
    }
    // The lock belongs to the type and must not stick: OutlinerXML, coming straight after three
    // locked types, has its popup working again.
    area.differentiateForExportType(ExportType::OutlinerXML);
    EXPECT_TRUE(popup.popup()->isEnabled());
}

// One format and area with the three option rows expected for them. The margin goes with areas cut
// to objects, and the artboards go with whole canvases, so no case has both.
struct RowCase
{
    ExportType type;
    VTExportAreaType area;
    bool nonPrinting;
    bool artboards;
    bool margin;
};

TEST_F(ExportPanesTest, OptionRowsFollowTheAreaAndTheFormat)
{
    // OutlinerXML is the exception in every column, with no option rows even for all objects. An
    // image map never offers artboards, though PNG does for the same two areas.
    const RowCase cases[] = {
        {ExportType::PNG, VTExportAreaType::AllObjects, true, false, true},
        {ExportType::PNG, VTExportAreaType::CurrentCanvas, true, true, false},
        {ExportType::PNG, VTExportAreaType::EntireDocument, true, true, false},
        {ExportType::HTMLImageMap, VTExportAreaType::CurrentCanvas, true, false, false},
        {ExportType::HTMLImageMap, VTExportAreaType::EntireDocument, true, false, false},
        {ExportType::PDF, VTExportAreaType::Selection, true, false, true},
        {ExportType::PDF, VTExportAreaType::CurrentCanvas, true, true, false},
        {ExportType::VisioXML, VTExportAreaType::AllObjects, true, false, true},
        {ExportType::OutlinerXML, VTExportAreaType::AllObjects, false, false, false},
        {ExportType::OutlinerXML, VTExportAreaType::EntireDocument, false, false, false},
        {ExportType::SVG, VTExportAreaType::CurrentCanvas, true, true, false},
    };
    Portfolio portfolio;
    ExportAreaView area;
    area.exportAreaPopupOneRow()->setCurrentModel(portfolio.shapes);
    // The chosen canvas has objects and the square is selected, so neither all objects nor the
    // selection is replaced by another area and each case is tested with the area it names.
    area.setPortfolioDescriptor(portfolio.descriptors(portfolio.shapes, {portfolio.square}));
    for (const RowCase &row : cases) {
        SCOPED_TRACE(testing::Message() << int(row.type) << " area " << int(row.area));
        area.differentiateForExportType(row.type);
        // The area is set after the type because a change of type may replace it. VisioXML, for
        // one, moves to the whole document, and its case would then be checked against the wrong
        // area.
        area.setExportArea(row.area);
        EXPECT_EQ(shown(area.includeNonPrintingLayersCheckbox()), row.nonPrinting);
        EXPECT_EQ(shown(area.slicesCheckbox()), row.artboards);
        EXPECT_EQ(shown(area.marginOptionView()), row.margin);
        EXPECT_FALSE(shown(area.rangeView()));
    }
}

TEST_F(ExportPanesTest, TheMarginIsShownAndReadInTheCanvasUnits)
{
    Portfolio portfolio;
    VFWithoutUndo(portfolio.document->undoManager(), [&] {
        // One inch on the canvas stands for one inch in the world, so the scale is 1 to 1 and only
        // the unit differs from points. This keeps the arithmetic below to 72 points per inch.
        portfolio.shapes->displayScale()->setDisplay(1, DistanceUnit::DecimalInches, 1, DistanceUnit::DecimalInches);
    });
    ExportSettingsView pane;
    ExportAreaView &area = *pane.exportAreaView();
    // The amount is written in points before the pane knows its canvas. When the canvas arrives,
    // the text changes to inches and the 36 points stay as they are, which is half an inch.
    area.setMarginAmount(36);
    pane.setCurrentModel(portfolio.shapes);
    MarginOptionView &margin = *area.marginOptionView();
    EXPECT_TRUE(margin.stepper()->stringValue().contains(QStringLiteral("in"))) << margin.stepper()->stringValue().toStdString();
    EXPECT_DOUBLE_EQ(margin.marginPoints(), 36) << "the amount stays when the units change";
    // Typed text is read in the canvas's units and kept in points: 1 inch becomes 72.
    margin.stepper()->setStringValue(QStringLiteral("1 in"));
    EXPECT_DOUBLE_EQ(margin.marginPoints(), 72);
    // A canvas set to "No Scale", and no canvas at all, count in points.
    VFWithoutUndo(portfolio.document->undoManager(),
                  [&] { ASSERT_TRUE(portfolio.empty->displayScale()->setScaleString(QStringLiteral("No Scale"))); });
    // The cast gives both entries the same type, which the braced list needs. The first pass
    // starts with the 72 points left by "1 in" above.
    for (VTModel *canvas : {portfolio.empty, static_cast<VTModel *>(nullptr)}) {
        SCOPED_TRACE(canvas ? "no scale" : "no canvas");
        pane.setCurrentModel(canvas);
        EXPECT_DOUBLE_EQ(margin.marginPoints(), 72);
        // Without a unit the number counts in points, so "10" is 10 points and not 10 inches.
        margin.stepper()->setStringValue(QStringLiteral("10"));
        EXPECT_DOUBLE_EQ(margin.marginPoints(), 10);
        // Puts back the 72 points that the next pass expects to find when it changes the canvas.
        margin.setMarginPoints(72);
    }
}

TEST_F(ExportPanesTest, ArtboardsAreOfferedOnlyWhereThereAreSomeAndHideTheMargin)
{
    Portfolio portfolio;
    ExportAreaView area;
    area.setPortfolioDescriptor(portfolio.descriptors(portfolio.shapes));
    area.differentiateForExportType(ExportType::PNG);
    // Artboards are asked for on a canvas that has none. The getter must answer false all the
    // same, since the box is disabled, so no export is cut to artboards that do not exist.
    area.setUseArtboards(true);
    area.setExportArea(VTExportAreaType::CurrentCanvas);
    EXPECT_TRUE(shown(area.slicesCheckbox()));
    EXPECT_FALSE(area.slicesCheckbox()->isEnabled()) << "the current canvas has no artboard";
    EXPECT_FALSE(area.useArtboards());
    EXPECT_FALSE(area.slicesCheckbox()->isChecked());
    // With the whole document as the area, every canvas counts and the boards canvas has an
    // artboard, although the descriptors were made for the shapes canvas.
    area.setExportArea(VTExportAreaType::EntireDocument);
    EXPECT_TRUE(area.slicesCheckbox()->isEnabled()) << "another canvas has one";
    area.setPortfolioDescriptor(portfolio.descriptors(portfolio.boards));
    area.setExportArea(VTExportAreaType::CurrentCanvas);
    EXPECT_TRUE(area.slicesCheckbox()->isEnabled());

    // With artboards on, the margin row goes and the margin reads 0.
    area.setIncludeMargin(true);
    area.setMarginAmount(12);
    // All objects is an area with a margin row, so the 12 set above can now be read back. Clicking
    // the box off makes the amount read 0 whatever the field still holds.
    area.setExportArea(VTExportAreaType::AllObjects);
    ASSERT_TRUE(shown(area.marginOptionView()));
    EXPECT_TRUE(area.includeMargin());
    EXPECT_FLOAT_EQ(area.marginAmount(), 12);
    click(area.marginOptionView()->checkbox());
    EXPECT_FALSE(area.marginOptionView()->stepper()->isEnabled()) << "margin box off: its field is off";
    EXPECT_FLOAT_EQ(area.marginAmount(), 0);
    area.setIncludeMargin(true);
    area.setExportArea(VTExportAreaType::CurrentCanvas);
    // The box must still be off for this click to switch it on. The request at the top of the
    // test, made where there was no artboard, has therefore not come back to life on a canvas that
    // has one.
    click(area.slicesCheckbox());
    ASSERT_TRUE(area.useArtboards());
    EXPECT_FALSE(shown(area.marginOptionView()));
    EXPECT_FALSE(area.includeMargin());
    EXPECT_FLOAT_EQ(area.marginAmount(), 0);
}

// The image pane -----------------------------------------------------------------------------

TEST_F(ExportPanesTest, TypedResolutionsAreCleanedAndReportedWhenTheyChange)
{
    // The first number in the text counts: spaces before it and words after it are dropped. The
    // result is held between 1 and 10000, so "0" gives 1 and "20000" gives 10000, and text without
    // a number gives 72.
    const std::pair<const char *, const char *> entries[] = {
        {"300 dpi", "300"}, {"0", "1"}, {"20000", "10000"}, {"abc", "72"}, {"  150", "150"},
    };
    ImageSettingsView image;
    image.differentiateForExportType(ExportType::PNG);
    int changes = 0;
    image.setSettingsDidChange([&] { ++changes; });
    for (const auto &[typed, kept] : entries) {
        SCOPED_TRACE(typed);
        image.resolutionField()->setText(QString::fromLatin1(typed));
        // Setting the text from code does not end an edit, so the handler is called directly. It
        // is the handler that cleans the text and decides whether there is a change to report.
        image.resolutionControlDidEndEditing();
        EXPECT_EQ(image.resolutionField()->text(), QString::fromLatin1(kept));
    }
    changes = 0;
    // The last entry of the table left 150 in the field, so this is the same value typed again.
    // Put another entry at the end of the table and this text has to change with it.
    image.resolutionField()->setText(QStringLiteral("150"));
    image.resolutionControlDidEndEditing();
    EXPECT_EQ(changes, 0) << "an unchanged resolution is not a change";

    // 72 points per inch: 144 pixels per inch are 2 pixels per point.
    image.resolutionField()->setText(QStringLiteral("144"));
    // Read straight from the field's text, without ending the edit first: 144 / 72 = 2.
    EXPECT_FLOAT_EQ(image.pixelsPerPoint(), 2.0f);
    image.setPixelsPerPoint(3.0f);
    EXPECT_EQ(image.resolutionField()->text(), QStringLiteral("216"));
    // 1000 pixels per point would be 72000 pixels per inch, which is beyond the upper bound.
    image.setPixelsPerPoint(1000.0f);
    EXPECT_EQ(image.resolutionField()->text(), QStringLiteral("10000")) << "brought within the field's bounds";
}

TEST_F(ExportPanesTest, ImageRowsFollowTheFormatAndThePreferencesAreKept)
{
    ImageSettingsView image;
    int changes = 0;
    image.setSettingsDidChange([&] { ++changes; });
    image.setHtmlImageType(HTMLImageMapImageType::PNG);
    image.differentiateForExportType(ExportType::HTMLImageMap);
    EXPECT_TRUE(shown(image.radioButtonsStackView()));
    EXPECT_TRUE(image.pngButton()->isChecked());
    EXPECT_FALSE(shown(image.compressionControlStackView()));
    changes = 0;
    // Choosing JPEG for the map's picture brings in the compression row, which the format alone
    // did not show. Rows therefore follow the type and, for an image map, the picture's type as
    // well.
    click(image.jpegButton());
    EXPECT_TRUE(shown(image.compressionControlStackView()));
    EXPECT_EQ(image.htmlImageType(), HTMLImageMapImageType::JPEG);
    EXPECT_GE(changes, 1);

    image.differentiateForExportType(ExportType::JPEG);
    EXPECT_FALSE(shown(image.radioButtonsStackView()));
    EXPECT_TRUE(shown(image.compressionControlStackView()));
    changes = 0;
    // The handler is called by hand after the value is set, and together they must report exactly
    // one change. The slider's 40 is stored as the fraction 0.4.
    image.compressionSlider()->setValue(40);
    image.compressionSliderUpdated();
    EXPECT_EQ(changes, 1);
    EXPECT_NEAR(VFPreference::preferenceForKey(QStringLiteral("JPEGCompression"))->doubleValue(), 0.4, 1e-6);

    // EPS: the preview row instead of the resolution; "DOS_WMF" shows as None.
    ImageSettingsView::epsPreviewPreference()->setEnumeratedValue(2);
    // The preference was written just before, so the pane has to read it when the type is set. Its
    // stored value has no button of its own and is shown as None.
    image.differentiateForExportType(ExportType::EPS);
    EXPECT_TRUE(shown(image.epsPreviewStackView()));
    EXPECT_FALSE(shown(image.resolutionControl()));
    EXPECT_TRUE(image.epsPreviewNoneButton()->isChecked());
    click(image.epsPreviewDosTiffButton());
    // The click writes the preference at once, with no separate saving step.
    EXPECT_EQ(ImageSettingsView::epsPreviewPreference()->objectValue().toString(), QStringLiteral("DOS_TIFF"));

    for (ExportType type : {ExportType::PSD, ExportType::PDF, ExportType::SVG}) {
        image.differentiateForExportType(type);
        EXPECT_FALSE(shown(image.resolutionControl()));
        EXPECT_FALSE(shown(image.compressionControlStackView()));
    }
}

// The sizes pane -----------------------------------------------------------------------------

TEST_F(ExportPanesTest, SizeRowsAddUpToTenAndSwitchToFittedSizes)
{
    ExportSizesView sizes;
    int changes = 0;
    sizes.setSettingsDidChange([&] { ++changes; });
    // The columns are width, height, suffix, remove button and add button, numbered 0 to 4. A
    // button that must not be used is absent from its cell, so the checks below look for a missing
    // widget.
    QTableWidget &table = *sizes.tableview();
    ASSERT_EQ(table.rowCount(), 1);
    EXPECT_FALSE(table.cellWidget(0, 3)) << "one row has no remove button";
    ASSERT_TRUE(table.cellWidget(0, 4));
    sizes.addRow();
    sizes.addRow();
    ASSERT_EQ(sizes.exports().size(), 3u);
    EXPECT_EQ(sizes.exports()[1].suffix(), QStringLiteral("@2x"));
    EXPECT_EQ(sizes.exports()[2].suffix(), QStringLiteral("@3x"));
    EXPECT_GE(changes, 2);
    while (sizes.exports().size() < size_t(ExportSizesView::MaximumRows))
        sizes.addRow();
    EXPECT_FALSE(table.cellWidget(table.rowCount() - 1, 4)) << "no add button on the tenth row";
    EXPECT_TRUE(table.cellWidget(0, 3));
    // A slash in a suffix is stored as a colon but still shown as a slash, so "a/b" is kept as
    // "a:b" while the field goes on reading "a/b".
    sizes.suffixChanged(1, QStringLiteral("a/b"));
    EXPECT_EQ(sizes.exports()[1].suffix(), QStringLiteral("a:b"));
    EXPECT_EQ(qobject_cast<QLineEdit *>(table.cellWidget(1, 2))->text(), QStringLiteral("a/b"));

    // A colon is refused with a beep and an alert; the suffix stays as it was.
    int beeps = 0;
    // The handler is shared by all text fields and refers to a local counter. It is taken away
    // again right after the call, so that no later beep reaches a counter that is gone.
    VTAbstractTextField::setBeepHandler([&] { ++beeps; });
    // The refusal opens a modal alert, and the call does not return until that is closed. The
    // timer is queued beforehand and fires inside the alert's own event loop; without it the test
    // would stand still here.
    QTimer::singleShot(0, [] {
        if (QWidget *alert = QApplication::activeModalWidget())
            alert->close();
    });
    EXPECT_FALSE(sizes.textShouldEndEditing(QStringLiteral("a:b")));
    VTAbstractTextField::setBeepHandler(nullptr);
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(sizes.textShouldEndEditing(QStringLiteral("a/b")));

    // Segment 1 stands for fitted sizes and 0 for scales. Ten rows are in the table at this point,
    // and the switch leaves one, since a fitted export has a single target.
    sizes.toggleSizeVsScale(1);
    EXPECT_TRUE(sizes.findChild<QToolButton *>(QStringLiteral("sizeSegment"))->isChecked());
    ASSERT_EQ(sizes.exports().size(), 1u);
    EXPECT_EQ(sizes.exports()[0].kind(), ExportSizingType::FitToSize);
    EXPECT_FLOAT_EQ(sizes.exports()[0].scale(), 1.0f);

    // The target is typed into the row's width and height fields.
    const auto typeInto = [&](int column, const char *name, const QString &text) {
        // The cell's widget is looked up afresh on each call, because a finished edit may have put
        // a new one there. A failed ASSERT in here leaves only the lambda, not the test.
        auto *field = qobject_cast<QLineEdit *>(table.cellWidget(0, column));
        ASSERT_TRUE(field);
        ASSERT_EQ(field->objectName(), QLatin1String(name));
        // Selecting the text first lets the typed keys replace it instead of being added to it.
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        // Lets events queued by the finished edit run before the sizes or the next field are
        // looked at.
        QCoreApplication::processEvents();
    };
    typeInto(0, "widthField", QStringLiteral("1024"));
    // One value is typed without a unit and one with it; both come back with "px", and the suffix
    // is made from the bare numbers.
    typeInto(1, "heightField", QStringLiteral("768px"));
    const ExportInforming fitted = sizes.exports()[0];
    EXPECT_EQ(fitted.widthString(), QStringLiteral("1024px"));
    EXPECT_EQ(fitted.heightString(), QStringLiteral("768px"));
    EXPECT_EQ(fitted.suffix(), QStringLiteral("@1024x768"));
    // The target is 1024 x 768. The width gives 1024 / 2048 = 0.5 and the height 768 / 512 = 1.5;
    // the smaller factor wins, so the image fits both ways. In the next line the factors are 2 and
    // 0.5.
    EXPECT_FLOAT_EQ(fitted.scaleFor(QSizeF(2048, 512)), 0.5f); // the width decides
    EXPECT_FLOAT_EQ(fitted.scaleFor(QSizeF(512, 1536)), 0.5f); // the height decides
    EXPECT_EQ(qobject_cast<QLineEdit *>(table.cellWidget(0, 2))->text(), QStringLiteral("@1024x768"));
    // Saves a picture of the pane for looking at, only when the variable names a folder. No check
    // depends on it.
    if (const QByteArray folder = qgetenv("VT_SCREENSHOT_DIR"); !folder.isEmpty()) {
        sizes.resize(360, 160);
        sizes.grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/export-fitted-size.png"));
    }

    sizes.toggleSizeVsScale(0);
    EXPECT_EQ(sizes.exports()[0].kind(), ExportSizingType::Scaled);
}

// The preview pane ---------------------------------------------------------------------------

class ExportPreviewTest : public ExportPanesTest
{
protected:
    // Writes a plain red image of the given size and returns its path. The ending of the name
    // picks the file format.
    QString bitmap(const QString &name, QSize size)
    {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::red);
        const QString path = folder.filePath(name);
        image.save(path);
        return path;
    }
    /// A one-page PDF of `points` with a black frame, as the PDF writer draws it.
    QString pdf(const QString &name, QSizeF points)
    {
        const QString path = folder.filePath(name);
        // The writer is declared before the painter, so the painter is destroyed first and ends
        // its work while the writer still exists. The file is complete only after the function has
        // returned.
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(points, QPageSize::Point));
        writer.setPageMargins(QMarginsF());
        QPainter painter(&writer);
        // The page is laid out in points, but the painter counts in the writer's device pixels, so
        // the rectangle is taken at the writer's resolution. With no margins it covers the whole
        // page, and the test can rely on the middle being black.
        painter.fillRect(QRect(QPoint(), writer.pageLayout().paintRectPixels(writer.resolution()).size()), Qt::black);
        return path;
    }
    QTemporaryDir folder;
};

// The expected sizes follow from the smallest of three factors: 4, 1600 / width and 1600 / height.
// A page of 100 x 50 could grow 16 times and stops at 4, giving 400 x 200. One of 3200 x 800
// shrinks by 0.5 to 1600 x 400, and one of 500 x 2000 by 0.8 to 400 x 1600.
TEST_F(ExportPreviewTest, APDFShowsItsFirstPageFittedToThePreviewAtMostFourTimesItsSize)
{
    struct Case
    {
        const char *name;
        QSizeF points;
        QSize pixels;
    };
    const Case cases[] = {
        {"small page, four times", QSizeF(100, 50), QSize(400, 200)},
        {"square page, fitted", QSizeF(600, 600), QSize(1600, 1600)},
        {"wide page, the width decides", QSizeF(3200, 800), QSize(1600, 400)},
        {"tall page, the height decides", QSizeF(500, 2000), QSize(400, 1600)},
    };
    ExportPreviewView preview;
    preview.differentiateForExportType(ExportType::PDF);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        preview.didFinishPreview(QStringList {pdf(QStringLiteral("%1.pdf").arg(QLatin1String(c.name)), c.points)});
        const QImage &image = preview.imageView()->image();
        EXPECT_EQ(image.size(), c.pixels);
        EXPECT_EQ(preview.imageView()->imageScaling(), ExportPreviewImageView::Scaling::ProportionallyDown);
        // The size check above does not stop the test, so a failed preview would arrive here with
        // no pixels to read. An undrawn white page would give 255, far from the limit of 32.
        if (!image.isNull()) {
            EXPECT_LT(qGray(image.pixel(image.width() / 2, image.height() / 2)), 32) << "the page is drawn";
        }
    }

    // A file that is no PDF shows nothing.
    QFile damaged(folder.filePath(QStringLiteral("damaged.pdf")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly) && damaged.write("%PDF-1.4\nnot a document") > 0);
    damaged.close();
    preview.didFinishPreview(QStringList {damaged.fileName()});
    EXPECT_TRUE(preview.imageView()->image().isNull());
}

TEST_F(ExportPreviewTest, SizesComeFromTheHeaderAndFoldersCountEveryFile)
{
    const QString png = bitmap(QStringLiteral("a.png"), QSize(1024, 768));
    const ExportPreviewView::ImageInfo info = ExportPreviewView::imageInfo(png);
    ASSERT_TRUE(info.pixelSize);
    EXPECT_EQ(*info.pixelSize, QSizeF(1024, 768));
    EXPECT_EQ(info.byteCount, quint64(QFileInfo(png).size()));

    // One call makes both the package folder and the hidden folder inside it.
    QDir(folder.path()).mkpath(QStringLiteral("package/.hidden"));
    QFile one(folder.filePath(QStringLiteral("package/contents.xml")));
    ASSERT_TRUE(one.open(QIODevice::WriteOnly) && one.write(QByteArray(100, 'x')) == 100);
    one.close();
    QFile two(folder.filePath(QStringLiteral("package/.hidden/data")));
    ASSERT_TRUE(two.open(QIODevice::WriteOnly) && two.write(QByteArray(23, 'y')) == 23);
    two.close();
    const ExportPreviewView::ImageInfo package = ExportPreviewView::imageInfo(folder.filePath(QStringLiteral("package")));
    EXPECT_FALSE(package.pixelSize);
    // 100 bytes in the open plus 23 in the hidden folder. Leaving hidden entries out of the walk
    // would give 100.
    EXPECT_EQ(package.byteCount, 123u);

    ExportPreviewView preview;
    preview.differentiateForExportType(ExportType::PNG);
    preview.didFinishPreview(QStringList {png});
    // The size in bytes depends on the encoder and its wording on the locale, so the expected text
    // is built from the real file with the same locale call and not written out.
    EXPECT_EQ(preview.imageSizeLabel()->text(),
              QStringLiteral("1024 x 768 px (%1)").arg(QLocale().formattedDataSize(QFileInfo(png).size())));
    EXPECT_EQ(preview.imageCountLabel()->text(), QStringLiteral("File 1 of 1"));
    EXPECT_FALSE(preview.imagePreviousButton()->isEnabled());
    EXPECT_FALSE(preview.imageNextButton()->isEnabled());
}

// The three images have different widths, and the tests below tell the files apart by their
// position in the list and their number in the label.
TEST_F(ExportPreviewTest, ANewPreviewReturnsToTheFileShownBefore)
{
    const QStringList files = {bitmap(QStringLiteral("one.png"), QSize(10, 10)),
                               bitmap(QStringLiteral("two.png"), QSize(20, 10)),
                               bitmap(QStringLiteral("three.png"), QSize(30, 10))};
    ExportPreviewView preview;
    preview.didFinishPreview(files);
    preview.previousImage();
    EXPECT_EQ(preview.displayedImageIndex(), 0) << "no wrap-around";
    preview.nextImage();
    EXPECT_EQ(preview.imageCountLabel()->text(), QStringLiteral("File 2 of 3"));
    EXPECT_TRUE(preview.imagePreviousButton()->isEnabled() && preview.imageNextButton()->isEnabled());

    // Starting a new preview empties the view, yet the file last shown has to be remembered until
    // the new list arrives.
    preview.didStartNewPreview();
    EXPECT_TRUE(preview.imageView()->image().isNull());
    preview.didFinishPreview(files);
    EXPECT_EQ(preview.displayedImageIndex(), 1) << "the same files again: the second stays shown";

    preview.didStartNewPreview();
    // The second file is missing from this list. Position 1 still exists but now belongs to the
    // third image; going back to 0 shows that the file is looked up and not its old position.
    preview.didFinishPreview(QStringList {files[0], files[2]});
    EXPECT_EQ(preview.displayedImageIndex(), 0);
    EXPECT_FALSE(preview.imagePreviousButton()->isEnabled());

    preview.nextImage();
    preview.nextImage();
    EXPECT_EQ(preview.displayedImageIndex(), 1) << "next on the last file changes nothing";

    preview.didStartNewPreview();
    // An empty list is a finished preview with nothing to show: the image goes, both buttons go
    // off and the pane is dimmed, while the label keeps the "File 2 of 2" of the list before.
    preview.didFinishPreview(QStringList {});
    EXPECT_TRUE(preview.imageView()->image().isNull());
    EXPECT_TRUE(preview.isDimmed());
    EXPECT_FALSE(preview.isAnimating());
    EXPECT_FALSE(preview.imagePreviousButton()->isEnabled() || preview.imageNextButton()->isEnabled());
    EXPECT_EQ(preview.imageCountLabel()->text(), QStringLiteral("File 2 of 2")) << "dimmed labels keep their texts";
    // No list at all is accepted as well as an empty one, and must also leave no animation
    // running.
    preview.didFinishPreview(std::nullopt);
    EXPECT_FALSE(preview.isAnimating());
}

TEST_F(ExportPreviewTest, NamesPagesAndPicturesFollowTheFormat)
{
    const QString png = bitmap(QStringLiteral("a:b.png"), QSize(8, 8));
    ExportPreviewView preview;
    // The page count is set although the format is PNG, to show that the name label leaves it out.
    // The colon in the file name appears as a slash.
    preview.setPageCount(4);
    preview.differentiateForExportType(ExportType::PNG);
    preview.didFinishPreview(QStringList {png});
    EXPECT_EQ(preview.documentNameLabel()->text(), QStringLiteral("a/b.png")) << "no page suffix but for PDF";

    // An image map: its picture as an image, its page as a file icon.
    QFile page(folder.filePath(QStringLiteral("map.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly) && page.write("<html></html>") > 0);
    page.close();
    preview.differentiateForExportType(ExportType::HTMLImageMap);
    // The picture comes first in the list and the page second, so the step to the next file moves
    // from a real image to an icon within one preview.
    preview.didFinishPreview(QStringList {png, page.fileName()});
    EXPECT_EQ(preview.imageView()->image().size(), QSize(8, 8));
    EXPECT_EQ(preview.imageView()->imageScaling(), ExportPreviewImageView::Scaling::ProportionallyDown);
    preview.nextImage();
    EXPECT_FALSE(preview.imageView()->image().isNull());
    // An icon may be enlarged to fill the view, while an exported image is only ever shrunk, so
    // that a small export is not shown bigger than it is.
    EXPECT_EQ(preview.imageView()->imageScaling(), ExportPreviewImageView::Scaling::ProportionallyUpOrDown);
    EXPECT_FALSE(preview.imageSizeLabel()->text().contains(QStringLiteral(" px")));

    // The same small page is handed over for each type. These formats show an icon, so the content
    // of the file does not matter here.
    for (ExportType type : {ExportType::EPS, ExportType::SVG, ExportType::VisioXML}) {
        preview.differentiateForExportType(type);
        preview.didFinishPreview(QStringList {page.fileName()});
        EXPECT_FALSE(preview.imageView()->image().isNull()) << int(type);
    }
}

TEST_F(ExportPreviewTest, TheCheckerboardFillsWhatTheImageCovers)
{
    ExportPreviewImageView view;
    view.resize(400, 400);
    // Without an image nothing is covered, and the rectangle is empty.
    EXPECT_EQ(view.rectCoveredByImage(), QRectF());
    QImage image(200, 100, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    view.setImage(image);
    // The view is 400 x 400 and the image 200 x 100. The width allows a factor of 2 and the height
    // 4; with 2 the image becomes 400 x 200 and is centred, so it starts at (400 - 200) / 2 = 100
    // from the top.
    EXPECT_EQ(view.rectCoveredByImage(), QRectF(0, 100, 400, 200));
    view.setDrawBackground(true);
    const QImage drawn = view.grab().toImage();
    // Both points are 5 pixels from the left. The one at height 200 lies in the covered band from
    // 100 to 300, the one at 50 above it. The image is transparent, so only the pattern can make
    // them differ.
    const QColor inside = drawn.pixelColor(5, 200);
    const QColor outside = drawn.pixelColor(5, 50);
    EXPECT_NE(inside, outside) << "the pattern fills the image's area only";
}

TEST_F(ExportPreviewTest, PhotoshopFilesShowTheirFlattenedImage)
{
    // A 2 x 1 RGB file, raw channels: red then green pixels.
    QByteArray file("8BPS");
    // Appends a number with its highest byte first, as the format stores it: put(3, 2) adds the
    // bytes 00 and 03.
    const auto put = [&](quint32 value, int bytes) {
        for (int i = bytes - 1; i >= 0; --i)
            file.append(char((value >> (8 * i)) & 0xff));
    };
    put(1, 2);
    file.append(QByteArray(6, '\0'));
    put(3, 2);
    // The height is written before the width; the size read back as 2 x 1 would be turned round if
    // these two lines changed places.
    put(1, 4);
    put(2, 4);
    put(8, 2);
    put(3, 2);
    put(0, 4);
    put(0, 4);
    put(0, 4);
    put(0, 2);
    // The colours lie one channel after another, not pixel by pixel: both red values, then both
    // green, then both blue. Pixel 0 takes the first byte of each pair and becomes (255, 0, 0);
    // pixel 1 takes the second and becomes (0, 255, 0).
    file.append(QByteArray::fromHex("ff00" "00ff" "0000"));
    ASSERT_EQ(PSDCompositeReader::pixelSize(file), QSize(2, 1));
    const QImage image = PSDCompositeReader::compositeImage(file);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(1, 0), QColor(0, 255, 0));
    // Cut short, or with a run past the row, it gives nothing.
    EXPECT_TRUE(PSDCompositeReader::compositeImage(file.left(file.size() - 2)).isNull());
    // Run-length rows: a run of four in a row of two.
    QByteArray packed = file.left(38);
    // The 38 bytes kept above are everything before the last two-byte number, since the whole file
    // has 40 bytes before its 6 colour bytes. That number and the colours are replaced by the
    // packed form.
    packed.append(QByteArray::fromHex("0001" "0002" "0002" "0002" "fdff" "fdff" "fdff"));
    EXPECT_TRUE(PSDCompositeReader::compositeImage(packed).isNull());
}

// The sheet ----------------------------------------------------------------------------------

class ExportSheetControllerTest : public ExportPanesTest
{
protected:
    // The sheet gets its document before the canvas, and an empty selection. It is not shown yet,
    // so a test can still change the document's settings that the sheet reads when it opens.
    void SetUp() override
    {
        ExportPanesTest::SetUp();
        sheet.setDocument(portfolio.document);
        sheet.setWithModel(portfolio.shapes, {});
    }
    // The save panel and the export queue are shared by all sheets. The panel's function may refer
    // to locals of the finished test, and a running export to its document, so both are cleared
    // before the members are destroyed. The wait ends after 20 seconds at the latest.
    void TearDown() override
    {
        ExportViewController::setSavePanel(nullptr);
        ExportHelper::exportQueue().cancelAllOperations();
        ExportHelper::exportQueue().waitUntilAllOperationsAreFinished(20000);
    }
    // A preview goes through two stages, the pause and then the export itself. Checking only one
    // would end the wait too early, for instance while the timer is still counting and nothing
    // runs yet.
    bool waitForPreview()
    {
        return waitUntil([&] { return !sheet.previewTimer().isActive() && !sheet.isPreviewRunning(); });
    }

    // Declared before the sheet, so that it is built first and destroyed after the sheet that uses
    // its document and canvas.
    Portfolio portfolio;
    ExportViewController sheet;
};

TEST_F(ExportSheetControllerTest, EveryOptionTravelsToTheSettingsAndBack)
{
    VTExportSettings stored = portfolio.document->exportSettings();
    stored.lastExportType = ExportType::PDF;
    stored.exportAreaType = VTExportAreaType::EntireDocument;
    stored.exportNonPrintingLayers = true;
    stored.exportNotes = true;
    stored.multiPageExport = false;
    stored.drawTIFFBackground = false;
    stored.exportTavloCompress = true;
    stored.exportTavloReadOnly = true;
    stored.exportTavloCopyLinkedImages = true;
    stored.resolutionUnits = ResolutionUnits::PixelsPerCentimeter;
    stored.HTMLImageType = HTMLImageMapImageType::TIFF;
    stored.tavloDocumentFormat = VTDocumentFormat::Format1;
    stored.fileFormat = TavloFileExtension::Stencil;
    stored.exportSizes = {{2.0, QStringLiteral("A")}, {3.0, QStringLiteral("B")}};
    // The resolution is kept per type. This one belongs to PNG while the sheet opens on PDF, so it
    // must pass through the saving untouched.
    stored.setPixelsPerPoint(2.0, ExportType::PNG);
    portfolio.document->setExportSettings(stored);

    sheet.show();
    EXPECT_EQ(sheet.exportFileType(), ExportType::PDF);
    ASSERT_TRUE(sheet.selectedExportButton());
    EXPECT_EQ(sheet.selectedExportButton(), sheet.exportTypeButton(ExportType::PDF));
    // Every other type's button is checked too, so exactly one may be down.
    for (ExportType type : ExportTypes::exportTypes())
        EXPECT_EQ(sheet.exportTypeButton(type)->isChecked(), type == ExportType::PDF);
    ExportSettingsView &pane = *sheet.settingsPane();
    EXPECT_EQ(pane.exportArea(), VTExportAreaType::EntireDocument);
    EXPECT_TRUE(pane.includeNotes());
    EXPECT_FALSE(pane.includeBackgroundGraphic());
    EXPECT_EQ(pane.tavloSubTypeExtension(), TavloFileExtension::Stencil);
    ASSERT_EQ(pane.exportSizes().size(), 2u);
    // A size is a scale with its suffix, in that order, and the rows keep the order they were
    // stored in.
    EXPECT_EQ(pane.exportSizes()[1], std::make_pair(3.0f, QStringLiteral("B")));

    // Configuring the sheet for its type saved the options unchanged.
    ASSERT_TRUE(waitForPreview());
    const VTExportSettings &saved = portfolio.document->exportSettings();
    EXPECT_EQ(saved.exportAreaType, stored.exportAreaType);
    EXPECT_EQ(saved.exportNotes, stored.exportNotes);
    EXPECT_EQ(saved.multiPageExport, stored.multiPageExport);
    EXPECT_EQ(saved.drawTIFFBackground, stored.drawTIFFBackground);
    EXPECT_EQ(saved.exportTavloCompress && saved.exportTavloReadOnly && saved.exportTavloCopyLinkedImages, true);
    // The units, image type, document format and file kind have no control showing for PDF. They
    // have to be saved as they were, or opening the sheet would reset the choices made for other
    // formats.
    EXPECT_EQ(saved.resolutionUnits, stored.resolutionUnits);
    EXPECT_EQ(saved.HTMLImageType, stored.HTMLImageType);
    EXPECT_EQ(saved.tavloDocumentFormat, stored.tavloDocumentFormat);
    EXPECT_EQ(saved.fileFormat, stored.fileFormat);
    EXPECT_EQ(saved.exportSizes, stored.exportSizes);
    EXPECT_DOUBLE_EQ(saved.pixelsPerPointForFileType(ExportType::PNG), 2.0);

    // Only bitmap and image-map exports store a resolution.
    QTest::mouseClick(sheet.exportTypeButton(ExportType::SVG), Qt::LeftButton);
    // The pane accepts the 4.0 even though SVG shows no resolution. The rule sits in the saving
    // step, so SVG still reads 1.0 afterwards, while the same value is stored for the image map
    // below.
    pane.setPixelsPerPoint(4.0f);
    sheet.saveExportSettings();
    EXPECT_DOUBLE_EQ(portfolio.document->exportSettings().pixelsPerPointForFileType(ExportType::SVG), 1.0);
    QTest::mouseClick(sheet.exportTypeButton(ExportType::HTMLImageMap), Qt::LeftButton);
    pane.setPixelsPerPoint(4.0f);
    sheet.saveExportSettings();
    EXPECT_NEAR(portfolio.document->exportSettings().pixelsPerPointForFileType(ExportType::HTMLImageMap), 4.0, 1e-5);
    EXPECT_EQ(portfolio.document->exportSettings().lastExportType, ExportType::HTMLImageMap);
}

TEST_F(ExportSheetControllerTest, ABurstOfChangesMakesOnePreviewAfterThePause)
{
    sheet.show();
    // Opening the sheet makes a preview of its own. It has to be over before the counter is
    // connected, or it would be counted with the burst.
    ASSERT_TRUE(waitForPreview());
    int started = 0;
    QObject::connect(&sheet, &ExportViewController::previewExportStarted, [&] { ++started; });
    ExportAreaView &area = *sheet.settingsPane()->exportAreaView();
    // Quicker than the pause: each click restarts the wait.
    for (int i = 0; i < 5; ++i) {
        click(area.includeNonPrintingLayersCheckbox());
        // Gives the timer a chance to fire between the clicks. If a click did not restart the
        // wait, a preview could start here and be counted.
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(started, 0) << "no preview while the changes go on";
    // Five clicks toggle the box an odd number of times, so it ends up opposite to where it began.
    // An even number would leave the setting as it was and show nothing about saving.
    EXPECT_TRUE(portfolio.document->exportSettings().exportNonPrintingLayers) << "each change is saved at once";
    // The extra 150 milliseconds leave room for a late timer, as the wait itself starts at the
    // last click.
    QTest::qWait(ExportViewController::PreviewDelayMilliseconds + 150);
    EXPECT_EQ(started, 1);
    ASSERT_TRUE(waitForPreview());
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(sheet.exportButton()->isEnabled());
}

TEST_F(ExportSheetControllerTest, ExportWaitsForAFreshPreviewAfterALateChange)
{
    sheet.show();
    QTest::mouseClick(sheet.exportTypeButton(ExportType::PNG), Qt::LeftButton);
    ASSERT_TRUE(waitForPreview());
    const QString earlier = *sheet.exportURL();
    // The width is measured now because the new preview will use the same path, and the file is
    // later moved away.
    const int earlierWidth = QImage(earlier).width();
    ASSERT_GT(earlierWidth, 0);
    const QString target = sandbox.path(QStringLiteral("out.png"));
    int asked = 0;
    // Stands in for the save dialog and answers at once with the target path. The counter tells
    // when the sheet asks, and that moment is what this test is about.
    ExportViewController::setSavePanel([&](ExportViewController &, const QString &, const QStringList &filters,
                                           std::function<void(std::optional<QString>)> done) {
        ++asked;
        EXPECT_EQ(filters.size(), 1);
        done(target);
    });
    bool moved = false;
    QObject::connect(&sheet, &ExportViewController::exportMoved, [&](const QString &, bool ok) { moved = ok; });
    // Two times the resolution, then Export before the preview timer fires.
    sheet.settingsPane()->setPixelsPerPoint(2.0f);
    sheet.settingsPane()->somethingChanged();
    // The test means something only while the pause is still running; had the timer fired already,
    // Export would meet a current preview.
    ASSERT_TRUE(sheet.previewTimer().isActive());
    sheet.finishExport(sheet.exportButton());
    EXPECT_EQ(asked, 0) << "the older preview is not what the sheet now shows";
    ASSERT_TRUE(waitUntil([&] { return moved; }));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(*sheet.exportURL(), earlier) << "a new preview of the type replaces the file, so the pane finds it again";
    // Twice the resolution gives twice the pixels across; the one pixel of leeway is for rounding.
    EXPECT_NEAR(QImage(target).width(), 2 * earlierWidth, 1) << "the file written is the one at the new resolution";
    EXPECT_FALSE(QFileInfo::exists(earlier)) << "the preview was moved into place";
}

TEST_F(ExportSheetControllerTest, APdfOfTheWholeDocumentOffersOneFileOrOneFilePerPage)
{
    VTExportSettings stored = portfolio.document->exportSettings();
    stored.lastExportType = ExportType::PDF;
    stored.exportAreaType = VTExportAreaType::EntireDocument;
    stored.multiPageExport = true;
    portfolio.document->setExportSettings(stored);
    sheet.show();
    ASSERT_TRUE(waitForPreview());
    ExportSettingsView &pane = *sheet.settingsPane();
    // The portfolio has three canvases and the area is the whole document. The count is known once
    // the preview is done, which is why the test waits first.
    EXPECT_EQ(pane.singleFilePageCount(), 3) << "one page per canvas";
    EXPECT_TRUE(shown(pane.createOptionsView()));
    EXPECT_EQ(sheet.previewPane()->pageCount(), 3);
    EXPECT_TRUE(sheet.previewPane()->documentNameLabel()->text().endsWith(QStringLiteral(" (3 pages)")));

    // One file per page: the choice is saved and the preview shows no page count.
    click(pane.createOptionsView()->secondOption());
    // The choice is in the settings before the new preview has run, so saving does not wait for
    // the pause.
    EXPECT_FALSE(portfolio.document->exportSettings().multiPageExport);
    ASSERT_TRUE(waitForPreview());
    EXPECT_EQ(sheet.previewPane()->pageCount(), 0);

    // Another type hides the choice again.
    QTest::mouseClick(sheet.exportTypeButton(ExportType::PNG), Qt::LeftButton);
    EXPECT_FALSE(shown(pane.createOptionsView()));
}

TEST_F(ExportSheetControllerTest, AFailedMoveIsReportedOnTheDocumentWindowAndTheSheetCloses)
{
    QWidget documentWindow;
    documentWindow.show();
    // Made with new and given to the window, which deletes it as its child. The window is also
    // where the error is expected to appear.
    auto *owned = new ExportViewController(&documentWindow);
    owned->setDocument(portfolio.document);
    owned->setWithModel(portfolio.shapes, {});
    owned->show();
    ASSERT_TRUE(waitUntil([&] { return owned->exportButton()->isEnabled(); }));
    // The folders on this path do not exist, so the finished preview cannot be moved there.
    const QString unwritable = sandbox.path(QStringLiteral("missing/folder/out.png"));
    ExportViewController::setSavePanel([&](ExportViewController &, const QString &, const QStringList &,
                                           std::function<void(std::optional<QString>)> done) { done(unwritable); });
    std::vector<std::pair<QString, QWidget *>> presented;
    VTAbstractDocument::setErrorPresenter([&](const Error &error, QWidget *window) {
        presented.emplace_back(error.localizedDescription(), window);
    });
    // Empty until the signal comes, so a move that failed can be told from one that was never
    // reported.
    std::optional<bool> moved;
    QObject::connect(owned, &ExportViewController::exportMoved, [&](const QString &, bool ok) { moved = ok; });
    QTest::mouseClick(owned->exportButton(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return !presented.empty(); }));
    // The presenter writes into a local list, so it is removed before the first ASSERT that could
    // leave the test early.
    VTAbstractDocument::setErrorPresenter(nullptr);
    ASSERT_TRUE(moved);
    EXPECT_FALSE(*moved);
    EXPECT_FALSE(owned->isVisible());
    ASSERT_EQ(presented.size(), 1u);
    EXPECT_EQ(presented.front().second, &documentWindow);
    EXPECT_FALSE(QFileInfo::exists(unwritable));
}

TEST_F(ExportSheetControllerTest, SheetsOfSameNamedDocumentsPreviewApart)
{
    ExportViewController other;
    Portfolio second;
    other.setDocument(second.document);
    other.setWithModel(second.shapes, {});
    sheet.show();
    ASSERT_TRUE(waitForPreview());
    other.show();
    // waitForPreview() watches the fixture's own sheet only, so the same two conditions are
    // written out for the second one.
    ASSERT_TRUE(waitUntil([&] { return !other.previewTimer().isActive() && !other.isPreviewRunning(); }));
    ASSERT_TRUE(sheet.exportURL() && other.exportURL());
    // The paths differ while the file names are equal, so it is the folders that keep the two
    // sheets from overwriting each other's preview.
    EXPECT_NE(*sheet.exportURL(), *other.exportURL());
    EXPECT_EQ(QFileInfo(*sheet.exportURL()).fileName(), QFileInfo(*other.exportURL()).fileName());
    EXPECT_EQ(QFileInfo(sheet.temporaryFolder()).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0)
        << "the preview folder is private";
}

TEST_F(ExportSheetControllerTest, CancellingStopsARunningPreviewAndItsCompletion)
{
    sheet.show();
    ASSERT_TRUE(waitForPreview());
    int finished = 0;
    QObject::connect(&sheet, &ExportViewController::previewExportFinished, [&] { ++finished; });
    // Starts the export directly, without the pause, so that there is something to cancel on the
    // next line.
    sheet.beginTempExportOperation();
    sheet.closeExportWindow(sheet.cancelButton());
    ExportHelper::exportQueue().waitUntilAllOperationsAreFinished(20000);
    // An empty queue does not mean that a completion sent to this thread has been delivered.
    // Running the event loop for 50 milliseconds lets it arrive, so a count of 0 shows that it was
    // dropped.
    QTest::qWait(50);
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(sheet.isVisible());
}

} // namespace
