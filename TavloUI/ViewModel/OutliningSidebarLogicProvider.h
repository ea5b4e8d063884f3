#pragma once
// The logic behind the window's outline sidebar, as far as the window's view model uses it: a
// cache of one outline tree per canvas, dropped when the canvas changes.

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QString>

#include <map>
#include <memory>

class TavloViewModel;
class VTModel;

class TAVLOUI_EXPORT OutliningSidebarLogicProvider
{
public:
    /// Posted (sender: the provider) after a canvas's cached outline was dropped.
    static inline const QString CacheInvalidated =
        QStringLiteral("com.vantaworks.vantatavlo.OutliningSidebarLogicProvider.CacheInvalidated");

    /// Starts with an empty cache; `viewModel` is the window's (not owned).
    explicit OutliningSidebarLogicProvider(TavloViewModel *viewModel) : m_viewModel(viewModel) {}
    virtual ~OutliningSidebarLogicProvider();

    TavloViewModel *viewModel() const { return m_viewModel; }
    void detachViewModel() { m_viewModel = nullptr; }
    /// Drops `model`'s cached outline and posts CacheInvalidated.
    virtual void invalidateCachedOutline(VTModel *model);

    /// The outline trees, by canvas; each sidebar builds its own entry.
    std::map<const VTModel *, std::shared_ptr<void>> cachedOutlines;

private:
    TavloViewModel *m_viewModel;
};
