#include "StyleToolPalette.h"

#include <TavloUI/ViewModel/TavloViewModel.h>
#include <TavloUI/ViewModel/WindowControllerInterface.h>

#include <Vanta/VFPreference.h>

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

StyleToolPalette::StyleToolPalette(TavloViewModel *viewModel, QWidget *parent)
    : QWidget(parent), m_viewModel(viewModel),
      m_viewModelLifetime(viewModel ? viewModel->lifetime() : std::weak_ptr<const bool>())
{
    setObjectName(QStringLiteral("styleToolPalette"));
    const auto controller = [this]() -> WindowControllerInterface * {
        return m_viewModel && TavloViewModel::isAlive(m_viewModelLifetime) ? m_viewModel->tavloWindowController()
                                                                           : nullptr;
    };
    struct Kind
    {
        qint64 bit;
        const char *title;
    };
    const Kind first[] = {{1, "Fill"}, {4, "Shadow"}, {8, "Font"}, {64, "Line Type"}, {128, "Line Endings"}};
    const Kind second[] = {{2, "Stroke"}, {16, "Image"}, {32, "Shape"}, {256, "Text Position"}};
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *columns = new QHBoxLayout;
    columns->setSpacing(13);
    for (const auto &kinds : {std::vector<Kind>(std::begin(first), std::end(first)),
                              std::vector<Kind>(std::begin(second), std::end(second))}) {
        auto *column = new QVBoxLayout;
        column->setSpacing(3);
        for (const Kind &kind : kinds) {
            auto *box = new QCheckBox(tr(kind.title));
            const qint64 bit = kind.bit;
            // The click asks the brush to flip the bit; what it answers shows when the set changes.
            connect(box, &QCheckBox::clicked, this, [this, controller, bit] {
                if (WindowControllerInterface *windows = controller())
                    windows->styleToolToggleStyle(bit);
                refresh();
            });
            m_boxes.append({bit, box});
            column->addWidget(box);
        }
        column->addStretch(1);
        columns->addLayout(column);
    }
    columns->addStretch(1);
    layout->addLayout(columns);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(13);
    auto *all = new QPushButton(tr("Select All"));
    auto *none = new QPushButton(tr("Select None"));
    all->setObjectName(QStringLiteral("styleToolSelectAll"));
    none->setObjectName(QStringLiteral("styleToolSelectNone"));
    connect(all, &QPushButton::clicked, this, [controller] {
        if (WindowControllerInterface *windows = controller())
            windows->styleToolSelectAllStyles();
    });
    connect(none, &QPushButton::clicked, this, [controller] {
        if (WindowControllerInterface *windows = controller())
            windows->styleToolSelectNoStyles();
    });
    buttons->addWidget(all);
    buttons->addWidget(none);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    m_preferenceToken = VFPreference::addObserverForPreference(VFPreference::preferenceForKey(BrushStylesKey),
                                                               [this](VFPreference *) { refresh(); });
    refresh();
}

QCheckBox *StyleToolPalette::checkBoxForBit(qint64 bit) const
{
    for (const auto &[boxBit, box] : m_boxes)
        if (boxBit == bit)
            return box;
    return nullptr;
}

void StyleToolPalette::refresh()
{
    WindowControllerInterface *windows =
        m_viewModel && TavloViewModel::isAlive(m_viewModelLifetime) ? m_viewModel->tavloWindowController() : nullptr;
    const qint64 mask = windows ? windows->styleToolAllowedStyles() : 0;
    for (const auto &[bit, box] : std::as_const(m_boxes))
        box->setChecked(mask & bit);
}
