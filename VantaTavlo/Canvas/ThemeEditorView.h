#pragma once
// The canvas styles editor shown above the canvas: one button per style of the canvas's
// theme (the five role styles it has, then its variants). While it is shown, the graphic
// inspectors edit the chosen style's graphic instead of the selection.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Themes/ThemeStyle.h>

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>
#include <vector>

class QButtonGroup;
class QHBoxLayout;
class QLabel;
class TavloViewModel;
class VTModel;
class VTSelection;

class VANTATAVLOAPP_EXPORT ThemeEditorView : public QWidget
{
    Q_OBJECT

public:
    /// `canvas` gives the canvas shown now (it may change or be none).
    explicit ThemeEditorView(std::function<VTModel *()> canvas, QWidget *parent = nullptr);
    ~ThemeEditorView() override;

    /// Makes the window's theme view model answer the chosen style's graphics (once).
    void setupEditorWithModel(TavloViewModel *viewModel);
    bool isSetUp() const { return m_setUp; }
    /// Rebuilds the buttons from the canvas's theme and chooses the style the first selected
    /// graphic follows (none without a selection or a theme).
    void updateSelectionFromCanvas(const VTSelection *selection);

    /// The styles offered, in button order.
    const std::vector<ThemeStyle> &styles() const { return m_styles; }
    std::optional<ThemeStyle> selectedStyle() const;
    void selectStyle(const std::optional<ThemeStyle> &style);
    /// The chosen style's graphic in the theme, or nothing.
    GraphicList selectedStyleGraphics() const;

signals:
    void selectedStyleChanged();

private:
    void rebuild();
    VTModel *theme() const;

    std::function<VTModel *()> m_canvas;
    QHBoxLayout *m_row = nullptr;
    QLabel *m_empty = nullptr;
    QButtonGroup *m_buttons = nullptr;
    std::vector<ThemeStyle> m_styles;
    bool m_setUp = false;
};
