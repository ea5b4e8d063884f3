#include "GroupEditingBadge.h"

#include <VantaTavlo/Canvas/GraphicView.h>
#include <VantaTavlo/Canvas/ScrollView/ZoomScrollView.h>
#include <VantaTavlo/Shell/URLSchemeHandler.h>
#include <VantaTavlo/Window/TavloWindowController.h>

#include <TavloShapes/Graphics/GraphicDescription.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Model/VTSelection.h>

#include <QtCore/QEvent>
#include <QtCore/QMetaObject>
#include <QtCore/QUrl>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolButton>

#include <algorithm>

namespace {

QString nameOf(const Group &group)
{
    return group.graphicName().isEmpty() ? GraphicDescription::shortHumanReadableDescription(group) : group.graphicName();
}

/// One run of the path: a group's name (a link for a containing group) or a separator.
struct PathPiece
{
    QString text;
    QString link;
};

/// The path of `group`, outermost group first.
QList<PathPiece> pathPieces(const Group &group)
{
    QList<PathPiece> pieces {{nameOf(group), QString()}};
    for (const Group *outer = group.group(); outer; outer = outer->group()) {
        pieces.prepend({QStringLiteral(" \u2192 "), QString()});
        pieces.prepend({nameOf(*outer), GroupEditingBadge::linkForGroup(*outer)});
    }
    return pieces;
}

QString richText(const QList<PathPiece> &pieces)
{
    QString text;
    for (const PathPiece &piece : pieces)
        text += piece.link.isEmpty() ? piece.text.toHtmlEscaped()
                                     : QStringLiteral("<a style=\"color: white;\" href=\"%1\">%2</a>")
                                           .arg(piece.link.toHtmlEscaped(), piece.text.toHtmlEscaped());
    return text;
}

/// `pieces` without as much of their beginning as keeps the text within `width`: an ellipsis
/// stands for what is gone, so a long path loses its outer levels first.
QList<PathPiece> cutAtHead(const QList<PathPiece> &pieces, const QFontMetrics &metrics, int width)
{
    QString plain;
    for (const PathPiece &piece : pieces)
        plain += piece.text;
    const QString elided = metrics.elidedText(plain, Qt::ElideLeft, width);
    if (elided == plain)
        return pieces;
    const QChar ellipsis(0x2026);
    qsizetype keep = elided.startsWith(ellipsis) ? elided.size() - 1 : elided.size();
    QList<PathPiece> kept;
    for (qsizetype i = pieces.size() - 1; i >= 0 && keep > 0; --i) {
        PathPiece piece = pieces[i];
        if (piece.text.size() > keep)
            piece.text = piece.text.right(keep);
        keep -= piece.text.size();
        kept.prepend(piece);
    }
    kept.prepend({QString(ellipsis), QString()});
    return kept;
}

} // namespace

