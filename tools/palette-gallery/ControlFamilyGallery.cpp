#include "ControlFamilyGallery.h"

#include "GallerySheet.h"

#include <TavloUI/Controls/Formatters.h>
#include <TavloUI/Controls/ImageFilterControls.h>
#include <TavloUI/Controls/SmallControls.h>
#include <TavloUI/Controls/VTNotesTextView.h>
#include <TavloUI/Controls/VTPopUpButton.h>
#include <TavloUI/Controls/VTScaleUIController.h>
#include <TavloUI/DrawingViews/CanvasSelectionView.h>
#include <TavloUI/Inspectors/Action/CanvasJumpSelectionView.h>
#include <TavloUI/PaletteControls/PaletteColors.h>

#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Scale/VTScale.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/UndoManager.h>

#include <QtGui/QStandardItemModel>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

#include <functional>

namespace {

/// Renders `fill` once in the light and once in the dark appearance, as NAME-light.png and
/// NAME-dark.png.
bool renderInBothAppearances(const QDir &folder, const QString &name, const std::function<void(GallerySheet &)> &fill)
{
    bool ok = true;
    for (const bool dark : {false, true}) {
        QApplication::setPalette(dark ? PaletteColors::darkPalette() : PaletteColors::lightPalette());
        const QString sheetName = QStringLiteral("%1-%2").arg(name, QLatin1String(dark ? "dark" : "light"));
        GallerySheet sheet(sheetName, false);
        fill(sheet);
        ok = sheet.save(folder, sheetName) && ok;
    }
    return ok;
}

// A canvas of three shapes, for the selection views to pick on.
struct PickingDocument
{
    NotificationCenter center;
    UndoManager undo {&center};
    VTPortfolio portfolio;
    GraphicPtr picked;

