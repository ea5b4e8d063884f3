#include "WindowStencilViews.h"

#include "Stencils/Menus/StencilViewMenusInstall.h"
#include "Stencils/StencilViewDataSource.h"
#include "Stencils/StencilViews.h"

#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

namespace {

/// The document's canvas of symbols, made now when it has none yet: the palette shows it and
/// searches it from the start, so a symbol made later is there at once. An empty one is not
/// written to the file, so a document without symbols keeps its form.
std::shared_ptr<VTModel> symbolsCanvas(VTPortfolio *portfolio)
{
    if (!portfolio)
        return nullptr;
    portfolio->makeReferenceGraphicsModel();
    return portfolio->referenceGraphicsModel();
}

} // namespace

namespace WindowStencilViews {

std::shared_ptr<StencilViewDataSource> makeWindowDataSource(const TavloViewModel &viewModel)
{
    VTPortfolio *portfolio = viewModel.portfolio.get();
    VTModel *canvas = viewModel.currentModel();
    return std::make_shared<StencilViewDataSource>(symbolsCanvas(portfolio), canvas ? canvas->theme().get() : nullptr,
                                                   canvas ? canvas->appearanceSettings() : nullptr);
}

QWidget *stencilBrowserView(const std::shared_ptr<TavloViewModel> &viewModel)
{
    if (!viewModel)
        return nullptr;
    auto source = std::dynamic_pointer_cast<StencilViewDataSource>(viewModel->stencilViewDataSource.get());
    if (!source)
        return nullptr;
    StencilViewMenusInstall::install();
    return new StencilBrowser(viewModel, source, StencilBrowser::DisplayMode::Full);
}

QWidget *singleStencilView(const std::shared_ptr<TavloViewModel> &viewModel, const QUrl &url)
{
    if (!viewModel)
        return nullptr;
    TavloViewModel::StencilDataSources sources = viewModel->stencilViewDataSources.get();
    const QString key = url.toString();
    auto source = std::dynamic_pointer_cast<StencilViewDataSource>(sources[key]);
    if (!source) {
        VTPortfolio *portfolio = viewModel->portfolio.get();
        source = std::make_shared<StencilViewDataSource>(symbolsCanvas(portfolio), nullptr, nullptr);
        sources[key] = source;
        viewModel->stencilViewDataSources.set(sources);
    }
    StencilViewMenusInstall::install();
    return new StencilPalette(url, viewModel, source);
}

} // namespace WindowStencilViews
