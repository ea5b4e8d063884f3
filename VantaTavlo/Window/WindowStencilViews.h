#pragma once
// The stencil views a document window hands its stencil palettes: the browser over the
// window's own stencil data source, and the view of one stencil file over a data source kept
// per stencil URL in the window's view model (made on first request, shared by every palette
// of that stencil for the life of the view model).

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QUrl>

#include <memory>

class QWidget;
class StencilViewDataSource;
class TavloViewModel;

namespace WindowStencilViews {

/// The window's stencil data source for the view model being made.
VANTATAVLOAPP_EXPORT std::shared_ptr<StencilViewDataSource> makeWindowDataSource(const TavloViewModel &viewModel);
/// A new stencil browser, or null without a view model or with a data source of another kind.
VANTATAVLOAPP_EXPORT QWidget *stencilBrowserView(const std::shared_ptr<TavloViewModel> &viewModel);
/// A new view of the stencil at `url`, or null without a view model.
VANTATAVLOAPP_EXPORT QWidget *singleStencilView(const std::shared_ptr<TavloViewModel> &viewModel, const QUrl &url);

} // namespace WindowStencilViews
