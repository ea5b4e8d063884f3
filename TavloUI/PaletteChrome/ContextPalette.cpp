/*
 * Fits a column of compact rows to the window's tool, selection and inspector source, and keeps it
 * in step with them. inputs() reads the state into one plain struct, ContextPaletteRules turns
 * that into an ordered list of sections without touching a widget, and refreshNow() throws the old
 * rows away and builds a new column from the list. The observers set up in the constructor lead to
 * scheduleRefresh(), which folds a burst of changes into one rebuild. The enabled state of the row
 * contents takes a lighter path: the inspectors' disabled flags lead to applyRowStates(), which
 * rebuilds nothing.
 */
#include "ContextPalette.h"

#include <TavloUI/ToolPalette/StyleToolPalette.h>
#include <TavloUI/ToolPalette/ToolHeaderView.h>
#include <TavloUI/ToolPalette/ZoomToolPalette.h>

#include "ShapeAndFillPalette.h"
#include "SmartPaletteAlignment.h"
#include "SmartPaletteButton.h"
#include "StampToolPalette.h"

#include <TavloUI/Inspectors/InspectorPalettes.h>
#include <TavloUI/Palettes/Palette.h>
#include <TavloUI/Palettes/PaletteContainer.h>
#include <TavloUI/Palettes/PaletteContent.h>
#include <TavloUI/Palettes/PaletteModel.h>
#include <TavloUI/Inspectors/Themes/GraphicThemePickerPalette.h>
#include <TavloUI/Inspectors/Themes/ThemeViewModel.h>
#include <TavloUI/PaletteChrome/ThemeHeaderView.h>
#include <TavloUI/ViewModel/InspectorViewModels.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Notify/ModelNotifications.h>

#include <Vanta/NotificationCenter.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

using Kind = SmartPaletteDisplay::Kind;
using Section = ContextPaletteSection;

namespace {

// The order matters: the values are compared with the plain int `toolType` of a display, and they
// index the table in toolHeaderHeight(). Counting from 0, styleBrush is 9, zoom 12 and hand 13.
enum Tool { selection, shape, connection, line, text, pen, pointEditor, artboard, diagramming, styleBrush,
            rubberStamp, magnet, zoom, hand, browse, divider };

// Tool displays are passed over even if `kinds` were to name Kind::tool; those are matched by
// hasTool() through their tool type.
bool hasKind(const SmartPaletteDisplays &displays, std::initializer_list<Kind> kinds)
{
    for (const SmartPaletteDisplay &display : displays)
        if (display.kind != Kind::tool && std::find(kinds.begin(), kinds.end(), display.kind) != kinds.end())
            return true;
    return false;
}

bool hasTool(const SmartPaletteDisplays &displays, std::initializer_list<int> tools)
{
    for (const SmartPaletteDisplay &display : displays)
        if (display.kind == Kind::tool && std::find(tools.begin(), tools.end(), display.toolType) != tools.end())
            return true;
    return false;
}

} // namespace

