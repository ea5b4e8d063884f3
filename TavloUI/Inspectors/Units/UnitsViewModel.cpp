/*
 * Reads the display units, scale text and ruler origin of the inspected canvases and writes edits
 * back to them. updatePalette() carries values from the canvases to the inspected values and the
 * cached scale text, then announces the refresh; the setters and origin commands go the other way
 * inside performEdit(). The scale presets are a cached list, built by scaleStrings() when the
 * units are set here or when items are asked for while the list is empty. The item methods all
 * work on that list, so it has to be filled before a text is looked up in it.
 */
#include "UnitsViewModel.h"

#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Model/GridInfo.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Scale/VTScale.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QLocale>

namespace {

QString mixedText() { return QCoreApplication::translate("UnitsViewModel", "Mixed"); }

// The units the presets measure in, with their medium and short abbreviations.
struct PresetUnit
{
    // Both forms are the same for units without a quote mark; measurementText() compares them to
    // choose its layout.
    const char *medium;
    const char *shortForm;
};

PresetUnit presetUnit(DistanceUnit unit)
{
    switch (unit) {
    case DistanceUnit::Inches:
    case DistanceUnit::DecimalInches:
    case DistanceUnit::InchesShort:
        return {"in", "\""};
    case DistanceUnit::Feet:
    case DistanceUnit::FeetAndInches:
        return {"ft", "'"};
    case DistanceUnit::Yards:
        return {"yd", "yd"};
    case DistanceUnit::Miles:
        return {"mi", "mi"};
    case DistanceUnit::Millimeters:
        return {"mm", "mm"};
    case DistanceUnit::Centimeters:
        return {"cm", "cm"};
    case DistanceUnit::Meters:
        return {"m", "m"};
    case DistanceUnit::Kilometers:
        return {"km", "km"};
    // Every other unit falls back to points. The Points and Picas preset in scaleStrings() does
    // not use these names, since a VTScale prints it.
    default:
        return {"pt", "pt"};
    }
}

// Makes a scratch scale that belongs to no canvas, used to find the paper units and to print or
// read a scale text without changing a drawing.
std::shared_ptr<VTScale> freshScale(DistanceUnit units)
{
    std::shared_ptr<VTScale> scale = VTScale::create();
    scale->setRepresentativeFractionUnits(units);
    scale->setScaleEnabled(true);
    return scale;
}

// What the graphics draw, without their shadows and graphics on hidden layers.
QRectF contentBounds(const GraphicList &graphics)
{
    // Uniting with a null rectangle gives the other one, so the first visible graphic sets the
    // bounds. If every graphic is on a hidden layer the result stays null, which the callers test
    // for. A graphic without a layer counts as visible.
    QRectF bounds;
    for (const GraphicPtr &graphic : graphics)
        if (!graphic->layer() || graphic->layer()->isVisible())
            bounds = bounds.united(graphic->drawingBoundsWithoutShadow());
    return bounds;
}

} // namespace

UnitsViewModel::UnitsViewModel(TavloViewModel *viewModel)
    : CanvasInspectorViewModel(viewModel, WithoutSelection::showsCurrentCanvas)
    , enforceScale(ViewModelInspectedValue<VTModel, bool>::withValueGetter(
          [](VTModel &canvas) { return canvas.displayScale()->scaleEnabled(); },
          [](VTModel &canvas, const bool &enabled) { canvas.displayScale()->setScaleEnabled(enabled); }))
    , xOrigin(ViewModelInspectedValue<VTModel, double>::withValueGetter(
          [](VTModel &canvas) { return canvas.rulerOrigin().x() - canvas.finiteCanvasRect().left(); },
          [](VTModel &canvas, const double &x) {
              // The reverse of the getter, with y kept as it is. With the canvas rectangle's left
              // edge at 100, a ruler origin at 130 shows as 30, and typing 50 stores 150.
              canvas.setRulerOrigin(QPointF(x + canvas.finiteCanvasRect().left(), canvas.rulerOrigin().y()));
          }))
    , yOrigin(ViewModelInspectedValue<VTModel, double>::withValueGetter(
          [](VTModel &canvas) { return canvas.rulerOrigin().y() - canvas.finiteCanvasRect().top(); },
          [](VTModel &canvas, const double &y) {
              canvas.setRulerOrigin(QPointF(canvas.rulerOrigin().x(), y + canvas.finiteCanvasRect().top()));
          }))
{
    displayUnits.configure([](VTModel &canvas) { return std::optional(canvas.displayScale()->displayUnits()); },
                           [this](VTModel &canvas, const DistanceUnit &units) {
                               // Called for its side effect on the cached presets. numberOfItems()
                               // builds the list only when it is empty, so without this call the
                               // presets of the old units would stay.
                               scaleStrings(units);
                               canvas.displayScale()->setRepresentativeFractionUnits(units);
                           });
}

