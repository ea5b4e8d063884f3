#include "ApplicationLinks.h"

#include "URLSchemeHandler.h"

#include <QtGui/QDesktopServices>

ApplicationLinks::ApplicationLinks(std::function<void(const QUrl &)> open, QObject *parent) : QObject(parent), m_open(std::move(open))
{
    QDesktopServices::setUrlHandler(URLSchemeHandler::Scheme, this, "openLink");
}

ApplicationLinks::~ApplicationLinks()
{
    QDesktopServices::unsetUrlHandler(URLSchemeHandler::Scheme);
}

void ApplicationLinks::openLink(const QUrl &url)
{
    if (m_open)
        m_open(url);
}
