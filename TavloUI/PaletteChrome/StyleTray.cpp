#include "StyleTray.h"

#include <TavloUI/PaletteControls/ShortestDecimal.h>
#include <TavloUI/Styles/StyleChit.h>
#include <TavloUI/Styles/StyleFontInfo.h>
#include <TavloUI/Styles/VTStyleMatrix.h>
#include <TavloUI/Styles/VTStyleWidgetController.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Notify/GraphicsChangeQueries.h>
#include <TavloShapes/Notify/ModelNotifications.h>
#include <TavloShapes/Shapes/Shape.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/LineStyleElement.h>
#include <TavloShapes/Styles/ShadowStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>
#include <TavloShapes/Styles/TextPositionStyleElement.h>

#include <Vanta/NotificationCenter.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QLoggingCategory>
#include <QtCore/QMimeData>
#include <QtGui/QDrag>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>


Q_LOGGING_CATEGORY(lcStyleTray, "vantatavlo.palettes.styletray", QtWarningMsg)

namespace {

GraphicPtr emptyGraphic()
{
    return std::make_shared<ShapedGraphic>();
}

GraphicPtr firstSelectedGraphic(const TavloViewModel *viewModel)
{
    const VTSelection *selection = viewModel ? viewModel->currentSelection() : nullptr;
    const GraphicList graphics = selection ? selection->selectedGraphics() : GraphicList();
    return graphics.empty() ? emptyGraphic() : graphics.front();
}

// A line style reads "Straight, FilledArrow to none": its type, then its ends.
std::pair<QString, QString> lineStyleParts(const Graphic &graphic)
{
    const auto style = graphic.lineStyle();
    if (!style)
        return {};
    const QString text = style->shortHumanReadableDescription();
    const qsizetype comma = text.indexOf(QStringLiteral(", "));
    if (comma < 0)
        return {text, QString()};
    return {text.left(comma), text.mid(comma + 2)};
}

} // namespace

const std::vector<StyleTypeMask> &StyleCollector::allCases()
{
    namespace S = StyleType;
    static const std::vector<StyleTypeMask> cases {S::Fill,  S::Stroke,       S::Image,    S::Shadow,  S::Shape,
                                                   S::Font, S::TextPosition, S::LineType, S::LineEnds};
    return cases;
}

std::vector<StyleTypeMask> StyleCollector::kindsOf(StyleTypeMask mask)
{
    std::vector<StyleTypeMask> kinds;
    for (StyleTypeMask kind : allCases())
        if (mask & kind)
            kinds.push_back(kind);
    return kinds;
}

void StyleCollector::update(const TavloViewModel *viewModel)
{
    const VTSelection *selection = viewModel ? viewModel->currentSelection() : nullptr;
    const GraphicList graphics = selection ? selection->selectedGraphics() : GraphicList();
    if (graphics.empty()) {
        m_styles.clear();
        return;
    }
    m_styles = kindsOf(VTStyleWidgetController::stylesForGraphics(graphics, viewModel->currentModel()));
}

PaletteStyleChit::PaletteStyleChit(const GraphicPtr &graphic, StyleTypeMask style, bool floating, QWidget *parent)
    : QWidget(parent), m_graphic(graphic), m_style(style), m_floating(floating)
{
    setObjectName(QStringLiteral("paletteStyleChit.%1").arg(style));
    setToolTip(styleChitHelpText(*graphic, style));
    m_preview = StyleChit::styleChitImage(graphic, style, false);
    setFixedWidth(styleChitWidth);
    setMinimumHeight(previewSize);
}

QSize PaletteStyleChit::sizeHint() const
{
    return {styleChitWidth, PaletteStyleWidget::styleTrayHeight};
}

QString PaletteStyleChit::textPositionDescription(int textFlow, bool useDefaultScale, int placement, int alignment,
                                                  double rotation)
{
    QString text;
    if (textFlow == int(VTTextFlow::ResizeToFit)) {
        text = tr("Autosizing", "text description");
    } else if (!useDefaultScale) {
        text = tr("Offset", "text description");
    } else if (placement == 1 && alignment == 1) {
        text = tr("Centered", "text description");
    } else {
        if (placement == 0)
            text += tr("Top", "text description");
        else if (placement == 2)
            text += tr("Bottom", "text description");
        if (placement != 1 && alignment != 1)
            text += QLatin1Char('-');
        if (alignment == 0)
            text += tr("Left", "text description");
        else if (alignment == 2)
            text += tr("Right", "text description");
        else if (alignment == 3)
            text += tr("Justified", "text description");
    }
    if (rotation != 0)
        text += tr(", Rotated", "text description");
    return text;
}

