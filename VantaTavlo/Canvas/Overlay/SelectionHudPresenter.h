#pragma once
// Shows the selection HUD over a canvas area when graphics are selected, places it above or
// below the selection inside the visible area, and places it again when the selection moves,
// the canvas scrolls or zooms, or the area is resized.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <Vanta/NotificationToken.h>

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <memory>

class GraphicView;
class QAbstractScrollArea;
class SelectionHudController;
class VTPortfolio;

class VANTATAVLOAPP_EXPORT SelectionHudPresenter : public QObject
{
    Q_OBJECT

public:
    /// When the HUD comes with a selection (PreferencesController::inspectorHUDActivation()).
    enum Activation { Never = 0, OnSelection = 1, WhenSelectionIsClicked = 2 };
    static Activation activation();

    SelectionHudPresenter(GraphicView *view, QAbstractScrollArea *scrollArea, QObject *parent = nullptr);
    ~SelectionHudPresenter() override;

    /// Made on the first show.
    SelectionHudController *controller() const { return m_controller.get(); }
    bool isShown() const;
    /// Whether the last placement put the bar below the selection (its popover arrow at the bottom).
    bool arrowOnBottomEdge() const { return m_arrowOnBottomEdge; }

    /// Shows the HUD for the selection, unless the user chose never to see it.
    void showSelectionHud();
    void hideSelectionHud();
    void toggleSelectionHud();
    /// The HUD command: shows or hides the HUD, also when the user chose never to see it.
    void toggleHud();
    /// A changed selection brings the HUD when the user chose so; otherwise it goes.
    void autoshowSelectionHud();
    /// Hides the HUD during an interaction; it comes back with the next placement.
    void temporarilyHideSelectionHud();
    /// Ends a temporary hide: the HUD shows again unless knobs are selected.
    void reshowSelectionHudIfAppropriate();
    bool isTemporarilyHiding() const { return m_temporarilyHiding; }
    /// While distance guides show, the HUD stays out of their way; it comes back once they go,
    /// unless a drag goes on.
    void giveWayToDistanceGuides(bool on);
    void positionSelectionHud();
    /// While set, the HUD keeps its visibility: showing, hiding and placement neither show nor
    /// hide it (placement still moves it). For operations that change the canvas and the
    /// selection in several steps, so that the HUD does not flash between them.
    void setSuppressVisibilityChanges(bool suppress) { m_suppressVisibilityChanges = suppress; }
    bool suppressesVisibilityChanges() const { return m_suppressVisibilityChanges; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// What a placement works out again besides where the selection is: the bar's palettes
    /// follow the kinds of the selected graphics, which a change of their frames alone leaves.
    enum class Refresh { PaletteTypes, PlaceOnly };
    void observePortfolio();
    void placeSelectionHud(Refresh refresh);
    /// `frame` (HUD layer coordinates) moved sideways off the tool palette floating on the canvas.
    QRectF clearOfToolView(const QRectF &frame) const;

    QPointer<GraphicView> m_view;
    QPointer<QAbstractScrollArea> m_scrollArea;
    std::unique_ptr<SelectionHudController> m_controller;
    VTPortfolio *m_observedPortfolio = nullptr;
    NotificationToken m_graphicsChanged;
    /// While the one selected graphic's text is typed: its text selection and its text.
    NotificationToken m_textSelectionChanged;
    NotificationToken m_textChanged;
    bool m_temporarilyHiding = false;
    bool m_pressHeldAlt = false;
    bool m_givingWay = false;
    bool m_arrowOnBottomEdge = false;
    bool m_suppressVisibilityChanges = false;
    bool m_forceDisplay = false;
};
