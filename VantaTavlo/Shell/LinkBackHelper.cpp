#include "LinkBackHelper.h"

#include "LoadActions.h"
#include "URLSchemeHandler.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>

namespace {

QStringList &identifiers()
{
    static QStringList list;
    return list;
}

} // namespace

const QStringList &LinkBackHelper::bundleIdentifiers()
{
    return identifiers();
}

std::unique_ptr<LinkBackHelper> &LinkBackHelper::instance()
{
    static std::unique_ptr<LinkBackHelper> helper;
    return helper;
}

LinkBackHelper *LinkBackHelper::shared()
{
    return instance().get();
}

namespace {

void setUpLiveLinks()
{
    const QString own = URLSchemeHandler::BundleIdentifier;
    identifiers() = {own,
                     own + QStringLiteral("2"),
                     own + QStringLiteral("3"),
                     own + QStringLiteral("4"),
                     own + QStringLiteral("5"),
                     own + QStringLiteral("6"),
                     own + QStringLiteral("7"),
                     own + QStringLiteral("-pro"),
                     own + QStringLiteral("5-pro"),
                     own + QStringLiteral("6-pro"),
                     own + QStringLiteral("7-pro"),
                     own + QStringLiteral("-standard")};
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return;
    // Launching has finished once the event loop runs.
    QTimer::singleShot(0, application, [] { LinkBackHelper::controllerStartRunning(); });
    QObject::connect(application, &QCoreApplication::aboutToQuit, application,
                     [] { LinkBackHelper::controllerWillEnd(); });
}

} // namespace

void LinkBackHelper::registerLoadAction(LoadActionRegistry &registry)
{
    VT_ADD_LOAD_ACTION(registry, 1, setUpLiveLinks);
}

void LinkBackHelper::controllerStartRunning()
{
    instance() = std::make_unique<LinkBackHelper>();
}

void LinkBackHelper::controllerWillEnd()
{
    instance().reset();
}
