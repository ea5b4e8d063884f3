#include "ColorPanelWindow.h"

#include "ColorList.h"
#include "ColorPicker.h"
#include "ColorUndoGesture.h"
#include "ColorSwatchLists.h"

#include <Vanta/VFPreference.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

/// The panel's window: closing hides it and tells the panel first.
class PanelWindow : public QWidget
{
public:
    PanelWindow(std::function<void()> willClose)
        : QWidget(nullptr, Qt::Tool), m_willClose(std::move(willClose))
    {
        setObjectName(QStringLiteral("colorPanel"));
        setWindowTitle(QCoreApplication::translate("ColorPanelWindow", "Colors"));
        setAttribute(Qt::WA_QuitOnClose, false);
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        saveFrame();
        if (m_willClose)
            m_willClose();
        event->accept();
    }
    void hideEvent(QHideEvent *event) override
    {
        saveFrame();
        QWidget::hideEvent(event);
    }

private:
    void saveFrame()
    {
        VFPreference::preferenceForKey(QString::fromLatin1(ColorPanelWindow::FrameKey))->setObjectValue(saveGeometry());
    }
    std::function<void()> m_willClose;
};

} // namespace

ColorPanelWindow &ColorPanelWindow::shared()
{
    static ColorPanelWindow panel;
    return panel;
}

ColorPanelWindow::ColorPanelWindow() = default;

ColorPanelWindow::~ColorPanelWindow()
{
    // The shared panel goes with the process's statics, after the application: its window is
    // then gone or no longer deletable, and is left to the process's end.
    if (m_window && QCoreApplication::instance())
        delete m_window.data();
}

QWidget *ColorPanelWindow::ensureWindow()
{
    if (m_window)
        return m_window;
    auto *window = new PanelWindow([this] { m_willClose.notify(); });
    auto *layout = new QVBoxLayout(window);
    const ControlBinding<MultipleValues<VTColor>> color(
        [this] { return m_color.value(); },
        [this](const MultipleValues<VTColor> &chosen) {
            if (chosen.singleValue())
                userChose(*chosen.singleValue());
        },
        [this](auto observer) { return m_color.observe(std::move(observer)); });
    // The panel is the colour panel: its picker has no panel button to hand over to.
    // Each drag in the panel is one undo step of the window the panel is colouring for.
    auto *picker = new ColorPicker(color, false, {}, {}, nullptr, window, ColorUndoGesture::forColorPanel(*this));
    picker->colorPanelButton()->hide();
    picker->setShowsAlpha(m_showsAlpha);
    layout->addWidget(picker);
    window->restoreGeometry(
        VFPreference::preferenceForKey(QString::fromLatin1(FrameKey))->objectValue().toByteArray());
    m_window = window;
    return window;
}

ColorPicker *ColorPanelWindow::picker() const
{
    return m_window ? m_window->findChild<ColorPicker *>() : nullptr;
}

bool ColorPanelWindow::isVisible() const
{
    return m_window && m_window->isVisible();
}

void ColorPanelWindow::show(const std::optional<VTColor> &color)
{
    QWidget *window = ensureWindow();
    if (color) {
        m_loading = true;
        m_color.setValue(MultipleValues<VTColor>::one(*color));
        m_loading = false;
    }
    window->show();
    window->raise();
    window->activateWindow();
}

void ColorPanelWindow::hide()
{
    if (m_window && m_window->isVisible()) {
        m_willClose.notify();
        m_window->hide();
    }
}

void ColorPanelWindow::setShowsAlpha(bool shows)
{
    m_showsAlpha = shows;
    if (ColorPicker *p = picker())
        p->setShowsAlpha(shows);
}

bool ColorPanelWindow::includesPencils() const
{
    return ColorList::offersPencils();
}

void ColorPanelWindow::setIncludesPencils(bool includes)
{
    if (includes == ColorList::offersPencils())
        return;
    ColorList::setOffersPencils(includes);
    if (m_window)
        for (ColorSwatchLists *lists : m_window->findChildren<ColorSwatchLists *>())
            lists->rebuild();
}

void ColorPanelWindow::userChose(const VTColor &chosen)
{
    // Without opacity in the panel the user could neither see nor undo it: colours are opaque.
    const VTColor color = m_showsAlpha ? chosen : chosen.colorWithAlphaComponent(1.0);
    m_color.setValue(MultipleValues<VTColor>::one(color));
    if (m_loading)
        return;
    if (m_action)
        m_action();
    else if (m_defaultAction)
        m_defaultAction(color);
}
