#include "PaletteOutlineView.h"

#include <QtWidgets/QVBoxLayout>

const QString &PaletteOutlineView::dataColumn()
{
    static const QString column = QStringLiteral("com.vantaworks.vantatavlo.column.data");
    return column;
}

PaletteOutlineView::PaletteOutlineView(TavloViewModel *, PaletteOutlineViewCoordinatorProtocol &coordinator,
                                       QWidget *parent)
    : QWidget(parent), m_coordinator(coordinator)
{
    setObjectName(QStringLiteral("paletteOutlineHost"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_outline = new PaletteNSOutlineView(this);
    m_outline->setCoordinator(&coordinator);
    layout->addWidget(m_outline);
}
