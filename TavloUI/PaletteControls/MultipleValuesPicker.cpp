#include "MultipleValuesPicker.h"

#include "PaletteColors.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionButton>

namespace {
constexpr const char *titleProperty = "fullTitle";
constexpr const char *stateProperty = "itemState";
constexpr const char *placeholderShortTitleProperty = "shortTitleInPlaceholderColor";
} // namespace

MultipleValuesPopUpButton::MultipleValuesPopUpButton(ImagePosition imagePosition, QWidget *parent)
    : QToolButton(parent), m_menu(new QMenu(this)), m_imagePosition(imagePosition)
{
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // An item's help shows when the pointer rests on it in the open menu.
    m_menu->setToolTipsVisible(true);
}

void MultipleValuesPopUpButton::selectItem(QAction *item)
{
    m_selected = item;
    update();
}

void MultipleValuesPopUpButton::setItemState(QAction *item, ItemState state)
{
    if (!item || item->isSeparator())
        return;
    if (!item->property(titleProperty).isValid())
        item->setProperty(titleProperty, item->text());
    const QString title = item->property(titleProperty).toString();
    item->setProperty(stateProperty, int(state));
    item->setCheckable(state == ItemState::On);
    item->setChecked(state == ItemState::On);
    item->setText(state == ItemState::Mixed ? mixedMark() + title : title);
}

MultipleValuesPopUpButton::ItemState MultipleValuesPopUpButton::itemState(const QAction *item)
{
    return item ? ItemState(item->property(stateProperty).toInt()) : ItemState::Off;
}

void MultipleValuesPopUpButton::setCustomLabel(const QString &label)
{
    m_customLabel = label;
    update();
}

QString MultipleValuesPopUpButton::closedTitle() const
{
    if (!m_customLabel.isEmpty())
        return m_customLabel;
    if (!m_selected)
        return QString();
    const QString shortTitle = m_selected->property("shortTitle").toString();
    if (!shortTitle.isEmpty())
        return shortTitle;
    const QVariant full = m_selected->property(titleProperty);
    return full.isValid() ? full.toString() : m_selected->text();
}

void MultipleValuesPopUpButton::setShortTitleInPlaceholderColor(QAction *item, bool placeholder)
{
    if (item)
        item->setProperty(placeholderShortTitleProperty, placeholder);
}

QColor MultipleValuesPopUpButton::closedTitleColor() const
{
    if (!isEnabled())
        return palette().color(QPalette::Disabled, QPalette::ButtonText);
    const bool placeholder = m_customLabel.isEmpty() && m_selected
        && m_selected->property(placeholderShortTitleProperty).toBool()
        && !m_selected->property("shortTitle").toString().isEmpty();
    return placeholder ? PaletteColors::placeholderText(palette()) : palette().color(QPalette::Active, QPalette::ButtonText);
}

QSize MultipleValuesPopUpButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    int width = 40;
    for (const QAction *action : m_menu->actions())
        width = std::max(width, metrics.horizontalAdvance(action->text()) + 36);
    // The height is measured once: laying a palette out again never measures its pop-ups again.
    if (m_cachedHeight == 0)
        m_cachedHeight = std::max(metrics.height() + 8, 20);
    return QSize(std::min(width, 200), m_cachedHeight);
}

void MultipleValuesPopUpButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOptionButton option;
    option.initFrom(this);
    if (isDown())
        option.state |= QStyle::State_Sunken;
    style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);

    const QRect content = rect().adjusted(6, 0, -18, 0);
    const QIcon icon = m_selected ? m_selected->icon() : QIcon();
    const bool showImage = m_customLabel.isEmpty() && m_imagePosition != ImagePosition::NoImage && !icon.isNull();
    const bool showTitle = m_imagePosition != ImagePosition::ImageOnly || !showImage;
    int x = content.left();
    if (showImage) {
        const int side = std::min(content.height() - 6, 16);
        icon.paint(&painter, QRect(x, (height() - side) / 2, side, side));
        x += side + 4;
    }
    if (showTitle) {
        QFont f = font();
        if (m_selected && m_selected->font().italic())
            f.setItalic(true);
        painter.setFont(f);
        painter.setPen(closedTitleColor());
        const QRect textRect(x, 0, content.right() - x, height());
        painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                         painter.fontMetrics().elidedText(closedTitle(), Qt::ElideRight, textRect.width()));
    }
    // The pop-up arrows.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    const double cx = width() - 10;
    const double cy = height() / 2.0;
    painter.drawPolygon(QPolygonF({QPointF(cx - 3, cy - 1.5), QPointF(cx + 3, cy - 1.5), QPointF(cx, cy - 5)}));
    painter.drawPolygon(QPolygonF({QPointF(cx - 3, cy + 1.5), QPointF(cx + 3, cy + 1.5), QPointF(cx, cy + 5)}));
}

void MultipleValuesPopUpButton::popUp()
{
    if (m_willPopUp)
        m_willPopUp();
    setDown(true);
    m_menu->setMinimumWidth(width());
    m_menu->exec(mapToGlobal(QPoint(0, height())), m_selected);
    setDown(false);
}

void MultipleValuesPopUpButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && isEnabled()) {
        event->accept();
        popUp();
        return;
    }
    QToolButton::mousePressEvent(event);
}

void MultipleValuesPopUpButton::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Down) {
        popUp();
        return;
    }
    QToolButton::keyPressEvent(event);
}