QString PaletteStyleChit::fontDescription(const Graphic &graphic)
{
    if (!dynamic_cast<const SolidGraphic *>(&graphic))
        return {};
    if (const auto font = StyleFontInfo::startingFontAttributes(graphic); font && !font->fontFamily.isEmpty())
        return shortestDecimal(double(font->fontSize)) + QStringLiteral(" pt. ") + StyleFontInfo::displayName(*font);
    const PlistDictionary info = StyleFontInfo::defaultFontInfo(graphic);
    const Plist name = info.value(QString::fromLatin1(StyleFontInfo::TavloFontName));
    const Plist size = info.value(QString::fromLatin1(StyleFontInfo::TavloFontSize));
    if (!name.isString() || !size.isNumber())
        return {};
    return shortestDecimal(float(size.toReal())) + QStringLiteral(" pt. ") + name.toString();
}

QString PaletteStyleChit::styleChitHelpText(const Graphic &graphic, StyleTypeMask style)
{
    const auto *solid = dynamic_cast<const SolidGraphic *>(&graphic);
    QStringList lines;
    auto add = [&lines](const QString &line) {
        if (!line.isEmpty())
            lines.append(line);
    };
    for (StyleTypeMask kind : StyleCollector::kindsOf(style)) {
        switch (kind) {
        case StyleType::Fill:
            if (const auto fill = graphic.fillStyle())
                add(fill->shortHumanReadableDescription());
            break;
        case StyleType::Stroke:
            if (const auto stroke = graphic.strokeStyle())
                add(stroke->shortHumanReadableDescription());
            break;
        case StyleType::Image:
            if (solid)
                add(solid->image() ? tr("Image", "Image style chit label") : tr("No Image", "Image style chit label"));
            break;
        case StyleType::Shadow:
            if (const auto shadow = graphic.shadowStyle())
                add(shadow->shortHumanReadableDescription());
            break;
        case StyleType::Shape:
            if (const auto *shaped = dynamic_cast<const ShapedGraphic *>(&graphic); shaped && shaped->shape())
                add(shaped->shape()->shortHumanReadableDescription());
            break;
        case StyleType::Font:
            add(fontDescription(graphic));
            break;
        case StyleType::TextPosition:
            if (solid) {
                const auto position = solid->textPositionStyle();
                const bool defaultScale = solid->textScaleFactor() == QSizeF(1, 1)
                                          && (!position || position->defaultTextOffset().isNull());
                add(tr("Text: ", "Image style chit label")
                    + textPositionDescription(int(solid->textFlow()), defaultScale, int(solid->textPlacement()),
                                              int(solid->horizontalAlignment()), solid->textRotation()));
            }
            break;
        case StyleType::LineType:
            add(lineStyleParts(graphic).first);
            break;
        case StyleType::LineEnds:
            add(lineStyleParts(graphic).second);
            break;
        }
    }
    return lines.join(QLatin1Char('\n'));
}

PlistDictionary PaletteStyleChit::stylePropertyList(const Graphic &graphic, StyleTypeMask style)
{
    PlistDictionary dictionary;
    graphic.addStyle(style, dictionary);
    if (!dictionary.contains(QStringLiteral("GraphicType")))
        dictionary.insert(QStringLiteral("GraphicType"), graphic.className());
    const Plist stored = dictionary.value(QStringLiteral("StyleType"));
    const qint64 bits = stored.isNumber() ? (stored.toInteger() | qint64(style)) : qint64(style);
    dictionary.insert(QStringLiteral("StyleType"), bits);
    return dictionary;
}

