#include "StylesPalette.h"

#include "StyleTypeIdentifiers.h"
#include "ThemePicker.h"
#include "ThemeViewModel.h"

#include <TavloUI/Controls/InkedPicture.h>
#include <TavloUI/Inspectors/InspectorRows.h>
#include <TavloUI/PaletteControls/PaletteAlert.h>
#include <TavloUI/PaletteControls/PaletteButtons.h>
#include <TavloUI/PaletteControls/PaletteCheckBox.h>
#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/PaletteControls/PaletteLabel.h>
#include <TavloUI/PaletteControls/PalettePickers.h>
#include <TavloUI/Palettes/Palette.h>
#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/Palettes/PaletteContent.h>
#include <TavloUI/ViewModel/TavloViewModel.h>
#include <TavloUI/ViewModel/WindowControllerInterface.h>

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Styles/StylesManager.h>
#include <TavloShapes/Styles/StyleType.h>

#include <QtCore/QMimeData>
#include <QtGui/QDrag>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QDialog>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>

#include <algorithm>

using namespace InspectorRows;

namespace {

constexpr int tileSize = 52;
constexpr int gridSpacing = 8;
/// What the base style shows for a number: a half-filled circle, which our fonts carry.
const QString baseStyleSymbol = QStringLiteral("\u25D0");

/// What each kind of saved styles is called, where the manager keeps it, how it is dragged.
struct KindInfo
{
    StylesManager::Kind kind;
    const char *word;
    const VFType &(*dragType)();
};

const KindInfo &kindInfo(StylesPaletteMode mode)
{
    static const KindInfo kinds[] = {{StylesManager::Kind::Shape, "Shape", &UTType::shapeStyle},
                                     {StylesManager::Kind::Line, "Line", &UTType::lineStyle},
                                     {StylesManager::Kind::Text, "Text", &UTType::textStyle}};
    return kinds[size_t(mode)];
}

StylesManager::Kind kindOf(StylesPaletteMode mode)
{
    return kindInfo(mode).kind;
}

/// Tiles laid out left to right in rows of equal cells, as many a row as the width holds.
class StyleGrid : public QWidget
{
public:
    using QWidget::QWidget;
    void add(SavedStyleItem *item)
    {
        item->setParent(this);
        m_items.push_back(item);
    }
    /// Puts the tiles in the order of `styles` when they show exactly those styles, so a list
    /// reordered under a running drag keeps the tiles (the dragged one among them). Answers
    /// false, changing nothing, when the styles differ.
    bool reorder(const GraphicList &styles)
    {
        if (styles.size() != m_items.size())
            return false;
        std::vector<SavedStyleItem *> ordered;
        ordered.reserve(styles.size());
        for (const GraphicPtr &style : styles) {
            const auto found = std::find_if(m_items.begin(), m_items.end(), [&](SavedStyleItem *item) { return item->style() == style; });
            if (found == m_items.end())
                return false;
            ordered.push_back(*found);
        }
        m_items = std::move(ordered);
        for (SavedStyleItem *item : m_items)
            item->refresh();
        layoutItems();
        return true;
    }
    int columns(int width) const { return std::max(1, (width - 2 * gridSpacing + gridSpacing) / (tileSize + gridSpacing)); }
    int heightForWidth(int width) const override
    {
        const int perRow = columns(width);
        const int rows = (int(m_items.size()) + perRow - 1) / perRow;
        return 2 * gridSpacing + rows * tileSize + std::max(0, rows - 1) * gridSpacing;
    }
    bool hasHeightForWidth() const override { return true; }
    QSize sizeHint() const override { return QSize(tileSize + 2 * gridSpacing, heightForWidth(width())); }

protected:
    void resizeEvent(QResizeEvent *) override { layoutItems(); }

private:
    void layoutItems()
    {
        const int perRow = columns(width());
        for (size_t i = 0; i < m_items.size(); ++i) {
            const int column = int(i) % perRow;
            const int line = int(i) / perRow;
            m_items[i]->setGeometry(gridSpacing + column * (tileSize + gridSpacing), gridSpacing + line * (tileSize + gridSpacing),
                                    tileSize, tileSize);
        }
        setMinimumHeight(heightForWidth(width()));
    }

