/*
 * Builds a fixed-height bar and keeps it in step with the window's view model. What the user does
 * goes out through the connections made in the constructor: typed text to setName(), the buttons
 * to the view model or its window controller. Changes come back through two observers that both
 * end in refresh(), which sets the name field and the back button. Without a view model the
 * buttons and the field are still built, but nothing is observed and no colour well appears.
 */
#include "ReferenceObjectsToolbar.h"

#include "Window/TavloWindowController.h"

#include <TavloUI/ColorPicker/ColorWell.h>
#include <TavloUI/Inspectors/Fill/FillStyleViewModel.h>
#include <TavloUI/Inspectors/InspectorBinding.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <QtGui/QIcon>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

ReferenceObjectsToolbar::ReferenceObjectsToolbar(const std::shared_ptr<TavloViewModel> &viewModel, QWidget *parent)
    : QWidget(parent), m_viewModel(viewModel), m_close(new QToolButton(this)), m_back(new QToolButton(this)),
      m_name(new QLineEdit(this))
{
    setObjectName(QStringLiteral("referenceObjectsToolbar"));
    setFixedHeight(Height);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 8, 0);
    row->setSpacing(0);
    // Equal stretches above and below the row centre it in the fixed height and leave the divider
    // at the bottom edge.
    column->addStretch(1);
    column->addLayout(row);
    column->addStretch(1);
    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    column->addWidget(divider);

    m_close->setObjectName(QStringLiteral("closeReferenceEditor"));
    m_close->setAutoRaise(true);
    m_close->setIcon(QIcon::fromTheme(QStringLiteral("window-close"), style()->standardIcon(QStyle::SP_TitleBarCloseButton)));
    m_back->setObjectName(QStringLiteral("referenceEditorBack"));
    m_back->setAutoRaise(true);
    m_back->setIcon(QIcon::fromTheme(QStringLiteral("go-previous"), style()->standardIcon(QStyle::SP_ArrowBack)));
    auto *icon = new QLabel(this);
    icon->setPixmap(QIcon::fromTheme(QStringLiteral("emblem-symbolic-link")).pixmap(16, 16));
    m_name->setObjectName(QStringLiteral("referenceObjectName"));
    m_name->setPlaceholderText(DefaultText);
    m_name->setMaximumWidth(250);

    row->addSpacing(8);
    row->addWidget(m_close);
    row->addSpacing(8);
    row->addWidget(m_back);
    row->addSpacing(20);
    row->addWidget(icon);
    row->addSpacing(8);
    row->addWidget(m_name, 1);
    row->addStretch(0);
    row->addSpacing(8);
    // Decided once, at construction: a fill view model that turns up later adds no well.
    if (m_viewModel && m_viewModel->canvasFillStyleViewModel.get()) {
        const std::shared_ptr<FillStyleViewModel> fill = m_viewModel->canvasFillStyleViewModel.get();
        auto *well = new ColorWell(inspectorBinding(fill, fill->solidFillColor()), m_viewModel.get(), true, this);
        well->setObjectName(QStringLiteral("canvasBackgroundWell"));
        row->addWidget(well);
    }

    connect(m_close, &QToolButton::clicked, this, [this] {
        if (m_viewModel)
            m_viewModel->resetCurrentModel();
    });
    connect(m_back, &QToolButton::clicked, this, [this] {
        // The cast gives null for a missing controller or one of another class, and the click then
        // does nothing.
        auto *controller = m_viewModel ? dynamic_cast<TavloWindowController *>(m_viewModel->tavloWindowController()) : nullptr;
        if (controller)
            controller->referenceObjectEditorBackNavigation();
    });
    // textEdited reports the user's typing only, not setText(), so refresh() can fill the field
    // without writing the name back to the graphics.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString &text) { setName(text); });
    // Return takes the keyboard out of the field.
    connect(m_name, &QLineEdit::returnPressed, this, [this] { m_name->clearFocus(); });
    if (m_viewModel) {
        m_focusToken = m_viewModel->observeFocusedGraphics([this](const auto &) { refresh(); });
        m_stackToken = m_viewModel->focusedGraphicsStack.observe([this](const auto &) { refresh(); });
    }
    // Sets the first state, also when there is no view model to observe.
    refresh();
}

QString ReferenceObjectsToolbar::name() const
{
    if (!m_viewModel)
        return {};
    const GraphicList focused = m_viewModel->focusedGraphics();
    return focused.empty() || !focused.front() ? QString() : focused.front()->graphicName();
}

void ReferenceObjectsToolbar::setName(const QString &name)
{
    if (!m_viewModel || !m_viewModel->focusedGraphicsValue() || name == DefaultText)
        return;
    for (const GraphicPtr &graphic : *m_viewModel->focusedGraphicsValue())
        if (graphic)
            graphic->setGraphicName(name);
}

void ReferenceObjectsToolbar::refresh()
{
    // A focused field is left alone, so a refresh set off by the user's own typing neither
    // replaces the text nor moves the cursor.
    if (!m_name->hasFocus())
        m_name->setText(name());
    // The conditional yields a temporary optional, kept alive by the const reference. Without a
    // view model it is empty, which leaves the back button enabled.
    const auto &stack = m_viewModel ? m_viewModel->focusedGraphicsStack.get() : std::nullopt;
    // Off only when the stack of outer levels exists and is empty.
    m_back->setEnabled(!(stack && stack->empty()));
}
