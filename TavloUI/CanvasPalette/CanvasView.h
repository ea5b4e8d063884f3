#pragma once
// The canvases palette: the canvas list with a bar under it (add a canvas, open a canvas
// inspector), or in its compact form a pop-up of the canvases beside the same inspector menu.

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/Palettes/DisplayMode.h>
#include <TavloUI/Palettes/PaletteEnvironment.h>
#include <TavloUI/Palettes/PaletteType.h>

#include <Vanta/NotificationToken.h>

#include <QtWidgets/QComboBox>
#include <QtWidgets/QToolButton>

#include <memory>
#include <vector>

class CanvasDocumentObserver;
class CanvasListView;
class TavloViewModel;
class VTPortfolio;

/// The canvases of the document in a pop-up; the chosen one becomes the window's canvas.
class TAVLOUI_EXPORT CanvasPicker : public QComboBox
{
    Q_OBJECT

public:
    explicit CanvasPicker(TavloViewModel &viewModel, QWidget *parent = nullptr);
    ~CanvasPicker() override;
    void reload();

private:
    TavloViewModel &m_viewModel;
    std::weak_ptr<const bool> m_viewModelLifetime;
    std::vector<NotificationToken> m_tokens;
    std::unique_ptr<CanvasDocumentObserver> m_document;
    bool m_reloading = false;
};

/// The "info.circle" button whose menu opens one of the canvas inspectors in a popover.
class TAVLOUI_EXPORT CanvasPaletteMenu : public QToolButton
{
    Q_OBJECT

public:
    explicit CanvasPaletteMenu(const PaletteEnvironment &environment, QWidget *parent = nullptr);
    /// The inspectors the menu offers, in menu order.
    static const QList<PaletteType> &paletteTypes();
    /// Shows the palette of `rawType` in a popover under the button; an unknown type does nothing.
    void displayPopover(const QString &rawType);

private:
    PaletteEnvironment m_environment;
};

class TAVLOUI_EXPORT CanvasView : public QWidget
{
    Q_OBJECT

public:
    CanvasView(DisplayMode displaySize, const PaletteEnvironment &environment, QWidget *parent = nullptr);

    CanvasListView *listView() const { return m_list; }
    CanvasPicker *picker() const { return m_picker; }
    QToolButton *addCanvasButton() const { return m_add; }

    /// Adds a canvas to the document and shows it.
    void addCanvas();

private:
    TavloViewModel *m_viewModel;
    std::weak_ptr<const bool> m_viewModelLifetime;
    CanvasListView *m_list = nullptr;
    CanvasPicker *m_picker = nullptr;
    QToolButton *m_add = nullptr;
    NotificationToken m_readOnlyToken;
};