    std::vector<SavedStyleItem *> m_items;
};

} // namespace

QString StyleDragTypes::forMode(StylesPaletteMode mode)
{
    return kindInfo(mode).dragType().identifier;
}

GraphicList relocatedStyles(GraphicList list, size_t from, size_t to)
{
    if (from >= list.size() || to >= list.size() || from == to)
        return list;
    GraphicPtr moving = list[from];
    list.erase(list.begin() + std::ptrdiff_t(from));
    list.insert(list.begin() + std::ptrdiff_t(to), std::move(moving));
    return list;
}

// ThemeStylePreview ---------------------------------------------------------------------------------

ThemeStylePreview::ThemeStylePreview(std::shared_ptr<GraphicThemeViewModel> viewModel, GraphicPtr style, QWidget *parent)
    : QWidget(parent), m_viewModel(std::move(viewModel)), m_style(std::move(style))
{
    auto *stack = column(SpacingConstants::small);
    m_button = new QToolButton;
    m_button->setObjectName(QStringLiteral("themeStylePreviewButton"));
    m_button->setAutoRaise(true);
    m_button->setFixedSize(32, 32);
    m_button->setIconSize(QSize(20, 20));
    connect(m_button, &QToolButton::clicked, this, [this] { m_viewModel->applyThemeStyle(m_style); });
    stack->addWidget(m_button, 0, Qt::AlignHCenter);
    m_number = new PaletteLabel(numberText(), PaletteColors::secondaryLabel(palette()));
    m_number->setObjectName(QStringLiteral("themeStylePreviewNumber"));
    QFont footnote = m_number->font();
    footnote.setPointSizeF(footnote.pointSizeF() * 0.85);
    m_number->setFont(footnote);
    m_number->setAlignment(Qt::AlignHCenter);
    // As wide for one digit as for the symbol: each also holds the other's width.
    const QFontMetrics metrics(footnote);
    m_number->setMinimumWidth(std::max(metrics.horizontalAdvance(QStringLiteral("0")), metrics.horizontalAdvance(baseStyleSymbol)));
    stack->addWidget(m_number, 0, Qt::AlignHCenter);
    setLayout(stack);
    refresh();
}

QString ThemeStylePreview::numberText() const
{
    const VTModelPtr theme = m_viewModel->theme();
    if (theme) {
        const auto variants = theme->variants();
        for (size_t i = 0; i < variants.size(); ++i)
            if (variants[i] == m_style)
                return QString::number(i + 1);
    }
    return baseStyleSymbol;
}

bool ThemeStylePreview::isMarkedSelected() const
{
    const auto &selected = m_viewModel->selectedThemeStyles();
    return selected && selected->count(m_style) > 0;
}

void ThemeStylePreview::refresh()
{
    const bool disabled = m_viewModel->styleIsDisabled();
    const bool selected = isMarkedSelected();
    const QColor border = selected ? PaletteColors::controlAccent(palette()) : QColor(Qt::gray);
    const QColor fill = disabled ? PaletteColors::controlBackgroundDisabled(palette()) : palette().color(QPalette::Base);
    const QString sheet = QStringLiteral("QToolButton { background: %1; border: %2px solid %3; border-radius: 5px; padding: 6px; }")
                              .arg(fill.name(QColor::HexArgb))
                              .arg(selected ? 3 : 1)
                              .arg(border.name(QColor::HexArgb));
    if (sheet != m_button->styleSheet())
        m_button->setStyleSheet(sheet);
    const QImage preview = m_viewModel->themePreview(m_style);
    if (preview.cacheKey() != m_shownPreview || preview.isNull()) {
        m_button->setIcon(QIcon(QPixmap::fromImage(preview)));
        m_shownPreview = preview.cacheKey();
    }
    m_button->setEnabled(!disabled);
    m_button->setProperty("selectedStyle", selected);
    m_number->setText(numberText());
}