void PaletteStyleChit::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_floating && m_style == StyleType::All) {
        // The all-styles chit is outlined; the kind chits sit on the tray's backing.
        QPainterPath outline;
        outline.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), styleChitCornerRadius,
                               styleChitCornerRadius);
        painter.setPen(QPen(palette().color(QPalette::Mid), 1));
        painter.drawPath(outline);
    }
    if (m_preview.isNull())
        return;
    const QRectF target((width() - previewSize) / 2.0, (height() - previewSize) / 2.0, previewSize, previewSize);
    painter.drawImage(target, m_preview);
}

void PaletteStyleChit::mousePressEvent(QMouseEvent *event)
{
    m_pressPoint = event->position().toPoint();
    m_dragged = false;
    event->accept();
}

void PaletteStyleChit::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragged && onClick && rect().contains(event->position().toPoint()))
        onClick();
}

void PaletteStyleChit::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton)
        || (event->position().toPoint() - m_pressPoint).manhattanLength() < QApplication::startDragDistance())
        return;
    m_dragged = true;
    // The style as it is when the drag starts, for the style receivers of this application.
    const QByteArray data = PlistIO::write(Plist(stylePropertyList(*m_graphic, m_style)), PlistIO::Format::Binary);
    auto *mime = new QMimeData;
    if (data.isEmpty())
        qCDebug(lcStyleTray) << "problem encoding style data";
    else
        mime->setData(VTStyleMatrix::GraphicStyleType, data);
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    if (!m_preview.isNull())
        drag->setPixmap(QPixmap::fromImage(m_preview.scaled(previewSize * 2, previewSize * 2, Qt::KeepAspectRatio,
                                                            Qt::SmoothTransformation)));
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}

PaletteStyleWidget::PaletteStyleWidget(TavloViewModel *viewModel, bool floating, QWidget *parent)
    : QWidget(parent), m_viewModel(viewModel), m_floating(floating), m_graphic(firstSelectedGraphic(viewModel))
{
    setObjectName(QStringLiteral("paletteStyleTray"));
    m_batch.setSingleShot(true);
    connect(&m_batch, &QTimer::timeout, this, &PaletteStyleWidget::batchEnded);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(6);
    if (m_viewModel) {
        // A new selection or portfolio object: subscribe to it and show what it holds.
        m_tokens.push_back(m_viewModel->observeCurrentSelection([this](const VTSelectionPtr &) {
            subscribe();
            refresh();
        }));
        m_tokens.push_back(m_viewModel->portfolio.observe([this](VTPortfolio *) {
            subscribe();
            refresh();
        }));
    }
    subscribe();
    refresh();
}

PaletteStyleWidget::~PaletteStyleWidget() = default;

void PaletteStyleWidget::subscribe()
{
    m_objectTokens.clear();
    if (!m_viewModel)
        return;
    NotificationCenter &center = m_viewModel->notificationCenter();
    // Without a selection or a portfolio the notice is heard from every sender.
    m_objectTokens.push_back(center.addObserver(QString::fromLatin1(ModelNotifications::GraphicsSelectionDidChangeNotification),
                                                m_viewModel->currentSelection(),
                                                [this](const Notification &) { scheduleRefresh(); }));
    // Graphics that only moved or changed size keep their styles.
    m_objectTokens.push_back(center.addObserver(QString::fromLatin1(ModelNotifications::GraphicsDidChangeNotification),
                                                m_viewModel->portfolio.get(), [this](const Notification &n) {
                                                    if (!GraphicsDidChangeOnlyGeometry(n))
                                                        scheduleRefresh();
                                                }));
}

void PaletteStyleWidget::scheduleRefresh()
{
    // The first notice after a quiet spell shows as soon as the event that posted it is done,
    // together with the rest that event posts; what comes in the window after that joins it and
    // shows once at its end. A click shows at once, a drag refreshes once per window.
    m_changed = true;
    if (!m_batch.isActive())
        m_batch.start(0);
}

void PaletteStyleWidget::batchEnded()
{
    // A hidden tray catches up when it shows.
    if (!m_changed || !isVisible())
        return;
    refresh();
    m_batch.start(refreshDelay);
}

void PaletteStyleWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_changed)
        refresh();
}

