#pragma once
// The canvas list of a document window: one row per canvas in document order, with its
// thumbnail and editable title. The list's selection and the window's selected canvases follow
// each other; canvases are dragged to reorder them or into another window's list; the context
// menu carries the canvas commands and the list's display options.

#include <TavloUI/Palettes/DisplayMode.h>
#include <TavloUI/Sidebar/LayersSidebarLogicProvider.h>
#include <TavloUI/Sidebar/PaletteOutlineViewCoordinator.h>
#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/Model/VTModel.h>

#include <Vanta/NotificationToken.h>

#include <QtCore/QAbstractListModel>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class CanvasDocumentObserver;
class CanvasIcon;
class QAction;
class TavloViewModel;

class TAVLOUI_EXPORT PaletteCanvasOutlineViewCoordinator : public QAbstractListModel,
                                                           public PaletteOutlineViewCoordinatorProtocol
{
    Q_OBJECT

public:
    using DisplaySizeAction = std::function<void(DisplayMode)>;

    /// The preference that starts the renaming of a new canvas or layer.
    static inline const QString RenameUponCreationKey = QStringLiteral("RenameCanvasAndLayerUponCreation");

    PaletteCanvasOutlineViewCoordinator(TavloViewModel &viewModel, DisplayMode displaySize,
                                        DisplaySizeAction displaySizeAction, QObject *parent = nullptr);
    ~PaletteCanvasOutlineViewCoordinator() override;

    // The outline's coordinator.
    Kind coordinatorKind() const override { return Kind::Canvases; }
    QAbstractItemModel *outlineModel() const override;
    void refreshSelection() override;
    QString autosaveName() const override;
    TavloViewModel *viewModel() const override;
    void setOutlineView(PaletteNSOutlineView *view) override;
    QWidget *makeRowView(const QModelIndex &index, QWidget *parent) override;
    int rowHeight(const QModelIndex &index) const override;
    QModelIndex indexOfItem(const void *item) const override;
    void menuNeedsUpdate(QMenu &menu, const QModelIndex &clicked) override;
    void deleteSelectionFromKey() override { deleteSelectedCanvases(); }
    void drawRowDecoration(QPainter &painter, const QRect &rect, const QModelIndex &index, bool selected) const override;

    // The rows.
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction | Qt::MoveAction; }
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction | Qt::MoveAction; }
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;

    /// The document's canvases, in document order: the rows.
    std::vector<VTModelPtr> canvases() const;
    VTModelPtr canvasAt(int row) const;
    /// The canvases of the selected rows, in row order.
    std::vector<VTModelPtr> selectedRowCanvases() const;
    /// What the context menu acts on: the selected rows when the clicked row is one of them,
    /// else the clicked row's canvas; none when no row was clicked.
    std::vector<VTModelPtr> clickedCanvases() const;
    /// The thumbnail of a row's canvas, or null for a canvas the list does not show.
    CanvasIcon *iconOf(const VTModel &model) const;

    /// Whether canvases dropped in the list would land: canvases dragged into a document that
    /// may be edited.
    bool acceptsCanvasDrop(const QMimeData &data) const;
    /// Canvases dropped before row `row` (the end for -1): those of this document move there,
    /// those of another are copied in there; the first of them is shown. One undo step.
    bool dropCanvases(const QMimeData &data, int row);
    /// Graphics or layers dropped onto a canvas (null: the canvas shown); `copy` asks for copies.
    bool dropOntoCanvas(const QMimeData &data, VTModel *canvas, bool copy);

    // Commands (the context menu's and the edit commands for the selected rows).
    void newCanvas();
    void copyCanvases(const std::vector<VTModelPtr> &canvases) const;
    bool canPasteCanvases(int *count = nullptr) const;
    void pasteCanvases();
    void duplicateCanvases(const std::vector<VTModelPtr> &canvases);
    /// Asks the window to delete the canvases; it keeps at least one.
    void deleteCanvases(const std::vector<VTModelPtr> &canvases);
    void deleteSelectedCanvases() { deleteCanvases(selectedRowCanvases()); }
    void renameCanvas(VTModel *canvas);
    void editCanvasTheme(VTModel *canvas);
    void inspectCanvas(VTModel *canvas, const QString &paletteType);
    static void togglePreference(const QString &key);
    void toggleThumbnails();
    void toggleDisplaySize();
    DisplayMode displaySize() const { return m_displaySize; }

    /// Builds the rows again from the document's canvases.
    void reload();

private:
    void listSelectionChanged();
    void canvasChanged(const VTModel *model);
    void selectAndEdit(VTModel *canvas);
    CanvasIcon &iconFor(const VTModelPtr &model);
    void addCanvasMenu(QMenu &menu);
    void addEmptyAreaMenu(QMenu &menu);
    void addDisplayOptions(QMenu &menu);
    QAction *addCommand(QMenu &menu, const QString &title, std::function<void()> run);
    bool alive() const;

    TavloViewModel &m_viewModel;
    std::weak_ptr<const bool> m_viewModelLifetime;
    DisplayMode m_displaySize;
    DisplaySizeAction m_displaySizeAction;
    std::vector<std::weak_ptr<VTModel>> m_rows;
    bool m_ignoreSelectionChange = false;
    std::vector<NotificationToken> m_tokens;
    QMetaObject::Connection m_selectionConnection;
    std::unordered_map<const VTModel *, std::unique_ptr<CanvasIcon>> m_icons;
    std::unique_ptr<CanvasDocumentObserver> m_document;
    LayersSidebarLogicProvider m_logicProvider;
};
