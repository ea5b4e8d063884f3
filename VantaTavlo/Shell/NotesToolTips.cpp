/*
 * Polls the canvas from a repeating timer and runs a small state machine that decides when a
 * graphic's notes and data appear. Each tick first checks that the mouse is really over the
 * canvas; a failed check hides the tip and returns to Idle. Otherwise the state decides whether to
 * record the point, show a tip or change it. The text is built from the graphic, then goes to the
 * presenter if one is set, else to one shared window that remembers its owner, so one
 * NotesToolTips object cannot hide another's tip.
 */
#include "NotesToolTips.h"

#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Text/AttributedString.h>

#include <TavloUI/DrawingViews/CanvasInterface.h>
#include <TavloUI/DrawingViews/TavloView.h>

#include <Vanta/VFPreference.h>

#include <QtGui/QCursor>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>

namespace {

// Created by the first call of shared(). Hiding goes through existing(), so it never creates a
// window merely to hide it.
MouseTipWindow *sharedTipWindow = nullptr;

bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

// Types without a case, such as containers, give an empty string; their row stays, since the key
// alone may be worth showing. Reals get QString::number's default six significant digits:
// 0.1234567 shows as 0.123457.
QString displayValue(const Plist &value)
{
    switch (value.type()) {
    case Plist::Type::String:
        return value.toString();
    case Plist::Type::Integer:
        return QString::number(value.toInteger());
    case Plist::Type::Real:
        return QString::number(value.toReal());
    case Plist::Type::Boolean:
        return value.toBool() ? QStringLiteral("YES") : QStringLiteral("NO");
    case Plist::Type::Date:
        return value.toDate().toString(Qt::ISODate);
    default:
        return {};
    }
}

// Escaping comes first; in the other order the inserted line breaks would be escaped too and show
// up as text.
QString htmlLines(const QString &text)
{
    return text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

} // namespace

ToolTipCanvas::~ToolTipCanvas() = default;

// The canvas view of the UI framework -------------------------------------------------------------

QWidget *TavloViewToolTipCanvas::window() const
{
    return m_view ? m_view->window() : nullptr;
}

bool TavloViewToolTipCanvas::hasAttachedSheet() const
{
    // Only the active modal widget is considered, and it counts only if its parent lies in this
    // view's window. A dialog without a parent does not count.
    QWidget *modal = QApplication::activeModalWidget();
    return modal && m_view && modal->parentWidget() && modal->parentWidget()->window() == m_view->window();
}

QPoint TavloViewToolTipCanvas::mouseLocationOnScreen() const
{
    return QCursor::pos();
}

QPointF TavloViewToolTipCanvas::viewPointFromScreen(const QPoint &screenPoint) const
{
    return m_view ? QPointF(m_view->mapFromGlobal(screenPoint)) : QPointF();
}

QRectF TavloViewToolTipCanvas::visibleRect() const
{
    // Once the view is deleted the rectangle is null and contains no point, so the tick fails and
    // the tip is hidden.
    return m_view ? QRectF(m_view->visibleRegion().boundingRect()) : QRectF();
}

Graphic *TavloViewToolTipCanvas::graphicUnderPoint(const QPointF &viewPoint) const
{
    if (!m_view)
        return nullptr;
    constexpr unsigned options =
        CanvasQuery::SearchMasterLayers | CanvasQuery::SearchLockedLayers | CanvasQuery::AllowLockedGraphics;
    return m_view->graphicUnderPoint(m_view->viewToDocument(viewPoint), options).get();
}

Graphic *TavloViewToolTipCanvas::editingGraphic() const
{
    return m_view ? m_view->editingGraphic() : nullptr;
}

// The tip text -------------------------------------------------------------------------------------

QString NotesTipText::html() const
{
    QString html = htmlLines(notes);
    if (!rows.isEmpty()) {
        html += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"1\">");
        // Key and value go into one arg() call: chained calls would replace a "%2" typed in a key
        // by the value.
        for (const auto &[key, value] : rows)
            html += QStringLiteral("<tr><td align=\"right\"><b>%1</b></td><td>%2</td></tr>")
                        .arg(htmlLines(key), htmlLines(value));
        html += QStringLiteral("</table>");
    }
    return html;
}

