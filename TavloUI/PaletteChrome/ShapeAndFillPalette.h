#pragma once
// The shape-and-fill palette of the context palette, and the shape pop-up button it shares with
// the shape palette. In the context form it is one row: the fill colour of the selection, the
// button showing the selection's shape ("mixed" for several, nothing for none) that opens the
// shape picker in a popover, and the corner radius. In every other form it stacks the shape and
// the fill palettes. The controls follow the shape inspector's disabled flag; the fill colour is
// off for canvases alone and the artboard tool, the shape button for the pen tool and while the
// theme editor's styles are inspected.

#include <TavloUI/ColorPicker/ColorWell.h>
#include <TavloUI/PaletteChrome/SmartPaletteDisplays.h>
#include <TavloUI/Palettes/DisplayMode.h>
#include <TavloUI/Palettes/PaletteEnvironment.h>
#include <TavloUI/TavloUIExport.h>

#include <Vanta/NotificationToken.h>

#include <QtCore/QPointer>
#include <QtGui/QImage>
#include <QtWidgets/QToolButton>

#include <memory>

class FillStyleViewModel;
class TavloViewModel;

namespace ShapeAndFillRules {
/// Whether the fill colour is off for what the context palette shows.
TAVLOUI_EXPORT bool fillColorDisabled(const SmartPaletteDisplays &displays);
/// Whether the shape button is off.
TAVLOUI_EXPORT bool shapeButtonDisabled(const SmartPaletteDisplays &displays, bool shapeInspectorDisabled,
                                        bool themeEditorSource);
} // namespace ShapeAndFillRules

/// The solid fill colour of the inspected graphics as a colour well ("Fill color"): its swatches,
/// picker and the shared colour panel fill the editable graphics; the clear button of its
/// swatches popover turns their fill off.
class TAVLOUI_EXPORT SmartFillColorWell : public ColorWell
{
    Q_OBJECT

public:
    explicit SmartFillColorWell(TavloViewModel *model, QWidget *parent = nullptr);

private:
    static ColorBinding fillColor(TavloViewModel *model);
};

class TAVLOUI_EXPORT SmartPaletteShapePopoverButton : public QToolButton
{
    Q_OBJECT

public:
    enum class Shown { nothing, mixed, shape };

    explicit SmartPaletteShapePopoverButton(TavloViewModel *viewModel, QWidget *parent = nullptr);
    /// What the label shows for the inspected graphics now.
    Shown shown() const { return m_shown; }
    /// The shape view model's preview of the one shape shown; null for none, mixed, or a shape
    /// without a preview (which shows a question mark).
    const QImage &preview() const { return m_preview; }
    /// Reads the inspected shapes again (after every refresh of the window's inspectors).
    void refresh();
    /// Opens the shape picker below the button.
    void showShapePicker();
    QWidget *shapePicker() const { return m_picker; }

private:
    TavloViewModel *m_viewModel;
    NotificationToken m_refreshToken;
    Shown m_shown = Shown::nothing;
    QImage m_preview;
    QPointer<QWidget> m_picker;
};

class TAVLOUI_EXPORT ShapeAndFillPalette : public QWidget
{
    Q_OBJECT

public:
    ShapeAndFillPalette(const PaletteEnvironment &environment, DisplayMode displaySize,
                        const SmartPaletteDisplays &display = {SmartPaletteDisplay {SmartPaletteDisplay::Kind::shape, 0}},
                        QWidget *parent = nullptr);

    /// Makes it the content of every palette of its kind.
    static void registerContent();
};
