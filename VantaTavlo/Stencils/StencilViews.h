#pragma once
// The two stencil palettes of a window. The browser: a search field, the outline of the
// stencil sources (this device, built in, connected folders, favourites) above the contents
// of the chosen stencils, the divider between them kept across launches, and a
// toolbar; typing a word lists "Matching Objects" and the stencils whose objects hold it and
// shows the objects found (and, under the field, why stencils cannot be found when the stencil
// index cannot be read or kept up to date). A single-stencil palette: the contents of one stencil file, with a
// data source of its own. Each has its own editing state.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include "Stencils/Library/StencilSelection.h"

#include <Vanta/NotificationToken.h>

#include <QtCore/QPointer>
#include <QtCore/QUrl>
#include <QtWidgets/QWidget>

#include <memory>

#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class StencilInfoPopover;
class StencilDataView;
class StencilEditingState;
class StencilPaletteToolbar;
class StencilOutlineView;
class StencilPaletteView;
class StencilViewDataSource;
class StencilWarningBar;
class TavloViewModel;
struct StencilMenuEnvironment;

class VANTATAVLOAPP_EXPORT StencilPalette : public QWidget
{
    Q_OBJECT

public:
    /// Makes `stencilDataSource` (the file's own) show the stencil at `url` alone.
    StencilPalette(const QUrl &url, const std::shared_ptr<TavloViewModel> &viewModel,
                   const std::shared_ptr<StencilViewDataSource> &stencilDataSource, QWidget *parent = nullptr);
    ~StencilPalette() override;

    /// The stencil shown (under its new name once renamed).
    QUrl url() const;
    StencilDataView *dataView() const { return m_dataView; }
    StencilEditingState &editingState() const { return *m_editingState; }
    /// The live view of the stencil's first canvas while it shows as a canvas; else null.
    StencilPaletteView *paletteView() const;
    /// Why nothing shows (empty while the stencil shows).
    QString problem() const;
    /// The bar over a stencil whose script actions nobody accepted, or null.
    StencilWarningBar *warningBar() const;
    /// What the stencil menus opened over the stencil work with.
    StencilMenuEnvironment menuEnvironment();

private:
    QUrl m_url;
    std::weak_ptr<TavloViewModel> m_viewModel;
    std::shared_ptr<StencilViewDataSource> m_dataSource;
    StencilEditingState *m_editingState;
    StencilDataView *m_dataView;
};

class VANTATAVLOAPP_EXPORT StencilBrowser : public QWidget
{
    Q_OBJECT

public:
    enum class DisplayMode { Compact, Full };
    /// Where the divider between the stencil outline and the contents is kept.
    static inline const QString SplitViewAutosaveName = QStringLiteral("com.vantaworks.vantatavlo.stencilpalettesplitview");
    /// The least height of either pane.
    static constexpr int MinimumPaneHeight = 50;

    StencilBrowser(const std::shared_ptr<TavloViewModel> &viewModel,
                   const std::shared_ptr<StencilViewDataSource> &stencilDataSource, DisplayMode displaySize,
                   QWidget *parent = nullptr);
    ~StencilBrowser() override;

    /// The outline of the stencil sources above the stencils shown.
    StencilOutlineView *outline() const { return m_outline; }
    QLineEdit *searchField() const { return m_searchField; }
    QSplitter *splitView() const { return m_split; }
    StencilDataView *dataView() const { return m_dataView; }
    StencilPaletteToolbar *toolbar() const { return m_toolbar; }
    StencilEditingState &editingState() const { return *m_editingState; }
    /// Shown while search results were left out.
    QPushButton *moreButton() const { return m_more; }
    /// The names of the stencil rows the outline shows, in order.
    QStringList stencilNames() const;
    /// As much room as the outline alone asks: the browser does not take room from the palettes above.
    QSize sizeHint() const override;
    /// Shows the information of the stencil `selection` names (selecting it alone first),
    /// pointing at `anchor` (the outline when null).
    void showInfo(const StencilSelection &selection, QWidget *anchor = nullptr);
    /// What the stencil menus opened in the browser work with.
    StencilMenuEnvironment menuEnvironment();
    /// Renaming in `env` goes through the browser's outline.
    void addOutlineHooks(StencilMenuEnvironment &env);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void searchTextChanged(const QString &text);
    /// Shows under the search field what keeps the search shown from reading the library, or
    /// nothing.
    void showSearchProblem();
    void openInfoPopover(const StencilSelection &selection, QWidget *anchor);
    /// Until the divider is dragged, the browser places it as its height and the outline's rows
    /// change: the outline's rows above, at most half the height, and the rest for the stencils
    /// shown.
    void followOutlineRows();
    void placeDividerSoon();
    void placeDivider();

    std::shared_ptr<TavloViewModel> m_viewModel;
    std::shared_ptr<StencilViewDataSource> m_dataSource;
    StencilEditingState *m_editingState;
    QLineEdit *m_searchField = nullptr;
    /// Under the search field while a search cannot read the whole stencil library: why.
    QLabel *m_searchProblem = nullptr;
    StencilOutlineView *m_outline = nullptr;
    QSplitter *m_split = nullptr;
    StencilDataView *m_dataView = nullptr;
    QPushButton *m_more = nullptr;
    StencilPaletteToolbar *m_toolbar = nullptr;
    /// Whether the browser places the divider (nobody dragged it yet).
    bool m_placesDivider = false;
    /// A placement of the divider waits for the split view's layout.
    bool m_dividerPlacementPending = false;
    QMetaObject::Connection m_followsIndex;
    /// The stencils chosen when the search began, chosen again when it is cleared.
    std::optional<std::vector<StencilSelection>> m_selectionBeforeSearch;
    QMetaObject::Connection m_awaitsInfo;
    /// The information popover shown, and the stencil it is about.
    QPointer<StencilInfoPopover> m_infoPopover;
    std::optional<StencilSelection> m_infoSelection;
};
