#include "SelectionHUDView.h"

#include "HUDControls.h"
#include "SelectionHUDTip.h"
#include "SelectionHUDViewControllerProtocol.h"

#include <TavloUI/Controls/InkedPicture.h>
#include <TavloUI/Inspectors/Color/ColorInspectorViewModel.h>
#include <TavloUI/Inspectors/Reference/ReferenceViewModel.h>
#include <TavloUI/Inspectors/TextPosition/TextPositionControls.h>
#include <TavloUI/Inspectors/TextPosition/TextPositionViewModel.h>
#include <TavloUI/Inspectors/TextStyle/TextStyleViewModel.h>
#include <TavloUI/Inspectors/Themes/GraphicThemeViewModel.h>
#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/Palettes/Palette.h>
#include <TavloUI/Palettes/PaletteContainer.h>
#include <TavloUI/Palettes/PaletteGroup.h>
#include <TavloUI/Palettes/PaletteModel.h>
#include <TavloUI/Palettes/PalettePopoverButton.h>
#include <TavloUI/ViewModel/InspectorViewFollower.h>
#include <TavloUI/ViewModel/InspectorViewModels.h>
#include <TavloUI/ViewModel/TavloViewModel.h>
#include <TavloUI/ViewModel/WindowControllerInterface.h>

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Model/ReadOnlyRule.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTSelection.h>

#include <QtGui/QFontDatabase>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QHBoxLayout>
#include <QtCore/QTimer>
#include <QtWidgets/QMenu>

SelectionHUDViewControllerProtocol::~SelectionHUDViewControllerProtocol() = default;

namespace {

QIcon picture(const QString &name, const QWidget &widget)
{
    return InkedPicture::palettePicture(name, PaletteColors::controlText(widget.palette()));
}

/// Kinds the bar shows a control of their own for, not a palette button.
bool isSpecial(PaletteType kind)
{
    switch (kind) {
    case PaletteType::unlock:
    case PaletteType::fontOnly:
    case PaletteType::fontEmphasis:
    case PaletteType::editingTextPosition:
    case PaletteType::references:
        return true;
    default:
        return false;
    }
}

/// A switch of the inspected Boolean `value`: on only when every inspected text has it.
QAction *emphasisSwitch(QMenu &menu, const QString &title, ViewModelInspectedValue<VSStyle, bool> &value)
{
    QAction *item = menu.addAction(title);
    item->setCheckable(true);
    const MultipleValues<bool> &shown = value.currentValue();
    item->setChecked(shown.isOne() && shown.singleValue() && *shown.singleValue());
    QObject::connect(item, &QAction::triggered, &menu, [&value](bool on) { value.setWrappedValue(MultipleValues<bool>::one(on)); });
    return item;
}

struct RoleSwitch
{
    const char *title;
    GraphicRole role;
    bool needsLine;
};

const RoleSwitch roleSwitches[] = {
    {"Shape", GraphicRole::Shape, false}, {"Text", GraphicRole::Text, false},        {"Label", GraphicRole::Label, false},
    {nullptr, GraphicRole::Shape, false}, {"Line", GraphicRole::Line, true}, {"Connection", GraphicRole::Connection, true},
};

} // namespace

SelectionHUDView::SelectionHUDView(SelectionHUDViewControllerProtocol *host, std::weak_ptr<TavloViewModel> viewModel, QWidget *parent)
    : QWidget(parent), m_host(host), m_viewModel(std::move(viewModel))
{
    setObjectName(QStringLiteral("selectionHud"));
    setAttribute(Qt::WA_TranslucentBackground);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(shadowMargin + 6, shadowMargin, shadowMargin + 6, shadowMargin + 2);
    m_row->setSpacing(0);
    if (const std::shared_ptr<TavloViewModel> window = m_viewModel.lock()) {
        InspectorViewFollower::follow(this, {window->selectionColorViewModel.get(), window->fillStyleViewModel.get(),
                                             window->strokeStyleViewModel.get(), window->shapeViewModel.get(),
                                             window->textStyleViewModel.get(), window->textPositionViewModel.get(),
                                             window->graphicThemeViewModel.get(), window->referenceViewModel.get()});
    }
    rebuild();
}

