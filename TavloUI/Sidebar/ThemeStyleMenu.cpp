/*
 * Builds a column of check boxes that read and change the selection's canvas styles through one
 * shared view model. A style box keeps no state of its own: a click changes the view model, and
 * the check mark is then read back from it. The menu goes further and replaces all its rows at
 * each refresh, so the list follows the current theme. Without a view model the boxes show
 * unchecked and clicks change no style.
 */
#include "ThemeStyleMenu.h"

#include <TavloUI/Inspectors/Themes/GraphicThemeViewModel.h>

#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTModel.h>

#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

bool selectionUses(const GraphicThemeViewModel &viewModel, const GraphicPtr &style)
{
    // The view model may answer null here, which counts as the style not being used.
    const auto &styles = viewModel.selectedThemeStyles();
    return styles && styles->count(style) > 0;
}

} // namespace

StyleToggle::StyleToggle(const QString &label, std::shared_ptr<GraphicThemeViewModel> graphicThemeViewModel, GraphicPtr style,
                         QWidget *parent)
    : QCheckBox(label, parent), m_viewModel(std::move(graphicThemeViewModel)), m_style(std::move(style))
{
    // Clicking applies the style, on or off: it is never removed from here.
    connect(this, &QCheckBox::clicked, this, [this] {
        if (m_viewModel)
            m_viewModel->applyThemeStyle(m_style);
        // Qt has already flipped the box when clicked arrives. Clicking a box that is on switches
        // it off, the style is applied again, and this puts the mark back if the selection uses
        // it.
        refresh();
    });
    refresh();
}

void StyleToggle::refresh()
{
    // setChecked() does not emit clicked, so this cannot run the constructor's handler again.
    setChecked(m_viewModel && selectionUses(*m_viewModel, m_style));
}

ThemeStyleMenu::ThemeStyleMenu(std::shared_ptr<GraphicThemeViewModel> graphicThemeViewModel, QWidget *parent)
    : QWidget(parent), m_viewModel(std::move(graphicThemeViewModel))
{
    setObjectName(QStringLiteral("themeStyleMenu"));
    // The layout must be in place before refresh(), which uses layout() without a null check.
    new QVBoxLayout(this);
    refresh();
}

void ThemeStyleMenu::refresh()
{
    QLayout *column = layout();
    // A toggle may be the one being clicked: the old ones go once its signal returned.
    while (QLayoutItem *item = column->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            // deleteLater() waits for the event loop, so the old row is hidden to keep it from
            // showing among the new ones.
            widget->hide();
            widget->deleteLater();
        }
        // Deleting the layout item leaves its widget alive, so both need their own removal.
        delete item;
    }
    column->addWidget(new QLabel(tr("Canvas Styles"), this));
    column->addWidget(new StyleToggle(tr("Base Style"), m_viewModel, GraphicThemeViewModel::baseStylePlaceholder(), this));
    if (const VTModelPtr theme = m_viewModel ? m_viewModel->theme() : nullptr) {
        int position = 0;
        // Numbering starts at zero: three variants give Variant 0, Variant 1 and Variant 2.
        for (const std::shared_ptr<ShapedGraphic> &variant : theme->variants())
            column->addWidget(new StyleToggle(tr("Variant ") + QString::number(position++), m_viewModel, variant, this));
    }
    auto *ignore = new QCheckBox(tr("Don't Use Canvas Styles"), this);
    ignore->setObjectName(QStringLiteral("ignoreCanvasStyles"));
    ignore->setChecked(m_viewModel && selectionUses(*m_viewModel, GraphicThemeViewModel::ignoreThemePlaceholder()));
    connect(ignore, &QCheckBox::clicked, this, [this] {
        if (m_viewModel)
            m_viewModel->clearTheme();
        refresh();
    });
    column->addWidget(ignore);
    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    auto *clear = new QPushButton(tr("Clear Local Changes"), this);
    clear->setObjectName(QStringLiteral("clearLocalChanges"));
    connect(clear, &QPushButton::clicked, this, [this] {
        if (m_viewModel)
            m_viewModel->clearCanvasSelectionThemeStyleOverrides();
    });
    column->addWidget(clear);
}
