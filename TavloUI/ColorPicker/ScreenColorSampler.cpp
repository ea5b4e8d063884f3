/*
 * Two routes end in the same handler. show() either starts a PortalColorRequest, whose D-Bus
 * answer goes through colorFromPortalResponse(), or puts up a SamplerOverlay that grabs the screen
 * and waits for a click or a key. Both objects have no parent and delete themselves when they are
 * done. Each holds the handler until its finish() takes it out, so the handler gets one answer
 * even when several endings meet, such as a click followed by the overlay's destruction.
 */
#include "ScreenColorSampler.h"

#include <QtCore/QRandomGenerator>
#include <QtDBus/QDBusArgument>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusPendingCallWatcher>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <utility>

namespace {

/// The grabbed screen under a full-screen window: a click reads the pixel under the pointer.
class SamplerOverlay : public QWidget
{
public:
    SamplerOverlay(QScreen *screen, ScreenColorSampler::Handler handler)
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::BypassWindowManagerHint),
          m_handler(std::move(handler))
    {
        setObjectName(QStringLiteral("screenColorSampler"));
        // The overlay has no parent to free it, so closing it is what deletes it.
        setAttribute(Qt::WA_DeleteOnClose);
        setCursor(Qt::CrossCursor);
        // Without tracking, moves arrive only while a button is held and the magnifier would not
        // follow the pointer.
        setMouseTracking(true);
        // Grabbed before the window is shown, so the overlay itself is not in the picture.
        m_grab = screen->grabWindow(0).toImage();
        setGeometry(screen->geometry());
    }
    // A close that came without a pick still answers with nothing; after a pick the handler is
    // already gone and this does nothing.
    ~SamplerOverlay() override { finish(std::nullopt); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.drawImage(rect(), m_grab);
        if (m_pointer.isNull())
            return;
        // A magnifier beside the pointer: the pixels around it, nine times bigger.
        constexpr int reach = 5, zoom = 9;
        const QPoint at = pixelAt(m_pointer);
        // A reach of 5 gives an 11 by 11 pixel source, and a zoom of 9 makes the target 99 by 99.
        const QRect source(at.x() - reach, at.y() - reach, 2 * reach + 1, 2 * reach + 1);
        QRect target(m_pointer + QPoint(16, 16), QSize(source.width() * zoom, source.height() * zoom));
        // Near the right or bottom edge the box would leave the window, so it flips to the upper
        // left of the pointer.
        if (!rect().contains(target))
            target.moveBottomRight(m_pointer - QPoint(16, 16));
        painter.drawImage(target, m_grab, source);
        painter.setPen(QPen(Qt::white, 2));
        painter.drawRect(target);
        painter.setPen(QPen(Qt::black, 1));
        // Frames the pixel a click would take: it starts 5 * 9 = 45 into the box and is 9 wide.
        painter.drawRect(QRect(target.topLeft() + QPoint(reach * zoom, reach * zoom), QSize(zoom, zoom)));
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        m_pointer = event->position().toPoint();
        update();
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton) {
            const QColor picked = m_grab.pixelColor(pixelAt(event->position().toPoint()));
            finish(VTColor::srgb(picked.redF(), picked.greenF(), picked.blueF()));
        } else {
            finish(std::nullopt);
        }
        // Answered first, closed second: the other way round the destructor could report a cancel
        // before the pick.
        close();
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Escape) {
            finish(std::nullopt);
            close();
        }
    }

private:
    QPoint pixelAt(const QPoint &point) const
    {
        // The grab holds device pixels; the window is in points.
        const double sx = width() > 0 ? double(m_grab.width()) / width() : 1;
        const double sy = height() > 0 ? double(m_grab.height()) / height() : 1;
        return QPoint(std::clamp(int(point.x() * sx), 0, std::max(0, m_grab.width() - 1)),
                      std::clamp(int(point.y() * sy), 0, std::max(0, m_grab.height() - 1)));
    }
    void finish(const std::optional<VTColor> &color)
    {
        // The member is emptied before the call, so a second finish(), even one made from inside
        // the handler, finds nothing to run.
        if (auto handler = std::exchange(m_handler, nullptr))
            handler(color);
    }

    QImage m_grab;
    QPoint m_pointer;
    ScreenColorSampler::Handler m_handler;
};

/// One PickColor request to the desktop portal: it answers with a Response signal on the
/// request object, whose path is known before the call, so the answer cannot be missed.
class PortalColorRequest : public QObject
{
    Q_OBJECT

public:
    explicit PortalColorRequest(ScreenColorSampler::Handler handler) : m_handler(std::move(handler)) {}

    void start()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        const QString token = QStringLiteral("vantatavlo%1").arg(QRandomGenerator::global()->generate());
        // The portal builds the request path from the caller's bus name: ":1.42" becomes "1_42".
        const QString sender = bus.baseService().mid(1).replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
        bus.connect(QStringLiteral("org.freedesktop.portal.Desktop"), path, QStringLiteral("org.freedesktop.portal.Request"),
                    QStringLiteral("Response"), this, SLOT(response(uint, QVariantMap)));
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
            QStringLiteral("org.freedesktop.portal.Screenshot"), QStringLiteral("PickColor"));
        call << QString() << QVariantMap{{QStringLiteral("handle_token"), token}};
        // A successful reply is ignored here, because the colour comes later through response();
        // only a failed call has to end the request.
        auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
            w->deleteLater();
            if (w->isError())
                finish(std::nullopt); // no portal, or it refused: nothing picked
        });
    }

public Q_SLOTS:
    void response(uint code, const QVariantMap &results)
    {
        finish(ScreenColorSampler::colorFromPortalResponse(code, results));
    }

private:
    void finish(const std::optional<VTColor> &color)
    {
        if (auto handler = std::exchange(m_handler, nullptr))
            handler(color);
        // Deferred, since this runs inside a slot or callback of the object being deleted.
        deleteLater();
    }

    ScreenColorSampler::Handler m_handler;
};

} // namespace

bool ScreenColorSampler::usesPortal()
{
    // Matched by prefix, so variants such as "wayland-egl" count too.
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

std::optional<VTColor> ScreenColorSampler::colorFromPortalResponse(uint response, const QVariantMap &results)
{
    if (response != 0 || !results.contains(QStringLiteral("color")))
        return std::nullopt;
    const QVariant value = results.value(QStringLiteral("color"));
    double r = 0, g = 0, b = 0;
    if (value.canConvert<QDBusArgument>()) {
        // Const on purpose: QDBusArgument's const beginStructure() reads, while the non-const one
        // starts writing.
        const QDBusArgument argument = value.value<QDBusArgument>();
        argument.beginStructure();
        argument >> r >> g >> b;
        argument.endStructure();
    } else {
        // A plain list is accepted as well, but only with exactly three entries.
        const QVariantList list = value.toList();
        if (list.size() != 3)
            return std::nullopt;
        r = list[0].toDouble();
        g = list[1].toDouble();
        b = list[2].toDouble();
    }
    return VTColor::srgb(r, g, b);
}

void ScreenColorSampler::show(QWidget *parent, Handler handler)
{
    if (usesPortal()) {
        (new PortalColorRequest(std::move(handler)))->start();
        return;
    }
    QScreen *screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        handler(std::nullopt);
        return;
    }
    auto *overlay = new SamplerOverlay(screen, std::move(handler));
    // The window bypasses the window manager, so it asks for activation and focus itself; Escape
    // reaches keyPressEvent() only with keyboard focus.
    overlay->show();
    overlay->activateWindow();
    overlay->setFocus();
}

#include "ScreenColorSampler.moc"
