#pragma once
// The canvas area of a document window: the canvas view in its scroll area over a status row
// whose selection button says what is selected on the current canvas. It keeps the zoom
// steps of the canvas view and focuses the view on graphics.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QRectF>
#include <QtCore/QString>

#include <optional>
#include <vector>

class GraphicView;
class GroupEditingBadge;
class OverlayView;
class SelectionHudPresenter;
class ThemeEditorView;
class QHBoxLayout;
class QLabel;
class VTModeController;
class QScrollArea;
class QToolButton;
class QWidget;

class VANTATAVLOAPP_EXPORT GraphicViewController : public QObject
{
    Q_OBJECT

public:
    static constexpr double MinimumZoom = 0.05000000074505806;
    static constexpr double MaximumZoom = 64.0;

    /// Makes the canvas area with a new canvas view.
    explicit GraphicViewController(QObject *parent = nullptr);
    ~GraphicViewController() override;

    QWidget *view() const { return m_view; }
    QScrollArea *scrollArea() const { return m_scrollArea; }
    GraphicView *graphicView() const { return m_graphicView; }
    QToolButton *selectionButton() const { return m_selectionButton; }
    /// Puts the window's second style widget at the end of the status row (the area keeps it).
    void setStyleWidget(QWidget *widget);
    QWidget *styleWidget() const { return m_styleWidget; }
    /// The layer over the visible canvas with badges, handles and highlight cues.
    OverlayView *overlayView() const { return m_overlay; }
    /// The selection HUD shown over the canvas.
    SelectionHudPresenter *selectionHud() const { return m_selectionHud; }
    /// What the application's commands on "the inspected graphics" act on: the selected
    /// graphics, else the prototype of a current tool that inspects its style.
    GraphicList inspectableGraphics() const;
    /// Names the open group while a group is being edited.
    GroupEditingBadge *groupEditingBadge() const { return m_groupBadge; }

    // Zoom -------------------------------------------------------------------------------------
    /// The 17 steps every window shares.
    static const std::vector<double> &defaultZoomValues();
    /// The default steps plus `customZoom` when it is none of them, ascending.
    static std::vector<double> zoomValues(double customZoom);
    /// The next step above (or below) `zoom` among `values`; `zoom` itself past the ends.
    static double nextZoom(const std::vector<double> &values, double zoom, bool in);

    /// Zooms and scrolls so that `graphics` fill the visible area, centred; afterwards the
    /// canvas does not scroll until zoomCanvasToFitOnCanvasGraphics() lets it again.
    void focusOnGraphics(const GraphicList &graphics);
    /// View > Zoom to Selection: zooms so that `graphics` fill the visible area and centres
    /// them; fitting the window ends and the canvas goes on scrolling.
    void zoomToGraphics(const GraphicList &graphics);
    /// Focuses on the selected graphics, or fits the canvas's content when none is selected.
    void focusOnSelectedGraphics();
    /// Zooms so that the canvas's content fits the visible area and centres it.
    void zoomCanvasToFitOnCanvasGraphics();
    /// Scrolls a newly shown canvas so that its top left corner shows, or the edge its
    /// autosizing keeps fixed, or its middle.
    void scrollCanvasToVisible();

    // Presentation -----------------------------------------------------------------------------
    static constexpr int ToolTipMilliseconds = 3000;
    bool presentationMode() const { return m_presentationMode; }
    /// Entering clears the selection, closes the open groups and shows the arrow-key hint;
    /// while presenting every zoom change shows the zoom for a moment.
    void setPresentationMode(bool on);
    /// "↑ ↓ Canvases, ← → Artboards" across the middle of the window for three seconds.
    void showPresentationModeToolTip();
    /// The zoom ("150%") near the bottom of the window for three seconds.
    void showZoomToolTip();
    void hidePresentationModeToolTip();
    /// The tip shown now, or null.
    QLabel *presentationToolTip() const;

    // Canvas styles editor -----------------------------------------------------------------------
    /// Whether the canvas styles editor is shown above the canvas.
    bool isThemeEditorVisible() const;
    /// Shows the editor (the graphic inspectors then edit its chosen style, at first the style
    /// of the selection) or hides it (they edit the selection again).
    void toggleThemeEditor();
    ThemeEditorView *themeEditor() const { return m_themeEditor; }

    // Selection button -------------------------------------------------------------------------
    /// "2 of 7 objects selected", "Canvas selected", or empty without a canvas: the status
    /// bar's text. The button shows "Style tool" and the like instead while the current tool
    /// inspects styles.
    QString selectionButtonTextForGraphics() const;
    void updateSelectionButtonText();

    // Reference-objects toolbar -------------------------------------------------------------------
    /// Shows the bar above the canvas while the window shows its document's reference-objects
    /// canvas, and removes it otherwise; without a view model or a current canvas nothing changes.
    void updateReferenceObjectToolbarVisibility();
    /// Inserts the bar directly above the canvas (never twice).
    void showReferenceObjectsToolbar();
    void hideReferenceObjectsToolbar();
    /// The bar shown now, or null.
    QWidget *referenceObjectsToolbar() const;

signals:
    /// The editor was shown or hidden (the window's saved state records it).
    void themeEditorVisibilityChanged(bool visible);

private:
    QPointer<QWidget> m_view;
    QScrollArea *m_scrollArea = nullptr;
    GraphicView *m_graphicView = nullptr;
    QToolButton *m_selectionButton = nullptr;
    QPointer<QWidget> m_styleWidget;
    QHBoxLayout *m_statusRow = nullptr;
    OverlayView *m_overlay = nullptr;
    SelectionHudPresenter *m_selectionHud = nullptr;
    GroupEditingBadge *m_groupBadge = nullptr;
    QPointer<QLabel> m_tip;
    ThemeEditorView *m_themeEditor = nullptr;
    QWidget *m_themeEditorSeparator = nullptr;
    QPointer<VTModeController> m_modes; // heard for the current tool
    bool m_presentationMode = false;
    bool m_disableZoomToolTip = false; // while presenting starts: its own fit shows no zoom

    void showTip(const QString &text, bool atMiddle);
    /// Scrolls so that `rect` (canvas points) sits in the middle of the visible area on each
    /// axis where the area is larger, else at its top left.
    void scrollToCentre(const QRectF &rect);
};
