// An alert closed from its window (the window manager's close button, Alt+F4) is answered as
// Escape answers it: its cancelling button's action runs once, through the same signal as a
// click; an alert without a cancelling button stays up. The tests run themselves again on an X
// server and send the alert's window the window manager's close request.

#include "support/AppTestSupport.h"
#include "support/WindowManagerClose.h"

#include <TavloUI/PaletteControls/ControlBinding.h>
#include <TavloUI/PaletteControls/PaletteAlert.h>

#include <Vanta/Property.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtGui/QWindow>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

/// Counts the close requests the window system sends a widget, before the application sees them.
class CloseRequests : public QObject
{
public:
    explicit CloseRequests(QObject *watched) : m_watched(watched) { QCoreApplication::instance()->installEventFilter(this); }
    int count() const { return m_count; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_watched && event->type() == QEvent::Close && event->spontaneous())
            ++m_count;
        return false;
    }

private:
    QObject *m_watched;
    int m_count = 0;
};

/// Waits for `alert` to be on the screen, asks its window to close as a window manager does, and
/// waits until the application has had the request.
void closeFromItsWindow(QMessageBox *alert)
{
    ASSERT_TRUE(AppTestSupport::waitUntil([alert] { return alert->windowHandle() && alert->windowHandle()->isExposed(); }));
    CloseRequests requests(alert);
    const QPointer<QMessageBox> guard = alert;
    ASSERT_TRUE(WindowManagerClose::request(alert));
    ASSERT_TRUE(AppTestSupport::waitUntil([&] { return !guard || requests.count() > 0; }));
    AppTestSupport::settleEvents();
}

// A palette alert: the cancelling button (a last Cancel, one marked so, a lone button) answers
// the close, once, and the alert lets go of its accessory and of its flag; without one the
// alert stays up and a button still answers it.
TEST(AlertClosingTest, APaletteAlertClosedFromItsWindowIsAnsweredByItsCancellingButton)
{
    AppTestSupport::ensureApplication();
    if (!AppTestSupport::isXServerChild()) {
        AppTestSupport::expectPassesOnAnXServer(
            QStringLiteral("AlertClosingTest.APaletteAlertClosedFromItsWindowIsAnsweredByItsCancellingButton"));
        return;
    }
    struct Button
    {
        const char *label;
        bool cancels;
    };
    const struct
    {
        const char *name;
        std::vector<Button> buttons;
        int answeredBy; // -1: the close is refused
    } rows[] = {
        {"a last Cancel", {{"Delete", false}, {"Cancel", false}}, 1},
        {"a button marked as cancelling", {{"Don't Allow", true}, {"Allow", false}}, 0},
        {"a lone button", {{"OK", false}}, 0},
        {"no cancelling button", {{"Keep Both", false}, {"Replace", false}}, -1},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        QWidget window;
        window.resize(400, 300);
        window.show();
        QPointer<QWidget> accessory = new QWidget;
        accessory->setObjectName(QStringLiteral("accessory"));
        accessory->setFixedSize(200, 40);
        Property<bool> presented(false);
        Property<QMessageBox *> live(nullptr);
        std::vector<int> ran;
        std::vector<AlertActionInfo> actions;
        for (std::size_t i = 0; i < row.buttons.size(); ++i)
            actions.push_back({QString::fromLatin1(row.buttons[i].label), [&ran, i] { ran.push_back(int(i)); },
                               row.buttons[i].cancels});
        AlertWithAccessory alert(&window, QStringLiteral("Replace it?"), ControlBinding<bool>::to(presented), actions,
                                 QString(), accessory, ControlBinding<QMessageBox *>::to(live));
        presented.set(true);
        const QPointer<QMessageBox> shown = live.get();
        ASSERT_TRUE(shown);
        closeFromItsWindow(shown);
        if (row.answeredBy < 0) {
            ASSERT_TRUE(shown && shown->isVisible()) << "the close is refused";
            EXPECT_TRUE(ran.empty());
            EXPECT_TRUE(presented.get());
            for (QAbstractButton *button : shown->buttons())
                if (button->property("alertButtonIndex").toInt() == 0)
                    button->click();
            AppTestSupport::settleEvents();
            EXPECT_EQ(ran, std::vector<int> {0}) << "a button still answers it";
        } else {
            EXPECT_FALSE(shown) << "the alert is gone";
            EXPECT_EQ(ran, std::vector<int> {row.answeredBy}) << "the cancelling button's action, once";
        }
        EXPECT_FALSE(presented.get());
        EXPECT_EQ(live.get(), nullptr);
        ASSERT_TRUE(accessory) << "the accessory outlives the alert";
        EXPECT_EQ(accessory->parent(), nullptr);
        delete accessory.data();
    }
}

// Any message box of the application: closed from its window, its cancelling button is clicked,
// so what listens to the click hears of it once; the box goes as it would after the click.
TEST(AlertClosingTest, AnyMessageBoxClosedFromItsWindowHearsItsCancelButton)
{
    AppTestSupport::ensureApplication();
    if (!AppTestSupport::isXServerChild()) {
        AppTestSupport::expectPassesOnAnXServer(QStringLiteral("AlertClosingTest.AnyMessageBoxClosedFromItsWindowHearsItsCancelButton"));
        return;
    }
    QWidget window;
    window.resize(400, 300);
    window.show();
    auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Delete"), QStringLiteral("Delete the list?"),
                                QMessageBox::NoButton, &window);
    box->addButton(QStringLiteral("Delete"), QMessageBox::DestructiveRole);
    QPushButton *cancel = box->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    std::vector<QAbstractButton *> clicked;
    QObject::connect(box, &QMessageBox::buttonClicked, box, [&clicked](QAbstractButton *button) { clicked.push_back(button); });
    const QPointer<QMessageBox> shown = box;
    box->open();
    closeFromItsWindow(box);
    EXPECT_EQ(clicked, std::vector<QAbstractButton *> {cancel}) << "Cancel, once";
    EXPECT_FALSE(shown) << "deleted on close, as after a click";
}

} // namespace