// GraphicThemeStylePicker ---------------------------------------------------------------------------

GraphicThemeStylePicker::GraphicThemeStylePicker(std::shared_ptr<GraphicThemeViewModel> viewModel, QWidget *parent)
    : QWidget(parent), m_viewModel(std::move(viewModel))
{
    setObjectName(QStringLiteral("graphicThemeStylePicker"));
    auto *stack = column(SpacingConstants::normal);
    auto *top = row(SpacingConstants::small);
    const std::shared_ptr<GraphicThemeViewModel> model = m_viewModel;
    ControlBinding<MultipleValues<bool>> follow(
        [model] { return checkboxValue(model->style().wrappedValue()); },
        [model](const MultipleValues<bool> &value) {
            if (!value.isOne())
                return;
            if (*value.singleValue())
                model->resetTheme();
            else
                model->clearTheme();
        },
        [model](ControlBinding<MultipleValues<bool>>::Observer observer) {
            return model->observeRefresh([model, observer](int) { observer(checkboxValue(model->style().wrappedValue())); });
        });
    auto *box = new PaletteCheckBox(QString(), follow);
    box->setObjectName(QStringLiteral("useCanvasStylesCheckBox"));
    box->setFixedHeight(14);
    m_checkBox = box;
    top->addWidget(box);
    m_title = new QLabel;
    m_title->setObjectName(QStringLiteral("useCanvasStylesTitle"));
    m_title->setTextFormat(Qt::RichText);
    top->addWidget(m_title);
    top->addStretch(1);
    m_gearMenu = new QMenu(this);
    m_gearMenu->setObjectName(QStringLiteral("themeStyleGearMenu"));
    connect(m_gearMenu, &QMenu::aboutToShow, this, [this] { fillGearMenu(); });
    fillGearMenu();
    top->addWidget(InspectorRows::secondaryGearButton(m_gearMenu, QStringLiteral("themeStyleGearButton")));
    stack->addLayout(top);
    m_strip = new QScrollArea;
    m_strip->setObjectName(QStringLiteral("themeVariantStrip"));
    m_strip->setFrameShape(QFrame::NoFrame);
    m_strip->setWidgetResizable(true);
    m_strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_strip->setFixedHeight(64);
    stack->addWidget(m_strip);
    setLayout(stack);
    m_refreshToken = m_viewModel->observeRefresh([this](int) { refresh(); });
    refresh();
}

QString GraphicThemeStylePicker::plainTitle(const MultipleValues<GraphicPtr> &style)
{
    if (style.isNone() || (style.isOne() && *style.singleValue() == GraphicThemeViewModel::ignoreThemePlaceholder()))
        return QStringLiteral("Use canvas styles");
    return QStringLiteral("Use canvas styles: ");
}