GroupEditingBadge::GroupEditingBadge(GraphicView *view, QAbstractScrollArea *scrollArea)
    : QWidget(scrollArea), m_view(view), m_scrollArea(scrollArea)
{
    setObjectName(QStringLiteral("groupEditingBadge"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 4, 4, 4);
    row->setSpacing(6);
    m_text = new QLabel;
    m_text->setTextFormat(Qt::RichText);
    m_text->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    QFont font = m_text->font();
    font.setPointSizeF(13.0 * 0.75); // 13 points at the system's 96 dots per inch
    m_text->setFont(font);
    m_text->setStyleSheet(QStringLiteral("color: white;"));
    row->addWidget(m_text, 1);
    m_close = new QToolButton;
    m_close->setObjectName(QStringLiteral("groupEditingClose"));
    m_close->setAutoRaise(true);
    m_close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    m_close->setToolTip(tr("Stop Editing Group"));
    row->addWidget(m_close);
    connect(m_close, &QToolButton::clicked, this, &GroupEditingBadge::close);
    connect(m_text, &QLabel::linkActivated, this, &GroupEditingBadge::openLink);
    m_text->installEventFilter(this);
    connect(view, &GraphicView::selectionChanged, this, &GroupEditingBadge::update);
    connect(view, &GraphicView::canvasChanged, this, &GroupEditingBadge::update);
    connect(view, &GraphicView::openGroupsChanged, this, &GroupEditingBadge::update);
    scrollArea->installEventFilter(this);
    // The canvas area changes with the window's size, the scroll bars and the rulers.
    scrollArea->viewport()->installEventFilter(this);
    hide();
}

void GroupEditingBadge::setStatusBar(QWidget *bar)
{
    if (m_statusBar)
        m_statusBar->removeEventFilter(this);
    m_statusBar = bar;
    if (bar)
        bar->installEventFilter(this);
    if (isVisible())
        place();
}

QString GroupEditingBadge::linkForGroup(const Group &group)
{
    return URLSchemeHandler::LongScheme + QStringLiteral("://") + URLSchemeHandler::SetMaskPath + QStringLiteral("?groupID=") + QString::number(group.uniqueID());
}

QString GroupEditingBadge::pathText(const Group &group)
{
    return richText(pathPieces(group));
}

void GroupEditingBadge::update()
{
    const Group *open = m_view ? m_view->innermostOpenGroup() : nullptr;
    if (!open) {
        hide();
        return;
    }
    const QList<PathPiece> pieces = pathPieces(*open);
    m_text->setText(richText(pieces));
    adjustSize();
    const int room = limits().width();
    if (width() > room) {
        // A long path loses its outer levels first: the open group's own name stays in sight.
        const int chrome = width() - m_text->sizeHint().width();
        int textRoom = std::max(room - chrome, 0);
        do {
            m_text->setText(richText(cutAtHead(pieces, m_text->fontMetrics(), textRoom)));
            textRoom -= 4;
        } while (m_text->sizeHint().width() + chrome > room && textRoom > 0);
        adjustSize();
    }
    place();
    show();
    raise();
}

void GroupEditingBadge::close()
{
    if (m_view) {
        if (VTSelection *selection = m_view->selection())
            selection->clearSelection();
        m_view->resetOpenGroups(nullptr);
    }
    hide();
}

void GroupEditingBadge::openLink(const QString &link)
{
    // The window's handler of set-mask links opens the group, as for a link from outside.
    const QUrl url(link);
    if (url.scheme() != URLSchemeHandler::LongScheme || url.path() != URLSchemeHandler::SetMaskPath || !m_view)
        return;
    if (TavloWindowController *window = m_view->windowController())
        window->handleSetMaskURL(url);
}

QRect GroupEditingBadge::limits() const
{
    // The scroll area less its scroll bars, less the margin.
    QRect area = m_scrollArea ? m_scrollArea->rect() : QRect();
    if (m_scrollArea) {
        const QScrollBar *vertical = m_scrollArea->verticalScrollBar();
        const QScrollBar *horizontal = m_scrollArea->horizontalScrollBar();
        if (vertical && vertical->isVisible())
            area.setRight(vertical->mapTo(m_scrollArea, QPoint(0, 0)).x() - 1);
        if (horizontal && horizontal->isVisible())
            area.setBottom(horizontal->mapTo(m_scrollArea, QPoint(0, 0)).y() - 1);
        // The viewport begins right of and below the rulers while they show.
        const QWidget *viewport = m_scrollArea->viewport();
        area.setLeft(viewport->mapTo(m_scrollArea, QPoint(0, 0)).x());
        area.setTop(viewport->mapTo(m_scrollArea, QPoint(0, 0)).y());
        // The status bar runs across the bottom of the canvas, over it.
        const QRect bar = statusBarFrame();
        if (!bar.isEmpty() && bar.left() <= area.right() && bar.right() >= area.left() && bar.top() <= area.bottom())
            area.setBottom(bar.top() - 1);
    }
    return area.adjusted(Margin, Margin, -Margin, -Margin);
}

QRect GroupEditingBadge::statusBarFrame() const
{
    QWidget *window = m_scrollArea ? m_scrollArea->window() : nullptr;
    if (!m_statusBar || !window || m_statusBar->window() != window || !m_statusBar->isVisibleTo(window))
        return {};
    return {m_scrollArea->mapFrom(window, m_statusBar->mapTo(window, QPoint(0, 0))), m_statusBar->size()};
}

QRect GroupEditingBadge::toolViewFrame() const
{
    const auto *zoomScroll = qobject_cast<const ZoomScrollView *>(m_scrollArea.data());
    const QWidget *tools = zoomScroll ? zoomScroll->toolView() : nullptr;
    if (!tools || !tools->isVisibleTo(m_scrollArea))
        return {};
    return {tools->mapTo(m_scrollArea, QPoint(0, 0)), tools->size()};
}

QRect GroupEditingBadge::clearOfToolView(const QRect &box, const QRect &room) const
{
    const QRect tools = toolViewFrame();
    if (tools.isEmpty() || !box.intersects(tools.adjusted(-Margin, -Margin, Margin, Margin)))
        return box;
    const QPoint places[] = {{tools.right() + 1 + Margin, box.y()},
                             {tools.left() - Margin - box.width(), box.y()},
                             {box.x(), tools.top() - Margin - box.height()},
                             {box.x(), tools.bottom() + 1 + Margin}};
    QRect best = box;
    int bestDistance = -1;
    for (const QPoint &place : places) {
        const QRect moved(place, box.size());
        const int distance = (moved.topLeft() - box.topLeft()).manhattanLength();
        if (room.contains(moved) && (bestDistance < 0 || distance < bestDistance)) {
            best = moved;
            bestDistance = distance;
        }
    }
    return best;
}

void GroupEditingBadge::place()
{
    const QRect room = limits();
    QPoint at(room.left(), room.bottom() + 1 - height());
    if (m_moved)
        at = QPoint(room.left(), room.bottom() + 1) + m_offset;
    at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - width())));
    at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() + 1 - height())));
    move(clearOfToolView(QRect(at, size()), room).topLeft());
}

void GroupEditingBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, qRound(0.75 * 255)));
    painter.drawRoundedRect(QRectF(rect()), CornerRadius, CornerRadius);
}

void GroupEditingBadge::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        pressAt(event->globalPosition().toPoint());
}

void GroupEditingBadge::mouseMoveEvent(QMouseEvent *event)
{
    dragTo(event->globalPosition().toPoint());
}

void GroupEditingBadge::mouseReleaseEvent(QMouseEvent *)
{
    release();
}

void GroupEditingBadge::pressAt(const QPoint &globalPoint)
{
    m_pressed = true;
    m_dragging = false;
    m_pressPoint = globalPoint;
    m_pressPosition = pos();
}

bool GroupEditingBadge::dragTo(const QPoint &globalPoint)
{
    if (!m_pressed)
        return false;
    const QPoint delta = globalPoint - m_pressPoint;
    // Past eight points the press becomes a drag.
    if (!m_dragging && std::max(std::abs(delta.x()), std::abs(delta.y())) < 8)
        return false;
    m_dragging = true;
    m_moved = true;
    const QRect room = limits();
    m_offset = m_pressPosition + delta - QPoint(room.left(), room.bottom() + 1);
    place();
    return true;
}

bool GroupEditingBadge::release()
{
    const bool dragged = m_dragging;
    m_pressed = false;
    m_dragging = false;
    return dragged;
}

bool GroupEditingBadge::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // The path text takes the badge's drags as the rest of the badge does; a press that does
    // not become a drag is the text's own (a click on a link).
    if (watched == m_text && (type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease)) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint at = mouse->globalPosition().toPoint();
        if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton)
            pressAt(at);
        else if (type == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton))
            return dragTo(at);
        else if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton)
            return release();
        return QWidget::eventFilter(watched, event);
    }
    // The tool strip is made as a child of the scroll area before the scroll area takes it as
    // its tool view: its moves are heard from the start.
    if (watched == m_scrollArea && type == QEvent::ChildAdded) {
        QObject *child = static_cast<QChildEvent *>(event)->child();
        if (child != this && child->isWidgetType())
            child->installEventFilter(this);
    }
    if (!isVisible() || !m_scrollArea)
        return QWidget::eventFilter(watched, event);
    const bool framed = type == QEvent::Resize || type == QEvent::Move;
    const bool shownOrHidden = type == QEvent::ShowToParent || type == QEvent::HideToParent;
    const auto *zoomScroll = qobject_cast<const ZoomScrollView *>(m_scrollArea.data());
    if (watched == m_scrollArea->viewport() && framed) {
        // A new canvas area: the path is cut anew to its width (or shown whole again), and the
        // badge keeps clear of the scroll bars and of rulers just shown.
        update();
    } else if (watched == m_scrollArea && (type == QEvent::Resize || type == QEvent::LayoutRequest)) {
        place();
    } else if (watched == m_scrollArea && type == QEvent::ChildRemoved) {
        // A tool strip going away: once it is gone.
        QMetaObject::invokeMethod(this, &GroupEditingBadge::place, Qt::QueuedConnection);
    } else if ((framed || shownOrHidden) && watched && watched == m_statusBar) {
        place();
    } else if ((framed || shownOrHidden) && zoomScroll && watched && watched == zoomScroll->toolView()) {
        place();
    }
    return QWidget::eventFilter(watched, event);
}
