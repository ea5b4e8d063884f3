/*
 * Builds the canvas size controls over the window's canvas size view model and keeps them in step
 * with it. The constructor lays out everything but the width and height rows; buildSizeRows()
 * makes those, and makes them again when the size changes between lengths and printer pages, since
 * each needs another kind of field. Edits go to the view model through bindings or setters, and
 * its refresh comes back through refresh(), which updates states at once and leaves rebuilding to
 * a later turn of the event loop. Controls of the full layout are unset in other display modes, so
 * applyStates() tests them before use.
 */
#include "CanvasSizePalette.h"

#include "CanvasSizeViewModel.h"

#include <TavloUI/Inspectors/CanvasLengthFields.h>
#include <TavloUI/Inspectors/InspectorBinding.h>
#include <TavloUI/Inspectors/InspectorPopover.h>
#include <TavloUI/Inspectors/InspectorRows.h>
#include <TavloUI/PaletteControls/MultipleValuesPicker.h>
#include <TavloUI/PaletteControls/PaletteCheckBox.h>
#include <TavloUI/PaletteControls/TextFieldWithSteppers.h>
#include <TavloUI/PaletteControls/UnitTextField.h>
#include <TavloUI/Palettes/Palette.h>
#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/Palettes/PaletteContent.h>
#include <TavloUI/Inspectors/Margins/MarginsPalette.h>
#include <TavloUI/ViewModel/TavloViewModel.h>
#include <TavloUI/ViewModel/WindowControllerInterface.h>

#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Scale/VTScale.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace {

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