QString GraphicThemeStylePicker::boldTitle() const
{
    TavloViewModel *window = m_viewModel->viewModel();
    VTModel *canvas = window ? window->currentModel() : nullptr;
    const VTModelPtr theme = canvas ? canvas->theme() : nullptr;
    if (!theme)
        return {};
    const MultipleValues<GraphicPtr> &style = m_viewModel->style().wrappedValue();
    const auto variants = theme->variants();
    auto variantAt = [&variants](const GraphicPtr &g) {
        const auto found = std::find(variants.begin(), variants.end(), g);
        return found == variants.end() ? -1 : int(found - variants.begin());
    };
    if (style.isMultiple() && style.multipleSet()) {
        for (const GraphicPtr &value : *style.multipleSet())
            if (value == GraphicThemeViewModel::ignoreThemePlaceholder() || variantAt(value) >= 0)
                return QStringLiteral("(mixed selection)");
        return QStringLiteral("Base Style (mixed)");
    }
    if (!style.isOne() || *style.singleValue() == GraphicThemeViewModel::ignoreThemePlaceholder())
        return {};
    const GraphicPtr &single = *style.singleValue();
    if (const int index = variantAt(single); index >= 0)
        return QStringLiteral("Variant ") + QString::number(index + 1);
    if (single != GraphicThemeViewModel::baseStylePlaceholder())
        return QStringLiteral("Base Style (mixed)");
    const std::optional<GraphicPtr> &base = m_viewModel->baseStyle().wrappedValue().singleValue();
    if (base) {
        const std::pair<GraphicPtr, const char *> names[] = {{theme->solidGraphic(), "Base Style (Shape)"},
                                                             {theme->textGraphic(), "Base Style (Text)"},
                                                             {theme->labelGraphic(), "Base Style (Label)"},
                                                             {theme->lineGraphic(), "Base Style (Line)"},
                                                             {theme->connectionLineGraphic(), "Base Style (Connection)"}};
        for (const auto &[graphic, name] : names)
            if (graphic && graphic == *base)
                return QString::fromLatin1(name);
    }
    return QStringLiteral("Base Style (mixed)");
}

MultipleValues<bool> GraphicThemeStylePicker::checkboxValue(const MultipleValues<GraphicPtr> &style)
{
    const GraphicPtr &ignore = GraphicThemeViewModel::ignoreThemePlaceholder();
    if (style.isNone())
        return MultipleValues<bool>::one(false);
    if (style.isOne())
        return MultipleValues<bool>::one(*style.singleValue() != ignore);
    if (style.multipleSet() && style.multipleSet()->count(ignore))
        return MultipleValues<bool>::multiple();
    return MultipleValues<bool>::one(true);
}

void GraphicThemeStylePicker::fillGearMenu()
{
    m_gearMenu->clear();
    // clear() keeps the submenus it made before.
    for (QMenu *old : m_gearMenu->findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly))
        delete old;
    const std::shared_ptr<GraphicThemeViewModel> model = m_viewModel;
    QAction *clear = m_gearMenu->addAction(tr("Clear Overrides"), this, [model] { model->clearCanvasSelectionThemeStyleOverrides(); });
    clear->setObjectName(QStringLiteral("clearOverrides"));
    clear->setEnabled(model->canvasSelectionHasThemeStyleOverrides());
    if (!model->isInspectingToolGraphics()) {
        QMenu *roles = m_gearMenu->addMenu(tr("Role"));
        roles->setObjectName(QStringLiteral("roleMenu"));
        const GraphicList editable = model->editableGraphics();
        const bool solids = std::any_of(editable.begin(), editable.end(),
                                        [](const GraphicPtr &g) { return dynamic_cast<const SolidGraphic *>(g.get()); });
        const bool lines = std::any_of(editable.begin(), editable.end(),
                                       [](const GraphicPtr &g) { return dynamic_cast<const LineGraphic *>(g.get()); });
        const auto current = model->role().wrappedValue().allValues();
        const struct
        {
            QString title;
            GraphicRole role;
            bool line;
        } items[] = {{tr("Shape"), GraphicRole::Shape, false},
                     {tr("Text"), GraphicRole::Text, false},
                     {tr("Label"), GraphicRole::Label, false},
                     {tr("Line"), GraphicRole::Line, true},
                     {tr("Connection"), GraphicRole::Connection, true}};
        for (const auto &item : items) {
            if (item.role == GraphicRole::Line)
                roles->addSeparator();
            QAction *action = roles->addAction(item.title);
            action->setCheckable(true);
            action->setChecked(current && current->count(item.role));
            action->setEnabled(item.line ? lines : solids);
            const GraphicRole role = item.role;
            connect(action, &QAction::triggered, this, [model, role] {
                model->role().setWrappedValue(MultipleValues<GraphicRole>::one(role));
                model->updatePalette();
            });
        }
    }
    m_gearMenu->addSeparator();
    TavloViewModel *window = model->viewModel();
    WindowControllerInterface *controller = window ? window->tavloWindowController() : nullptr;
    if (window) {
        QAction *choose = m_gearMenu->addAction(tr("Choose Theme\u2026"));
        choose->setObjectName(QStringLiteral("chooseTheme"));
        connect(choose, &QAction::triggered, this, [model] {
            TavloViewModel *owner = model->viewModel();
            if (const std::shared_ptr<ThemeViewModel> themes = owner ? owner->themeViewModel.get() : nullptr)
                presentThemePickerSheet(*themes);
        });
        const std::shared_ptr<ThemeViewModel> themes = window->themeViewModel.get();
        const bool shown = themes ? themes->isThemeEditorVisible() : controller && controller->isThemeEditorVisible();
        QAction *editor = m_gearMenu->addAction(shown ? tr("Close Canvas Styles Editor") : tr("Show Canvas Styles Editor"));
        editor->setObjectName(QStringLiteral("toggleThemeEditor"));
        connect(editor, &QAction::triggered, this, [model] {
            TavloViewModel *owner = model->viewModel();
            if (WindowControllerInterface *target = owner ? owner->tavloWindowController() : nullptr)
                target->toggleThemeEditor();
        });
    }
}

