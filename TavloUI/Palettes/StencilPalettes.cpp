/*
 * Fills each palette edge to edge with a view supplied by the window controller; without a view
 * the palette stays an empty widget.
 */
#include "StencilPalettes.h"

#include <QtWidgets/QVBoxLayout>

namespace {
void showContent(QWidget *host, QWidget *content)
{
    auto *layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    // Adding the view to the layout makes the host its parent, so the view is deleted with the
    // palette unless it is moved elsewhere first.
    if (content)
        layout->addWidget(content);
}
} // namespace

StencilBrowserPalette::StencilBrowserPalette(const PaletteEnvironment &environment, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("StencilBrowserPalette"));
    QWidget *browser = environment.windowController ? environment.windowController->stencilBrowserView() : nullptr;
    // Only raises the minimum: a view that asks for 300 keeps it, one that asks for 0 gets 200.
    if (browser)
        browser->setMinimumHeight(std::max(browser->minimumHeight(), minimumBrowserHeight));
    showContent(this, browser);
}

SingleStencilPalette::SingleStencilPalette(const QUrl &stencilURL, const PaletteEnvironment &environment,
                                           QWidget *parent)
    : QWidget(parent), m_stencilURL(stencilURL)
{
    setObjectName(QStringLiteral("SingleStencilPalette"));
    showContent(this, environment.windowController ? environment.windowController->singleStencilView(stencilURL) : nullptr);
}