SelectionHUDView::~SelectionHUDView()
{
    ++m_generation;
    if (m_popover)
        m_popover->close();
}

void SelectionHUDView::rebuild()
{
    for (auto &[kind, control] : m_controls)
        delete control;
    m_controls.clear();
    const QList<PaletteType> kinds = m_host ? m_host->hudPaletteTypes() : QList<PaletteType>();
    for (PaletteType kind : kinds) {
        if (m_controls.count(kind))
            continue;
        if (QWidget *made = makeControl(kind)) {
            m_row->addWidget(made, 0, Qt::AlignVCenter);
            // Shown now, so that the bar's size counts it.
            made->show();
            m_controls[kind] = made;
        }
    }
    setVisible(!m_controls.empty());
    adjustSize();
}

QWidget *SelectionHUDView::control(PaletteType kind) const
{
    const auto found = m_controls.find(kind);
    return found == m_controls.end() ? nullptr : found->second;
}

QWidget *SelectionHUDView::makeControl(PaletteType kind)
{
    const std::shared_ptr<TavloViewModel> viewModel = m_viewModel.lock();
    switch (kind) {
    case PaletteType::unlock:
        return unlockButton();
    case PaletteType::fontOnly:
        return fontMenu();
    case PaletteType::fontEmphasis:
        return viewModel ? emphasisMenu() : nullptr;
    case PaletteType::editingTextPosition:
        return viewModel ? alignmentMenu() : nullptr;
    case PaletteType::references:
        return viewModel && viewModel->currentSelection() ? symbolMenu() : nullptr;
    default:
        return viewModel ? paletteButton(kind) : nullptr;
    }
}

// Popovers ----------------------------------------------------------------------------------------

QWidget *SelectionHUDView::popoverAnchor() const
{
    const HUDPopoverData &shown = m_shownPopover;
    if (!shown.type)
        return nullptr;
    if (shown.popoverMode == DisplayMode::hud)
        return isSpecial(*shown.type) ? nullptr : control(*shown.type);
    if (shown.popoverMode != DisplayMode::full)
        return nullptr;
    if (shown.presentedBy && !isSpecial(*shown.presentedBy) && control(*shown.presentedBy))
        return control(*shown.presentedBy);
    // The full Font, Position and References palettes hang at their menu controls.
    switch (*shown.type) {
    case PaletteType::font:
        return control(PaletteType::fontEmphasis);
    case PaletteType::position:
        return control(PaletteType::editingTextPosition);
    case PaletteType::references:
        return control(PaletteType::references);
    default:
        return nullptr;
    }
}

void SelectionHUDView::showPopover(PaletteType type, DisplayMode mode, std::optional<PaletteType> presentedBy)
{
    // One popover at a time: the one open goes as the record is replaced.
    const int generation = ++m_generation;
    if (m_popover)
        m_popover->close();
    if (m_tip)
        m_tip->close();
    m_shownPopover = {type, mode, presentedBy};
    QWidget *anchor = popoverAnchor();
    const std::shared_ptr<TavloViewModel> viewModel = m_viewModel.lock();
    if (!anchor || !viewModel)
        return;
    auto palette = std::make_shared<Palette>(type, mode, false);
    PaletteEnvironment environment;
    environment.viewModel = viewModel.get();
    environment.paletteModel = viewModel->paletteModel.get().get();
    const Qt::Edge edge = viewModel->selectionHUDPopoverArrowOnBottomEdge.get() ? Qt::BottomEdge : Qt::TopEdge;
    QPointer<SelectionHUDView> self(this);
    m_popover = PalettePopovers::popover(palette, PaletteContainer::make({PaletteGroup::make({palette})}), environment, anchor, edge,
                                         [self, generation] {
                                             if (self)
                                                 self->popoverClosed(generation);
                                         });
    if (m_popover)
        m_popover->setProperty("hudPresentedBy", presentedBy ? PaletteTypes::rawValue(*presentedBy) : QString());
    if (m_host)
        m_host->setShowingPopover(true);
}

void SelectionHUDView::closePopover()
{
    if (m_popover)
        m_popover->close();
    else
        popoverClosed(m_generation);
}