void GraphicThemeStylePicker::rebuildStrip()
{
    const VTModelPtr theme = m_viewModel->theme();
    m_stripTheme = theme.get();
    m_stripVariants = theme ? theme->variants().size() : 0;
    m_strip->setVisible(bool(theme));
    auto *content = new QWidget;
    auto *line = row(SpacingConstants::small);
    line->addWidget(new ThemeStylePreview(m_viewModel, GraphicThemeViewModel::baseStylePlaceholder()));
    if (theme)
        for (const auto &variant : theme->variants())
            line->addWidget(new ThemeStylePreview(m_viewModel, GraphicPtr(variant)));
    line->addStretch(1);
    content->setLayout(line);
    m_strip->setWidget(content);
}

void GraphicThemeStylePicker::refresh()
{
    const MultipleValues<GraphicPtr> &style = m_viewModel->style().wrappedValue();
    const QString bold = boldTitle();
    m_title->setText(plainTitle(style).toHtmlEscaped() + (bold.isEmpty() ? QString() : QStringLiteral("<b>%1</b>").arg(bold.toHtmlEscaped())));
    m_checkBox->setEnabled(!m_viewModel->themeCheckboxIsDisabled());
    m_title->setEnabled(!m_viewModel->themeCheckboxIsDisabled());
    const VTModelPtr theme = m_viewModel->theme();
    if (theme.get() != m_stripTheme || (theme ? theme->variants().size() : 0) != m_stripVariants || !m_strip->widget())
        rebuildStrip();
    ThemeStylePreview *selected = nullptr;
    for (ThemeStylePreview *preview : m_strip->findChildren<ThemeStylePreview *>()) {
        preview->refresh();
        if (!selected && preview->isMarkedSelected())
            selected = preview;
    }
    if (selected)
        m_strip->ensureWidgetVisible(selected);
}

// SavedStyleItem ------------------------------------------------------------------------------------

SavedStyleItem::SavedStyleItem(StylesPalette &palette, GraphicPtr style, QWidget *parent)
    : QWidget(parent), m_palette(palette), m_style(std::move(style))
{
    setObjectName(QStringLiteral("savedStyleItem"));
    // Reached with Tab, so that the menu key and Shift+F10 can open its menu; a click leaves
    // the keyboard where it was.
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(tileSize, tileSize);
    setAcceptDrops(true);
    setToolTip(m_style->graphicName());
    m_menu = new QMenu(this);
    QAction *remove = m_menu->addAction(tr("Delete"));
    remove->setObjectName(QStringLiteral("deleteStyle"));
    const GraphicPtr kept = m_style;
    connect(remove, &QAction::triggered, this, [kept] { StylesManager::shared().removeStyle(kept.get()); });
    QAction *rename = m_menu->addAction(tr("Rename"));
    rename->setObjectName(QStringLiteral("renameStyle"));
    connect(rename, &QAction::triggered, this, [this] { this->rename(); });
    connect(m_menu, &QMenu::aboutToHide, this, [this] {
        m_menuPresented = false;
        update();
    });
    // The border turns blue while the menu is open, however it closes.
    // A click opens the menu at the pointer, a request from the keyboard at the tile.
    onRightClick(this, [this](const QPoint &at) {
        m_menuPresented = true;
        update();
        m_menu->popup(at);
    });
}

