#pragma once
// ToggleButtonGroup: a strip of independent on/off buttons, each bound to its own flag.

#include "ControlBinding.h"

#include <TavloUI/TavloUIExport.h>

#include <QtWidgets/QWidget>

#include <functional>
#include <vector>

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
