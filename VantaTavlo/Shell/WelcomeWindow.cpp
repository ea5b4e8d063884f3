#include "WelcomeWindow.h"

#include <TavloUI/WelcomeView/WelcomeView.h>

#include <Vanta/VFPreference.h>

#include <QtCore/QCoreApplication>
#include <QtWidgets/QApplication>
#include <QtCore/QPointer>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidget>

namespace WelcomeWindow {

bool isDue()
{
    return !VFPreference::preferenceForKey(WelcomePagesSeenKey, false)->boolValue();
}

QWidget *showAtFirstLaunch(std::function<void()> afterward)
{
    VFPreference *seen = VFPreference::preferenceForKey(WelcomePagesSeenKey, false);
    if (seen->boolValue()) {
        if (afterward)
            afterward();
        return nullptr;
    }
    auto *window = new QWidget(nullptr, Qt::Window);
    window->setObjectName(QStringLiteral("welcomeWindow"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QCoreApplication::translate("WelcomeWindow", "Welcome to VantaTavlo"));
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    QPointer<QWidget> host = window;
    layout->addWidget(new WelcomeView([host, seen](WelcomeActionChoice) {
        seen->setBoolValue(true);
        if (host)
            host->close();
    }));
    // Gone through or closed early, the window goes; the launch goes on once it has.
    if (afterward)
        QObject::connect(window, &QObject::destroyed, qApp, [afterward] { afterward(); });
    window->resize(640, 560);
    window->show();
    // In front of the windows of the launch.
    window->raise();
    window->activateWindow();
    return window;
}

} // namespace WelcomeWindow
