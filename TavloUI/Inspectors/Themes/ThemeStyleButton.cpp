/*
 * Draws the tiles of a theme's styles, makes one the style being edited, and offers the commands
 * of its context menu. Tiles keep no copy of the selection or of their picture: they read both
 * from the shared theme view model when painting, and its notices merely cause a repaint. A click
 * or key goes through select(), which settles the canvas and the style selection before the
 * inspectors are updated. The row of variants is rebuilt on the model's refreshes, but only when
 * the list of variant graphics has changed.
 */
#include "ThemeStyleButton.h"

#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/ViewModel/TavloViewModel.h>
#include <TavloUI/ViewModel/WindowControllerInterface.h>

#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTModel.h>

#include <QtGui/QContextMenuEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QScreen>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>

namespace {

constexpr int imageSize = 28;
constexpr int imagePadding = 6;
constexpr double cornerRadius = 5;

// Indexes count from 0 and labels from 1, so index 2 gives "3". Widening before the addition keeps
// even the largest int from overflowing.
QString variantNumber(int index)
{
    return QString::number(qlonglong(index) + 1);
}

} // namespace

ThemeStyleButton::ThemeStyleButton(std::shared_ptr<ThemeViewModel> model, ThemeStyle style, QWidget *parent)
    : QWidget(parent), m_model(std::move(model)), m_style(style)
{
    setObjectName(QStringLiteral("themeStyleButton"));
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(sizeHint());
    // Neither handler uses the value it is given; the repaint asks the model again.
    m_selectionToken = m_model->observeThemeStyleSelection([this](const std::optional<ThemeStyle> &) { update(); });
    m_previewsToken = m_model->observeCachedThemePreviews([this](const ThemeViewModel::PreviewCache &) { update(); });
}

QSize ThemeStyleButton::sizeHint() const
{
    // The picture plus padding on both sides: 28 + 2 * 6 = 40 each way. The constructor fixes the
    // tile at this size.
    return {imageSize + 2 * imagePadding, imageSize + 2 * imagePadding};
}

bool ThemeStyleButton::isMarkedSelected() const
{
    // The selection is optional, and an empty one equals no style, so no tile is marked then.
    return m_model->themeStyleSelection() == m_style;
}

void ThemeStyleButton::select()
{
    TavloViewModel *window = m_model->viewModel();
    if (!window)
        return;
    // The flag stays up while the canvas selection is emptied and the style selection set, and
    // comes down before the inspectors are asked to update, so that they are asked with both in
    // their final state.
    window->updateGraphicPaletteDisabled.set(true);
    if (WindowControllerInterface *controller = window->tavloWindowController()) {
        // Only text being edited on the canvas ends: the canvas keeps the keyboard focus, and
        // with it its commands (Close Canvas Styles Editor among them).
        if (controller->isCanvasEditingText())
            controller->endEditing();
        controller->clearAndSelectGraphics({});
    }
    m_model->setThemeStyleSelection(m_style);
    window->updateGraphicPaletteDisabled.set(false);
    // Going from one tile to another leaves the inspector source as it is, so there is no change
    // of source to make and the palettes are updated directly.
    if (window->inspectorSource() != GraphicInspectorSource::ThemeEditor)
        window->setInspectorSource(GraphicInspectorSource::ThemeEditor);
    else
        window->updateGraphicPalettes();
}

void ThemeStyleButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The selection ring is 3 wide and centred on this outline, so an inset of 1.5 keeps it whole:
    // on a 40 wide tile the outline runs from 1.5 to 38.5 and the ring reaches 0 and 40.
    const QRectF tile = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    QPainterPath shape;
    shape.addRoundedRect(tile, cornerRadius, cornerRadius);
    painter.fillPath(shape, PaletteColors::controlBackground(palette()));
    const QScreen *screen = QGuiApplication::primaryScreen();
    // One device pixel in logical units, 0.5 at a ratio of 2. Insetting the border by half of that
    // keeps its stroke inside the filled shape.
    const double hairline = 1.0 / (screen ? screen->devicePixelRatio() : 1.0);
    painter.setPen(QPen(Qt::gray, hairline));
    painter.drawRoundedRect(tile.adjusted(hairline / 2, hairline / 2, -hairline / 2, -hairline / 2), cornerRadius, cornerRadius);
    // Drawn after the grey border, so the ring covers it.
    if (isMarkedSelected()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 3));
        painter.drawPath(shape);
    }
    const QImage image = m_model->stylePreview(m_style);
    if (!image.isNull())
        painter.drawImage(QRectF(imagePadding, imagePadding, imageSize, imageSize), image);
}

void ThemeStyleButton::mousePressEvent(QMouseEvent *event)
{
    // Taken here, so that the editor behind does not take it as a click beside the tiles.
    event->accept();
}

void ThemeStyleButton::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt sends the release to the widget that took the press, wherever the pointer is by then.
    // Testing the position lets the user cancel by dragging off the tile.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        select();
}

void ThemeStyleButton::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return) {
        select();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ThemeStyleButton::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("themeButtonMenu"));
    // The menu lives on the stack and is the context of its actions' connections. exec() blocks
    // until it closes, so the commands run while it still exists.
    ThemeButtonMenu::fill(menu, m_model, m_style);
    if (!menu.isEmpty())
        menu.exec(event->globalPos());
}

// The tile's menu --------------------------------------------------------------------------------