// The order of the tests is the order of the rows on screen. With all types enabled, a themed
// canvas and the theme editor not in use, a selected shape gives geometry, styles, shapeAndFill,
// stroke, font and textPosition, while the line tool gives tool, styles, line and stroke.
std::vector<ContextPaletteSection> ContextPaletteRules::sections(const ContextPaletteInputs &in)
{
    const SmartPaletteDisplays &d = in.displays;
    auto enabled = [&](PaletteType type) { return in.enabledTypes.contains(type); };
    std::vector<Section> shown;
    // Only the first display can bring the tool header, and the emptiness test must come before
    // front(). refreshNow() relies on both when it reads the tool type back from the first
    // display.
    if (enabled(PaletteType::tool) && !d.empty() && d.front().kind == Kind::tool && in.hasWindowController)
        shown.push_back(Section::tool);
    // Shown whatever the enabled types say. While the theme editor is the source, the geometry and
    // styles rows below give way to it.
    if (in.themeEditorSource)
        shown.push_back(Section::themeHeader);
    if (enabled(PaletteType::geometry) && !in.themeEditorSource
        && hasKind(d, {Kind::shape, Kind::line, Kind::point, Kind::artboard, Kind::guide}))
        shown.push_back(Section::geometry);
    // A canvas without a theme has no styles to offer, so the row is left out altogether rather
    // than shown disabled.
    if (enabled(PaletteType::styles) && !in.themeEditorSource && in.canvasHasTheme
        && (hasKind(d, {Kind::shape, Kind::line, Kind::point, Kind::label})
            || hasTool(d, {shape, text, pen, line, connection})))
        shown.push_back(Section::styles);
    if (enabled(PaletteType::shapeAndFill)
        && (hasKind(d, {Kind::shape, Kind::artboard}) || hasTool(d, {shape, text, pen, artboard})))
        shown.push_back(Section::shapeAndFill);
    // Both rows of the label section follow the fill entry of the enabled types.
    if (enabled(PaletteType::fill) && hasKind(d, {Kind::label}))
        shown.push_back(Section::label);
    if (enabled(PaletteType::line) && (hasKind(d, {Kind::line}) || hasTool(d, {line, connection})))
        shown.push_back(Section::line);
    if (enabled(PaletteType::stroke)
        && (hasKind(d, {Kind::shape, Kind::line, Kind::point, Kind::label, Kind::guide, Kind::artboard})
            || hasTool(d, {shape, text, pen, line, connection, artboard})))
        shown.push_back(Section::stroke);
    // Font and text position share one condition. Lines, points and guides do not meet it, so a
    // selection of lines alone brings neither row.
    const bool textual = hasKind(d, {Kind::shape, Kind::label, Kind::text, Kind::artboard})
                         || hasTool(d, {shape, text, pen, artboard});
    if (enabled(PaletteType::font) && textual)
        shown.push_back(Section::font);
    if (enabled(PaletteType::position) && textual)
        shown.push_back(Section::textPosition);
    return shown;
}

double ContextPaletteRules::toolHeaderHeight(int toolType)
{
    // One height per value of Tool, in the same order: styleBrush at index 9 gets 80, zoom at 12
    // gets 65 and divider at 15 gets 0. A new tool needs its entry at the matching place.
    static constexpr double heights[] = {80, 65, 65, 65, 65, 80, 95, 65, 95, 80, 80, 95, 65, 65, 65, 0};
    return toolType >= 0 && toolType < int(std::size(heights)) ? heights[toolType] : 0;
}

bool ContextPaletteRules::toolDivider(const SmartPaletteDisplays &displays)
{
    // The drawing tools count wherever they stand among the displays; zoom and hand count only as
    // the first display.
    if (hasTool(displays, {line, connection, shape, text, pen}))
        return true;
    return !displays.empty() && displays.front().kind == Kind::tool
           && (displays.front().toolType == zoom || displays.front().toolType == hand);
}

ToolOptionsPalette ContextPaletteRules::toolOptions(int toolType)
{
    switch (toolType) {
    case zoom:
        return ToolOptionsPalette::zoom;
    case hand:
        return ToolOptionsPalette::hand;
    case styleBrush:
        return ToolOptionsPalette::style;
    case rubberStamp:
        return ToolOptionsPalette::stamp;
    default:
        return ToolOptionsPalette::none;
    }
}

// The result names the row widget, picks its button and content, and is the key under which
// rowDisabled() finds the inspector. The switch has no default label, so a compiler can warn about
// a section added to the enum but not here.
PaletteType ContextPaletteRules::paletteType(ContextPaletteSection section)
{
    switch (section) {
    case Section::geometry:
        return PaletteType::geometry;
    case Section::styles:
        return PaletteType::styles;
    case Section::shapeAndFill:
        return PaletteType::shapeAndFill;
    case Section::label:
        return PaletteType::label;
    case Section::line:
        return PaletteType::line;
    case Section::stroke:
        return PaletteType::stroke;
    case Section::font:
        return PaletteType::font;
    case Section::textPosition:
        return PaletteType::position;
    case Section::tool:
    case Section::themeHeader:
        break;
    }
    return PaletteType::none;
}

