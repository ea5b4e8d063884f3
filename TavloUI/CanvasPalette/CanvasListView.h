#pragma once
// The canvases palette's list: one row per canvas of the document, in document order, each with
// the canvas's picture, its editable name and its page and size line. The list's selection and the window's
// selected canvases follow each other; canvases are dragged out of it and into it (from this
// document to reorder them, from another one to copy them in), and with the keyboard in
// the list the arrows move between canvases, Return renames, Delete deletes the selected
// canvases (never the last one) and Copy copies them.

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/PaletteControls/PaletteFocusView.h>
#include <TavloUI/PaletteControls/PaletteNSViewAction.h>
#include <TavloUI/Sidebar/PaletteNSOutlineView.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Model/VTModel.h>

#include <Vanta/NotificationToken.h>

#include <QtWidgets/QWidget>

#include <memory>
#include <unordered_map>
#include <vector>

class CanvasDocumentObserver;
class CanvasIcon;
class QListWidget;
class QMimeData;
class VTPortfolio;

class TAVLOUI_EXPORT CanvasListView : public QWidget
{
    Q_OBJECT

public:
    /// Posted (default centre) by a window's New Canvas, object the window's view model and
    /// "Canvas" the new canvas (a VTModel pointer): the list selects it and edits its name.
    static inline const QString &SelectAndEditCanvasNotification = PaletteNSOutlineView::SelectAndEditCanvasNotification;
    static inline const QString &SelectAndEditCanvasKey = PaletteNSOutlineView::SelectAndEditCanvasKey;

    explicit CanvasListView(TavloViewModel &viewModel, QWidget *parent = nullptr);
    ~CanvasListView() override;

    /// The document's canvases, in document order: the rows of the list.
    std::vector<VTModelPtr> canvases() const;
    /// The canvas of a row; null past the rows or once the canvas went away.
    VTModelPtr canvasAt(int row) const;
    /// The canvases of the selected rows, in row order.
    std::vector<VTModelPtr> selectedRowCanvases() const;
    /// What dragging the selected rows carries (null when no row is selected).
    QMimeData *dragData() const;
    /// Whether the list takes `data` dropped on it: canvases dragged in this process, into a
    /// document that may be edited.
    bool acceptsDrop(const QMimeData &data) const;
    /// Canvases dropped before row `row` (the end for -1 or past the rows): canvases of this
    /// document move there, those of another document are copied in there. One undo step.
    bool dropCanvases(const QMimeData &data, int row);
    QListWidget *listWidget() const { return m_list; }
    /// The rows' canvas pictures (drawn when the application installed a renderer).
    /// The side of a row's picture, in points.
    static constexpr int IconSide = 32;
    /// The picture of a row's canvas, or null for a canvas the list does not show.
    CanvasIcon *iconOf(const VTModel &model) const;
    PaletteFocusView *focusView() const { return m_focusView; }
    PaletteFocusState &focusState() { return m_focusState; }

    /// Selects the rows of the window's selected canvases.
    void refreshSelection();
    /// Builds the rows again from the document's canvases.
    void reload();

    bool validate(PaletteNSViewAction action) const;
    void perform(PaletteNSViewAction action);
    /// Asks the window to delete the selected rows' canvases (it keeps the last one).
    void deleteSelectedCanvases();
    /// Asks the window to copy the selected canvases (with the selected layers and the graphics of
    /// the canvas shown).
    void copySelectedCanvases() const;

private:
    void listSelectionChanged();
    void refreshRowsOf(const VTModel *model);
    void showIconOf(const VTModel &model, const QImage &picture);
    CanvasIcon &iconFor(const VTModelPtr &model);
    void selectRowOffsetBy(int offset);
    void editCurrentRowName();

    bool viewModelAlive() const { return TavloViewModel::isAlive(m_viewModelLifetime); }

    TavloViewModel &m_viewModel;
    std::weak_ptr<const bool> m_viewModelLifetime;
    QListWidget *m_list;
    PaletteFocusState m_focusState;
    PaletteFocusView *m_focusView;
    std::vector<std::weak_ptr<VTModel>> m_rows;
    bool m_ignoreSelectionChange = false;
    std::vector<NotificationToken> m_tokens;
    /// One picture per canvas shown, kept across reloads (compared by address only).
    std::unordered_map<const VTModel *, std::unique_ptr<CanvasIcon>> m_icons;
    std::unique_ptr<CanvasDocumentObserver> m_document;
};