void ThemeButtonMenu::fill(QMenu &menu, const std::shared_ptr<ThemeViewModel> &model, const ThemeStyle &style)
{
    const VTModelPtr theme = model->singleTheme();
    if (!theme)
        return;
    // A free function has no translation context of its own, so the texts are looked up under
    // ThemeStyleButton.
    auto tr = [](const char *text) { return ThemeStyleButton::tr(text); };
    if (style.isVariant()) {
        QAction *revert = menu.addAction(tr("Revert to Base Shape Style"));
        revert->setObjectName(QStringLiteral("revertToBase"));
        // The handlers capture by value, because the references passed to this function need not
        // last until an item is chosen.
        QObject::connect(revert, &QAction::triggered, &menu, [model, theme, style] {
            model->performEdit([&] { theme->revertToBase(style); });
        });
        // The style with index 2 reads "Apply Variant 3 to Canvas Selection".
        QAction *apply = menu.addAction(tr("Apply Variant ") + variantNumber(style.variantIndex()) + tr(" to Canvas Selection"));
        apply->setObjectName(QStringLiteral("applyVariant"));
        QObject::connect(apply, &QAction::triggered, &menu, [model, style] { model->applyToCanvasSelection(style); });
    }
    QAction *select = menu.addAction(tr("Select All Graphics Which Use This Style"));
    select->setObjectName(QStringLiteral("selectUsers"));
    QObject::connect(select, &QAction::triggered, &menu, [model, style] { model->selectCanvasGraphics(style); });

    QMenu *copyTo = menu.addMenu(tr("Copy To"));
    copyTo->setObjectName(QStringLiteral("copyTo"));
    // Onto a role style: the theme of now. Onto a variant: the theme when chosen.
    auto toRole = [&](const QString &title, const ThemeStyle &target) {
        QAction *item = copyTo->addAction(title);
        QObject::connect(item, &QAction::triggered, &menu, [model, theme, style, target] {
            model->performEdit([&] { theme->copyStyle(style, target); });
        });
    };
    auto toVariant = [&](int index) {
        QAction *item = copyTo->addAction(tr("Style Variant ") + variantNumber(index));
        QObject::connect(item, &QAction::triggered, &menu, [model, style, index] {
            // Asked again when chosen; if the canvases no longer share one theme, nothing is
            // copied.
            if (const VTModelPtr current = model->singleTheme())
                model->performEdit([&] { current->copyStyle(style, ThemeStyle::variant(index)); });
        });
    };
    const int variants = int(theme->variants().size());
    // The variant itself is left out of its targets: with three variants, the tile of index 1
    // offers the base shape style, variant 1 and variant 3.
    if (style.isVariant()) {
        toRole(tr("Base Shape Style"), ThemeStyle::shape());
        for (int k = 0; k < variants; ++k)
            if (k != style.variantIndex())
                toVariant(k);
        return;
    }
    // Role styles copy to their counterpart: connection and line to each other, text and label to
    // each other. The shape style copies to the variants instead, and its submenu stays empty if
    // there are none.
    switch (style.role()) {
    case ThemeStyle::Role::Shape:
        for (int k = 0; k < variants; ++k)
            toVariant(k);
        break;
    case ThemeStyle::Role::Connection:
        toRole(tr("Base Line Style"), ThemeStyle::line());
        break;
    case ThemeStyle::Role::Line:
        toRole(tr("Base Connection Style"), ThemeStyle::connection());
        break;
    case ThemeStyle::Role::Text:
        toRole(tr("Base Label Style"), ThemeStyle::label());
        break;
    case ThemeStyle::Role::Label:
        toRole(tr("Base Text Style"), ThemeStyle::text());
        break;
    }
}

// The variants' row ------------------------------------------------------------------------------

ThemeVariantButtons::ThemeVariantButtons(std::shared_ptr<ThemeViewModel> model, QWidget *parent)
    : QWidget(parent), m_model(std::move(model))
{
    setObjectName(QStringLiteral("themeVariantButtons"));
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_refreshToken = m_model->observeRefresh([this](int) { rebuild(); });
    rebuild();
}

QList<ThemeStyleButton *> ThemeVariantButtons::buttons() const
{
    // The tiles are grandchildren of the row, each inside an entry widget; findChildren() searches
    // deep enough to reach them.
    return findChildren<ThemeStyleButton *>();
}

void ThemeVariantButtons::rebuild()
{
    const auto variants = m_model->themeVariants();
    std::vector<const Graphic *> shown;
    if (variants)
        for (const auto &variant : *variants)
            shown.push_back(variant.get());
    // The same graphics in the same order leave the tiles standing, and with them the keyboard
    // focus. Changed pictures need no rebuild, since tiles repaint on the preview notices.
    if (shown == m_shown && m_row->count() == int(shown.size()))
        return;
    m_shown = shown;
    while (QLayoutItem *item = m_row->takeAt(0)) {
        // Deleting an entry takes its layout, tile and number with it, as they are its children.
        delete item->widget();
        delete item;
    }
    for (size_t index = 0; index < shown.size(); ++index) {
        auto *entry = new QWidget(this);
        auto *column = new QVBoxLayout(entry);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        // A tile knows its variant by position only. That is why a mere change of order must count
        // as a change in the comparison above.
        column->addWidget(new ThemeStyleButton(m_model, ThemeStyle::variant(int(index)), entry), 0, Qt::AlignHCenter);
        auto *number = new QLabel(variantNumber(int(index)), entry);
        QFont footnote = number->font();
        footnote.setPointSizeF(footnote.pointSizeF() * 0.85);
        number->setFont(footnote);
        number->setAlignment(Qt::AlignHCenter);
        column->addWidget(number);
        m_row->addWidget(entry);
    }
}
