/*
 * Builds a tool window around one misspelt word and turns its buttons into calls of the functions
 * given to it. Picking a guess fills the correction field, while a double click on a guess or
 * Return in the field presses Change, so each replacement passes through one handler.
 * showMisspelling sets the word that the handlers and the enabled state of the buttons depend on.
 */
#include "SpellingPanel.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

SpellingPanel::SpellingPanel(Actions actions, QWidget *window)
    : QWidget(window, Qt::Tool), m_actions(std::move(actions)), m_word(new QLabel), m_correction(new QLineEdit),
      m_guesses(new QListWidget), m_change(new QPushButton(tr("Change"))), m_ignore(new QPushButton(tr("Ignore"))),
      m_findNext(new QPushButton(tr("Find Next")))
{
    setObjectName(QStringLiteral("spellingPanel"));
    setWindowTitle(tr("Spelling"));
    m_word->setObjectName(QStringLiteral("misspeltWord"));
    m_word->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_guesses->setObjectName(QStringLiteral("spellingGuesses"));
    // The widgets were made without a parent; adding them to this layout makes the panel their
    // owner.
    auto *layout = new QGridLayout(this);
    layout->addWidget(m_word, 0, 0, 1, 2);
    layout->addWidget(m_correction, 1, 0);
    layout->addWidget(m_change, 1, 1);
    layout->addWidget(m_guesses, 2, 0, 3, 1);
    layout->addWidget(m_ignore, 2, 1);
    layout->addWidget(m_findNext, 3, 1);
    layout->setRowStretch(4, 1);
    connect(m_guesses, &QListWidget::currentTextChanged, m_correction, &QLineEdit::setText);
    // QPushButton::click does nothing on a disabled button, so this shortcut and the Return key
    // are shut off together with Change.
    connect(m_guesses, &QListWidget::itemDoubleClicked, m_change, &QPushButton::click);
    connect(m_change, &QPushButton::clicked, this, [this] {
        if (!m_misspelt.isEmpty() && !m_correction->text().isEmpty() && m_actions.change)
            m_actions.change(m_correction->text());
    });
    connect(m_ignore, &QPushButton::clicked, this, [this] {
        if (!m_misspelt.isEmpty() && m_actions.ignore)
            m_actions.ignore(m_misspelt);
    });
    connect(m_findNext, &QPushButton::clicked, this, [this] {
        if (m_actions.findNext)
            m_actions.findNext();
    });
    connect(m_correction, &QLineEdit::returnPressed, m_change, &QPushButton::click);
    // Starting with no word leaves Change and Ignore disabled until a misspelling is shown.
    showMisspelling({}, {});
}

void SpellingPanel::showMisspelling(const QString &word, const QStringList &guesses, const QString &message)
{
    m_misspelt = word;
    m_word->setText(word.isEmpty() ? message : tr("Misspelt: \u201c%1\u201d").arg(word));
    m_guesses->clear();
    m_guesses->addItems(guesses);
    // Set after the list is refilled, because clearing a list with a current item reports an empty
    // current text, which the connection to the field would write here. Without guesses the word
    // itself is proposed.
    m_correction->setText(guesses.value(0, word));
    m_change->setEnabled(!word.isEmpty());
    m_ignore->setEnabled(!word.isEmpty());
}
