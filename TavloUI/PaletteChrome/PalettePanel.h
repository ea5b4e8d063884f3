#pragma once
// A palette popover torn off into a small floating panel: dragging an attached popover's header
// away detaches it. The panel stays open beside the windows, moves by its header, closes with its
// close button or the close command, and remembers its frame and, for the next popover of the
// same palette, its size ("PalettePopover." + title + ".size"). A fixed-height palette's panel
// only changes its saved width.

#include <TavloUI/Palettes/PaletteContainer.h>
#include <TavloUI/Palettes/PaletteEnvironment.h>
#include <TavloUI/TavloUIExport.h>

#include <QtCore/QTimer>
#include <QtWidgets/QWidget>

class TAVLOUI_EXPORT PalettePanel : public QWidget
{
    Q_OBJECT

public:
    /// How long the size waits after the last resize before it is saved.
    static constexpr int sizeSaveDelay = 250;
    static constexpr double cornerRadius = 20;

    PalettePanel(const PalettePtr &palette, const PaletteContainerPtr &container, const PaletteEnvironment &environment,
                 const QRect &frame);
    ~PalettePanel() override;

    const PalettePtr &palette() const { return m_palette; }
    const PaletteEnvironment &environment() const { return m_environment; }
    /// Shows the palette for the document window of `environment` (the one that became key, or
    /// another when the panel's own goes away): the header and the palette are made anew unless
    /// the panel already serves that view model, palette model and window controller.
    void updateViewModel(const PaletteEnvironment &environment);
    /// The frame autosave name: "com.vantaworks.VantaTavlo.PalettePopover." + title.
    QString frameAutosaveName() const;
    /// Whether the panel takes the keyboard focus on any click (layers, outlining, canvas) or
    /// only when a control needs it.
    static bool becomesKeyOnlyIfNeeded(PaletteType type);
    /// The size text saved after a resize to `size`: a fixed-height palette with a saved size
    /// keeps the saved height.
    static QString savedSizeText(const Palette &palette, const QSizeF &size);

    /// The close command: ends the editing in progress first; a field that does not take what
    /// was typed beeps and keeps the panel open (false).
    bool performClose();

    /// Tears `palette`'s popover off into a new panel at `frame`, and closes the popover.
    static PalettePanel *detach(const PalettePtr &palette, const PaletteContainerPtr &container,
                                const PaletteEnvironment &environment, QWidget *popover);
    /// The open panels of the application, found by walking its windows.
    static QList<PalettePanel *> openPanels();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void setContent();
    void saveSize();
    void saveFrame();

    PalettePtr m_palette;
    PaletteContainerPtr m_container;
    PaletteEnvironment m_environment;
    QWidget *m_host = nullptr;
    QTimer m_sizeTimer;
    bool m_restoring = false;
};