CanvasSizePalette::CanvasSizePalette(const PaletteEnvironment &environment, DisplayMode displayMode, QWidget *parent)
    : QWidget(parent), m_environment(environment), m_mode(displayMode)
{
    setObjectName(QStringLiteral("canvasSizePalette"));
    m_window = dynamic_cast<TavloViewModel *>(environment.viewModel);
    // Without a window the widget stays empty and observes nothing, so the methods that use
    // m_window and m_viewModel unchecked are not run by a refresh.
    if (!m_window)
        return;
    m_viewModel = m_window->canvasSizeViewModel.get();
    // Brought up to date before the controls are built, because buildSizeRows() and applyStates()
    // read the model's values further down.
    m_viewModel->updatePalette();
    CanvasSizeViewModel &model = *m_viewModel;
    // Has to exist before the first length field, as the padding field and the size rows are both
    // added to it. It holds the fields weakly, so rows that buildSizeRows() throws away need not
    // be taken out.
    m_lengths = std::make_unique<CanvasLengthFields>(m_viewModel);
    const bool full = m_mode == DisplayMode::full;
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(int(SpacingConstants::medium));

    // A print scale of the document's own comes first, in every layout; it opens the page setup.
    m_printScale = new QToolButton(this);
    m_printScale->setObjectName(QStringLiteral("canvasSizePrintScale"));
    m_printScale->setAutoRaise(true);
    m_printScale->setCursor(Qt::PointingHandCursor);
    m_printScale->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The symbol trails the text.
    m_printScale->setLayoutDirection(Qt::RightToLeft);
    m_printScale->setIcon(InspectorRows::picture(QStringLiteral("arrow.up.forward.square")));
    QFont bold = m_printScale->font();
    bold.setBold(true);
    m_printScale->setFont(bold);
    m_printScale->setToolTip(tr("Page margins are subtracted from the paper size to determine page breaks Page breaks are "
                                "determined by subtracting the document margins from the paper size"));
    // The controller is looked up at the click rather than kept, and without one the click does
    // nothing.
    connect(m_printScale, &QToolButton::clicked, this, [this] {
        if (WindowControllerInterface *controller = m_window->tavloWindowController())
            controller->runPageLayout();
    });
    stack->addWidget(m_printScale, 0, Qt::AlignHCenter);

    // What kind of canvas: infinite, or sized in pages.
    auto *kinds = InspectorRows::column(SpacingConstants::normal);
    // This value is reached through a getter and a setter, so the binding is given both; the
    // printer pages box below binds straight to an inspected value.
    const auto infinite = inspectorBinding<MultipleValues<bool>, CanvasSizeViewModel>(
        m_viewModel, [](CanvasSizeViewModel &vm) { return vm.isInfinite(); },
        [](CanvasSizeViewModel &vm, const MultipleValues<bool> &value) { vm.setIsInfinite(value); });
    auto *infiniteBox = new PaletteCheckBox(tr("Infinite canvas"), infinite);
    infiniteBox->setObjectName(QStringLiteral("canvasSizeInfinite"));
    infiniteBox->setToolTip(tr("Unlimited canvas in all directions. The canvas scroll margin limits how far away you can "
                               "scroll from the actual content."));
    kinds->addWidget(infiniteBox);
    auto *pages = new PaletteCheckBox(tr("Size uses printer pages"), inspectorBinding(m_viewModel, model.usePrinterPages));
    pages->setObjectName(QStringLiteral("canvasSizePrinterPages"));
    pages->setToolTip(tr("Define the canvas size in terms of printer pages, and update the canvas size when either the paper "
                         "size or the page margins change"));
    kinds->addWidget(pages);
    stack->addWidget(m_canvasKinds = InspectorRows::holder(kinds, QStringLiteral("canvasSizeKinds")));

    // Width and height, each with the edges it grows at.
    m_sizeRows = new QWidget(this);
    m_sizeRows->setObjectName(QStringLiteral("canvasSizeRows"));
    auto *sizeLine = InspectorRows::row(0);
    sizeLine->addStretch(1);
    sizeLine->addWidget(m_sizeRows);
    sizeLine->addStretch(1);
    stack->addLayout(sizeLine);

    if (full) {
        // The space a growing canvas keeps, the page breaks and the page's printable size.
        auto *margins = InspectorRows::column(SpacingConstants::normal);
        auto *paddingRow = InspectorRows::row(SpacingConstants::normal);
        auto *usesPadding = new PaletteCheckBox(tr("Padding:"), inspectorBinding(m_viewModel, model.usesPadding));
        usesPadding->setObjectName(QStringLiteral("canvasSizeUsesPadding"));
        usesPadding->setToolTip(tr("The amount of empty canvas space to leave around the content"));
        paddingRow->addWidget(usesPadding);
        UnitFieldOptions options;
        options.includeSteppers = true;
        options.paperUnits = true;
        // Zero is a valid padding, meaning no empty space around the content; the page counts in
        // the size rows refuse it.
        options.allowZero = true;
        options.incrementByTinyUnits = true;
        auto *padding = NewUnitValuesTextField::forLengths(options, inspectorBinding(m_viewModel, model.canvasPadding),
                                                           std::nullopt, tr("mixed"));
        padding->setObjectName(QStringLiteral("canvasSizePadding"));
        padding->setToolTip(tr("The amount of empty canvas space to leave around the content"));
        padding->setMaximumWidth(maximumPaddingWidth);
        // Gives the field the current canvas's scale now and on each later refresh.
        m_lengths->add(padding);
        paddingRow->addWidget(padding);
        paddingRow->addStretch(1);
        margins->addLayout(paddingRow);

        auto *pageRows = InspectorRows::column(SpacingConstants::small);
        // The box shows a flag of the document, so it is made only when there is one; m_pageBreaks
        // is otherwise left unset.
        if (m_window->portfolio.get()) {
            std::weak_ptr<CanvasSizeViewModel> weak = m_viewModel;
            m_pageBreaks = new QCheckBox(tr("Show page breaks"));
            m_pageBreaks->setObjectName(QStringLiteral("canvasSizePageBreaks"));
            m_pageBreaks->setToolTip(tr("Show the page breaks for printing overlaid on the canvas"));
            // Listens to clicked and not to toggled: setChecked() from the observer below or from
            // applyStates() does not emit clicked, so following the flag never writes it back.
            connect(m_pageBreaks, &QCheckBox::clicked, this, [weak](bool on) {
                if (const auto vm = weak.lock())
                    vm->setPageBreaksVisible(on);
            });
            pageRows->addWidget(m_pageBreaks);
            // The box follows the document's flag whoever changes it: the menu, undo, another window.
            m_tokens.push_back(m_window->portfolio.get()->observeViewFlags([this](const QString &name) {
                // The observer hears of other view flags as well, and those must not touch the
                // box.
                if (name == VTPortfolio::viewFlagName(VTPortfolio::ViewFlag::PageBreaksVisible))
                    m_pageBreaks->setChecked(m_viewModel->pageBreaksVisible());
            }));
        }
        // The page's printable size opens the margins.
        m_printableSize = new QPushButton;
        m_printableSize->setObjectName(QStringLiteral("canvasSizePrintableSize"));
        m_printableSize->setFlat(true);
        m_printableSize->setCursor(Qt::PointingHandCursor);
        m_printableSize->setForegroundRole(QPalette::PlaceholderText);
        // Its symbol trails the text.
        m_printableSize->setLayoutDirection(Qt::RightToLeft);
        m_printableSize->setToolTip(tr("Page breaks are determined by subtracting the document margins from the paper size"));
        connect(m_printableSize, &QPushButton::clicked, this, [this] { toggleMarginsPopover(); });
        auto *indented = InspectorRows::row(0);
        indented->addSpacing(printableSizeIndent);
        indented->addWidget(m_printableSize);
        indented->addStretch(1);
        pageRows->addLayout(indented);
        margins->addLayout(pageRows);
        stack->addWidget(m_margins = InspectorRows::holder(margins, QStringLiteral("canvasSizeMargins")));

        stack->addWidget(divider(this));
        auto *onePage = new PaletteCheckBox(tr("Print canvas on one page"), inspectorBinding(m_viewModel, model.printCanvasOnOnePage));
        onePage->setObjectName(QStringLiteral("canvasSizePrintOnOnePage"));
        onePage->setToolTip(tr("Scale the canvas to fit on a single page when printing"));
        stack->addWidget(m_onePage = onePage);
        auto *orientationRow = InspectorRows::row(SpacingConstants::small);
        using Orientation = MultipleValuesPickerExtended<int>;
        // The numbers are the values written to the model: choosing Landscape sets the page
        // orientation to 1, Portrait to 0.
        auto *orientation = new Orientation({Orientation::Item::main(tr("Portrait"), 0), Orientation::Item::main(tr("Landscape"), 1)},
                                            inspectorBinding(m_viewModel, model.pageOrientation), {});
        orientation->setObjectName(QStringLiteral("canvasSizeOrientation"));
        orientationRow->addWidget(new QLabel(tr("Print Orientation:")));
        orientationRow->addWidget(orientation, 1);
        m_orientation = InspectorRows::holder(orientationRow, QStringLiteral("canvasSizeOrientationRow"));
        m_orientation->setToolTip(tr("Determines the orientation of the canvas relative to the printer paper. If the canvas size "
                                     "uses printer pages, print orientation affects the size of the canvas."));
        stack->addWidget(m_orientation);

        stack->addWidget(divider(this));
        auto *zoomRow = InspectorRows::row(SpacingConstants::small);
        using Zoom = MultipleValuesPickerExtended<VTBaseZoomSetting>;
        auto *zoom = new Zoom({Zoom::Item::main(tr("1 point = 1 screen point"), VTBaseZoomSetting::Points),
                               Zoom::Item::main(tr("Actual size"), VTBaseZoomSetting::PhysicalSize),
                               Zoom::Item::main(tr("1 point = 1 screen pixel"), VTBaseZoomSetting::DevicePixels)},
                              inspectorBinding(m_viewModel, model.zoomSetting), {});
        zoom->setObjectName(QStringLiteral("canvasSizeZoom"));
        zoomRow->addWidget(new QLabel(tr("100% Zoom:", "Canvas size picker value")));
        zoomRow->addLayout(InspectorRows::rowWithHelp(zoom, QStringLiteral("anchor:palette-canvas-size-zoom-setting"),
                                                      QStringLiteral("canvasSizeZoomHelp")),
                           1);
        m_zoom = InspectorRows::holder(zoomRow, QStringLiteral("canvasSizeZoomRow"));
        m_zoom->setToolTip(tr("Control how the canvas units map to the screen for display. The results may be impacted if "
                              "screen scaling is enabled in the display settings."));
        stack->addWidget(m_zoom);
    }
    stack->addStretch(1);
    // Registered only now that the controls exist, since a refresh leads to applyStates(), which
    // uses the print scale button and the size rows without testing them.
    m_tokens.push_back(model.observeRefresh([this](int) { refresh(); }));
    buildSizeRows();
    applyStates();
}

