#pragma once
// PaletteLabel: label text in its own colour while the surrounding controls are enabled and
// in the dimmed label colour when they are not. PaletteToggle: the 15-point "link" button
// over a flag of the selection, lit in the accent colour while every object has it on.

#include "ControlBinding.h"

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/ViewModel/MultipleValues.h>

#include <QtGui/QColor>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLabel>

#include <optional>

class TAVLOUI_EXPORT PaletteLabel : public QLabel
{
    Q_OBJECT

public:
    /// Without `enabledColor` the label colour is used.
    explicit PaletteLabel(const QString &text, std::optional<QColor> enabledColor = std::nullopt,
                          QWidget *parent = nullptr);
    QColor shownColor() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void applyColor();
    std::optional<QColor> m_enabledColor;
};

class TAVLOUI_EXPORT PaletteToggle : public QAbstractButton
{
    Q_OBJECT

public:
    /// `label` names the symbol shown; the palettes pass "link".
    PaletteToggle(const QString &label, ControlBinding<MultipleValues<bool>> state, QWidget *parent = nullptr);

    bool isHovered() const { return m_hover; }
    /// The colour of the symbol for the current state, hover and enabled flag.
    QColor symbolColor() const;
    QSize sizeHint() const override { return QSize(15, 15); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    ControlBinding<MultipleValues<bool>> m_state;
    NotificationToken m_token;
    bool m_hover = false;
};
