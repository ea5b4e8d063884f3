#include "PaletteFocusView.h"

#include "PaletteColors.h"
#include "PaletteControlStyle.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

QColor PaletteFocusState::selectionColor(const QPalette &palette) const
{
    if (isEditing.get())
        return Qt::transparent;
    return isFocused.get() ? PaletteColors::selectedContentBackground(palette)
                           : PaletteColors::unemphasizedSelectedContentBackground(palette);
}

QColor PaletteFocusState::textColor(const QPalette &palette, bool focused, bool selected)
{
    if (!selected)
        return PaletteColors::controlText(palette);
    return focused ? PaletteColors::selectedControlText(palette) : PaletteColors::selectedControlTextUnemphasized(palette);
}

QColor PaletteFocusState::controlColor(const QPalette &palette, bool focused, bool selected)
{
    return focused && selected ? PaletteColors::selectedControlText(palette) : PaletteColors::secondaryLabel(palette);
}

QColor PaletteFocusState::outlineColor(const QPalette &palette, bool focused)
{
    return focused ? PaletteColors::selectedTextBackground(palette)
                   : PaletteColors::unemphasizedSelectedTextBackground(palette);
}

PaletteFocusView::PaletteFocusView(QWidget *content, PaletteFocusState &state, OnCommand onCommand, Validate validate,
                                   Perform perform, QWidget *parent)
    : QWidget(parent), m_content(content), m_state(state), m_onCommand(std::move(onCommand)),
      m_validate(std::move(validate)), m_perform(std::move(perform))
{
    setFocusPolicy(Qt::StrongFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    // The content's own clicks give the keyboard to the view, not to the content.
    content->setFocusPolicy(Qt::NoFocus);
    setFocusProxy(nullptr);
    m_focusToken = m_state.isFocused.observe([this](bool focused) {
        if (focused && !hasFocus())
            setFocus(Qt::OtherFocusReason);
        else if (!focused && hasFocus())
            clearFocus();
    });
}

bool PaletteFocusView::validate(PaletteNSViewAction action) const { return m_validate ? m_validate(action) : false; }

void PaletteFocusView::perform(PaletteNSViewAction action, QObject *sender)
{
    if (m_perform)
        m_perform(action, sender);
    else if (m_onCommand)
        m_onCommand(action);
}

PaletteFocusView *PaletteFocusView::focusedView() { return forWidget(QApplication::focusWidget()); }

PaletteFocusView *PaletteFocusView::forWidget(QWidget *widget)
{
    if (!widget)
        return nullptr;
    if (auto *view = qobject_cast<PaletteFocusView *>(widget))
        return view;
    return qobject_cast<PaletteFocusView *>(widget->property("paletteCommandsView").value<QObject *>());
}

void PaletteFocusView::setCommandsView(QWidget *widget, PaletteFocusView *view)
{
    if (widget)
        widget->setProperty("paletteCommandsView", QVariant::fromValue(static_cast<QObject *>(view)));
}

bool PaletteFocusView::event(QEvent *event)
{
    // Tab and Backtab are commands for the owner here, not focus moves.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::event(event);
}

void PaletteFocusView::keyPressEvent(QKeyEvent *event)
{
    std::optional<PaletteNSViewAction> action;
    if (event->matches(QKeySequence::Cut))
        action = PaletteNSViewAction::Cut;
    else if (event->matches(QKeySequence::Copy))
        action = PaletteNSViewAction::Copy;
    else if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier)
        action = PaletteNSViewAction::Delete;
    else
        action = paletteNSViewActionForKey(*event);
    // Escape is no command of a focus view.
    if (!action || action == PaletteNSViewAction::Cancel) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (m_onCommand)
        m_onCommand(*action);
    event->accept();
}

void PaletteFocusView::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    m_state.isFocused.set(true);
}

void PaletteFocusView::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    m_state.isFocused.set(false);
}

void PaletteFocusView::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}

BottomToolbar::BottomToolbar(QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setFixedHeight(1);
    column->addWidget(divider);
    m_bar = new QWidget(this);
    m_row = new QHBoxLayout(m_bar);
    m_row->setContentsMargins(0, 4, 0, 4);
    m_row->addStretch(1);
    column->addWidget(m_bar);
    applyHeight();
    m_sizeToken = PaletteControlStyle::currentSize().observe([this](PaletteControlStyle::Size) { applyHeight(); });
}

void BottomToolbar::applyHeight()
{
    const bool small = PaletteControlStyle::currentSize().get() == PaletteControlStyle::Size::Small;
    m_bar->setMaximumHeight((small ? 18 : 22) + 8);
}

void BottomToolbar::addLeftItem(QWidget *item) { m_row->insertWidget(m_leftCount++, item); }

void BottomToolbar::addRightItem(QWidget *item) { m_row->addWidget(item); }