std::optional<PaletteType> ContextPaletteRules::stylesRowFollows(const SmartPaletteDisplays &d)
{
    // Shapes are tested before lines, so a selection holding both a shape and a line follows the
    // shape palette's flag.
    if (hasKind(d, {Kind::shape, Kind::label}) || hasTool(d, {shape, text, pen}))
        return PaletteType::shape;
    if (hasKind(d, {Kind::line}) || hasTool(d, {line, connection}))
        return PaletteType::line;
    return std::nullopt;
}

// Each observer captures `this`, and the tokens are kept in m_tokens for as long as the palette
// lives. Without a TavloViewModel nothing is observed. The closing call builds the first rows at
// once, so sections() is already filled when the constructor returns.
ContextPalette::ContextPalette(const PaletteEnvironment &environment, QWidget *parent)
    : QWidget(parent), m_environment(environment)
{
    setObjectName(QStringLiteral("contextPalette"));
    setMinimumHeight(minimumPaletteHeight);
    TavloViewModel *model = viewModel();
    if (model) {
        // Changes inside the window's current selection (graphics, points or guides selected)
        // keep the selection object, so they are caught here; other windows' selections are not.
        m_tokens.push_back(model->notificationCenter().addObserver(
            QString::fromLatin1(ModelNotifications::GraphicsSelectionDidChangeNotification), nullptr, [this](const Notification &n) {
                const TavloViewModel *current = viewModel();
                // The sender is compared by address only. The current selection is asked for at
                // the time of the notification, not captured, because the window may have moved to
                // another selection object since the observer was added.
                if (n.sender && current && n.sender == static_cast<const void *>(current->currentSelection())) {
                    // Counts these notifications alone, not rebuilds: two of them in one turn of
                    // the event loop add 2 but lead to a single rebuild.
                    ++m_refreshCounter;
                    scheduleRefresh();
                }
            }));
        m_tokens.push_back(model->observeCurrentModel([this](VTModel *) { scheduleRefresh(); }));
        m_tokens.push_back(model->observeCurrentSelection([this](const VTSelectionPtr &) { scheduleRefresh(); }));
        // Reports of a change other than Did are ignored, so one switch of tool does not ask for
        // rows ahead of time.
        m_tokens.push_back(model->observeCurrentToolType([this](TavloViewModel::KeyValueChange change) {
            if (change == TavloViewModel::KeyValueChange::Did)
                scheduleRefresh();
        }));
        m_tokens.push_back(model->observeInspectorSource([this](GraphicInspectorSource) { scheduleRefresh(); }));
        // The theme editor's style selection (and whatever else the inspectors follow) reaches
        // the palette with the inspectors' refresh; rows are made again only for other rows.
        m_tokens.push_back(model->observeGraphicPalettesUpdated([this] { refreshIfChanged(); }));
    }
    refreshNow();
}

ContextPalette::~ContextPalette() = default;

// Null when the environment holds no view model or one of another class, which is why the callers
// here test the result before using it.
TavloViewModel *ContextPalette::viewModel() const { return dynamic_cast<TavloViewModel *>(m_environment.viewModel); }

ContextPaletteInputs ContextPalette::inputs() const
{
    ContextPaletteInputs in;
    // Without a palette model there is no choice of types to respect, so the whole set of smart
    // palette types counts as enabled.
    in.enabledTypes = m_environment.paletteModel ? m_environment.paletteModel->enabledSmartPaletteTypes()
                                                 : QSet<PaletteType>(PaletteTypes::smartPaletteTypes().begin(), PaletteTypes::smartPaletteTypes().end());
    const TavloViewModel *model = viewModel();
    if (!model) {
        // A palette without a window still gets a valid display, the selection tool. With no
        // window controller the tool section is dropped, and the selection tool brings no other
        // section, so the column stays empty.
        in.displays = {SmartPaletteDisplay::tool(0)};
        in.hasWindowController = false;
        in.canvasHasTheme = false;
        return in;
    }
    in.displays = smartPaletteDisplays(*model);
    in.themeEditorSource = model->inspectorSource() == GraphicInspectorSource::ThemeEditor;
    in.hasWindowController = model->tavloWindowController() != nullptr;
    const VTModel *canvas = model->currentModel();
    in.canvasHasTheme = canvas && canvas->theme();
    return in;
}

