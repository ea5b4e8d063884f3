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

#include <functional>

class CanvasDocumentObserver;
class CanvasIcon;
class CanvasListView;
class TavloViewModel;
class VTModel;
class VTPortfolio;

/// The canvases of the document in a pop-up, each with a live thumbnail while the
/// "CanvasViewDisplayThumbnails" preference is on; the chosen one becomes the window's canvas.
/// The face shows the current canvas's title ("Symbols" for the symbols canvas) without a
/// picture. Items are tagged with their canvases' unique IDs; the menu is made again only when
/// canvases are added, removed or moved or its pictures no longer match the preference (a
/// renamed canvas only retitles its item).
class TAVLOUI_EXPORT CanvasPicker : public QComboBox
{
    Q_OBJECT

public:
    explicit CanvasPicker(TavloViewModel &viewModel, QWidget *parent = nullptr);
    ~CanvasPicker() override;

    /// Re-selects the current canvas, making the menu again when the rule asks for it.
    void reload();
    /// The title an item and the face show for `model`.
    static QString titleFor(const VTModel &model);
    /// The title the face shows now.
    QString faceTitle() const;
    /// How often the menu was made (for tests).
    int rebuilds() const { return m_rebuilds; }
    /// The thumbnail of the item at `index`, or null before its picture arrived.
    CanvasIcon *iconAt(int index) const;
    /// Makes the canvas with the unique ID `tag` the window's canvas; an unknown tag does nothing.
    void chooseCanvas(int tag);

protected:
    void paintEvent(QPaintEvent *event) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    bool showThumbnails() const;
    void rebuildMenu();

    TavloViewModel &m_viewModel;
    std::weak_ptr<const bool> m_viewModelLifetime;
    std::vector<NotificationToken> m_tokens;
    std::unique_ptr<CanvasDocumentObserver> m_document;
    std::vector<std::unique_ptr<CanvasIcon>> m_icons;
    bool m_reloading = false;
    int m_rebuilds = 0;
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

protected:
    void changeEvent(QEvent *event) override;

private:
    void showInfoCircle();

    PaletteEnvironment m_environment;
};

class TAVLOUI_EXPORT CanvasView : public QWidget
{
    Q_OBJECT

public:
    /// `displaySizeAction` switches the palette to another display size (the list's Compact Mode).
    CanvasView(DisplayMode displaySize, const PaletteEnvironment &environment, QWidget *parent = nullptr,
               std::function<void(DisplayMode)> displaySizeAction = {});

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