void SelectionHUDView::popoverClosed(int generation)
{
    if (generation != m_generation || !m_shownPopover.isOpen())
        return;
    m_shownPopover.close();
    if (m_host)
        m_host->setShowingPopover(false);
    // The keyboard goes back to the text being edited, if any.
    if (const std::shared_ptr<TavloViewModel> viewModel = m_viewModel.lock())
        if (WindowControllerInterface *controller = viewModel->tavloWindowController())
            controller->resumeEditingTextArea();
}

QList<PaletteType> SelectionHUDView::relatedPaletteTypes(PaletteType kind) const
{
    const std::shared_ptr<TavloViewModel> viewModel = m_viewModel.lock();
    if (!viewModel)
        return {};
    const VTSelection *selection = viewModel->currentSelection();
    if (!selection || selection->count() == 0)
        return {kind};
    using T = PaletteType;
    switch (kind) {
    case T::color: {
        const ColorInspectorViewModel *colors = viewModel->selectionColorViewModel.get().get();
        switch (colors ? colors->colorDisplaySettingFromSelection() : ColorDisplaySetting::fill) {
        case ColorDisplaySetting::fill:
            return {T::color, T::fill, T::image, T::shadow};
        case ColorDisplaySetting::stroke:
            return {T::color, T::stroke, T::shadow};
        default:
            return {T::color};
        }
    }
    case T::font:
        return {T::font, T::editingTextPosition, T::label};
    case T::stroke:
        return {T::stroke, T::shadow};
    case T::styles:
        return {T::styles, T::color};
    case T::fontOnly:
    case T::fontSize:
    case T::fontEmphasis:
        return {T::font};
    case T::lineStroke:
        return {T::stroke};
    case T::editingTextPosition:
        return {};
    default:
        return {kind};
    }
}

void SelectionHUDView::addPaletteItems(QMenu &menu, PaletteType kind)
{
    QPointer<SelectionHUDView> self(this);
    for (PaletteType related : relatedPaletteTypes(kind)) {
        QAction *item = menu.addAction(PaletteTypes::image(related), PaletteTypes::title(related));
        item->setObjectName(QStringLiteral("hudPalette.") + PaletteTypes::rawValue(related));
        connect(item, &QAction::triggered, this, [self, kind, related] {
            if (!self)
                return;
            const std::shared_ptr<TavloViewModel> viewModel = self->m_viewModel.lock();
            if (!viewModel)
                return;
            // The colour palette opens on what the selection is about.
            if (kind == PaletteType::color)
                if (const auto &colors = viewModel->selectionColorViewModel.get())
                    colors->setDisplayMode(colors->colorDisplaySettingFromSelection());
            self->showPopover(related, DisplayMode::full, kind);
        });
    }
}

// Palette buttons and their menus -----------------------------------------------------------------

QWidget *SelectionHUDView::paletteButton(PaletteType kind)
{
    auto *button = new HUDButton(kind, m_viewModel, this);
    connect(button, &QAbstractButton::clicked, this, [this, kind] { showPopover(kind, DisplayMode::hud, std::nullopt); });
    button->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(button, &QWidget::customContextMenuRequested, this, [this, button, kind](const QPoint &at) {
        QMenu menu;
        fillContextMenu(menu, kind);
        if (!menu.isEmpty())
            menu.exec(button->mapToGlobal(at));
    });
    // The preview follows the values it shows.
    if (const std::shared_ptr<TavloViewModel> viewModel = m_viewModel.lock()) {
        QPointer<HUDButton> guarded(button);
        auto repaint = [guarded](int) {
            if (guarded)
                guarded->previewMayHaveChanged();
        };
        const InspectorViewModelList watched = {viewModel->selectionColorViewModel.get(), viewModel->strokeStyleViewModel.get(),
                                                viewModel->shapeViewModel.get(), viewModel->textStyleViewModel.get()};
        auto *tokens = new std::vector<NotificationToken>;
        for (const std::shared_ptr<InspectorViewModel> &inspector : watched)
            if (inspector)
                tokens->push_back(inspector->observeRefresh(repaint));
        connect(button, &QObject::destroyed, button, [tokens] { delete tokens; });
    }
    return button;
}

