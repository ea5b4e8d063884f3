#include "PaletteContainerView.h"

#include <TavloUI/PaletteControls/PaletteColors.h>
#include "PaletteDropTarget.h"
#include "PaletteModel.h"
#include "PaletteGroup.h"
#include "PaletteStrings.h"

#include <TavloUI/PaletteChrome/RoundedPaletteSidebar.h>

#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

PaletteContainerView::PaletteContainerView(qint64 containerIndex, const PaletteEnvironment &environment,
                                           QWidget *parent)
    : QWidget(parent), m_environment(environment), m_containerIndex(std::max<qint64>(0, containerIndex))
{
    setObjectName(QStringLiteral("paletteContainerView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const PaletteContainerPtr column = container();
    m_sidebar = new RoundedPaletteSidebar(column, isToolContainer(*column), environment);
    layout->addWidget(m_sidebar);
}

PaletteContainerPtr PaletteContainerView::container() const
{
    if (m_environment.group && m_containerIndex < m_environment.group->containers().size())
        return m_environment.group->containers()[m_containerIndex];
    return PaletteContainer::make({});
}

bool PaletteContainerView::isToolContainer(const PaletteContainer &container)
{
    const PaletteGroupList &groups = container.paletteGroups();
    return groups.size() == 1 && groups.first()->selected() && groups.first()->selected()->type() == PaletteType::tool;
}

QString PaletteEmptyContainerView::dropPalettesText()
{
    return PaletteStrings::tr("Drop palettes");
}

PaletteEmptyContainerView::PaletteEmptyContainerView(const PaletteEnvironment &environment, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("paletteEmptyContainerView"));
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, PaletteColors::borderBackgroundColor());
    setPalette(colors);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *drop = new PaletteDropTarget;
    drop->setObjectName(QStringLiteral("emptyPaletteDropView"));
    drop->setIndicator(PaletteDropTarget::Indicator::outline);
    const PaletteContainerGroupPtr group = environment.group;
    PaletteModel *model = environment.paletteModel;
    drop->onDrop = [group, model](const PaletteDragData &drag) {
        if (model)
            PaletteDrops::addColumn(*model, group, drag);
    };
    auto *dropLayout = new QVBoxLayout(drop);
    dropLayout->addStretch(1);
    // An empty ruler bar takes drops but says nothing.
    if (group && group->type() != PaletteContainerGroupType::ruler) {
        auto *label = new QLabel(dropPalettesText());
        label->setAlignment(Qt::AlignCenter);
        label->setForegroundRole(QPalette::PlaceholderText);
        dropLayout->addWidget(label);
    }
    dropLayout->addStretch(1);
    layout->addWidget(drop);
}
