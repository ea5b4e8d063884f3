/*
 * Builds one radio button per layout engine and reports the choice as an index into the engine
 * list.
 */
#include "DotFilterPanel.h"

#include <DotReader/Parser/DotParser.h>
#include <DotReader/Parser/DotStrings.h>

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

DotFilterPanel::DotFilterPanel(QWidget *parent)
    : QWidget(parent)
    , m_engines(new QButtonGroup(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(DotReader::tr("Lay the graph out with:"), this));
    const QStringList &engines = DotParser::layoutEngines();
    for (int tag = 0; tag < engines.size(); ++tag) {
        auto *button = new QRadioButton(engines.at(tag), this);
        // The explicit id makes checkedId() return the engine's index; QButtonGroup would
        // otherwise hand out negative ids.
        m_engines->addButton(button, tag);
        layout->addWidget(button);
    }
    // With no engines there is no button 0, and selectedTag() returns -1.
    if (QAbstractButton *first = m_engines->button(0))
        first->setChecked(true);
}

int DotFilterPanel::selectedTag() const
{
    return m_engines->checkedId();
}

extern "C" Q_DECL_EXPORT QObject *vtMakeDotFilterPanel()
{
    // Made without a parent, so the caller owns the panel.
    return new DotFilterPanel;
}
