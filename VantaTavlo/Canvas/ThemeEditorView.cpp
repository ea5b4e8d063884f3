/*
 * Shows one checkable button per style of the current canvas's theme and feeds the checked style's
 * graphic to the theme inspectors through a view model of its own. The button group holds the
 * choice: a button's id is its index in m_styles, so the two are rebuilt together. A canvas
 * selection rebuilds the buttons and then picks a style, while a click changes the group directly;
 * both end in selectedStyleChanged().
 */
#include "ThemeEditorView.h"

#include <TavloUI/ViewModel/InspectorViewModels.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTSelection.h>

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

namespace {

// The theme palette's model while the editor is up: the inspected theme graphics are those of
// the editor's chosen style.
class EditorThemeViewModel : public ThemeViewModel
{
public:
    EditorThemeViewModel(TavloViewModel *viewModel, ThemeEditorView *editor) : ThemeViewModel(viewModel), m_editor(editor) {}
    void clearThemeStyleSelection() override
    {
        if (m_editor)
            m_editor->selectStyle(std::nullopt);
    }
    GraphicList inspectedThemeGraphics() const override { return m_editor ? m_editor->selectedStyleGraphics() : GraphicList {}; }
    QString inspectedThemeGraphicTitle() const override;

private:
    // Guarded because the window's view model shares ownership of this object and can outlive the
    // editor; once the editor is gone, the answers are empty.
    QPointer<ThemeEditorView> m_editor;
};

QString titleOf(const ThemeStyle &style);

QString EditorThemeViewModel::inspectedThemeGraphicTitle() const
{
    const std::optional<ThemeStyle> style = m_editor ? m_editor->selectedStyle() : std::nullopt;
    return style ? titleOf(*style) : QString();
}

QString titleOf(const ThemeStyle &style)
{
    // Variant indexes start at 0 and titles at 1, so index 0 reads "Variant 1".
    if (style.isVariant())
        return ThemeEditorView::tr("Variant %1").arg(style.variantIndex() + 1);
    switch (style.role()) {
    case ThemeStyle::Role::Shape:
        return ThemeEditorView::tr("Shape");
    case ThemeStyle::Role::Connection:
        return ThemeEditorView::tr("Connection");
    case ThemeStyle::Role::Line:
        return ThemeEditorView::tr("Line");
    case ThemeStyle::Role::Text:
        return ThemeEditorView::tr("Text");
    case ThemeStyle::Role::Label:
        return ThemeEditorView::tr("Label");
    }
    return {};
}

} // namespace

ThemeEditorView::ThemeEditorView(std::function<VTModel *()> canvas, QWidget *parent)
    : QWidget(parent), m_canvas(std::move(canvas))
{
    setObjectName(QStringLiteral("themeEditor"));
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(8, 4, 8, 4);
    m_row->addWidget(new QLabel(tr("Canvas Styles")));
    m_empty = new QLabel(tr("This canvas has no styles."));
    m_row->addWidget(m_empty);
    m_row->addStretch(1);
    m_buttons = new QButtonGroup(this);
    m_buttons->setExclusive(true);
    // idClicked comes from clicks, not from setChecked(), which is why selectStyle() emits the
    // signal itself.
    connect(m_buttons, &QButtonGroup::idClicked, this, [this] { emit selectedStyleChanged(); });
}

ThemeEditorView::~ThemeEditorView() = default;

void ThemeEditorView::setupEditorWithModel(TavloViewModel *viewModel)
{
    // A null view model does not count as the set-up, so a later call can still do it.
    if (m_setUp || !viewModel)
        return;
    m_setUp = true;
    viewModel->themeViewModel.set(std::make_shared<EditorThemeViewModel>(viewModel, this));
}

VTModel *ThemeEditorView::theme() const
{
    // The canvas is asked for at each use, since another one may be shown by now.
    VTModel *canvas = m_canvas ? m_canvas() : nullptr;
    return canvas ? canvas->theme().get() : nullptr;
}

void ThemeEditorView::rebuild()
{
    // buttons() returns a list of its own, so taking buttons out of the group does not upset the
    // loop. Deleting a button also takes it out of the row.
    for (QAbstractButton *button : m_buttons->buttons()) {
        m_buttons->removeButton(button);
        delete button;
    }
    m_styles.clear();
    if (VTModel *styles = theme()) {
        // Roles without a graphic in the theme are left out, so a button's index is not its role
        // number. With three roles present, the first variant gets index 3.
        for (int number = 0; number < ThemeStyle::roleCount; ++number)
            if (const auto style = ThemeStyle::roleStyle(number); style && styles->styleGraphic(*style))
                m_styles.push_back(*style);
        for (size_t i = 0; i < styles->variants().size(); ++i)
            m_styles.push_back(ThemeStyle::variant(int(i)));
    }
    for (size_t i = 0; i < m_styles.size(); ++i) {
        auto *button = new QToolButton;
        button->setText(titleOf(m_styles[i]));
        button->setCheckable(true);
        button->setAutoRaise(true);
        m_buttons->addButton(button, int(i));
        // Position 0 of the row is the title label, so button 0 goes to position 1; the empty
        // notice and the stretch stay behind the buttons.
        m_row->insertWidget(int(i) + 1, button);
    }
    m_empty->setVisible(m_styles.empty());
}

void ThemeEditorView::updateSelectionFromCanvas(const VTSelection *selection)
{
    // This leaves no button checked and must come first, as selectStyle() searches the new
    // m_styles.
    rebuild();
    const GraphicList graphics = selection ? selection->orderedSelectedGraphics() : GraphicList {};
    if (graphics.empty()) {
        selectStyle(std::nullopt);
        return;
    }
    const Graphic &first = *graphics.front();
    const int variant = first.themeVariantIndex();
    // The variant index counts for shapes alone: a shape with index 2 picks "Variant 3", a line
    // with index 2 picks its role style.
    const ThemeStyle style = variant >= 0 && first.role() == GraphicRole::Shape ? ThemeStyle::variant(variant)
                                                                               : ThemeStyle::forGraphicRole(first.role());
    selectStyle(style);
}

std::optional<ThemeStyle> ThemeEditorView::selectedStyle() const
{
    const int id = m_buttons->checkedId();
    if (id < 0 || size_t(id) >= m_styles.size())
        return std::nullopt;
    return m_styles[size_t(id)];
}

void ThemeEditorView::selectStyle(const std::optional<ThemeStyle> &style)
{
    // A style the theme does not offer is handled like no style: the checked button is cleared.
    const auto found = style ? std::find(m_styles.begin(), m_styles.end(), *style) : m_styles.end();
    if (found == m_styles.end()) {
        // An exclusive group keeps one button checked: lift exclusivity to clear it.
        m_buttons->setExclusive(false);
        if (QAbstractButton *checked = m_buttons->checkedButton())
            checked->setChecked(false);
        m_buttons->setExclusive(true);
    } else if (QAbstractButton *button = m_buttons->button(int(found - m_styles.begin()))) {
        button->setChecked(true);
    }
    // Emitted even when the choice is unchanged, since a rebuild may have put another theme's
    // graphic behind the same style.
    emit selectedStyleChanged();
}

GraphicList ThemeEditorView::selectedStyleGraphics() const
{
    const auto style = selectedStyle();
    VTModel *styles = theme();
    const GraphicPtr graphic = style && styles ? styles->styleGraphic(*style) : nullptr;
    return graphic ? GraphicList {graphic} : GraphicList {};
}