void ContextPalette::refreshIfChanged()
{
    // A rebuild already waiting will read the state afresh, so working out the inputs and
    // comparing them now would be wasted.
    if (m_refreshQueued)
        return;
    const ContextPaletteInputs in = inputs();
    // The sections alone would not do: going from the shape tool to the text tool keeps the same
    // list of sections but needs another header. The title tells one edited theme style from
    // another.
    if (in.displays != m_displays || ContextPaletteRules::sections(in) != m_sections || themeTitle() != m_themeTitle)
        scheduleRefresh();
}

QString ContextPalette::themeTitle() const
{
    const TavloViewModel *model = viewModel();
    const std::shared_ptr<ThemeViewModel> theme = model ? model->themeViewModel.get() : nullptr;
    return theme && model->inspectorSource() == GraphicInspectorSource::ThemeEditor ? theme->inspectedThemeGraphicTitle()
                                                                                    : QString();
}

// The first call in a turn of the event loop sets the flag and later ones return at once, so a
// change of model, selection and tool together costs one rebuild.
void ContextPalette::scheduleRefresh()
{
    if (m_refreshQueued)
        return;
    m_refreshQueued = true;
    // Zero delay runs the rebuild after the code that sent the notification has returned. With
    // `this` as context the timer does nothing if the palette is destroyed first.
    QTimer::singleShot(0, this, [this] { refreshNow(); });
}

// Makes the widget for one section and records its contents in m_rowPalettes, so m_displays must
// already be up to date. The row has no parent yet; refreshNow() gives it one by adding it to the
// column.
QWidget *ContextPalette::row(ContextPaletteSection section)
{
    const PaletteType type = ContextPaletteRules::paletteType(section);
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("contextRow.") + PaletteTypes::rawValue(type));
    // The button and the palette beside it; the palette takes the rest of the row.
    auto rowPalette = [&](PaletteType rowType) -> QWidget * {
        // The geometry fields need a canvas to measure in; without one the button stands alone.
        const TavloViewModel *model = viewModel();
        if (rowType == PaletteType::geometry && !(model && model->currentModel()))
            return nullptr;
        QWidget *content = nullptr;
        if (rowType == PaletteType::shapeAndFill) {
            content = new ShapeAndFillPalette(m_environment, DisplayMode::smart, m_displays);
        } else if (rowType == PaletteType::styles) {
            // Beside the styles button: the selection's theme style as one pop-up menu.
            const std::shared_ptr<GraphicThemeViewModel> themes = model ? model->graphicThemeViewModel.get() : nullptr;
            // A null return makes boxRow() put a stretch after the button instead of a palette,
            // and nothing is recorded for the row.
            if (!themes)
                return nullptr;
            content = new GraphicThemePickerPalette(themes);
        } else {
            content = Palette(rowType, DisplayMode::smart, false).contentView(m_environment);
        }
        // Recorded with the type, so that applyRowStates() can enable or disable the content
        // later. The list holds QPointers, which turn null when the widget is deleted.
        m_rowPalettes.emplace_back(content, rowType);
        return content;
    };
    // The button gets no stretch and the content takes the spare width. Where the content keeps
    // its own width or is absent, a trailing stretch takes up the rest, holding the row to the
    // left.
    auto boxRow = [&](PaletteType rowType, QBoxLayout *into, Qt::Alignment alignment) {
        into->addWidget(new SmartPaletteButton(rowType, m_environment, Qt::LeftEdge), 0, alignment);
        if (QWidget *content = rowPalette(rowType)) {
            // The theme style pop-up keeps its own width; the other palettes take the row.
            const bool ownWidth = rowType == PaletteType::styles;
            into->addWidget(content, ownWidth ? 0 : 1, alignment);
            if (ownWidth)
                into->addStretch(1);
        } else {
            into->addStretch(1);
        }
    };
    // These two rows bypass boxRow(), since a box layout can only align whole widgets, by their
    // top, centre or bottom.
    if (section == Section::geometry || section == Section::font) {
        // The button stands level with the line of the palette that the palette marks.
        auto *aligned = new SmartPaletteAlignmentRow(row);
        auto *button = new SmartPaletteButton(type, m_environment, Qt::LeftEdge);
        SmartPaletteAlignment::setCentreGuide(button);
        aligned->addWidget(button);
        if (QWidget *content = rowPalette(type))
            aligned->addWidget(content);
    } else if (section == Section::label) {
        // The fill colour row over the label row.
        auto *rows = new QVBoxLayout(row);
        rows->setContentsMargins(0, 0, 0, 0);
        auto *fill = new QHBoxLayout;
        auto *label = new QHBoxLayout;
        // The fill row holds the fill colour well alone.
        fill->addWidget(new SmartPaletteButton(PaletteType::fill, m_environment, Qt::LeftEdge), 0, Qt::AlignVCenter);
        // Recorded under PaletteType::fill, which rowDisabled() answers from the label inspector,
        // so the well and the label palette below it switch together.
        auto *well = new SmartFillColorWell(viewModel());
        m_rowPalettes.emplace_back(well, PaletteType::fill);
        fill->addWidget(well, 0, Qt::AlignVCenter);
        fill->addStretch(1);
        boxRow(PaletteType::label, label, Qt::AlignTop);
        // The two inner layouts have no widget of their own until now. Adding them to `rows` makes
        // `row` the parent, and so the owner, of the widgets put into them above.
        rows->addLayout(fill);
        rows->addLayout(label);
    } else {
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        boxRow(type, layout, Qt::AlignVCenter);
    }
    // With a fixed height policy the row keeps the height of its size hint, and spare height goes
    // to the stretch at the end of the column.
    row->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return row;
}

