/*
 * Shows the stencils of the data source one below the other in a scrolling column, or a busy bar
 * while they load. Each of the three change signals connected here leads to rebuild(), which fits
 * the column to the current data and keeps the views of stencils that remain. No separate list of
 * views is held: the column's layout is the record, and the lookups read it or search the child
 * widgets.
 */
#include "StencilDataView.h"

#include "StencilCanvasView.h"
#include "StencilView.h"
#include "StencilViewMenus.h"

#include "Stencils/Library/StencilViewData.h"
#include "Stencils/StencilViewDataSource.h"

#include <QtGui/QContextMenuEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QVBoxLayout>

#include <map>

StencilDataView::StencilDataView(const std::weak_ptr<TavloViewModel> &viewModel, StencilViewDataSource &dataSource,
                                 StencilEditingState &editingState, QWidget *parent)
    : QScrollArea(parent), m_viewModel(viewModel), m_dataSource(dataSource), m_editingState(editingState)
{
    setObjectName(QStringLiteral("stencilDataView"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_contents = new QWidget;
    m_contents->setObjectName(QStringLiteral("stencilDataContents"));
    m_column = new QVBoxLayout(m_contents);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    // The stretch stays last, since rebuild() inserts from position 0 up; it takes the height left
    // over and keeps the stencils at the top.
    m_column->addStretch(1);
    setWidget(m_contents);
    connect(&m_dataSource, &StencilViewDataSource::stencilDataChanged, this, &StencilDataView::rebuild);
    connect(&m_dataSource, &StencilViewDataSource::isLoadingChanged, this, &StencilDataView::rebuild);
    connect(&m_dataSource, &StencilViewDataSource::displaySearchResultsChanged, this, &StencilDataView::rebuild);
    // The signals tell of changes only, so the first filling is done by hand.
    rebuild();
}

std::vector<StencilView *> StencilDataView::stencilViews() const
{
    std::vector<StencilView *> views;
    // The layout also holds the stretch, whose widget() is null, and at times the busy bar; the
    // cast drops both.
    for (int index = 0; index < m_column->count(); ++index)
        if (auto *view = qobject_cast<StencilView *>(m_column->itemAt(index)->widget()))
            views.push_back(view);
    return views;
}

QString StencilDataView::shownStencilURL() const
{
    const std::vector<StencilView *> views = stencilViews();
    return views.empty() ? QString() : views.front()->stencilData()->url().value_or(QString());
}

StencilPaletteView *StencilDataView::paletteView() const
{
    const auto canvases = findChildren<StencilCanvasView *>();
    return canvases.isEmpty() ? nullptr : canvases.front()->paletteView();
}

QString StencilDataView::problem() const
{
    const auto problems = findChildren<QLabel *>(QStringLiteral("stencilProblem"));
    return problems.isEmpty() ? QString() : problems.front()->text();
}

StencilWarningBar *StencilDataView::warningBar() const
{
    for (StencilView *view : stencilViews())
        if (view->warningBar())
            return view->warningBar();
    return nullptr;
}

bool StencilDataView::showsProgress() const
{
    return m_progress;
}

void StencilDataView::rebuild()
{
    delete m_progress;
    m_progress = nullptr;
    const std::vector<StencilViewDataSource::ViewDataPtr> &data = m_dataSource.stencilData();
    const bool showTitle = data.size() >= 2;
    // A stencil still shown keeps its view (and what the user unfolded or scrolled to) unless
    // whether titles show changed.
    std::map<const StencilViewData *, StencilView *> kept;
    for (StencilView *view : stencilViews()) {
        // Taken out of the layout, the view is still a child of the contents, so it has to be
        // deleted or put back further down.
        m_column->removeWidget(view);
        if (m_dataSource.isLoading() || view->property("showsTitle").toBool() != showTitle)
            delete view;
        else
            kept[view->stencilData().get()] = view;
    }
    if (m_dataSource.isLoading()) {
        for (auto &[_, view] : kept)
            delete view;
        auto *spinner = new QProgressBar(m_contents);
        spinner->setObjectName(QStringLiteral("stencilLoading"));
        // Equal bounds of 0 make the bar show activity without an amount.
        spinner->setRange(0, 0);
        spinner->setTextVisible(false);
        spinner->setMaximumWidth(80);
        m_progress = spinner;
        m_column->insertWidget(0, spinner, 0, Qt::AlignHCenter | Qt::AlignVCenter);
        return;
    }
    int position = 0;
    for (const StencilViewDataSource::ViewDataPtr &stencil : data) {
        StencilView *view = nullptr;
        // Matched by the address of the data object. With views for A, B, C and data C, A, D, C
        // goes to 0, A to 1, a new view for D to 2, and B is left in the map to be deleted.
        if (auto found = kept.find(stencil.get()); found != kept.end()) {
            view = found->second;
            kept.erase(found);
        } else {
            view = new StencilView(m_viewModel, m_dataSource, stencil, showTitle, m_editingState, m_contents);
            // Read back by the next rebuild() to tell whether the view was made with a title.
            view->setProperty("showsTitle", showTitle);
        }
        m_column->insertWidget(position++, view);
    }
    for (auto &[_, view] : kept)
        delete view;
}

void StencilDataView::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_dataSource.isLoading())
        return;
    StencilViewMenus::execMenu(*this, event->globalPos(), [this](QMenu &menu) {
        StencilViewMenus::fillModelActions(menu, {&m_dataSource, m_dataSource.stencilURLs(), nullptr, nullptr, true});
    });
}