void UnitsViewModel::updatePalette()
{
    CanvasInspectorViewModel::updatePalette();
    m_cachedScale.reset();
    const std::vector<VTModelPtr> canvases = inspectedCanvases();
    // An empty cache can't mark the first canvas, because having no scale text is itself a value
    // to compare. A canvas without one followed by one at "1:10" gives the mixed text.
    bool first = true;
    for (const VTModelPtr &canvas : canvases) {
        const QString text = canvas->displayScale()->enabledScaleString();
        const std::optional<QString> value = text.isNull() ? std::nullopt : std::optional(text);
        if (first)
            m_cachedScale = value;
        else if (value != m_cachedScale)
            m_cachedScale = mixedText();
        first = false;
    }
    // Two canvases without a scale text show none; the first sets what the rest compare with.
    if (!canvases.empty() && !m_cachedScale)
        m_cachedScale.reset();
    displayUnits.update(canvases, *this);
    xOrigin.update(canvases, *this);
    yOrigin.update(canvases, *this);
    enforceScale.update(canvases, *this);
    // Comes last, since observers read the scale text and the inspected values as soon as they are
    // told.
    didRefresh();
}

void UnitsViewModel::setScaleString(const QString &text)
{
    performEdit([&] {
        // A text the scale can't read is not reported here; the caller learns the outcome by
        // reading scaleString() afterwards.
        for (const VTModelPtr &canvas : editableCanvases())
            canvas->displayScale()->setScaleString(text, true);
    });
    // Caches the text as the scale prints it, which may differ from what was typed. Only the
    // current canvas is looked at, so differing canvases show as mixed again only after
    // updatePalette().
    if (VTModel *current = currentCanvas()) {
        const QString scale = current->displayScale()->scaleString();
        m_cachedScale = scale.isNull() ? std::nullopt : std::optional(scale);
    }
}

void UnitsViewModel::resetRulerOrigin()
{
    if (VTModel *current = writableCurrentCanvas())
        performEdit([current] { current->resetRulerOrigin(); });
}

void UnitsViewModel::setRulerOriginToSelection()
{
    VTModel *current = writableCurrentCanvas();
    if (!current)
        return;
    const VTSelectionPtr selection = viewModel()->selectionForModel(current);
    const GraphicList graphics = selection ? selection->selectedGraphics() : GraphicList();
    // An empty selection has no corner to move the origin to.
    if (graphics.empty() || contentBounds(graphics).isNull())
        return;
    // The corner takes the smallest left and top of all visible selected graphics, which need not
    // belong to the same one. Rectangles starting at (10, 20) and (5, 40) put the origin at (5,
    // 20).
    performEdit([&] { current->setRulerOrigin(contentBounds(graphics).topLeft()); });
}

void UnitsViewModel::setRulerOriginToContent()
{
    VTModel *current = writableCurrentCanvas();
    if (!current)
        return;
    const GraphicList graphics = current->graphics();
    // The bounds are also null when all graphics are on hidden layers; then no edit is started and
    // the origin stays.
    if (graphics.empty() || contentBounds(graphics).isNull())
        return;
    performEdit([&] { current->setRulerOrigin(contentBounds(graphics).topLeft()); });
}

QString UnitsViewModel::measurementText(double value, DistanceUnit unit, bool shortStyle)
{
    const PresetUnit names = presetUnit(unit);
    // No grouping: the text must read back as a scale.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Up to twelve significant digits without trailing zeros, so 1 gives "1" and 0.5 gives "0.5"
    // with the locale's decimal mark.
    const QString number = locale.toString(value, 'g', 12);
    // The short form stands right against the number, as in 12', but a unit without a mark of its
    // own keeps the space even in short style: "1 yd".
    if (shortStyle && QString::fromLatin1(names.shortForm) != QString::fromLatin1(names.medium))
        return number + QString::fromLatin1(names.shortForm);
    return number + QLatin1Char(' ') + QString::fromLatin1(names.medium);
}