// Defined here, where CanvasLengthFields is a complete type, as the unique_ptr needs one to delete
// it.
CanvasSizePalette::~CanvasSizePalette() = default;

// Replaces the width and height rows when their kind has changed and otherwise returns early, so
// it can be called after any refresh. Fields that are still right survive, along with their focus
// and half-typed text.
void CanvasSizePalette::buildSizeRows()
{
    const MultipleValues<bool> &pages = m_viewModel->usePrinterPages.currentValue();
    // Counts as pages only when the selection agrees on it. With one canvas sized in pages and
    // another not, isOne() is false and the rows get length fields.
    const bool inPages = pages.isOne() && *pages.singleValue();
    if (m_builtInPages == inPages)
        return;
    m_builtInPages = inPages;
    // The old layout has to go before a new one can be installed on the same widget. Deleting it
    // leaves its widgets alive, so they are deleted separately.
    delete m_sizeRows->layout();
    // Only direct children are listed, because each deletes its own children; a recursive list
    // would still hold pointers to widgets already gone.
    qDeleteAll(m_sizeRows->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
    // The buttons were just deleted, and applyStates() walks this list. The label and field
    // members are QPointers and turn null by themselves.
    m_edges.clear();
    auto *rows = new QGridLayout(m_sizeRows);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setHorizontalSpacing(int(SpacingConstants::normal));
    rows->setVerticalSpacing(int(SpacingConstants::normal));
    CanvasSizeViewModel &model = *m_viewModel;
    const std::weak_ptr<CanvasSizeViewModel> weak = m_viewModel;
    // One edge toggle: the direction bit it switches, the arrow it shows and its tip. The tip is
    // only marked for translation in the table and is translated when the button is made.
    struct Edge
    {
        int direction;
        const char *text;
        const char *tip;
    };
    // Ties each axis to its value, its object name and the members to fill, so that one loop
    // builds both rows alike. The label and field entries point at the palette's own members,
    // which the loop assigns through them.
    const struct
    {
        ViewModelInspectedValue<VTModel, double> *cell;
        const char *name;
        QPointer<QLabel> *label;
        QPointer<QWidget> *field;
        Edge edges[2];
    } sides[] = {
        {&model.canvasWidth, "canvasSizeWidth", &m_widthLabel, &m_widthField,
         {{VTModel::AutosizeLeft, "\u2190", QT_TR_NOOP("Allow the left edge of the canvas to grow and shrink automatically")},
          {VTModel::AutosizeRight, "\u2192", QT_TR_NOOP("Allow the right edge of the canvas to grow and shrink automatically")}}},
        {&model.canvasHeight, "canvasSizeHeight", &m_heightLabel, &m_heightField,
         {{VTModel::AutosizeTop, "\u2191", QT_TR_NOOP("Allow the top of the canvas to grow and shrink automatically")},
          {VTModel::AutosizeBottom, "\u2193", QT_TR_NOOP("Allow the bottom of the canvas to grow and shrink automatically")}}},
    };
    // The caption of the edge toggles sits over the width row's pair.
    auto *caption = new QLabel(tr("auto-size"), m_sizeRows);
    caption->setObjectName(QStringLiteral("canvasSizeAutoSizeCaption"));
    caption->setForegroundRole(QPalette::PlaceholderText);
    QFont small = caption->font();
    // Scales with the font in use: 10 points become 8.5.
    small.setPointSizeF(small.pointSizeF() * 0.85);
    caption->setFont(small);
    rows->addWidget(caption, 0, 2, Qt::AlignHCenter | Qt::AlignBottom);
    // Row 0 holds only the caption. Width goes to row 1 and height to row 2, with the label, field
    // and edge toggles in columns 0, 1 and 2.
    int row = 1;
    for (const auto &side : sides) {
        QWidget *field;
        if (inPages) {
            // A page count is a plain number with no unit, so this field is not added to
            // m_lengths. Zero and negative counts are refused, as a canvas needs at least part of
            // a page.
            NumberFieldSettings settings;
            settings.multipleValuesPlaceholder = tr("mixed");
            settings.allowNegative = false;
            settings.allowZero = false;
            field = ValuesTextFieldWithSteppers::forValues(inspectorBinding(m_viewModel, *side.cell), settings, m_sizeRows);
        } else {
            UnitFieldOptions options;
            options.includeSteppers = true;
            options.incrementByTinyUnits = true;
            options.usePartialDecrements = true;
            auto *length = NewUnitValuesTextField::forLengths(options, inspectorBinding(m_viewModel, *side.cell), std::nullopt, tr("mixed"), m_sizeRows);
            // Adding the field also drops the entries of fields deleted with the earlier rows.
            m_lengths->add(length);
            field = length;
        }
        field->setObjectName(QString::fromLatin1(side.name));
        field->setMaximumWidth(maximumSizeFieldWidth);
        *side.field = field;
        *side.label = InspectorRows::rowLabel(QString(), m_sizeRows);
        (*side.label)->setObjectName(QString::fromLatin1(side.name) + QStringLiteral("Label"));
        auto *edges = InspectorRows::row(SpacingConstants::small);
        for (const Edge &edge : side.edges) {
            auto *button = new QToolButton(m_sizeRows);
            button->setCheckable(true);
            button->setText(QString::fromUtf8(edge.text));
            button->setToolTip(QCoreApplication::translate("CanvasSizePalette", edge.tip, "autosizing help text"));
            // applyStates() reads this property back to find which bit the button stands for.
            button->setProperty("direction", edge.direction);
            button->setObjectName(QStringLiteral("canvasSizeEdge%1").arg(edge.direction));
            // The direction is captured by value because the table it comes from is gone once this
            // method returns. The weak pointer keeps the button from holding the model alive.
            connect(button, &QToolButton::clicked, this, [weak, direction = edge.direction](bool on) {
                if (const auto vm = weak.lock()) {
                    // Changes one bit and keeps the others: with left and right both on, switching
                    // left off leaves right on, and switching it on again restores the pair.
                    const int directions = on ? (vm->autosizingDirections() | direction) : (vm->autosizingDirections() & ~direction);
                    vm->setAutosizingDirections(directions);
                    vm->updatePalette();
                }
            });
            edges->addWidget(button);
            m_edges.push_back(button);
        }
        rows->addWidget(*side.label, row, 0, Qt::AlignRight);
        rows->addWidget(field, row, 1);
        rows->addLayout(edges, row, 2);
        ++row;
    }
    // New buttons start unchecked and new labels empty, and a rebuild from the timer has no later
    // call to set them.
    applyStates();
}

// buildSizeRows() makes the labels without text; they get it here because the wording changes with
// the autosizing directions while the rows themselves stay.
void CanvasSizePalette::showSizeLabels()
{
    // "≥": the canvas grows beyond that size along the axis.
    if (m_widthLabel && m_widthField) {
        m_widthLabel->setText(m_viewModel->autosizesHorizontally() ? tr("Width ≥") : tr("Width:"));
        m_widthField->setToolTip(m_viewModel->widthHelpText());
    }
    if (m_heightLabel && m_heightField) {
        m_heightLabel->setText(m_viewModel->autosizesVertically() ? tr("Height ≥") : tr("Height:"));
        m_heightField->setToolTip(m_viewModel->heightHelpText());
    }
}

// Several refreshes in one turn queue several rebuilds, but once the first has run the others find
// the kind unchanged and return. With the palette as the timer's context, a rebuild still waiting
// is dropped when the palette is destroyed.
void CanvasSizePalette::refresh()
{
    // Fields of the other kind come on a later turn: the field that wrote is not deleted
    // inside its own commit.
    QTimer::singleShot(0, this, [this] { buildSizeRows(); });
    applyStates();
}

// Carries the model's state over to the controls and writes nothing back, since the edge toggles
// and the page breaks box report only clicks. It can therefore run at any time once the controls
// are built.
void CanvasSizePalette::applyStates()
{
    showSizeLabels();
    const MultipleValues<bool> infinite = m_viewModel->isInfinite();
    // A mixed selection counts as not infinite, so the size rows stay usable when only some of the
    // canvases are infinite.
    const bool isInfinite = infinite.isOne() && *infinite.singleValue();
    const int directions = m_viewModel->autosizingDirections();
    // An infinite canvas shows its edges unchecked whatever directions the model reports;
    // otherwise each button tests its own bit.
    for (QToolButton *edge : m_edges)
        edge->setChecked(!isInfinite && m_viewModel->cachedAutosizingDirections() && (directions & edge->property("direction").toInt()));
    // The symbols canvas has no size of its own: only what 100 % zoom means stays to edit.
    const bool symbols = m_window->isEditingReferenceGraphics();
    const bool disabled = m_viewModel->disabled();
    m_sizeRows->setEnabled(!isInfinite && !symbols && !disabled);
    // The margins, one page and orientation groups exist only in the full layout, so unset entries
    // are skipped.
    for (QWidget *group : {m_canvasKinds, m_margins, m_onePage, m_orientation})
        if (group)
            group->setEnabled(!symbols && !disabled);
    if (m_zoom)
        m_zoom->setEnabled(!disabled);
    if (m_pageBreaks)
        m_pageBreaks->setChecked(m_viewModel->pageBreaksVisible());
    // Shown only for a custom print scale, and not while symbols are edited. The text is set even
    // while the button is hidden, so it is right when it appears.
    m_printScale->setVisible(m_viewModel->printScaleIsCustom() && !symbols);
    m_printScale->setText(m_viewModel->printScaleText());
    if (m_printableSize) {
        m_printableSize->setVisible(!symbols);
        // The symbol that ends the text comes from our pictures where the font has no glyph for it.
        QString size = m_viewModel->printablePageSizeText();
        const QString symbol = CanvasSizeViewModel::pageSizeSymbol();
        // Looks up the first code point only, and the symbol must not be empty for front() to be
        // valid. If the font lacks the glyph, the symbol is cut off the end and the space before
        // it trimmed, so a text ending in "10 in" plus the symbol ends in "10 in", and the picture
        // takes its place.
        const bool drawn = QFontMetrics(m_printableSize->font()).inFontUcs4(symbol.toUcs4().front());
        if (!drawn && size.endsWith(symbol))
            size = size.chopped(symbol.size()).trimmed();
        m_printableSize->setText(size);
        m_printableSize->setIcon(drawn ? QIcon() : InspectorRows::picture(QStringLiteral("chevron.down.circle")));
    }
}

void CanvasSizePalette::toggleMarginsPopover()
{
    // A new MarginsPalette is built only when there is no popover yet; otherwise null is passed,
    // so no content is made that nothing would show. The margins get this palette's environment
    // but always the full layout, whatever m_mode is.
    InspectorPopover::toggle(m_marginsPopover, m_printableSize, m_marginsPopover ? nullptr : new MarginsPalette(m_environment, DisplayMode::full),
                             QStringLiteral("canvasSizeMarginsPopover"), int(PaletteConstants::paletteContentPadding), 300);
}

// Stores a maker and builds nothing yet. Each palette made later takes the display mode the user
// has set at that moment, and it is created without a parent, so the receiver has to take
// ownership.
void CanvasSizePalette::registerContent()
{
    PaletteContentRegistry::registerMaker(PaletteType::canvasSize, [](const Palette &palette, const PaletteEnvironment &environment) -> QWidget * {
        return new CanvasSizePalette(environment, palette.userDisplayMode());
    });
}