void SavedStyleItem::refresh()
{
    setToolTip(m_style->graphicName());
    update();
}

void SavedStyleItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double pixel = 1.0 / devicePixelRatioF();
    // Blue and thick while its menu is open; in the accent colour while it has the keyboard.
    const bool focused = !m_menuPresented && hasFocus();
    const double border = m_menuPresented ? 4 * pixel : focused ? 2 * pixel : pixel;
    const QRectF tile = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    const QColor edge = m_menuPresented ? QColor(0, 122, 255) : focused ? PaletteColors::controlAccent(palette()) : QColor(Qt::gray);
    painter.setPen(QPen(edge, border));
    painter.setBrush(palette().color(QPalette::Base));
    painter.drawRoundedRect(tile, 5, 5);
    const QImage image = StylesManager::shared().previewImage(m_style.get());
    if (!image.isNull())
        painter.drawImage(QRectF(rect()).adjusted(4, 4, -4, -4), image);
}

void SavedStyleItem::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressAt = event->position().toPoint();
}

void SavedStyleItem::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressAt || (event->position().toPoint() - *m_pressAt).manhattanLength() < QApplication::startDragDistance())
        return;
    m_pressAt.reset();
    // The palette runs the drag: this tile may be gone when it ends.
    m_palette.dragStyle(*this);
}

void SavedStyleItem::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressAt)
        return;
    m_pressAt.reset();
    m_palette.viewModel()->applySavedStyle(*m_style);
}

void SavedStyleItem::contextMenuEvent(QContextMenuEvent *event)
{
    // The right click opened the tile's menu already; the request goes no further.
    event->accept();
}

void SavedStyleItem::dragEnterEvent(QDragEnterEvent *event)
{
    if (!event->mimeData()->hasFormat(StyleDragTypes::forMode(m_palette.viewModel()->stylesPaletteMode()))) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    m_palette.relocateDraggedStyle(m_style);
}

