#pragma once
// EqualWidthHStack lines its children up from the left in cells as wide and as tall as the
// largest child; ToggleButtonGroup is a strip of independent on/off buttons.

#include "ControlBinding.h"

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtWidgets/QLayout>
#include <QtWidgets/QWidget>

#include <functional>
#include <vector>

/// The arithmetic of the equal-width row, over the children's ideal sizes and the gaps after
/// each of them (the last gap is 0).
struct TAVLOUI_EXPORT EqualWidthRow
{
    std::vector<QSizeF> idealSizes;
    std::vector<double> gaps;

    QSizeF cellSize() const;
    QSizeF size() const;
    /// Where each child goes within `bounds`: centred in its cell, the row starting at the left.
    std::vector<QRectF> place(const QRectF &bounds) const;
};

class TAVLOUI_EXPORT EqualWidthHStack : public QLayout
{
    Q_OBJECT

public:
    explicit EqualWidthHStack(QWidget *parent = nullptr);
    ~EqualWidthHStack() override;

    void addItem(QLayoutItem *item) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override { return int(m_items.size()); }
    QSize sizeHint() const override;
    QSize minimumSize() const override { return sizeHint(); }
    void setGeometry(const QRect &rect) override;
    /// The gap after child `index`: the style's spacing between neighbours, 0 after the last.
    double spacingAfter(int index) const;

private:
    EqualWidthRow measure() const;
    std::vector<QLayoutItem *> m_items;
};

class TAVLOUI_EXPORT ToggleButtonGroup : public QWidget
{
    Q_OBJECT

public:
    struct BindingAndLabel
    {
        ControlBinding<bool> binding;
        QString label;
    };

    explicit ToggleButtonGroup(std::vector<BindingAndLabel> bindingsAndLabels, QWidget *parent = nullptr);
    const std::vector<QWidget *> &buttons() const { return m_buttons; }
    int dividerCount() const { return m_dividers; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<BindingAndLabel> m_items;
    std::vector<QWidget *> m_buttons;
    int m_dividers = 0;
};