// Rebuilds everything from the current state. The order counts: old layout and children go first,
// then the new state is stored, then the rows are made from it, and last their enabled states are
// set.
void ContextPalette::refreshNow()
{
    // Cleared before the work starts, so a change reported during the build can queue another
    // rebuild instead of being lost.
    m_refreshQueued = false;
    // A widget holds one layout at a time, so the old one must be gone before the new column is
    // installed. Deleting a layout does not delete the widgets it arranged; the loop below sees to
    // those.
    delete layout();
    // Direct children are enough, as deeper widgets go with their parents. deleteLater() lets a
    // child that is still handling an event finish before it goes.
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        child->deleteLater();
    const ContextPaletteInputs in = inputs();
    m_sections = ContextPaletteRules::sections(in);
    // Stored before the rows are made: row() hands m_displays to the shape and fill palette, and
    // rowDisabled() uses it for the styles row.
    m_displays = in.displays;
    m_rowPalettes.clear();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    for (Section section : m_sections) {
        if (section == Section::tool) {
            const int tool = in.displays.front().toolType;
            auto *header = new ToolHeaderView(tool, viewModel());
            header->setMinimumHeight(int(ContextPaletteRules::toolHeaderHeight(tool)));
            column->addWidget(header);
            // The style brush lists the kinds of style it carries.
            if (ContextPaletteRules::toolOptions(tool) == ToolOptionsPalette::style)
                column->addWidget(new StyleToolPalette(viewModel()));
            // The rubber stamp shows what it stamps.
            const ToolOptionsPalette options = ContextPaletteRules::toolOptions(tool);
            if (options == ToolOptionsPalette::stamp)
                column->addWidget(new StampToolPalette(viewModel()));
            // The divider comes after the style and stamp options but before the navigator. The
            // zoom tool thus gives a header of at least 65, the line, then ZoomToolPalette.
            if (ContextPaletteRules::toolDivider(in.displays)) {
                auto *line = new QFrame;
                line->setObjectName(QStringLiteral("contextToolDivider"));
                line->setFrameShape(QFrame::HLine);
                column->addWidget(line);
            }
            // The zoom and hand tools bring the canvas navigator.
            if (options == ToolOptionsPalette::zoom)
                column->addWidget(new ZoomToolPalette(viewModel()));
            else if (options == ToolOptionsPalette::hand)
                column->addWidget(new HandToolPalette(viewModel()));
            continue;
        }
        if (section == Section::themeHeader) {
            // The theme editor's style being edited.
            m_themeTitle = themeTitle();
            const TavloViewModel *model = viewModel();
            column->addWidget(new ThemeHeaderView(model ? model->themeViewModel.get() : nullptr));
            auto *line = new QFrame;
            line->setFrameShape(QFrame::HLine);
            column->addWidget(line);
            continue;
        }
        column->addWidget(row(section));
    }
    column->addStretch(1);
    // The inspectors may refresh after the rows are made: their flags are followed.
    m_disabledTokens.clear();
    if (TavloViewModel *model = viewModel()) {
        // A generic lambda, because the inspectors are of different types. Missing ones are
        // skipped here, and rowDisabled() treats them as disabled.
        auto follow = [this](const auto &inspector) {
            // The flag passed in is ignored: applyRowStates() reads the flags again for all rows,
            // as one inspector can govern several, such as the shape inspector for both the
            // shapeAndFill and styles rows.
            if (inspector)
                m_disabledTokens.push_back(inspector->observeDisabled([this](bool) { applyRowStates(); }));
        };
        follow(model->geometryViewModel.get());
        follow(model->shapeViewModel.get());
        follow(model->labelViewModel.get());
        follow(model->lineStyleViewModel.get());
        follow(model->strokeStyleViewModel.get());
        follow(model->textStyleViewModel.get());
        follow(model->textPositionViewModel.get());
    }
    // Gives the new contents their present state, as they were made without regard to the flags.
    applyRowStates();
}

