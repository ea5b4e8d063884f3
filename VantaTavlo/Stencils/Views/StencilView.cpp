#include "StencilView.h"

#include "StencilCanvasView.h"
#include "StencilCollectionHost.h"
#include "StencilDisclosureView.h"
#include "StencilEditingState.h"
#include "StencilGraphicPopovers.h"
#include "StencilGridView.h"
#include "StencilListView.h"
#include "StencilPaletteToolbar.h"
#include "StencilTextColors.h"
#include "StencilViewMenus.h"

#include "Stencils/Library/StencilGraphicSearch.h"
#include "Stencils/Library/StencilViewData.h"
#include "Stencils/Actions/StencilGraphicDrop.h"
#include "Stencils/StencilEditCommands.h"
#include "Stencils/StencilPaletteWindowHost.h"
#include "Stencils/StencilViewDataSource.h"
#include "Stencils/StencilWarningBar.h"
#include "Preferences/VTIStencilPresenter.h"
#include "Window/TavloWindowController.h"

#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/ViewModel/GraphicCollectionViewModel.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Model/VTModel.h>

#include <Vanta/Error.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QLoggingCategory>
#include <QtCore/QMimeData>
#include <QtGui/QContextMenuEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <TavloUI/PaletteChrome/EllipsisMenuButton.h>

#include <algorithm>

Q_LOGGING_CATEGORY(lcStencilViews, "vantatavlo.stencil.views", QtWarningMsg)

namespace {

constexpr int Medium = 13;

QStringList stencilsOf(const StencilViewData &data)
{
    const std::optional<QString> url = data.url();
    return url ? QStringList{*url} : QStringList();
}

CommandRouter *routerOf(const std::weak_ptr<TavloViewModel> &viewModel)
{
    const auto model = viewModel.lock();
    auto *window = model ? dynamic_cast<TavloWindowController *>(model->tavloWindowController()) : nullptr;
    return window ? &window->router() : nullptr;
}

/// The grid and list of a canvas working on the window's stencil data source.
class DataSourceCollectionHost : public StencilCollectionHost
{
public:
    DataSourceCollectionHost(StencilViewDataSource &dataSource, std::shared_ptr<StencilViewData> stencilData,
                             std::weak_ptr<TavloViewModel> viewModel)
        : m_dataSource(dataSource), m_stencilData(std::move(stencilData)), m_windowHost(std::move(viewModel))
    {
    }

    bool isSelected(const Graphic &graphic) const override { return m_dataSource.isSelected(graphic); }
    void select(const GraphicPtr &graphic) override { m_dataSource.select(*graphic); }
    void toggleSelection(const GraphicPtr &graphic) override { m_dataSource.toggleSelection(*graphic); }
    NotificationToken observeSelection(std::function<void()> observer) override
    {
        const QMetaObject::Connection connection =
            QObject::connect(&m_dataSource, &StencilViewDataSource::selectedGraphicsChanged, std::move(observer));
        return NotificationToken([connection] { QObject::disconnect(connection); });
    }
    void insertCopy(const GraphicPtr &graphic, bool resetInheritance) override
    {
        m_windowHost.copyStencilGraphic(graphic, resetInheritance);
    }
    bool isWritable() const override { return m_stencilData->isWritable(); }
    bool dropGraphics(const QMimeData &data, VTModel &canvas, int index, QWidget *alertParent) override;
    void fillObjectMenu(QMenu &menu, VTModel &canvas, const GraphicPtr &graphic) override
    {
        StencilViewMenus::fillObjectActions(menu, {&m_dataSource, stencilsOf(*m_stencilData), &canvas, graphic, false});
    }
    bool hasEmptyCanvasMenu(const VTModel &canvas) const override
    {
        return !canvas.isReferenceModel() && m_stencilData->url();
    }

private:
    StencilViewDataSource &m_dataSource;
    std::shared_ptr<StencilViewData> m_stencilData;
    StencilPaletteWindowHost m_windowHost;
};

bool DataSourceCollectionHost::dropGraphics(const QMimeData &data, VTModel &canvas, int index, QWidget *alertParent)
{
    const std::optional<QString> url = m_stencilData->url();
    if (!url)
        return false;
    // The grid counts among the visible graphics; the drop places among all of the canvas's.
    int position = 0;
    const GraphicList visible = visibleGraphics(canvas, GraphicCollectionViewModel::showNonPrintingGraphicsObservablePreference()->value());
    if (index > 0 && !visible.empty()) {
        const GraphicPtr &before = visible[std::size_t(std::min<qsizetype>(index, qsizetype(visible.size())) - 1)];
        const GraphicList all = canvas.graphics();
        position = int(std::find(all.begin(), all.end(), before) - all.begin()) + 1;
    }
    return StencilGraphicDrop::dropGraphic(&m_dataSource, *url, data, canvas, position, alertParent);
}

/// "Get Info" on one of the graphics `view` shows opens its popover there; the popover going
/// leaves no graphic to show.
template<typename View>
void showInfoPopovers(StencilViewDataSource &dataSource, View *view)
{
    QObject::connect(&dataSource, &StencilViewDataSource::displayInfoGraphicChanged, view, [&dataSource, view] {
        const std::shared_ptr<Graphic> graphic = dataSource.displayInfoGraphic();
        if (!graphic) {
            if (StencilPopoverWindow *shown = view->graphicPopover())
                shown->close();
            return;
        }
        view->showGraphicPopover(graphic);
        if (StencilPopoverWindow *info = view->graphicPopover())
            QObject::connect(info, &QObject::destroyed, &dataSource, [source = &dataSource, graphic] {
                if (source->displayInfoGraphic() == graphic)
                    source->setDisplayInfoGraphic(nullptr);
            });
    });
}

} // namespace