    PickingDocument()
    {
        portfolio.setNotificationCenter(&center);
        portfolio.setUndoManager(&undo);
        VFWithoutUndo(&undo, [&] {
            VTModel *canvas = portfolio.addModel();
            picked = ShapedGraphic::make(QRectF(60, 80, 160, 110));
            canvas->addGraphics({picked, ShapedGraphic::make(QRectF(300, 120, 120, 120)),
                                 ShapedGraphic::make(QRectF(140, 320, 220, 90))});
        });
    }
    VTModel *canvas() const { return portfolio.models().front().get(); }
};

CanvasSelectionView *selectionView(VTModel *canvas, const std::function<void(CanvasSelectionView &)> &pick)
{
    auto *view = new CanvasSelectionView;
    view->setGraphModel(canvas);
    view->setZoom(0.4);
    view->setFixedSize(250, 200);
    pick(*view);
    return view;
}

QLineEdit *field(const QString &text, QValidator *validator = nullptr)
{
    auto *edit = new QLineEdit(text);
    if (validator) {
        validator->setParent(edit);
        edit->setValidator(validator);
    }
    return edit;
}

void addSmallControlRows(GallerySheet &sheet)
{
    auto *slider = new VTSnappingSlider(Qt::Horizontal);
    slider->setRange(0, 100);
    slider->setTickInterval(25);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setValue(50);
    sheet.addWideRow(QStringLiteral("Snapping slider"), slider);

    auto *table = new VTUtilityWindowTableView;
    auto *rows = new QStandardItemModel(0, 2, table);
    for (const auto &[name, value] : {std::pair {"Width", "120 pt"}, std::pair {"Height", "80 pt"}, std::pair {"Angle", "15\u00b0"}})
        rows->appendRow({new QStandardItem(QString::fromUtf8(name)), new QStandardItem(QString::fromUtf8(value))});
    table->setModel(rows);
    table->setFixedHeight(110);
    sheet.addWideRow(QStringLiteral("Utility table"), table);

    sheet.addWideRow(QStringLiteral("Stepper field"), [] {
        auto *stepper = new VTStepperTextField;
        stepper->setText(QStringLiteral("12 pt"));
        return stepper;
    }());
    auto *header = new VTScrollingTabHeader;
    header->setFixedHeight(22);
    sheet.addWideRow(QStringLiteral("Tab header"), header);

    auto *drop = new VTActionInspectorDropView;
    (new QVBoxLayout(drop))->addWidget(new QLabel(QStringLiteral("Drop a file or a graphic here")));
    sheet.addWideRow(QStringLiteral("Drop target"), drop);

    auto *nested = new VTScrollMyParentView;
    auto *content = new QLabel(QStringLiteral("First line\nSecond line\nThird line\nFourth line\nFifth line"));
    nested->setWidget(content);
    nested->setFixedHeight(60);
    sheet.addWideRow(QStringLiteral("Nested scroll area"), nested);

    auto *add = new VTNotesAddButton;
    add->setText(QStringLiteral("+"));
    add->setFixedWidth(40);
    sheet.addWideRow(QStringLiteral("Notes add button"), add);
    auto *script = new VTActionTextView;
    script->setPlainText(QStringLiteral("tell canvas 1\n\tset the fill of graphic 2 to red \u00ac\n\t\tand redraw\nend tell"));
    script->setFixedHeight(80);
    sheet.addWideRow(QStringLiteral("Script editor"), script);
    auto *emptyNotes = new VTNotesTextView;
    emptyNotes->setFixedHeight(50);
    sheet.addWideRow(QStringLiteral("Notes (empty)"), emptyNotes);
    auto *notes = new VTNotesTextView;
    notes->setPlainText(QStringLiteral("Check the door widths with the site plan."));
    notes->setFixedHeight(50);
    sheet.addWideRow(QStringLiteral("Notes"), notes);

    auto *popUp = new VTPopUpButton;
    popUp->addItemWithTag(QStringLiteral("Points"), 0);
    popUp->addItemWithTag(QStringLiteral("Inches"), 1);
    popUp->addItemWithTag(QStringLiteral("Centimetres"), 2);
    popUp->setItemEnabled(2, false);
    popUp->setCurrentIndex(1);
    sheet.addWideRow(QStringLiteral("Tagged pop-up"), popUp);

    sheet.addWideRow(QStringLiteral("Web address"),
                     field(VTURLFormatter::stringForObjectValue(QStringLiteral("www.example.org/plans"))));
    sheet.addWideRow(QStringLiteral("Number field"), field(QStringLiteral("3.5 cm"), new UnitFormatter));
}

void addImageFilterRows(GallerySheet &sheet)
{
    auto *pad = new VTPositionControl;
    pad->setFixedSize(70, 70);
    pad->setPosition(QPointF(0.3, 0.7));
    sheet.addWideRow(QStringLiteral("Position pad"), pad);

    // The rows lay their parts out in the frame they are made with.
    const QRect frame(0, 0, 280, int(VTIImageFiltersPositionControl::controlHeight()));
    auto *position = new VTIImageFiltersPositionControl(frame);
    position->setFixedSize(frame.size());
    position->label()->setText(QStringLiteral("Center"));
    position->setFilterValue(QPointF(0.5, 0.25));
    sheet.addWideRow(QStringLiteral("Position row"), position);

    auto *slider = new VTIImageFiltersSliderControl(frame);
    slider->setFixedSize(frame.size());
    slider->label()->setText(QStringLiteral("Radius"));
    slider->setSliderMin(0);
    slider->setSliderMax(100);
    slider->setFilterValue(40.0);
    sheet.addWideRow(QStringLiteral("Slider row"), slider);
}

std::shared_ptr<VTScale> scaleOf(const QString &text, DistanceUnit units, bool enabled)
{
    auto scale = VTScale::create();
    scale->setRepresentativeFractionUnits(units);
    scale->setScaleString(text);
    scale->setScaleEnabled(enabled);
    return scale;
}

/// The scale controls editing `scales` (one per canvas); `prepare` may act on them first.
QWidget *scaleControls(const std::vector<std::shared_ptr<VTScale>> &scales,
                       const std::function<void(VTScaleUIController &)> &prepare = {})
{
    auto *row = new QWidget;
    (new QVBoxLayout(row))->setContentsMargins(0, 0, 0, 0);
    auto *controller = new VTScaleUIController(row); // goes with the row
    row->layout()->addWidget(controller->controlView());
    std::vector<ScaleCanvas> canvases;
    for (const auto &scale : scales)
        canvases.push_back({scale, nullptr});
    controller->setModels(std::move(canvases));
    if (prepare)
        prepare(*controller);
    return row;
}

void addScaleControlRows(GallerySheet &sheet)
{
    const auto feet = [](const char *text, bool enabled = true) {
        return scaleOf(QString::fromUtf8(text), DistanceUnit::Feet, enabled);
    };
    sheet.addWideRow(QStringLiteral("One canvas"), scaleControls({feet("1 in = 8 ft")}));
    sheet.addWideRow(QStringLiteral("Scale off"), scaleControls({feet("1 in = 8 ft", false)}));
    sheet.addWideRow(QStringLiteral("Mixed scales"), scaleControls({feet("1 in = 8 ft"), feet("1 in = 12 ft")}));
    sheet.addWideRow(QStringLiteral("Mixed units"),
                     scaleControls({feet("1 in = 8 ft"), scaleOf(QStringLiteral("1 cm = 1 m"), DistanceUnit::Meters, true)}));
    sheet.addWideRow(QStringLiteral("On and off"), scaleControls({feet("1 in = 8 ft"), feet("1 in = 8 ft", false)}));
    sheet.addWideRow(QStringLiteral("Custom scale"), scaleControls({feet("1 in = 8 ft")}, [](VTScaleUIController &controller) {
                         controller.editCustomScale();
                     }));
    sheet.addWideRow(QStringLiteral("No canvas"), scaleControls({}));
}

} // namespace