QStringList UnitsViewModel::scaleStrings(DistanceUnit units)
{
    const std::shared_ptr<VTScale> fresh = freshScale(units);
    // The scale chooses the paper units from the display units, and the two may differ. The switch
    // below goes by the paper units, which is why the short style tests both.
    const DistanceUnit paper = fresh->paperUnits();
    QStringList presets {QStringLiteral("1:1"), QStringLiteral("1:10"), QStringLiteral("1:100")};
    VTModel *current = currentCanvas();
    const std::shared_ptr<GridInfo> grid = current ? current->gridInfo() : nullptr;
    if (grid) {
        const int steps = grid->minorGridSteps();
        // Keeps the grid's ratio in ascending order among the first three: 8 steps go to position
        // 1, giving 1:1, 1:8, 1:10, 1:100, while 250 steps go to position 3, after 1:100.
        const int position = steps < 1 ? 0 : steps < 10 ? 1 : steps < 100 ? 2 : 3;
        presets.insert(position, QStringLiteral("1:%1").arg(steps));
    }
    presets << QStringLiteral("2:1") << QStringLiteral("2:3");

    // Adds one "left = right" text, both sides in the same style: 1 inch and 1 foot in short style
    // give 1" = 1'.
    const auto preset = [&](double left, DistanceUnit leftUnit, double right, DistanceUnit rightUnit, bool shortStyle) {
        presets << measurementText(left, leftUnit, shortStyle) + QStringLiteral(" = ") +
                       measurementText(right, rightUnit, shortStyle);
    };
    const double gridSpacing = grid ? grid->majorGridSpacing() : 0;
    const double steps = grid ? grid->minorGridSteps() : 0;
    switch (paper) {
    case DistanceUnit::Inches:
    case DistanceUnit::DecimalInches:
    case DistanceUnit::InchesShort: {
        const bool shortStyle = paper == DistanceUnit::InchesShort || units == DistanceUnit::InchesShort;
        // These four are two ratios, each written twice: 12 inches are a foot and 36 inches a
        // yard. The text chosen decides the unit of the right side.
        preset(1, DistanceUnit::Inches, 12, DistanceUnit::Inches, shortStyle);
        preset(1, DistanceUnit::Inches, 1, DistanceUnit::Feet, shortStyle);
        preset(1, DistanceUnit::Inches, 36, DistanceUnit::Inches, shortStyle);
        preset(1, DistanceUnit::Inches, 1, DistanceUnit::Yards, shortStyle);
        if (grid) {
            // With a spacing of 1 and 8 steps the grid presets read "1 in = 8 ft" and "1 in = 8
            // yd".
            preset(gridSpacing, DistanceUnit::Inches, steps, DistanceUnit::Feet, shortStyle);
            preset(gridSpacing, DistanceUnit::Inches, steps, DistanceUnit::Yards, shortStyle);
        }
        break;
    }
    case DistanceUnit::Feet:
    case DistanceUnit::FeetAndInches: {
        const bool shortStyle = paper == DistanceUnit::FeetAndInches || units == DistanceUnit::FeetAndInches;
        preset(1, DistanceUnit::Feet, 3, DistanceUnit::Feet, shortStyle);
        preset(1, DistanceUnit::Feet, 1, DistanceUnit::Yards, shortStyle);
        if (grid)
            preset(gridSpacing, DistanceUnit::Feet, steps, DistanceUnit::Yards, shortStyle);
        break;
    }
    case DistanceUnit::Yards:
        preset(1, DistanceUnit::Yards, 1760, DistanceUnit::Yards, false);
        preset(1, DistanceUnit::Yards, 1, DistanceUnit::Miles, false);
        break;
    case DistanceUnit::Points:
    case DistanceUnit::Picas: {
        const std::shared_ptr<VTScale> scale = freshScale(units);
        // The scale prints this preset in its own format. Nothing is added if it refuses the
        // values or prints no text.
        if (scale->setDisplay(paper == DistanceUnit::Points ? 72 : 6, units, 1, units)) {
            const QString text = scale->scaleString();
            if (!text.isEmpty())
                presets << text;
        }
        break;
    }
    case DistanceUnit::Millimeters:
        preset(1, DistanceUnit::Millimeters, 1, DistanceUnit::Meters, false);
        preset(1, DistanceUnit::Millimeters, 1, DistanceUnit::Kilometers, false);
        break;
    case DistanceUnit::Centimeters:
        preset(1, DistanceUnit::Centimeters, 1, DistanceUnit::Meters, false);
        preset(1, DistanceUnit::Centimeters, 1, DistanceUnit::Kilometers, false);
        break;
    case DistanceUnit::Meters:
        preset(1, DistanceUnit::Meters, 1, DistanceUnit::Kilometers, false);
        break;
    default:
        break;
    }
    m_currentScaleStrings = presets;
    return presets;
}

int UnitsViewModel::numberOfItems()
{
    const std::optional<DistanceUnit> &units = displayUnits.currentValue().singleValue();
    if (!units || !displayUnits.currentValue().isOne())
        return 0;
    // A built list holds at least the five fixed ratios, so an empty one means it was never built.
    if (m_currentScaleStrings.isEmpty())
        scaleStrings(*units);
    return int(m_currentScaleStrings.size());
}

QString UnitsViewModel::itemAt(int index)
{
    // The count is 0 while the units differ, so the kept presets are then out of reach, and an
    // index past the end never gets to at().
    if (index < 0 || index >= numberOfItems())
        return {};
    return m_currentScaleStrings.at(index);
}

int UnitsViewModel::indexOfItem(const QString &text)
{
    const int exact = int(m_currentScaleStrings.indexOf(text));
    if (exact >= 0)
        return exact;
    const MultipleValues<DistanceUnit> &units = displayUnits.currentValue();
    // Without one common unit there is nothing to read the text in.
    if (!units.isOne())
        return -1;
    const std::shared_ptr<VTScale> fresh = freshScale(*units.singleValue());
    if (!fresh->setScaleString(text))
        return -1;
    // Searches again with the text as the scale prints it, so another spelling of a preset still
    // finds its row.
    return int(m_currentScaleStrings.indexOf(fresh->scaleString()));
}