// One canvas ---------------------------------------------------------------------------------------

GraphicCollectionModeView::GraphicCollectionModeView(StencilViewDataSource &dataSource,
                                                     const std::shared_ptr<StencilViewData> &stencilData,
                                                     const std::shared_ptr<GraphicCollectionViewModel> &collection,
                                                     const std::weak_ptr<TavloViewModel> &viewModel, QWidget *parent)
    : QWidget(parent), m_dataSource(dataSource), m_stencilData(stencilData), m_collection(collection), m_viewModel(viewModel),
      m_host(std::make_unique<DataSourceCollectionHost>(dataSource, stencilData, viewModel))
{
    setObjectName(QStringLiteral("stencilCollection"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(Medium, 0, Medium, 0);
    connect(m_stencilData.get(), &StencilViewData::viewModeChanged, this, &GraphicCollectionModeView::rebuild);
    int slot = 0;
    for (const QString &key : {StencilPaletteToolbar::MatchingObjectsModeKey, StencilPaletteToolbar::ReferenceObjectsModeKey})
        m_modeTokens[slot++] = VFPreference::addObserverForPreference(VFPreference::preferenceForKey(key, 0),
                                                                      [this](VFPreference *) { rebuild(); });
    rebuild();
}

GraphicCollectionModeView::~GraphicCollectionModeView()
{
    delete m_presentation.data();
}

int GraphicCollectionModeView::displayMode() const
{
    VTModel *canvas = m_collection->model().get();
    if (canvas && canvas == m_dataSource.stencilGraphicSearch().searchResultModel())
        return int(VFPreference::preferenceForKey(StencilPaletteToolbar::MatchingObjectsModeKey, 0)->integerValue());
    if (m_collection->isReferenceModel())
        return int(VFPreference::preferenceForKey(StencilPaletteToolbar::ReferenceObjectsModeKey, 0)->integerValue());
    return int(m_stencilData->viewMode());
}

StencilCollectionView *GraphicCollectionModeView::collectionView() const
{
    return qobject_cast<StencilCollectionView *>(m_presentation.data());
}

void GraphicCollectionModeView::rebuild()
{
    VTModel *canvas = m_collection->model().get();
    const bool emptyReference = m_collection->isReferenceModel() && canvas && canvas->graphics().empty();
    const int mode = emptyReference ? -1 : displayMode();
    if (m_presentation && mode == m_shownMode)
        return;
    m_shownMode = mode;
    delete m_presentation.data();
    VTIStencilPresenter *presenter = m_stencilData->stencilPresenter();
    CommandRouter *router = routerOf(m_viewModel);
    if (emptyReference) {
        auto *text = new QLabel(
            tr("Objects from stencils are automatically added here when added to a canvas. Other objects can be added here "
               "via the menu button below.\n\nWhen an object in the document stencil is edited, copies of that object "
               "throughout the document are updated automatically. Objects which shouldn’t update can be unlinked from the "
               "document stencil."),
            this);
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignHCenter);
        text->setContentsMargins(0, 21, 0, 21);
        StencilTextColors::follow(*text, &PaletteColors::secondaryLabel);
        m_presentation = text;
    } else if (mode == 0 || mode == 1) {
        StencilCollectionView *view = mode == 0 ? static_cast<StencilCollectionView *>(new StencilGridView(*m_collection, *m_host, this))
                                                : new StencilListView(*m_collection, *m_host, this);
        // Copy, Cut and Delete act on the picked stencil graphics while the grid or list has focus.
        if (router)
            new StencilEditCommands(*view, m_dataSource, presenter, *router);
        showInfoPopovers(m_dataSource, view);
        m_presentation = view;
    } else if (mode == 2) {
        auto *view = new StencilCanvasView(*m_collection, *m_host, m_viewModel, presenter, router, this);
        showInfoPopovers(m_dataSource, view);
        m_presentation = view;
    }
    if (m_presentation)
        layout()->addWidget(m_presentation);
}

void GraphicCollectionModeView::contextMenuEvent(QContextMenuEvent *event)
{
    // Beside the objects: the commands of the stencil and this canvas.
    StencilViewMenus::execMenu(*this, event->globalPos(), [this](QMenu &menu) {
        StencilViewMenus::fillModelActions(menu, {&m_dataSource, stencilsOf(*m_stencilData), m_collection->model().get(), nullptr, false});
    });
}

// One stencil -------------------------------------------------------------------------------------

StencilView::StencilView(const std::weak_ptr<TavloViewModel> &viewModel, StencilViewDataSource &dataSource,
                         const std::shared_ptr<StencilViewData> &stencilData, bool showTitle,
                         StencilEditingState &editingState, QWidget *parent)
    : QWidget(parent), m_viewModel(viewModel), m_dataSource(dataSource), m_stencilData(stencilData), m_showTitle(showTitle),
      m_editingState(editingState)
{
    setObjectName(QStringLiteral("stencilView"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    connect(m_stencilData.get(), &StencilViewData::graphicCollectionViewModelsChanged, this, &StencilView::rebuild);
    connect(m_stencilData.get(), &StencilViewData::filteredModelsChanged, this, &StencilView::rebuild);
    connect(m_stencilData.get(), &StencilViewData::titleChanged, this, &StencilView::rebuild);
    rebuild();
}

void StencilView::rebuild()
{
    while (QLayoutItem *item = m_column->takeAt(0)) {
        if (QWidget *widget = item->widget(); widget && widget != m_warning)
            delete widget;
        delete item;
    }
    if (VTIStencilPresenter *presenter = m_stencilData->stencilPresenter(); presenter && m_stencilData->warning()) {
        // The same bar while the warning stays, with whatever its controls hold.
        if (!m_warning)
            m_warning = new StencilWarningBar(*presenter, this);
        m_column->addWidget(m_warning);
        return;
    }
    delete m_warning.data();
    if (!m_stencilData->loadError().isEmpty()) {
        auto *problem = new QLabel(m_stencilData->loadError(), this);
        problem->setObjectName(QStringLiteral("stencilProblem"));
        problem->setWordWrap(true);
        problem->setAlignment(Qt::AlignCenter);
        m_column->addWidget(problem);
        return;
    }
    const std::vector<StencilViewData::ModelPtr> models = m_stencilData->filteredModels();
    const StencilViewData::PreviewModels &collections = m_stencilData->graphicCollectionViewModels();
    const QStringList stencils = stencilsOf(*m_stencilData);
    if (models.size() == 1 && !m_showTitle) {
        if (QWidget *collection = collectionFor(*models.front(), this))
            m_column->addWidget(collection);
    } else {
        for (const StencilViewData::ModelPtr &canvas : models) {
            if (!collections.count(canvas.get()))
                continue;
            VTModel *section = canvas.get();
            auto *disclosure = new StencilDisclosureView(
                m_editingState, *section, m_stencilData->title().value_or(QString()), int(models.size()),
                [this, section](QWidget *parent) { return collectionFor(*section, parent); },
                [this, stencils, section](QMenu &menu) {
                    StencilViewMenus::fillModelActions(menu, {&m_dataSource, stencils, section, nullptr, false});
                },
                [this, section](const QString &name) { renameCanvas(*section, name); }, this);
            m_column->addWidget(disclosure);
        }
    }
    // The stencil's own "…" menu closes it.
    auto *row = new QWidget(this);
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 5, 0, 0);
    rowLayout->addStretch(1);
    QToolButton *more = makeEllipsisMenuButton(QStringLiteral("stencilMenu"), [this, stencils](QMenu &menu) {
        StencilViewMenus::fillModelActions(menu, {&m_dataSource, stencils, nullptr, nullptr, true});
    }, row);
    more->setFixedWidth(33);
    rowLayout->addWidget(more);
    m_column->addWidget(row);
}

QWidget *StencilView::collectionFor(VTModel &canvas, QWidget *parent)
{
    const StencilViewData::PreviewModels &collections = m_stencilData->graphicCollectionViewModels();
    const auto found = collections.find(&canvas);
    if (found == collections.end())
        return nullptr;
    return new GraphicCollectionModeView(m_dataSource, m_stencilData, found->second, m_viewModel, parent);
}

void StencilView::renameCanvas(VTModel &canvas, const QString &name)
{
    GraphDocument *document = m_stencilData->document();
    VTIStencilPresenter *presenter = m_stencilData->stencilPresenter();
    if (!document || !presenter || !m_stencilData->url())
        return;
    canvas.setSheetTitle(name);
    Error error;
    if (!presenter->forceSave(&error)) {
        qCDebug(lcStencilViews) << "error saving document" << error.localizedDescription();
        QMessageBox alert(QMessageBox::Warning, tr("The stencil could not be saved."), error.localizedDescription(),
                          QMessageBox::Ok, window());
        alert.exec();
        return;
    }
    m_stencilData->cacheStencils();
}
