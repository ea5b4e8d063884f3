#include "KeyboardPopover.h"

#include <Vanta/VFLocalization.h>

#include <QtCore/QTextBoundaryFinder>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QVBoxLayout>

KeyboardPopover::KeyboardPopover(ControlBinding<QString> digitsToEdit, Actions actions,
                                 const QString &multipleValuesPlaceholder, QWidget *parent)
    : QWidget(parent), m_digits(std::move(digitsToEdit)), m_actions(std::move(actions)), m_inProcess(m_digits.value())
{
    auto *column = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *confirmButton = new QPushButton(QStringLiteral("\u2713"), this);
    confirmButton->setDefault(true);
    connect(confirmButton, &QPushButton::clicked, this, &KeyboardPopover::confirm);
    auto *keypadButton = new QPushButton(VFLocalizedString("Localizable", "Keypad"), this);
    connect(keypadButton, &QPushButton::clicked, this, &KeyboardPopover::showKeypad);
    top->addWidget(confirmButton);
    top->addStretch(1);
    top->addWidget(keypadButton);
    column->addLayout(top);

    m_modes = new QStackedWidget(this);
    m_textField = new QLineEdit(m_modes);
    m_textField->setPlaceholderText(multipleValuesPlaceholder);
    connect(m_textField, &QLineEdit::textEdited, this, [this](const QString &text) { m_inProcess = text; });
    // Return writes the text and leaves the popover open.
    connect(m_textField, &QLineEdit::returnPressed, this, [this] { m_digits.setValue(m_inProcess); });
    m_modes->addWidget(m_textField);

    auto *keypad = new QWidget(m_modes);
    auto *keys = new QVBoxLayout(keypad);
    m_display = new QPushButton(keypad);
    m_display->setFlat(true);
    connect(m_display, &QPushButton::clicked, this, &KeyboardPopover::showTextField);
    keys->addWidget(m_display, 0, Qt::AlignRight);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    auto *minus = new QPushButton(QStringLiteral("\u2212"), keypad);
    auto *plus = new QPushButton(QStringLiteral("+"), keypad);
    connect(minus, &QPushButton::clicked, this, &KeyboardPopover::pressMinus);
    connect(plus, &QPushButton::clicked, this, &KeyboardPopover::pressPlus);
    auto *steps = new QHBoxLayout;
    steps->addWidget(minus);
    steps->addWidget(plus);
    grid->addLayout(steps, 0, 0, 1, 3);
    const QString characters = QStringLiteral("1234567890.");
    for (int i = 0; i < characters.size(); ++i) {
        const QChar c = characters[i];
        auto *key = new QPushButton(VFLocalizedString("Localizable", QString(c).toUtf8().constData()), keypad);
        key->setMinimumWidth(44);
        connect(key, &QPushButton::clicked, this, [this, c] { pressCharacter(c); });
        grid->addWidget(key, 1 + i / 3, i % 3);
    }
    auto *deleteKey = new QPushButton(QStringLiteral("\u232B"), keypad);
    connect(deleteKey, &QPushButton::clicked, this, &KeyboardPopover::pressDelete);
    grid->addWidget(deleteKey, 4, 2);
    keys->addLayout(grid);
    m_modes->addWidget(keypad);
    column->addWidget(m_modes);

    m_token = m_digits.observe([this](const QString &text) {
        if (m_textFieldShown)
            setInProcess(text);
    });
    setInProcess(m_inProcess);
}

void KeyboardPopover::setInProcess(const QString &text)
{
    m_inProcess = text;
    m_textField->setText(text);
    m_display->setText(text);
}

void KeyboardPopover::pressCharacter(QChar c)
{
    if (m_shouldClearValue) {
        m_shouldClearValue = false;
        setInProcess(QString(c));
    } else {
        setInProcess(m_inProcess + c);
    }
}

void KeyboardPopover::pressDelete()
{
    if (m_inProcess.isEmpty())
        return;
    // The last character as a reader sees it, not the last code unit.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, m_inProcess);
    finder.toEnd();
    const qsizetype previous = finder.toPreviousBoundary();
    setInProcess(m_inProcess.left(previous < 0 ? 0 : previous));
}

void KeyboardPopover::pressMinus()
{
    if (m_actions.decrement)
        m_actions.decrement(false);
    m_shouldClearValue = true;
    setInProcess(m_digits.value());
}

void KeyboardPopover::pressPlus()
{
    if (m_actions.increment)
        m_actions.increment(false);
    m_shouldClearValue = true;
    setInProcess(m_digits.value());
}

void KeyboardPopover::confirm()
{
    m_digits.setValue(m_inProcess);
    if (m_actions.dismiss)
        m_actions.dismiss();
}

void KeyboardPopover::showKeypad()
{
    m_textFieldShown = false;
    m_modes->setCurrentIndex(1);
}

void KeyboardPopover::showTextField()
{
    m_textFieldShown = true;
    m_modes->setCurrentIndex(0);
    m_textField->setFocus();
    m_textField->selectAll();
}
