/*
 * Builds a toolbar with find and replace fields, a case box and a message label, hidden until
 * asked for. The find text is shared through the pasteboard: typing sends it there, and changes
 * made elsewhere come back into the field, while the replacement and the case choice stay with
 * this bar. It does no searching itself; buttons and the Return key send commands to the router,
 * and the pattern is read from the fields on request.
 */
#include "WindowFindBar.h"

#include "WindowCommandIds.h"

#include "Shell/CommandRouter.h"
#include "TextEditor/FindPasteboard.h"

#include <QtGui/QAction>
#include <QtGui/QIcon>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

WindowFindBar::WindowFindBar(CommandRouter &router, QWidget *parent) : QToolBar(parent)
{
    setObjectName(QStringLiteral("findBar"));
    setWindowTitle(tr("Find"));
    setMovable(false);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_find = new QLineEdit(this);
    m_find->setObjectName(QStringLiteral("findField"));
    m_find->setPlaceholderText(tr("Find"));
    m_find->setFixedWidth(220);
    // Every window looks for the same text; typing here or Use Selection for Find changes it.
    m_find->setText(FindPasteboard::shared().string());
    connect(&FindPasteboard::shared(), &FindPasteboard::stringChanged, m_find, [this](const QString &string) {
        // Typing comes back here through the pasteboard; setting the same text again would move
        // the cursor to the end in the middle of an edit.
        if (m_find->text() != string)
            m_find->setText(string);
    });
    // textEdited reports only the user's edits, not setText, so an update from the pasteboard
    // isn't sent back to it.
    connect(m_find, &QLineEdit::textEdited, &FindPasteboard::shared(), &FindPasteboard::setString);
    m_replace = new QLineEdit(this);
    m_replace->setObjectName(QStringLiteral("replaceField"));
    m_replace->setPlaceholderText(tr("Replace"));
    m_replace->setFixedWidth(220);
    m_case = new QCheckBox(tr("Match Case"), this);
    m_case->setObjectName(QStringLiteral("matchCaseBox"));
    addWidget(m_find);
    const QList<std::pair<QString, QString>> finding = {{tr("Previous"), WindowCommandIds::FindPrevious},
                                                        {tr("Next"), WindowCommandIds::FindNext}};
    auto addCommand = [&](const QString &title, const QString &command) {
        QAction *action = addAction(title);
        action->setObjectName(command);
        router.bindAction(action, command);
        return action;
    };
    for (const auto &[title, command] : finding)
        addCommand(title, command);
    addWidget(m_replace);
    addCommand(tr("Replace"), WindowCommandIds::Replace);
    addCommand(tr("Replace All"), WindowCommandIds::ReplaceAll);
    addWidget(m_case);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("findMessage"));
    m_message->setContentsMargins(8, 0, 8, 0);
    addWidget(m_message);
    QAction *close = addAction(QIcon::fromTheme(QStringLiteral("window-close")), tr("Done"));
    close->setObjectName(QStringLiteral("findDone"));
    connect(close, &QAction::triggered, this, &QWidget::hide);
    // The router is held by reference and must outlive this bar.
    connect(m_find, &QLineEdit::returnPressed, this, [&router] { router.perform(WindowCommandIds::FindNext); });
    hide();
}

FindPattern WindowFindBar::pattern() const
{
    FindPattern pattern;
    pattern.text = m_find->text();
    pattern.replacement = m_replace->text();
    pattern.caseSensitive = m_case->isChecked();
    return pattern;
}

void WindowFindBar::showAndFocus()
{
    show();
    m_find->setFocus(Qt::ShortcutFocusReason);
    // With the old text selected, typing replaces it at once.
    m_find->selectAll();
}

void WindowFindBar::setMessage(const QString &message)
{
    m_message->setText(message);
}

QString WindowFindBar::message() const
{
    return m_message->text();
}
