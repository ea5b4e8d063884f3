#pragma once
// The stencil views of a window's stencil palettes: one stencil file (StencilPalette), the
// objects a search found (MatchingObjectsView), and the browser (StencilBrowser): the outline of
// the stencil sources, with a search field above (typing a word lists "Matching Objects" and
// the stencils whose names hold it, and shows the objects found) and the stencil selected in the
// outline below. All read through the window's stencil data source.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include "StencilWarningBar.h"

#include <TavloShapes/Graphics/Graphic.h>

#include <Vanta/NotificationToken.h>

#include <QtCore/QPointer>
#include <QtCore/QUrl>
#include <QtWidgets/QWidget>

#include <memory>

class PaletteView;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class StencilGraphicSearch;
class StencilGroupControls;
class StencilOutlineView;
class StencilPaletteWindowHost;
class StencilViewDataSource;
class TavloViewModel;
class VTSelection;
struct StencilMenuEnvironment;

/// Follows its stencil file: shown again when the file changes on disk, under the new name
/// when it is renamed, and saying so when it is deleted.
class VANTATAVLOAPP_EXPORT StencilPalette : public QWidget
{
    Q_OBJECT

public:
    StencilPalette(const QUrl &url, const std::shared_ptr<TavloViewModel> &viewModel,
                   const std::shared_ptr<StencilViewDataSource> &stencilDataSource, QWidget *parent = nullptr);
    ~StencilPalette() override;

    const QUrl &url() const { return m_url; }
    /// The view of the stencil's first canvas; null when the stencil could not be read.
    PaletteView *paletteView() const { return m_view; }
    /// Why nothing shows (empty while the stencil shows).
    QString problem() const;
    /// The bar over a stencil whose script actions nobody accepted, or null.
    StencilWarningBar *warningBar() const { return m_warningBar; }
    /// The selection of the stencil's canvas, or null.
    VTSelection *selection() const;
    /// What the stencil menus opened over the stencil work with.
    StencilMenuEnvironment menuEnvironment();
    /// The menu of a right click on `graphic` (null: on the section), built as it would be shown.
    void fillCanvasMenu(QMenu &menu, const GraphicPtr &graphic);

private:
    void load();
    void clear();
    void showProblem(const QString &problem);

    QUrl m_url;
    std::weak_ptr<TavloViewModel> m_viewModel;
    std::shared_ptr<StencilViewDataSource> m_dataSource;
    NotificationToken m_stencilChanges;
    std::unique_ptr<StencilPaletteWindowHost> m_host;
    PaletteView *m_view = nullptr;
    QLabel *m_problem = nullptr;
    QPointer<StencilWarningBar> m_warningBar;
};

/// The canvas of a window's search results, with a "more…" button while results were left out.
class VANTATAVLOAPP_EXPORT MatchingObjectsView : public QWidget
{
    Q_OBJECT

public:
    MatchingObjectsView(const std::shared_ptr<TavloViewModel> &viewModel, StencilGraphicSearch &search,
                        QWidget *parent = nullptr);
    ~MatchingObjectsView() override;

    /// The view of the result canvas; null while there are no results.
    PaletteView *paletteView() const { return m_view; }
    QPushButton *moreButton() const { return m_more; }

private:
    void showResults();
    void clear();

    std::weak_ptr<TavloViewModel> m_viewModel;
    StencilGraphicSearch &m_search;
    std::unique_ptr<StencilPaletteWindowHost> m_host;
    PaletteView *m_view = nullptr;
    QLabel *m_empty = nullptr;
    QPushButton *m_more = nullptr;
};

class VANTATAVLOAPP_EXPORT StencilBrowser : public QWidget
{
    Q_OBJECT

public:
    enum class DisplayMode { Compact, Full };

    StencilBrowser(const std::shared_ptr<TavloViewModel> &viewModel,
                   const std::shared_ptr<StencilViewDataSource> &stencilDataSource, DisplayMode displaySize,
                   QWidget *parent = nullptr);

    /// The outline of the stencil sources above the stencils shown.
    StencilOutlineView *outline() const { return m_outline; }
    /// The More button beside the search field.
    StencilGroupControls *moreButton() const { return m_more; }
    QLineEdit *searchField() const { return m_searchField; }
    /// The stencil shown beside the list, or null.
    StencilPalette *shownStencil() const { return m_shown; }
    /// The search results shown beside the list, or null.
    MatchingObjectsView *shownResults() const { return m_results; }
    /// The names of the stencil rows the outline shows, in order.
    QStringList stencilNames() const;
    /// As much room as the list alone asks: the search field does not take room from the
    /// palettes above.
    QSize sizeHint() const override;
    /// What the stencil menus opened in the browser work with.
    StencilMenuEnvironment menuEnvironment();
    /// Renaming in `env` goes through the browser's outline.
    void addOutlineHooks(StencilMenuEnvironment &env);

private:
    /// Shows the first selected stencil, or the search results while a word is searched.
    void showSelection();
    void showStencil(const QString &path);
    void showMatchingObjects();
    void clearShown();

    std::shared_ptr<TavloViewModel> m_viewModel;
    std::shared_ptr<StencilViewDataSource> m_dataSource;
    QLineEdit *m_searchField = nullptr;
    StencilGroupControls *m_more = nullptr;
    StencilOutlineView *m_outline = nullptr;
    QPointer<StencilPalette> m_shown;
    QPointer<MatchingObjectsView> m_results;
    QMetaObject::Connection m_followsIndex;
};
