#include "CreateOptionsView.h"

#include "ExportPanes.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

CreateOptionsView::CreateOptionsView(QWidget *parent)
    : QWidget(parent), m_firstOption(new QRadioButton(this)), m_secondOption(new QRadioButton(this))
{
    setObjectName(QStringLiteral("createOptionsView"));
    m_firstOption->setObjectName(QStringLiteral("firstOption"));
    m_secondOption->setObjectName(QStringLiteral("secondOption"));
    // Both buttons may read off together (nothing chosen yet), so they are not exclusive.
    m_firstOption->setAutoExclusive(false);
    m_secondOption->setAutoExclusive(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_firstOption);
    layout->addWidget(m_secondOption);
    setCounts(1, 1);
    for (QRadioButton *button : {m_firstOption, m_secondOption})
        connect(button, &QRadioButton::clicked, this, [this, button] {
            // A radio button clicked on stays on and turns its partner off.
            setCreateSinglePDF(button == m_firstOption);
            optionChanged(button);
        });
}

bool CreateOptionsView::createSinglePDF() const
{
    return m_firstOption->isChecked();
}

void CreateOptionsView::setCreateSinglePDF(bool single)
{
    m_firstOption->setChecked(single);
    m_secondOption->setChecked(!single);
}

void CreateOptionsView::setCounts(int singleFilePageCount, int singlePageFileCount)
{
    // English is the base language and has no catalogue, so one and several are told apart here.
    m_firstOption->setText(singleFilePageCount == 1 ? tr("Create a single file (1 page)")
                                                    : tr("Create a single file (%n pages)", nullptr, singleFilePageCount));
    m_secondOption->setText(singlePageFileCount == 1 ? tr("Create one file per page (1 file)")
                                                     : tr("Create one file per page (%n files)", nullptr, singlePageFileCount));
}

void CreateOptionsView::optionChanged(QObject *)
{
    ExportViews::notify(m_settingsDidChange);
}