void SelectionHUDView::fillContextMenu(QMenu &menu, PaletteType kind)
{
    const std::shared_ptr<TavloViewModel> viewModel = m_viewModel.lock();
    if (viewModel)
        addPaletteItems(menu, kind);
    if (kind == PaletteType::styles)
        addStylesSection(menu);
}

void SelectionHUDView::addStylesSection(QMenu &menu)
{
    menu.addSeparator();
    const std::shared_ptr<TavloViewModel> viewModel = m_viewModel.lock();
    const std::shared_ptr<GraphicThemeViewModel> theme = viewModel ? viewModel->graphicThemeViewModel.get() : nullptr;
    if (theme) {
        QAction *clear = menu.addAction(tr("Clear Overrides"));
        clear->setObjectName(QStringLiteral("hudClearOverrides"));
        clear->setEnabled(theme->canvasSelectionHasThemeStyleOverrides());
        connect(clear, &QAction::triggered, this, [theme] { theme->clearCanvasSelectionThemeStyleOverrides(); });
    }
    QMenu *roles = menu.addMenu(tr("Role"));
    roles->setObjectName(QStringLiteral("hudRoleMenu"));
    GraphicList editable = theme ? theme->editableGraphics() : GraphicList();
    const bool anySolid = std::any_of(editable.begin(), editable.end(), [](const GraphicPtr &g) { return dynamic_cast<const SolidGraphic *>(g.get()); });
    const bool anyLine = std::any_of(editable.begin(), editable.end(), [](const GraphicPtr &g) { return dynamic_cast<const LineGraphic *>(g.get()); });
    for (const RoleSwitch &role : roleSwitches) {
        if (!role.title) {
            roles->addSeparator();
            continue;
        }
        QAction *item = roles->addAction(tr(role.title));
        item->setCheckable(true);
        if (theme) {
            const MultipleValues<GraphicRole> &shown = theme->role().currentValue();
            item->setChecked((shown.isOne() && shown.singleValue() == role.role)
                             || (shown.isMultiple() && shown.multipleSet() && shown.multipleSet()->count(role.role)));
            item->setEnabled(!editable.empty() && (role.needsLine ? anyLine : anySolid));
            connect(item, &QAction::triggered, this, [theme, value = role.role] {
                theme->role().setWrappedValue(MultipleValues<GraphicRole>::one(value));
            });
        }
    }
}

QWidget *SelectionHUDView::unlockButton()
{
    auto *button = new HUDButton(PaletteType::unlock, {}, this);
    // A read-only document keeps its locks: the button says why it does nothing.
    if (const std::shared_ptr<TavloViewModel> viewModel = m_viewModel.lock(); viewModel && viewModel->readOnly()) {
        button->setEnabled(false);
        button->setToolTip(ReadOnlyRule::refusalMessage());
    }
    connect(button, &QAbstractButton::clicked, this, [this] {
        const std::shared_ptr<TavloViewModel> viewModel = m_viewModel.lock();
        VTModel *canvas = viewModel ? viewModel->currentModel() : nullptr;
        VTSelection *selection = viewModel ? viewModel->currentSelection() : nullptr;
        if (canvas && selection)
            canvas->unlockGraphics(selection->selectedGraphics());
    });
    return button;
}

// Text controls -----------------------------------------------------------------------------------------

