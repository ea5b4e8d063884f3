/*
 * Hosts the editor widget and turns the canvas selection into a style selection.
 * setupEditorWithModel() creates the editor as a child, and until then updateSelectionFromCanvas()
 * returns at once. That method takes the first selected graphic, empties the canvas selection and
 * then sets the matching style on the theme view model.
 */
#include "ThemeEditorView.h"

#include "ThemeEditor.h"
#include "ThemeViewModel.h"

#include <TavloUI/ViewModel/TavloViewModel.h>
#include <TavloUI/ViewModel/WindowControllerInterface.h>

#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTSelection.h>

#include <QtWidgets/QVBoxLayout>

ThemeEditorView::ThemeEditorView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("themeEditor"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

bool ThemeEditorView::isSetUp() const
{
    return bool(m_themeEditor);
}

ThemeEditor *ThemeEditorView::themeEditor() const
{
    return m_themeEditor;
}

void ThemeEditorView::setupEditorWithModel(const std::shared_ptr<ThemeViewModel> &model)
{
    if (!model)
        return;
    m_themeEditor = new ThemeEditor(model, this);
    layout()->addWidget(m_themeEditor);
}

void ThemeEditorView::updateSelectionFromCanvas()
{
    if (!m_themeEditor)
        return;
    const std::shared_ptr<ThemeViewModel> &model = m_themeEditor->model();
    TavloViewModel *window = model->viewModel();
    VTModel *canvas = window ? window->currentModel() : nullptr;
    if (!canvas)
        return;
    const VTSelectionPtr selection = window->selectionForModel(canvas);
    const GraphicList selected = selection ? selection->orderedSelectedGraphics() : GraphicList {};
    // With nothing selected on the canvas, the style chosen earlier in the editor stays selected.
    if (selected.empty())
        return;
    // The graphic is held here because its style is looked up after the selection has been
    // emptied.
    const GraphicPtr first = selected.front();
    if (WindowControllerInterface *controller = window->tavloWindowController()) {
        // Only text being edited on the canvas ends: the canvas keeps the keyboard focus, and
        // with it its commands (Close Canvas Styles Editor among them).
        if (controller->isCanvasEditingText())
            controller->endEditing();
        controller->clearAndSelectGraphics({});
    }
    std::optional<ThemeStyle> style;
    if (const VTModelPtr theme = canvas->theme())
        if (const GraphicPtr themeGraphic = theme->themeGraphicForGraphic(*first, true)) {
            // The role is stored on the theme's graphic, while the variant index is read from the
            // canvas graphic.
            const QString role = themeGraphic->userData().stringValue(VTModel::themeMetadataKey());
            if (!role.isEmpty())
                style = ThemeStyle::fromRoleName(role, first->themeVariantIndex());
        }
    // Without a theme, a matching theme graphic or a role name, the base shape style is selected.
    model->setThemeStyleSelection(style ? *style : ThemeStyle::shape());
}