std::optional<NotesTipText> NotesToolTips::tipTextForGraphic(const Graphic &graphic)
{
    NotesTipText tip;
    tip.notes = graphic.notes().plainText();
    for (const auto &[key, value] : graphic.userData())
        tip.rows.append({key, displayValue(value)});

    // With rows, "a" and "a\n" both become "a\n\n", and notes of only white space are dropped so
    // that no gap stands above the table.
    if (!tip.rows.isEmpty()) {
        if (isBlank(tip.notes)) {
            tip.notes.clear();
        } else {
            // The notes end in one empty line before the table.
            while (!tip.notes.endsWith(QLatin1String("\n\n")))
                tip.notes.append(QLatin1Char('\n'));
        }
    }
    // One key or value with text is enough to keep the tip. Blank notes over entirely blank rows
    // give none.
    bool tableHasText = false;
    for (const auto &[key, value] : std::as_const(tip.rows))
        tableHasText = tableHasText || !isBlank(key) || !isBlank(value);
    if (isBlank(tip.notes) && !tableHasText)
        return std::nullopt;
    // Trailing newlines go (spaces stay); with a table the text ends in the table.
    if (tip.rows.isEmpty()) {
        while (tip.notes.endsWith(QLatin1Char('\n')))
            tip.notes.chop(1);
    }
    return tip;
}

// The tip window -------------------------------------------------------------------------------------

MouseTipWindow &MouseTipWindow::shared()
{
    if (!sharedTipWindow)
        sharedTipWindow = new MouseTipWindow;
    return *sharedTipWindow;
}

MouseTipWindow *MouseTipWindow::existing()
{
    return sharedTipWindow;
}

MouseTipWindow::MouseTipWindow() : QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setTextFormat(Qt::RichText);
    setWordWrap(true);
    setForegroundRole(QPalette::ToolTipText);
    setBackgroundRole(QPalette::ToolTipBase);
    setAutoFillBackground(true);
    setMargin(4);
    setAttribute(Qt::WA_ShowWithoutActivating);
}

void MouseTipWindow::showTip(const void *owner, const QString &html, const QRect &activeRect, int maximumWidth, Edge edge)
{
    m_owner = owner;
    setMaximumWidth(maximumWidth);
    setText(html);
    // The label takes its size from the new text and maximum width here, because the placement
    // below uses width() and height().
    adjustSize();
    QPoint origin;
    switch (edge) {
    case Edge::MinX:
        origin = QPoint(activeRect.left() - width(), activeRect.top());
        break;
    case Edge::MaxX:
        // QRect::right() and bottom() are the last pixels inside the rectangle, hence the + 1 to
        // open just outside it.
        origin = QPoint(activeRect.right() + 1, activeRect.top());
        break;
    case Edge::MaxY:
        origin = QPoint(activeRect.left(), activeRect.top() - height());
        break;
    case Edge::MinY:
        origin = QPoint(activeRect.left(), activeRect.bottom() + 1);
        break;
    }
    // Kept on the screen the rectangle is on.
    if (QScreen *screen = QGuiApplication::screenAt(activeRect.center())) {
        const QRect available = screen->availableGeometry();
        // On a screen with x from 0 to 1919, a tip 300 wide starts at 1619 at the latest. The qMax
        // keeps the upper bound from falling below the lower one when the tip is larger than the
        // screen; it then starts at the left or top edge.
        origin.setX(qBound(available.left(), origin.x(), qMax(available.left(), available.right() - width())));
        origin.setY(qBound(available.top(), origin.y(), qMax(available.top(), available.bottom() - height())));
    }
    move(origin);
    show();
}

void MouseTipWindow::hideTip(const void *owner)
{
    if (owner != m_owner)
        return;
    hide();
    m_owner = nullptr;
}

// The state machine ------------------------------------------------------------------------------------

NotesToolTips::NotesToolTips(std::function<ToolTipCanvas *()> frontCanvas) : m_frontCanvas(std::move(frontCanvas)) {}

// The window can outlive this object, so a tip still owned by it is taken down here.
NotesToolTips::~NotesToolTips()
{
    if (MouseTipWindow *window = MouseTipWindow::existing())
        window->hideTip(this);
}

void NotesToolTips::enableToolTips()
{
    // A second call keeps the running timer but still resets the state. The timer is also the
    // context of the connection, so the lambda, which captures this, goes away with it.
    if (!m_timer) {
        m_timer = std::make_unique<QTimer>();
        m_timer->setInterval(TimerInterval);
        QObject::connect(m_timer.get(), &QTimer::timeout, m_timer.get(), [this] { checkToolTips(); });
        m_timer->start();
    }
    m_state = Idle;
}

void NotesToolTips::disableToolTips()
{
    hideTip();
    m_timer.reset();
    m_state = SwitchedOff;
}

// Failed ticks call this as well, so a presenter may be told to hide when no tip is up.
void NotesToolTips::hideTip()
{
    m_shownHtml.clear();
    if (m_presenter)
        m_presenter(nullptr, {});
    else if (MouseTipWindow *window = MouseTipWindow::existing())
        window->hideTip(this);
}

void NotesToolTips::checkToolTips()
{
    ToolTipCanvas *canvas = m_frontCanvas ? m_frontCanvas() : nullptr;
    if (canvas && checkToolTips(*canvas))
        return;
    hideTip();
    m_state = Idle;
}