QWidget *SelectionHUDView::fontMenu()
{
    QPointer<SelectionHUDView> self(this);
    auto *button = new HUDMenuButton(picture(QStringLiteral("f.cursive"), *this), [self](QMenu &menu) {
        if (!self)
            return;
        const std::shared_ptr<TavloViewModel> viewModel = self->m_viewModel.lock();
        const std::shared_ptr<TextStyleViewModel> text = viewModel ? viewModel->textStyleViewModel.get() : nullptr;
        auto addFamily = [&menu, text](QMenu &into, const QString &family) {
            QAction *item = into.addAction(family);
            QObject::connect(item, &QAction::triggered, &menu, [text, family] {
                if (text) {
                    text->setFontFamilies({family});
                    text->updatePalette();
                }
            });
        };
        QStringList canvasFamilies;
        if (text)
            for (const VAFontDescriptor &descriptor : text->canvasFontDescriptors())
                if (!descriptor.family().isEmpty() && !canvasFamilies.contains(descriptor.family()))
                    canvasFamilies.append(descriptor.family());
        if (!canvasFamilies.isEmpty()) {
            menu.addAction(tr("Canvas Fonts"))->setEnabled(false);
            for (const QString &family : canvasFamilies)
                addFamily(menu, family);
            menu.addSeparator();
        }
        QMenu *all = menu.addMenu(tr("All Fonts"));
        for (const QString &family : QFontDatabase::families())
            if (!QFontDatabase::isPrivateFamily(family))
                addFamily(*all, family);
        // The font panel changes nothing itself: it only opens.
        QAction *panel = menu.addAction(tr("Show Fonts"));
        panel->setObjectName(QStringLiteral("hudShowFonts"));
        QObject::connect(panel, &QAction::triggered, &menu, [viewModel] {
            if (WindowControllerInterface *window = viewModel ? viewModel->tavloWindowController() : nullptr)
                window->showFontPanel();
        });
        menu.addSeparator();
        self->addPaletteItems(menu, PaletteType::fontOnly);
    }, this);
    button->setObjectName(QStringLiteral("hud.fontOnly"));
    button->setToolTip(PaletteTypes::title(PaletteType::fontOnly));
    return button;
}

QWidget *SelectionHUDView::emphasisMenu()
{
    QPointer<SelectionHUDView> self(this);
    auto *button = new HUDMenuButton(PaletteTypes::image(PaletteType::fontEmphasis), [self](QMenu &menu) {
        const std::shared_ptr<TavloViewModel> viewModel = self ? self->m_viewModel.lock() : nullptr;
        const std::shared_ptr<TextStyleViewModel> text = viewModel ? viewModel->textStyleViewModel.get() : nullptr;
        if (!text)
            return;
        emphasisSwitch(menu, tr("Bold"), text->bold());
        emphasisSwitch(menu, tr("Italic"), text->italic());
        emphasisSwitch(menu, tr("Underline"), text->underline());
        emphasisSwitch(menu, tr("Strikethrough"), text->strikethrough());
        menu.addSeparator();
        self->addPaletteItems(menu, PaletteType::fontEmphasis);
    }, this);
    button->setObjectName(QStringLiteral("hud.fontEmphasis"));
    button->setToolTip(PaletteTypes::title(PaletteType::fontEmphasis));
    return button;
}

QWidget *SelectionHUDView::alignmentMenu()
{
    auto *holder = new QWidget(this);
    holder->setObjectName(QStringLiteral("hud.editingTextPosition"));
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    QPointer<SelectionHUDView> self(this);
    auto *button = new HUDMenuButton(PaletteTypes::image(PaletteType::editingTextPosition), [self](QMenu &menu) {
        const std::shared_ptr<TavloViewModel> viewModel = self ? self->m_viewModel.lock() : nullptr;
        const std::shared_ptr<TextPositionViewModel> position = viewModel ? viewModel->textPositionViewModel.get() : nullptr;
        if (!position)
            return;
        static const char *const titles[] = {QT_TR_NOOP("Align Left"), QT_TR_NOOP("Align Center"), QT_TR_NOOP("Align Right"),
                                             QT_TR_NOOP("Align Justified")};
        for (const TextPositionItem &entry : horizontalAlignmentItems()) {
            QAction *item = menu.addAction(textPositionPicture(entry.imageName), tr(titles[entry.value]));
            item->setToolTip(entry.toolTip);
            QObject::connect(item, &QAction::triggered, &menu, [position, value = entry.value] {
                position->paragraphAlignment().setWrappedValue(
                    MultipleValues<VTTextHorizontalAlignment>::one(VTTextHorizontalAlignment(value)));
            });
        }
        menu.setToolTipsVisible(true);
        menu.addSeparator();
        self->addPaletteItems(menu, PaletteType::editingTextPosition);
    }, this);
    button->setObjectName(QStringLiteral("hudAlignmentMenu"));
    button->setToolTip(PaletteTypes::title(PaletteType::editingTextPosition));
    row->addWidget(button);
    // How the text flows in its shape, beside its alignment: a picture-only pop-up the size of
    // the bar's other controls.
    if (const std::shared_ptr<TavloViewModel> viewModel = m_viewModel.lock())
        if (const std::shared_ptr<TextPositionViewModel> &position = viewModel->textPositionViewModel.get()) {
            auto *flow = new TextFlowPicker(position, true, holder);
            flow->setObjectName(QStringLiteral("hudTextFlow"));
            flow->setAutoRaise(true);
            flow->setFocusPolicy(Qt::NoFocus);
            flow->setFixedSize(HUDButtonSize, HUDButtonSize);
            row->addWidget(flow);
        }
    return holder;
}