void SavedStyleItem::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasFormat(StyleDragTypes::forMode(m_palette.viewModel()->stylesPaletteMode()))) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void SavedStyleItem::dropEvent(QDropEvent *event)
{
    if (!event->mimeData()->hasFormat(StyleDragTypes::forMode(m_palette.viewModel()->stylesPaletteMode()))) {
        event->ignore();
        return;
    }
    m_palette.setDragging(nullptr);
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void SavedStyleItem::rename()
{
    auto *sheet = new QDialog(window());
    sheet->setObjectName(QStringLiteral("styleNameSheet"));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    auto *form = new QFormLayout(sheet);
    auto *field = new QLineEdit(m_style->graphicName());
    field->setObjectName(QStringLiteral("styleNameField"));
    field->setFixedWidth(300);
    form->addRow(tr("Save Style As:"), field);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *save = new QPushButton(tr("Save"));
    save->setObjectName(QStringLiteral("saveStyleName"));
    auto *cancel = new QPushButton(tr("Cancel"));
    cancel->setObjectName(QStringLiteral("cancelStyleName"));
    // Neither button answers Return: it only ends editing in the field.
    for (QPushButton *button : {save, cancel}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    form->addRow(buttons);
    const GraphicPtr style = m_style;
    connect(save, &QPushButton::clicked, sheet, [sheet, field, style] {
        StylesManager::shared().renameStyle(*style, field->text());
        sheet->close();
    });
    connect(cancel, &QPushButton::clicked, sheet, &QDialog::close);
    sheet->open();
}

// StylesPalette -------------------------------------------------------------------------------------

StylesPalette::StylesPalette(const PaletteEnvironment &environment, DisplayMode mode, QWidget *parent)
    : QWidget(parent), m_mode(mode)
{
    setObjectName(QStringLiteral("stylesPalette"));
    m_window = dynamic_cast<TavloViewModel *>(environment.viewModel);
    m_viewModel = m_window ? m_window->graphicThemeViewModel.get() : nullptr;
    auto *stack = column(SpacingConstants::normal);
    setLayout(stack);
    if (!m_viewModel)
        return;
    stack->addWidget(new GraphicThemeStylePicker(m_viewModel));
    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    stack->addWidget(divider);

    auto *header = row(SpacingConstants::small);
    auto *heart = new QLabel;
    heart->setPixmap(picture(QStringLiteral("heart")).pixmap(12, 12));
    header->addWidget(heart);
    header->addWidget(new PaletteLabel(tr("Favorite Styles")));
    header->addStretch(1);
    auto *actions = new QMenu(this);
    m_deleteAll = actions->addAction(QString());
    m_deleteAll->setObjectName(QStringLiteral("deleteAllStyles"));
    connect(m_deleteAll, &QAction::triggered, this, [this] {
        // Made for each request, as its title names the kind shown then.
        if (m_alert)
            m_alert->deleteLater();
        const ControlBinding<bool> presented = ControlBinding<bool>::constant(false);
        m_alert = new AlertWithAccessory(this, deleteAllTitle(), presented,
                                         {{tr("Delete All"), [this] { deleteAllStyles(); }}, {tr("Cancel"), [] {}}},
                                         tr("This cannot be undone."));
        presented.setValue(true);
    });
    header->addWidget(InspectorRows::secondaryGearButton(actions, QStringLiteral("favoriteStylesGearButton")));
    stack->addLayout(header);

    using Picker = TahoePicker<StylesPaletteMode>;
    const std::shared_ptr<GraphicThemeViewModel> model = m_viewModel;
    ControlBinding<StylesPaletteMode> kind(
        [model] { return model->stylesPaletteMode(); }, [model](const StylesPaletteMode &mode) { model->setStylesPaletteMode(mode); },
        [model](ControlBinding<StylesPaletteMode>::Observer observer) { return model->observeStylesPaletteMode(observer); });
    auto *picker = new Picker(kind, {{tr("Shape"), StylesPaletteMode::shape},
                                     {tr("Line"), StylesPaletteMode::line},
                                     {tr("Text"), StylesPaletteMode::text}});
    picker->setObjectName(QStringLiteral("stylesKindPicker"));
    picker->setToolTip(tr("Shape Styles, Line Styles or Text Styles"));
    stack->addWidget(picker);

    m_list = new QScrollArea;
    m_list->setObjectName(QStringLiteral("favoriteStylesList"));
    m_list->setWidgetResizable(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setFixedHeight(mode == DisplayMode::medium ? 146 : 266);
    m_list->setFrameShape(QFrame::Box);
    m_list->setStyleSheet(QStringLiteral("QScrollArea#favoriteStylesList { border: 1px solid %1; }")
                              .arg(PaletteColors::separator(palette()).name(QColor::HexArgb)));
    stack->addWidget(m_list);
    stack->addStretch(1);

    m_managerObserver = StylesManager::shared().addChangeObserver([this](const StylesManager &) {
        if (!m_renderingPreviews)
            rebuildList();
    });
    m_modeToken = m_viewModel->observeStylesPaletteMode([this](StylesPaletteMode) { rebuildList(); });
    rebuildList();
}

StylesPalette::~StylesPalette()
{
    if (m_managerObserver >= 0)
        StylesManager::shared().removeChangeObserver(m_managerObserver);
}

const GraphicList &StylesPalette::styles() const
{
    return StylesManager::shared().styles(kindOf(m_viewModel->stylesPaletteMode()));
}

void StylesPalette::setStyles(GraphicList styles)
{
    StylesManager::shared().setStyles(kindOf(m_viewModel->stylesPaletteMode()), std::move(styles));
}

void StylesPalette::dragStyle(SavedStyleItem &tile)
{
    const GraphicPtr style = tile.style();
    setDragging(style);
    // Owned by the palette, which outlives the tiles the drag reorders; Qt deletes it once
    // the drag has ended.
    auto *drag = new QDrag(this);
    auto *data = new QMimeData;
    data->setData(StyleDragTypes::forMode(m_viewModel->stylesPaletteMode()), QByteArray::number(style->uniqueID()));
    drag->setMimeData(data);
    drag->setPixmap(tile.grab());
    drag->exec(Qt::MoveAction);
}

void StylesPalette::relocateDraggedStyle(const GraphicPtr &target)
{
    if (!m_dragging || m_dragging == target)
        return;
    const GraphicList &list = styles();
    const auto from = std::find(list.begin(), list.end(), m_dragging);
    const auto to = std::find(list.begin(), list.end(), target);
    // A style left over from a drag of another kind, or of one that ended elsewhere, moves nothing.
    if (from == list.end() || to == list.end())
        return;
    setStyles(relocatedStyles(list, size_t(from - list.begin()), size_t(to - list.begin())));
}

QString StylesPalette::kindWord() const
{
    return tr(kindInfo(m_viewModel->stylesPaletteMode()).word);
}

QString StylesPalette::deleteAllTitle() const
{
    return QStringLiteral("Delete All Favorite ") + kindWord() + QStringLiteral(" Styles");
}

void StylesPalette::deleteAllStyles()
{
    StylesManager::shared().removeAllStyles(kindOf(m_viewModel->stylesPaletteMode()));
}

void StylesPalette::retitle()
{
    m_deleteAll->setText(tr("Delete All Favorite %1 Styles").arg(kindWord()));
    m_deleteAll->setEnabled(!styles().empty());
}

void StylesPalette::rebuildList()
{
    retitle();
    // Styles saved without a picture get one drawn here; the manager keeps it.
    m_renderingPreviews = true;
    for (const GraphicPtr &style : GraphicList(styles()))
        if (StylesManager::shared().previewImage(style.get()).isNull())
            StylesManager::shared().setPreviewImage(style.get(), ThemeViewModel::generateStylePreview(*style));
    m_renderingPreviews = false;
    const GraphicList &list = styles();
    if (auto *shown = dynamic_cast<StyleGrid *>(m_list->widget()); shown && shown->reorder(list))
        return;
    if (list.empty()) {
        auto *empty = new QWidget;
        auto *line = row(0);
        line->addStretch(1);
        auto *text = new QLabel(QStringLiteral("No ") + kindWord().toLower() + QStringLiteral(" styles saved"));
        text->setObjectName(QStringLiteral("noStylesSaved"));
        text->setStyleSheet(QStringLiteral("color: gray;"));
        line->addWidget(text);
        line->addStretch(1);
        empty->setLayout(line);
        showList(empty);
        return;
    }
    auto *grid = new StyleGrid;
    grid->setObjectName(QStringLiteral("favoriteStylesGrid"));
    for (const GraphicPtr &style : list)
        grid->add(new SavedStyleItem(*this, style));
    showList(grid);
}

void StylesPalette::showList(QWidget *content)
{
    // The tiles shown may be handling the event that changed the list (a drag over them, a
    // menu of theirs): they go once it has returned.
    if (QWidget *old = m_list->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    m_list->setWidget(content);
}

void StylesPalette::registerContent()
{
    PaletteContentRegistry::registerMaker(PaletteType::styles, [](const Palette &palette, const PaletteEnvironment &environment) {
        return static_cast<QWidget *>(new StylesPalette(environment, palette.userDisplayMode()));
    });
}
