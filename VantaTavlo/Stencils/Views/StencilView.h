#pragma once
// One open stencil in a stencil palette: the warning bar in place of everything while the
// stencil's script actions wait for the user; otherwise its canvases, as one section each
// (a lone canvas of a stencil shown by itself without a header), each in the stencil's display
// mode (search results and reference objects in their own), then a "…" menu of the stencil.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include "Stencils/StencilWarningBar.h"

#include <Vanta/NotificationToken.h>

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <memory>

class CommandRouter;
class GraphicCollectionViewModel;
class QContextMenuEvent;
class QVBoxLayout;
class StencilCollectionHost;
class StencilCollectionView;
class StencilEditingState;
class StencilViewData;
class StencilViewDataSource;
class TavloViewModel;
class VTModel;

/// The presentation of one canvas: grid, list or live canvas, by the mode that applies to it.
class VANTATAVLOAPP_EXPORT GraphicCollectionModeView : public QWidget
{
    Q_OBJECT

public:
    GraphicCollectionModeView(StencilViewDataSource &dataSource, const std::shared_ptr<StencilViewData> &stencilData,
                              const std::shared_ptr<GraphicCollectionViewModel> &collection,
                              const std::weak_ptr<TavloViewModel> &viewModel, QWidget *parent = nullptr);
    ~GraphicCollectionModeView() override;

    /// The mode shown: the search results' and reference objects' own settings, else the stencil's.
    int displayMode() const;
    /// The grid or list shown, or null.
    StencilCollectionView *collectionView() const;
    /// The shown presentation (grid, list, canvas, the explanation of empty reference objects), or null.
    QWidget *presentation() const { return m_presentation; }

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void rebuild();

    StencilViewDataSource &m_dataSource;
    std::shared_ptr<StencilViewData> m_stencilData;
    std::shared_ptr<GraphicCollectionViewModel> m_collection;
    std::weak_ptr<TavloViewModel> m_viewModel;
    std::unique_ptr<StencilCollectionHost> m_host;
    QPointer<QWidget> m_presentation;
    int m_shownMode = -2;
    NotificationToken m_modeTokens[2];
};

class VANTATAVLOAPP_EXPORT StencilView : public QWidget
{
    Q_OBJECT

public:
    StencilView(const std::weak_ptr<TavloViewModel> &viewModel, StencilViewDataSource &dataSource,
                const std::shared_ptr<StencilViewData> &stencilData, bool showTitle, StencilEditingState &editingState,
                QWidget *parent = nullptr);

    const std::shared_ptr<StencilViewData> &stencilData() const { return m_stencilData; }
    StencilWarningBar *warningBar() const { return m_warning; }

private:
    void rebuild();
    QWidget *collectionFor(VTModel &canvas, QWidget *parent);
    void renameCanvas(VTModel &canvas, const QString &name);

    std::weak_ptr<TavloViewModel> m_viewModel;
    StencilViewDataSource &m_dataSource;
    std::shared_ptr<StencilViewData> m_stencilData;
    bool m_showTitle;
    StencilEditingState &m_editingState;
    QVBoxLayout *m_column;
    QPointer<StencilWarningBar> m_warning;
};