QWidget *SelectionHUDView::symbolMenu()
{
    QPointer<SelectionHUDView> self(this);
    auto *button = new HUDMenuButton(picture(QStringLiteral("squareshape.controlhandles.on.squareshape.controlhandles"), *this),
                                     [self](QMenu &menu) {
        const std::shared_ptr<TavloViewModel> viewModel = self ? self->m_viewModel.lock() : nullptr;
        const std::shared_ptr<ReferenceViewModel> references = viewModel ? viewModel->referenceViewModel.get() : nullptr;
        const VTSelection *selection = viewModel ? viewModel->currentSelection() : nullptr;
        if (!references || !selection)
            return;
        auto add = [&](const char *image, const QString &title, const char *name, void (ReferenceViewModel::*call)()) {
            QAction *item = menu.addAction(picture(QString::fromLatin1(image), *self), title);
            item->setObjectName(QString::fromLatin1(name));
            QObject::connect(item, &QAction::triggered, &menu, [references, call] { ((*references).*call)(); });
        };
        if (selection->count() == 1) {
            add("pencil", tr("Edit Symbol"), "hudEditSymbol", &ReferenceViewModel::editReferenceGraphic);
            menu.addSeparator();
        }
        add("eraser.line.dashed", tr("Discard Overrides"), "hudDiscardOverrides", &ReferenceViewModel::resetInheritance);
        add("square.and.arrow.up", tr("Update Symbol"), "hudUpdateSymbol", &ReferenceViewModel::updateReferenceFromInstance);
        add("arrow.trianglehead.branch", tr("Detach"), "hudDetach", &ReferenceViewModel::breakReferenceLink);
        menu.addSeparator();
        self->addPaletteItems(menu, PaletteType::references);
    }, this);
    button->setObjectName(QStringLiteral("hud.references"));
    button->setToolTip(PaletteTypes::title(PaletteType::references));
    return button;
}

// The bar ---------------------------------------------------------------------------------------------

void SelectionHUDView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bar = QRectF(rect()).adjusted(shadowMargin, shadowMargin, -shadowMargin, -shadowMargin);
    const double radius = HUDButtonSize / 2.0;
    // The outer shadow, a little below the bar, then the bar and its fine inner rim.
    const bool dark = PaletteColors::isDark(palette());
    for (int step = shadowMargin; step >= 1; --step) {
        QPainterPath halo;
        halo.addRoundedRect(bar.adjusted(-step, -step + 2, step, step + 2), radius + step, radius + step);
        painter.fillPath(halo, QColor(0, 0, 0, (dark ? 36 : 18) / step));
    }
    QPainterPath shape;
    shape.addRoundedRect(bar, radius, radius);
    painter.fillPath(shape, PaletteColors::controlBackground(palette()));
    painter.setPen(QPen(QColor(0, 0, 0, dark ? 110 : 40), dark ? 1 : 0.75));
    painter.drawPath(shape);
}

void SelectionHUDView::mousePressEvent(QMouseEvent *event)
{
    // A click on the bar between controls does nothing, and does not reach the canvas.
    event->accept();
}

void SelectionHUDView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The first bar ever shown brings its tip, once placed.
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && !m_controls.empty() && !m_tip)
            m_tip = SelectionHUDTip::showOnce(this);
    });
}

void SelectionHUDView::hideEvent(QHideEvent *event)
{
    if (m_tip)
        m_tip->close();
    QWidget::hideEvent(event);
}

void SelectionHUDView::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // The tip stays under the bar wherever the selection takes it.
    if (m_tip)
        m_tip->move(mapToGlobal(QPoint(0, height())));
}