// The preference is read at each tick, so switching it off takes down a visible tip at the next
// one. The state changes only after all the checks have passed.
bool NotesToolTips::checkToolTips(ToolTipCanvas &canvas)
{
    // The general page switches the note and metadata tags on.
    if (!VFPreference::preferenceForKey(DisplayNoteMouseTipsKey, false)->boolValue())
        return false;
    if (canvas.hasAttachedSheet())
        return false;
    const QPoint screenPoint = canvas.mouseLocationOnScreen();
    if (areThereWindowsAboveWindow(canvas.window(), screenPoint))
        return false;
    const QPointF point = canvas.viewPointFromScreen(screenPoint);
    if (!canvas.visibleRect().contains(point))
        return false;

    switch (m_state) {
    case Idle:
        m_lastLocation = point;
        m_state = PositionRecorded;
        break;
    case PositionRecorded:
        // If tick 1 records (40, 30) and tick 2 finds the mouse there, the tip shows. If tick 2
        // finds (41, 30), that point is recorded and tick 3 decides. A rest without a result
        // starts again from Idle.
        if (point == m_lastLocation) {
            m_state = showNotesForGraphic(canvas.graphicUnderPoint(point), screenPoint, canvas) ? TipShown : Idle;
        } else {
            m_lastLocation = point;
        }
        break;
    case TipShown: {
        Graphic *graphic = canvas.graphicUnderPoint(point);
        // On the same graphic the tip is neither moved nor rebuilt. On another one it changes
        // within this tick; when there is nothing to show it is hidden, and the next tick may
        // still show one without a new rest.
        if (graphic != m_lastGraphic) {
            hideTip();
            if (!showNotesForGraphic(graphic, screenPoint, canvas))
                m_state = TipLostGraphic;
        }
        break;
    }
    case TipLostGraphic:
        if (showNotesForGraphic(canvas.graphicUnderPoint(point), screenPoint, canvas)) {
            m_state = TipShown;
        } else {
            hideTip();
            m_state = Idle;
        }
        break;
    // SwitchedOff stays as it is; the true below keeps the caller from setting Idle.
    default:
        break;
    }
    return true;
}

bool NotesToolTips::showNotesForGraphic(Graphic *graphic, const QPoint &screenPoint, ToolTipCanvas &canvas)
{
    // Nothing of the graphic under edit, nor of its top-level group (no graphic and no edit
    // also count as the same).
    Graphic *editing = canvas.editingGraphic();
    Graphic *editedTop = editing ? editing->greatestAncestor() : nullptr;
    Graphic *top = graphic ? graphic->greatestAncestor() : nullptr;
    if (editedTop == top || !graphic)
        return false;
    const std::optional<NotesTipText> tip = tipTextForGraphic(*graphic);
    if (!tip)
        return false;
    // For a mouse at (300, 200) the rectangle covers y 190 to 199, so with Edge::MinY the tip's
    // top left corner lands at (300, 200) unless the screen edge moves it.
    const QRect activeRect(screenPoint.x(), screenPoint.y() - 10, 10, 10);
    m_shownHtml = tip->html();
    if (m_presenter)
        m_presenter(&m_shownHtml, activeRect);
    else
        MouseTipWindow::shared().showTip(this, m_shownHtml, activeRect, MaximumTipWidth, MouseTipWindow::Edge::MinY);
    // Set only after a tip was shown, as TipShown compares the next graphic with it.
    m_lastGraphic = graphic;
    return true;
}

int NotesToolTips::windowLevel(const QWidget *window)
{
    if (!window)
        return 0;
    const Qt::WindowFlags flags = window->windowFlags();
    const Qt::WindowType type = window->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip)
        return 3;
    // Tested before Qt::Tool, so a palette that stays on top gets 2 and not 1.
    if (flags.testFlag(Qt::WindowStaysOnTopHint))
        return 2;
    if (type == Qt::Tool)
        return 1; // floating palettes
    return 0;
}

bool NotesToolTips::areThereWindowsAboveWindow(const QWidget *window, const QPoint &screenPoint)
{
    const int level = windowLevel(window);
    for (const QWidget *other : QApplication::topLevelWidgets()) {
        // The tip itself has level 3 and opens at the mouse; if it counted, it would cover the
        // point and hide itself at the next tick.
        if (other == window || !other->isVisible() || qobject_cast<const MouseTipWindow *>(other))
            continue;
        // Windows of equal level do not count, so another document window lying over this one does
        // not stop the tips. Only this application's windows are in the list.
        if (windowLevel(other) > level && other->frameGeometry().contains(screenPoint))
            return true;
    }
    return false;
}