void PaletteStyleWidget::refresh()
{
    m_changed = false;
    ++m_refreshCount;
    const GraphicPtr graphic = firstSelectedGraphic(m_viewModel);
    m_collector.update(m_viewModel);
    // A change that leaves every chit as it was (a letter typed into the text) leaves the row
    // alone: rebuilt, it would be drawn again, and what lies under the bar with it.
    PlistArray shown;
    if (graphic) {
        shown.push_back(PaletteStyleChit::stylePropertyList(*graphic, StyleType::All));
        for (StyleTypeMask kind : m_collector.styles())
            shown.push_back(PaletteStyleChit::stylePropertyList(*graphic, kind));
    }
    if (m_row->count() > 0 && graphic == m_graphic && shown == m_shownStyles)
        return;
    m_graphic = graphic;
    m_shownStyles = std::move(shown);
    rebuildChits();
}

QList<PaletteStyleChit *> PaletteStyleWidget::chits() const
{
    return findChildren<PaletteStyleChit *>();
}

void PaletteStyleWidget::rebuildChits()
{
    while (QLayoutItem *item = m_row->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    auto *all = new PaletteStyleChit(m_graphic, StyleType::All, m_floating);
    all->setFixedHeight(styleTrayHeight);
    all->onClick = [this] {
        if (m_overflowing)
            showOverflowPopover();
    };
    m_all = all;
    m_row->addWidget(all);
    m_kinds = new QWidget;
    m_kinds->setObjectName(QStringLiteral("paletteStyleTrayKinds"));
    m_kinds->setFixedHeight(styleTrayHeight);
    auto *kinds = new QHBoxLayout(m_kinds);
    kinds->setContentsMargins(0, 0, 0, 0);
    kinds->setSpacing(styleChitSpacing);
    if (m_collector.styles().empty())
        m_kinds->setMinimumWidth(placeholderWidth);
    for (StyleTypeMask kind : m_collector.styles()) {
        auto *chit = new PaletteStyleChit(m_graphic, kind, m_floating);
        chit->setFixedHeight(styleTrayHeight);
        kinds->addWidget(chit);
    }
    m_row->addWidget(m_kinds);
    updateOverflow();
    update();
}

QSize PaletteStyleWidget::minimumSizeHint() const
{
    // Narrower than the row, the tray keeps the all-styles chit.
    return {PaletteStyleChit::styleChitWidth, styleTrayHeight};
}

void PaletteStyleWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateOverflow();
}

void PaletteStyleWidget::updateOverflow()
{
    if (!m_kinds || !m_all)
        return;
    const int full = m_all->sizeHint().width() + m_row->spacing() + m_kinds->sizeHint().width();
    m_overflowing = width() < full;
    m_kinds->setVisible(!m_overflowing);
    m_all->setToolTip(m_overflowing ? QString() : PaletteStyleChit::styleChitHelpText(*m_graphic, StyleType::All));
}

void PaletteStyleWidget::showOverflowPopover()
{
    delete m_popover.data();
    // The whole row, following the selection while it is open.
    auto *popover = new QWidget(window(), Qt::Popup);
    popover->setObjectName(QStringLiteral("paletteStyleTrayPopover"));
    popover->setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QHBoxLayout(popover);
    layout->setContentsMargins(8, 3, 8, 3);
    layout->addWidget(new PaletteStyleWidget(m_viewModel, m_floating));
    popover->adjustSize();
    popover->move(mapToGlobal(QPoint(0, -popover->height())));
    popover->show();
    m_popover = popover;
}

void PaletteStyleWidget::paintEvent(QPaintEvent *)
{
    if (m_floating)
        return;
    // The backings of the all-styles chit and of the kinds row (or the empty placeholder).
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fill = palette().color(QPalette::Button);
    const QPen outline(palette().color(QPalette::Mid), 1);
    auto backing = [&](const QRect &rect, bool outlined) {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), PaletteStyleChit::styleChitCornerRadius,
                            PaletteStyleChit::styleChitCornerRadius);
        painter.fillPath(path, fill);
        if (outlined) {
            painter.setPen(outline);
            painter.drawPath(path);
        }
    };
    if (m_row->count() > 0)
        if (QWidget *all = m_row->itemAt(0)->widget())
            backing(all->geometry(), false);
    if (m_kinds)
        backing(m_kinds->geometry(), true);
}
