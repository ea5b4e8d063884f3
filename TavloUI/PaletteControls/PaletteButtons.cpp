#include "PaletteButtons.h"

#include "PaletteColors.h"

#include <Vanta/VFLocalization.h>

#include <QtCore/QTimer>
#include <QtCore/QCoreApplication>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QVBoxLayout>

#include <utility>

HelpButton::HelpButton(std::function<void()> action, QWidget *parent) : QAbstractButton(parent)
{
    setFixedSize(20, 20);
    setText(VFLocalizedString("Localizable", "?"));
    QFont f = font();
    f.setPixelSize(15);
    f.setWeight(QFont::Medium);
    setFont(f);
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
}

QColor HelpButton::fillColor() const
{
    return isDown() ? PaletteColors::controlAccent(palette()) : PaletteColors::control(palette());
}

void HelpButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle = QRectF(0, 0, 20, 20).adjusted(0.5, 0.5, -0.5, -1.5);
    // A one-point rim below the circle, then the fill and the border.
    painter.setPen(Qt::NoPen);
    painter.setBrush(PaletteColors::separator(palette()));
    painter.drawEllipse(circle.translated(0, 1));
    painter.setBrush(fillColor());
    painter.setPen(QPen(PaletteColors::separator(palette()), 1));
    painter.drawEllipse(circle);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(circle, Qt::AlignCenter, text());
}

MaxSizeButton::MaxSizeButton(std::function<void()> singleAction, std::function<void()> doubleAction, QWidget *content,
                             QWidget *parent)
    : QWidget(parent), m_single(std::move(singleAction)), m_double(std::move(doubleAction)), m_tapTimer(new QTimer(this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_tapTimer->setSingleShot(true);
    m_tapTimer->setInterval(tapDecisionMilliseconds);
    connect(m_tapTimer, &QTimer::timeout, this, &MaxSizeButton::decide);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (content) {
        // Clicks anywhere, on the content too, belong to the button.
        content->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(content, 0, Qt::AlignCenter);
    }
}

bool MaxSizeButton::isWaiting() const { return m_tapTimer->isActive(); }

void MaxSizeButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_tapTimer->isActive()) {
        m_tapTimer->stop();
        m_doubleTap = true;
    }
    m_depressed = rect().contains(event->position().toPoint());
    update();
}

void MaxSizeButton::mouseMoveEvent(QMouseEvent *event)
{
    const bool inside = rect().contains(event->position().toPoint());
    if (inside != m_depressed) {
        m_depressed = inside;
        update();
    }
}

void MaxSizeButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_depressed = false;
    update();
    if (!rect().contains(event->position().toPoint())) {
        // A press released outside also ends a pending double tap, so the next single tap
        // stays single.
        m_doubleTap = false;
        return;
    }
    m_tapTimer->start();
}

void MaxSizeButton::decide()
{
    const bool isDouble = m_doubleTap;
    m_doubleTap = false;
    if (isDouble && m_double)
        m_double();
    else if (m_single)
        m_single();
}

void MaxSizeButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setBrush(m_depressed ? PaletteColors::unemphasizedSelectedContentBackground(palette()) : Qt::transparent);
    painter.setPen(QPen(PaletteColors::quaternaryLabel(palette()), 1));
    painter.drawRoundedRect(frame, 5, 5);
}

namespace {

class RightClickFilter : public QObject
{
public:
    RightClickFilter(QWidget *widget, RightClickAction action) : QObject(widget), m_action(std::move(action))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
            m_pressed = true;
            run(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        } else if (event->type() == QEvent::ContextMenu) {
            // The request that follows a right press belongs to the same click, which ran the
            // action already; one from the keyboard (the menu key, Shift+F10) runs it now,
            // unless the widget takes no context menus at all.
            const auto *request = static_cast<QContextMenuEvent *>(event);
            const bool sameClick = std::exchange(m_pressed, false) && request->reason() == QContextMenuEvent::Mouse;
            if (request->reason() == QContextMenuEvent::Keyboard && !m_asking)
                m_platformAsked = true;
            const auto policy = widget->contextMenuPolicy();
            if (!sameClick && policy != Qt::NoContextMenu && policy != Qt::PreventContextMenu)
                run(request->reason() == QContextMenuEvent::Keyboard ? keyboardPlace(widget, *request) : request->globalPos());
        } else if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            const Qt::KeyboardModifiers held = key->modifiers() & ~Qt::KeypadModifier;
            const bool menuKey = key->key() == Qt::Key_Menu && held == Qt::NoModifier;
            const bool shiftF10 = key->key() == Qt::Key_F10 && held == Qt::ShiftModifier;
            // Some platforms turn the menu key into a request of their own before the key
            // arrives; where one came, the key asks for nothing more.
            const bool asked = std::exchange(m_platformAsked, false);
            if ((menuKey && !asked) || shiftF10) {
                askFromKeyboard(widget);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void run(const QPoint &globalPosition) const
    {
        if (m_action)
            m_action(globalPosition);
    }
    /// Where a request from the keyboard is answered: where it names a point of the widget, else
    /// the widget's middle; never the pointer, which may be anywhere.
    static QPoint keyboardPlace(const QWidget *widget, const QContextMenuEvent &request)
    {
        const QPoint at = widget->rect().contains(request.pos()) ? request.pos() : widget->rect().center();
        return widget->mapToGlobal(at);
    }
    /// The context-menu request a key makes: to the widget that has the keyboard, at its middle.
    void askFromKeyboard(QWidget *widget)
    {
        const QPoint middle = widget->rect().center();
        QContextMenuEvent request(QContextMenuEvent::Keyboard, middle, widget->mapToGlobal(middle));
        m_asking = true;
        QCoreApplication::sendEvent(widget, &request);
        m_asking = false;
    }

    RightClickAction m_action;
    bool m_pressed = false;
    bool m_platformAsked = false;
    bool m_asking = false;
};

} // namespace

QObject *onRightClick(QWidget *widget, RightClickAction action)
{
    return widget ? new RightClickFilter(widget, std::move(action)) : nullptr;
}
