#pragma once
// The check box of inspector palettes: on, off, or mixed while the inspected objects
// disagree. A click always writes one plain value: off and mixed go on, on goes off.

#include "ControlBinding.h"

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/ViewModel/MultipleValues.h>

#include <QtWidgets/QCheckBox>

class TAVLOUI_EXPORT PaletteCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    PaletteCheckBox(const QString &title, ControlBinding<MultipleValues<bool>> toggle, QWidget *parent = nullptr);

    /// The state a value shows: mixed for `multiple`, on for `one(true)`, off otherwise.
    static Qt::CheckState stateFor(const MultipleValues<bool> &value);

protected:
    void nextCheckState() override;

private:
    void refresh();

    ControlBinding<MultipleValues<bool>> m_toggle;
    NotificationToken m_token;
};
