#include "ReferencePalette.h"

#include "ReferenceViewModel.h"

#include <TavloUI/Inspectors/InspectorRows.h>
#include <TavloUI/Palettes/Palette.h>
#include <TavloUI/Palettes/PaletteContent.h>
#include <TavloUI/ViewModel/InspectorViewModels.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

ReferencePalette::ReferencePalette(const PaletteEnvironment &environment, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("referencePalette"));
    auto *window = dynamic_cast<TavloViewModel *>(environment.viewModel);
    m_model = window ? window->referenceViewModel.get() : nullptr;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    if (!m_model)
        return;
    m_title = new QLabel;
    m_title->setObjectName(QStringLiteral("referenceTitle"));
    m_title->setTextFormat(Qt::PlainText);
    column->addWidget(m_title);
    m_rows = new QVBoxLayout;
    m_rows->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_rows);
    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    auto *bottom = new QHBoxLayout;
    auto *removeAll = new QPushButton(tr("Remove All"));
    removeAll->setObjectName(QStringLiteral("referenceRemoveAll"));
    const std::shared_ptr<ReferenceViewModel> model = m_model;
    connect(removeAll, &QPushButton::clicked, this, [this, model] {
        model->resetInheritance();
        refresh();
    });
    bottom->addWidget(removeAll);
    bottom->addStretch(1);
    QToolButton *gear = InspectorRows::gearButton(QStringLiteral("referenceGear"), [this](QMenu &menu) { fillGearMenu(menu); });
    gear->setFixedWidth(48);
    bottom->addWidget(gear);
    column->addLayout(bottom);
    m_refreshToken = m_model->observeRefresh([this](int) { refresh(); });
    refresh();
}

void ReferencePalette::fillGearMenu(QMenu &menu)
{
    menu.clear();
    const std::shared_ptr<ReferenceViewModel> model = m_model;
    if (!model)
        return;
    menu.addAction(tr("Reset Customization"), this, [this, model] {
        model->resetInheritance();
        refresh();
    });
    menu.addAction(tr("Remove Link To Reference"), this, [this, model] {
        model->breakReferenceLink();
        refresh();
    });
    QMenu *inherited = menu.addMenu(tr("Inherited Attributes"));
    inherited->setObjectName(QStringLiteral("referenceInherited"));
    for (StyleOverride attribute : model->inheritedAttributes())
        inherited->addAction(StyleOverrides::name(attribute));
}

void ReferencePalette::refresh()
{
    if (!m_model)
        return;
    m_title->setText(m_model->title());
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    const std::shared_ptr<ReferenceViewModel> model = m_model;
    for (StyleOverride attribute : m_model->overriddenAttributes()) {
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("referenceOverride"));
        auto *line = InspectorRows::row(6);
        row->setLayout(line);
        auto *reset = new QToolButton;
        reset->setObjectName(QStringLiteral("referenceResetAttribute"));
        reset->setAutoRaise(true);
        reset->setIcon(InspectorRows::picture(QStringLiteral("xmark.circle")));
        reset->setToolTip(tr("Inherit this attribute from the reference again"));
        // Queued: the button goes with its row when the palette shows the new overrides.
        connect(reset, &QToolButton::clicked, this, [this, model, attribute] {
            model->resetOverride(attribute);
            refresh();
        }, Qt::QueuedConnection);
        line->addWidget(reset);
        line->addWidget(new QLabel(StyleOverrides::name(attribute)), 1);
        m_rows->addWidget(row);
    }
}

void ReferencePalette::registerContent()
{
    PaletteContentRegistry::registerMaker(PaletteType::references, [](const Palette &, const PaletteEnvironment &environment) {
        return static_cast<QWidget *>(new ReferencePalette(environment));
    });
}