bool renderSelectionViewSheets(const QDir &folder)
{
    const PickingDocument document; // outlives the sheets that show it
    return renderInBothAppearances(folder, QStringLiteral("selection-view"), [&document](GallerySheet &sheet) {
        sheet.addWideRow(QStringLiteral("graphic picked"), selectionView(document.canvas(), [&](CanvasSelectionView &view) {
                             view.setSelectedGraphic(document.picked);
                         }));
        sheet.addWideRow(QStringLiteral("point picked"), selectionView(document.canvas(), [](CanvasSelectionView &view) {
                             view.setSelectedPoint(QPointF(360, 180));
                         }));
        sheet.addWideRow(QStringLiteral("rectangle picked"), selectionView(document.canvas(), [](CanvasSelectionView &view) {
                             view.setSelectedRect(QRectF(120, 280, 280, 160));
                         }));
        // The jump target view with no rectangle bound yet: the middle quarter, at zoom level 2.
        CanvasJumpSelectionCoordinator::Bindings bindings {
            ControlBinding<VTModel *>::constant(document.canvas()),
            ControlBinding<DocumentJumpType>::constant(DocumentJumpType::ZoomToRect),
            ControlBinding<GraphicPtr>::constant(nullptr), ControlBinding<std::optional<QPointF>>::constant(std::nullopt),
            ControlBinding<std::optional<QRectF>>::constant(std::nullopt)};
        auto *jump = new CanvasJumpSelectionView(document.canvas(), bindings, ControlBinding<double>::constant(2.0));
        jump->setFixedSize(250, 200);
        jump->updateView();
        sheet.addWideRow(QStringLiteral("jump target"), jump);
    });
}

bool renderSmallControlSheets(const QDir &folder)
{
    return renderInBothAppearances(folder, QStringLiteral("small-controls"), addSmallControlRows);
}

bool renderScaleControlSheets(const QDir &folder)
{
    return renderInBothAppearances(folder, QStringLiteral("scale-controls"), addScaleControlRows);
}

bool renderImageFilterControlSheets(const QDir &folder)
{
    return renderInBothAppearances(folder, QStringLiteral("image-filter-controls"), addImageFilterRows);
}
