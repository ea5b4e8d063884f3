#include "SelectionHUDTip.h"

#include <Vanta/VFPreference.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtGui/QDesktopServices>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

VFPreference *SelectionHUDTip::shownPreference()
{
    static VFPreference *preference = VFPreference::preferenceForKey(QStringLiteral("SelectionHUDTipShown"), false);
    return preference;
}

QString SelectionHUDTip::title()
{
    return tr("Inspector HUD");
}

QString SelectionHUDTip::message()
{
    return tr("The new Inspector HUD brings the most common controls right to where you're working. If it gets in your way, you "
              "can turn it off or make it appear less often in the [Canvas settings](vantatavlo:///open-canvas-settings).");
}

QUrl SelectionHUDTip::canvasSettingsURL()
{
    return QUrl(QStringLiteral("vantatavlo:///open-canvas-settings"));
}

SelectionHUDTip *SelectionHUDTip::showOnce(QWidget *anchor)
{
    if (!anchor || shownPreference()->boolValue())
        return nullptr;
    shownPreference()->setBoolValue(true);
    auto *tip = new SelectionHUDTip(anchor);
    tip->adjustSize();
    tip->move(anchor->mapToGlobal(QPoint(0, anchor->height())));
    tip->show();
    return tip;
}

bool SelectionHUDTip::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
        if (QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr) {
            QWidget *focused = owner->focusWidget();
            QCoreApplication::sendEvent(focused ? focused : owner, event);
            return true;
        }
        break;
    default:
        break;
    }
    return QFrame::event(event);
}

SelectionHUDTip::SelectionHUDTip(QWidget *anchor)
    : QFrame(anchor, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("selectionHudTip"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFrameShape(QFrame::StyledPanel);
    setFocusPolicy(Qt::NoFocus);
    auto *column = new QVBoxLayout(this);
    auto *heading = new QLabel(QStringLiteral("<b>%1</b>").arg(title().toHtmlEscaped()), this);
    auto *text = new QLabel(this);
    text->setObjectName(QStringLiteral("selectionHudTipMessage"));
    text->setTextFormat(Qt::MarkdownText);
    text->setText(message());
    text->setWordWrap(true);
    text->setMaximumWidth(320);
    text->setOpenExternalLinks(false);
    text->setFocusPolicy(Qt::NoFocus);
    // The link is the application's own: the system hands it back to the application.
    connect(text, &QLabel::linkActivated, this, [this](const QString &link) {
        QDesktopServices::openUrl(QUrl(link));
        close();
    });
    auto *dismiss = new QToolButton(this);
    dismiss->setText(QStringLiteral("×"));
    dismiss->setAutoRaise(true);
    dismiss->setFocusPolicy(Qt::NoFocus);
    connect(dismiss, &QToolButton::clicked, this, &QWidget::close);
    auto *top = new QHBoxLayout;
    top->addWidget(heading, 1);
    top->addWidget(dismiss);
    column->addLayout(top);
    column->addWidget(text);
}
