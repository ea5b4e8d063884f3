#include "VTTool.h"

#include "ToolStrings.h"
#include "VTModeController.h"

#include "Preferences/ToolManagerInterface.h"

#include <TavloUI/Controls/InkedPicture.h>
#include <TavloUI/DrawingViews/TavloView.h>

#include <Vanta/NotificationCenter.h>

#include <QtGui/QKeyEvent>
#include <QtGui/QKeySequence>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>

ToolMouseEvent ToolMouseEvent::fromMouseEvent(const QMouseEvent &event, const TavloView &view, int clickCount)
{
    ToolMouseEvent result;
    result.viewPoint = event.position();
    result.point = view.viewToDocument(event.position());
    result.button = event.button() == Qt::NoButton ? Qt::LeftButton : event.button();
    result.modifiers = event.modifiers();
    result.clickCount = clickCount;
    return result;
}

VTTool::VTTool() = default;
VTTool::~VTTool() = default;

QString VTTool::localizedLabel() const
{
    return ToolStrings::localized(label().toUtf8().constData());
}

QString VTTool::localizedLongLabel() const
{
    return ToolStrings::localized("%@ Tool").replace(QLatin1String("%@"), localizedLabel());
}

QString VTTool::toolTip() const
{
    return localizedLabel();
}

QIcon VTTool::image() const
{
    return InkedPicture::icon(QStringLiteral(":/tools/%1Tool.svg").arg(baseImageName()));
}


char16_t VTTool::hotKeyForKey(int key, const QString &text)
{
    if (key == Qt::Key_Space)
        return u' ';
    if (!text.isEmpty() && text.at(0).isPrint() && !text.at(0).isSpace())
        return char16_t(text.at(0).unicode());
    if ((key & Qt::KeyboardModifierMask) != 0 || key == 0)
        return 0;
    if (key >= Qt::Key_Escape)
        return char16_t(ToolDescription::SpecialHotKeyBase + (key & ToolDescription::SpecialKeyCodeMask));
    return QChar(char16_t(key)).isPrint() ? char16_t(QChar(char16_t(key)).toLower().unicode()) : 0;
}

QString VTTool::hotKeyString() const
{
    return ToolDescription::hotKeyString(m_hotKey);
}

Qt::KeyboardModifiers VTTool::modifiersAfter(const QKeyEvent &event)
{
    Qt::KeyboardModifier changed = Qt::NoModifier;
    switch (event.key()) {
    case Qt::Key_Shift: changed = Qt::ShiftModifier; break;
    case Qt::Key_Control: changed = Qt::ControlModifier; break;
    case Qt::Key_Alt: changed = Qt::AltModifier; break;
    case Qt::Key_Meta: changed = Qt::MetaModifier; break;
    default: return event.modifiers();
    }
    return event.type() == QEvent::KeyPress ? event.modifiers() | changed : event.modifiers() & ~changed;
}

QString VTTool::parentheticalHotKeyString() const
{
    if (m_hotKey == 0)
        return {};
    return QStringLiteral(" (%1)").arg(hotKeyString());
}

void VTTool::setSampleMode(bool on)
{
    m_sampleMode = on;
    sendWillChange();
}

void VTTool::setInspectTool(bool inspect)
{
    if (inspect == m_inspectTool)
        return;
    m_inspectTool = inspect;
    NotificationCenter::defaultCenter().post(ToolStrings::ToolPreferencesChanged, this);
}

VTTool::Press VTTool::mouseDown(const ToolMouseEvent &event, TavloView &view)
{
    (void)event, (void)view;
    return Press::Handled;
}

void VTTool::mouseMoved(const ToolMouseEvent &event, TavloView &view)
{
    if (!m_sampleMode)
        return;
    if (VTModeController *modes = modeControllerFor(view))
        modes->setTargetGraphic(view.graphicUnderPoint(event.point).get());
}

QCursor VTTool::cursor(TavloView &view, const QPointF &point, Qt::KeyboardModifiers modifiers)
{
    (void)view, (void)point, (void)modifiers;
    return QCursor(Qt::ArrowCursor);
}

QCursor VTTool::sampleModeCursor()
{
    // An eyedropper drawn once: a slanted pipette with its tip at the hot spot.
    static const QCursor cursor = [] {
        QPixmap pixmap(24, 24);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, 2));
        painter.drawLine(QPointF(12, 12), QPointF(20, 4));
        painter.setBrush(Qt::black);
        painter.drawEllipse(QPointF(20, 4), 3, 3);
        painter.end();
        return QCursor(pixmap, pixmap.width() / 2, pixmap.height() / 2);
    }();
    return cursor;
}

VTModeController *VTTool::modeControllerFor(const TavloView &view)
{
    return VTModeController::forView(&view);
}

VTModeController *VTTool::modeControllerForHover(const QPointF &point, TavloView &view)
{
    VTModeController *modes = modeControllerFor(view);
    if (!modes || view.visibleDocumentRect().contains(point))
        return modes;
    if (modes->targetGraphic())
        modes->setTargetGraphic(nullptr);
    return nullptr;
}
