#include "PaletteHostingView.h"

#include <QtWidgets/QVBoxLayout>

PaletteHostingView::PaletteHostingView(QWidget *content, bool popoverContent, QWidget *parent)
    : QWidget(parent), m_content(content), m_popoverContent(popoverContent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (content)
        layout->addWidget(content);
    setFocusPolicy(Qt::StrongFocus);
}

void PaletteHostingView::setAcceptsFirstResponderOverride(bool accepts)
{
    m_acceptsFirstResponder = accepts;
    setFocusPolicy(accepts ? Qt::StrongFocus : Qt::NoFocus);
}

bool containerAcceptsFirstResponder(const QWidget *view)
{
    if (!view)
        return true;
    const QWidget *window = view->window();
    if (!window)
        return true;
    // The window's content is its first child widget.
    for (QObject *child : window->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (!widget || widget->isWindow())
            continue;
        auto *host = qobject_cast<const PaletteHostingView *>(widget);
        if (host && host->hostsPopoverContent())
            return host->acceptsFirstResponderOverride();
        return true;
    }
    return true;
}