bool ContextPalette::rowDisabled(PaletteType type) const
{
    const TavloViewModel *model = viewModel();
    if (!model)
        return true;
    // An inspector that does not exist counts as disabled, so its row cannot be edited.
    auto off = [](const auto &inspector) { return !inspector || inspector->disabled(); };
    switch (type) {
    case PaletteType::geometry:
        return off(model->geometryViewModel.get());
    // The styles row has no inspector of its own. For a selected line stylesRowFollows() answers
    // line, so the line style inspector decides; for a guide it answers nothing and the row is
    // disabled.
    case PaletteType::styles: {
        const std::optional<PaletteType> follows = ContextPaletteRules::stylesRowFollows(m_displays);
        if (!follows)
            return true;
        return *follows == PaletteType::shape ? off(model->shapeViewModel.get()) : off(model->lineStyleViewModel.get());
    }
    case PaletteType::shapeAndFill:
        return off(model->shapeViewModel.get());
    // The fill colour of the label section goes with the label palette.
    case PaletteType::fill:
    case PaletteType::label:
        return off(model->labelViewModel.get());
    case PaletteType::line:
        return off(model->lineStyleViewModel.get());
    case PaletteType::stroke:
        return off(model->strokeStyleViewModel.get());
    case PaletteType::font:
        return off(model->textStyleViewModel.get());
    case PaletteType::position:
        return off(model->textPositionViewModel.get());
    // Types without an inspector listed above stay enabled.
    default:
        return false;
    }
}

// Touches only the contents recorded by row(). The buttons beside them are not in the list, so
// they are left as they are when the content is disabled. The null test passes over contents that
// were deleted or never made.
void ContextPalette::applyRowStates()
{
    for (const auto &[content, type] : m_rowPalettes)
        if (content)
            content->setEnabled(!rowDisabled(type));
}

void ContextPalette::registerContent()
{
    ShapeAndFillPalette::registerContent();
    InspectorPalettes::registerContent();
    // The maker captures nothing and builds a new palette on each call, from the environment it is
    // given. The widget is returned without a parent, so placing and owning it falls to whoever
    // asked for it.
    PaletteContentRegistry::registerMaker(PaletteType::smart, [](const Palette &, const PaletteEnvironment &environment) {
        return static_cast<QWidget *>(new ContextPalette(environment));
    });
}
