#pragma once
// The contents pane of a stencil palette: one stencil view per open stencil of the data
// source, in its order (each titled when two or more show), or a spinner while the stencils
// load. Its menu holds the commands and display options of the stencils shown.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtWidgets/QScrollArea>

#include <memory>
#include <vector>

class QVBoxLayout;
class StencilEditingState;
class StencilPaletteView;
class StencilWarningBar;
class StencilView;
class StencilViewDataSource;
class TavloViewModel;

class VANTATAVLOAPP_EXPORT StencilDataView : public QScrollArea
{
    Q_OBJECT

public:
    StencilDataView(const std::weak_ptr<TavloViewModel> &viewModel, StencilViewDataSource &dataSource,
                    StencilEditingState &editingState, QWidget *parent = nullptr);

    std::vector<StencilView *> stencilViews() const;
    /// The file of the first stencil shown; empty when none shows.
    QString shownStencilURL() const;
    /// The live view of the first canvas shown as a canvas, or null.
    StencilPaletteView *paletteView() const;
    /// Why the first stencil shows nothing (empty while it shows).
    QString problem() const;
    /// The bar over the first stencil whose script actions nobody accepted, or null.
    StencilWarningBar *warningBar() const;
    /// Whether the spinner shows (the stencils load).
    bool showsProgress() const;

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void rebuild();

    std::weak_ptr<TavloViewModel> m_viewModel;
    StencilViewDataSource &m_dataSource;
    StencilEditingState &m_editingState;
    QWidget *m_contents;
    QVBoxLayout *m_column;
    QWidget *m_progress = nullptr;
};
