#pragma once
// The context palette: a short column of compact palette rows that fit what the person is
// working on (the current tool, the selected objects, points, guides, text being edited). Each
// row holds a button that opens the row's palette and, beside it, that palette in its context
// form. Which rows show follows from the displays of SmartPaletteDisplays.h and the context
// palette types the palette model enables.

#include "SmartPaletteDisplays.h"

#include <TavloUI/Palettes/PaletteEnvironment.h>
#include <TavloUI/Palettes/PaletteType.h>
#include <TavloUI/TavloUIExport.h>

#include <Vanta/NotificationToken.h>

#include <QtCore/QSet>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <vector>

enum class ContextPaletteSection { tool, themeHeader, geometry, styles, shapeAndFill, label, line, stroke, font, textPosition };

/// The tool's own options shown under its header.
enum class ToolOptionsPalette { none, zoom, hand, style, stamp };

struct TAVLOUI_EXPORT ContextPaletteInputs
{
    SmartPaletteDisplays displays;
    QSet<PaletteType> enabledTypes;
    bool themeEditorSource = false;
    bool hasWindowController = true;
    bool canvasHasTheme = true;
};

namespace ContextPaletteRules {
/// The sections in the order they show, each once.
TAVLOUI_EXPORT std::vector<ContextPaletteSection> sections(const ContextPaletteInputs &inputs);
/// The height of the tool header for tool type `toolType` (0 for unknown types).
TAVLOUI_EXPORT double toolHeaderHeight(int toolType);
/// Whether a divider follows the tool header.
TAVLOUI_EXPORT bool toolDivider(const SmartPaletteDisplays &displays);
TAVLOUI_EXPORT ToolOptionsPalette toolOptions(int toolType);
/// The palette a section's row opens and shows (none for the tool and theme header sections).
TAVLOUI_EXPORT PaletteType paletteType(ContextPaletteSection section);
/// Whose disabled flag the styles row follows: the shape palette's for shapes, labels and the
/// shape, text and pen tools, else the line palette's for lines and the line and connection
/// tools; none when the row is always disabled.
TAVLOUI_EXPORT std::optional<PaletteType> stylesRowFollows(const SmartPaletteDisplays &displays);
} // namespace ContextPaletteRules

class TavloViewModel;

class TAVLOUI_EXPORT ContextPalette : public QWidget
{
    Q_OBJECT

public:
    static constexpr int minimumPaletteHeight = 300;
    static constexpr int spacing = 13;

    explicit ContextPalette(const PaletteEnvironment &environment, QWidget *parent = nullptr);
    ~ContextPalette() override;

    /// The sections now shown.
    const std::vector<ContextPaletteSection> &sections() const { return m_sections; }
    /// Builds the rows again from the window's state (the next turn of the event loop).
    void scheduleRefresh();
    /// Builds the rows again only when the window's state now asks for other rows.
    void refreshIfChanged();
    void refreshNow();
    int refreshCounter() const { return m_refreshCounter; }
    /// Whether the palette beside the button of a row of `type` is disabled now.
    bool rowDisabled(PaletteType type) const;

    /// Makes the context palette the content of every palette of its kind.
    static void registerContent();

private:
    ContextPaletteInputs inputs() const;
    TavloViewModel *viewModel() const;
    /// The theme editor's style while the inspectors show it, for the theme header.
    QString themeTitle() const;
    QWidget *row(ContextPaletteSection section);
    void applyRowStates();

    PaletteEnvironment m_environment;
    std::vector<ContextPaletteSection> m_sections;
    std::vector<NotificationToken> m_tokens;
    std::vector<NotificationToken> m_disabledTokens;
    std::vector<std::pair<QPointer<QWidget>, PaletteType>> m_rowPalettes;
    SmartPaletteDisplays m_displays;
    QString m_themeTitle;
    int m_refreshCounter = 0;
    bool m_refreshQueued = false;
};
