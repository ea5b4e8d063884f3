#include "StencilTextColors.h"

#include <QtCore/QEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

namespace StencilTextColors {

namespace {

class Follower : public QObject
{
public:
    Follower(QWidget &widget, Shade shade) : QObject(&widget), m_widget(widget), m_shade(std::move(shade))
    {
        setObjectName(QStringLiteral("stencilTextColor"));
        widget.installEventFilter(this);
    }

    void apply()
    {
        const QPalette inherited = m_widget.parentWidget() ? m_widget.parentWidget()->palette() : QApplication::palette(&m_widget);
        QPalette own = m_widget.palette();
        own.setColor(QPalette::WindowText, m_shade(inherited));
        m_applying = true;
        m_widget.setPalette(own);
        m_applying = false;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_widget && event->type() == QEvent::PaletteChange && !m_applying)
            apply();
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget &m_widget;
    Shade m_shade;
    bool m_applying = false;
};

Follower *followerOf(QWidget &widget)
{
    return widget.findChild<Follower *>(QStringLiteral("stencilTextColor"), Qt::FindDirectChildrenOnly);
}

} // namespace

void follow(QWidget &widget, Shade shade)
{
    delete followerOf(widget);
    (new Follower(widget, std::move(shade)))->apply();
}

void refresh(QWidget &widget)
{
    if (Follower *follower = followerOf(widget))
        follower->apply();
}

} // namespace StencilTextColors
