#include "ApplicationLinks.h"

#include "URLSchemeHandler.h"

#include <TavloShapes/Actions/Link.h>

#include <QtGui/QDesktopServices>

ApplicationLinks::ApplicationLinks(Open open, QObject *parent) : QObject(parent), m_open(std::move(open))
{
    QDesktopServices::setUrlHandler(URLSchemeHandler::Scheme, this, "openLink");
    Link::setApplicationURLOpener(m_open);
}

ApplicationLinks::~ApplicationLinks()
{
    Link::setApplicationURLOpener({});
    QDesktopServices::unsetUrlHandler(URLSchemeHandler::Scheme);
}

void ApplicationLinks::openLink(const QUrl &url)
{
    if (m_open)
        m_open(url, {}, nullptr);
}
