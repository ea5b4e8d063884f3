#pragma once
// EqualWidthHStack lines its children up from the left in cells as wide and as tall as the
// largest child; ToggleButtonGroup is a strip of independent on/off buttons, each bound to its
// own flag.

#include "ControlBinding.h"
#include "ItemListLayout.h"

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtWidgets/QWidget>

#include <functional>
#include <vector>

/// The arithmetic of the equal-width row, over the children's ideal sizes and the gaps after
/// each of them (the last gap is 0).
struct TAVLOUI_EXPORT EqualWidthRow
{
    std::vector<QSizeF> idealSizes;
    std::vector<double> gaps;

    /// As wide as the widest child and as tall as the tallest; never negative.
    QSizeF cellSize() const;
    /// Every cell and the gaps between them; (0, 0) without children.
    QSizeF size() const;
    /// Where each child goes within `bounds`: centred in its cell, the row starting at the left
    /// edge; width beyond the row's own stays empty on the right.
    std::vector<QRectF> place(const QRectF &bounds) const;
};

class TAVLOUI_EXPORT EqualWidthHStack : public ItemListLayout
{
    Q_OBJECT

public:
    explicit EqualWidthHStack(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSize() const override { return sizeHint(); }
    void setGeometry(const QRect &rect) override;
    /// The gap after child `index`: the style's preferred distance between it and the next
    /// child, for the two children's kinds of control; 0 after the last.
    double spacingAfter(int index) const;

private:
    EqualWidthRow measure() const;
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
