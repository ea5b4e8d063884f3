#include "ThemeSection.h"

#include <TavloUI/Inspectors/InspectorRows.h>
#include <TavloUI/ViewModel/InspectorViewModels.h>

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

ThemeSection::ThemeSection(TavloViewModel *dataSource, std::shared_ptr<ThemeViewModel> themeViewModel, QWidget *parent)
    : QWidget(parent), m_dataSource(dataSource), m_themeViewModel(std::move(themeViewModel))
{
    setObjectName(QStringLiteral("themeSection"));
    auto *stack = InspectorRows::column(8);
    setLayout(stack);
    auto *header = InspectorRows::row(0);
    header->addWidget(new QLabel(tr("Canvas Styles")));
    header->addStretch(1);
    stack->addLayout(header);
}
