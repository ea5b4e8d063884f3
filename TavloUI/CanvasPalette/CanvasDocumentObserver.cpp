/*
 * Follows the view model's current portfolio and reports changes through three callbacks: the set
 * of canvases changed, one canvas changed, or undo or redo brought a canvas back. When the view
 * model switches portfolio, observe() moves both notification tokens to the new one.
 */
#include "CanvasDocumentObserver.h"

#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Notify/ModelNotifications.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/UndoManager.h>

#include <algorithm>

CanvasDocumentObserver::CanvasDocumentObserver(TavloViewModel &viewModel, std::function<void()> canvasesChanged,
                                               std::function<void(const VTModel *)> canvasChanged,
                                               std::function<void(VTModel *)> canvasRestored)
    : m_canvasesChanged(std::move(canvasesChanged)), m_canvasChanged(std::move(canvasChanged)),
      m_canvasRestored(std::move(canvasRestored))
{
    m_portfolioToken = viewModel.portfolio.observe([this](VTPortfolio *portfolio) {
        if (portfolio == m_portfolio)
            return;
        observe(portfolio);
        m_canvasesChanged();
    });
    // Starts on the present portfolio without calling m_canvasesChanged from here.
    observe(viewModel.portfolio.get());
}

void CanvasDocumentObserver::observe(VTPortfolio *portfolio)
{
    // The old tokens are removed before the null check, so without a portfolio nothing of the
    // former document is still observed.
    m_portfolio = portfolio;
    m_documentToken.remove();
    m_canvasToken.remove();
    if (!portfolio)
        return;
    NotificationCenter *center = portfolio->notificationCenter();
    m_documentToken = center->addObserver(QString::fromLatin1(ModelNotifications::DocumentDidChangeNotification), portfolio,
                                          [this](const Notification &n) {
                                              // Called before m_canvasRestored, so the owner has
                                              // heard of the new set of canvases before it is
                                              // handed one of them.
                                              m_canvasesChanged();
                                              const UndoManager *undo = m_portfolio ? m_portfolio->undoManager() : nullptr;
                                              if (m_canvasRestored && undo && (undo->isUndoing() || undo->isRedoing()))
                                                  if (VTModel *restored = insertedCanvas(n.userInfo))
                                                      m_canvasRestored(restored);
                                          });
    m_canvasToken = center->addObserver(
        QString::fromLatin1(ModelNotifications::ModelDidChangeNotification), nullptr, [this](const Notification &n) {
            // Canvases post this notice (of any document): the poster is alive, the document
            // observed is only compared with its own.
            const auto *model = static_cast<const VTModel *>(n.sender);
            if (model && model->portfolio() == m_portfolio)
                m_canvasChanged(model);
        });
}

// Returns the first canvas, in portfolio order, that the notice's earlier list lacks: with A, C
// before and A, B, C now, that is B. Without a portfolio, the list or a new canvas it returns
// null.
VTModel *CanvasDocumentObserver::insertedCanvas(const QVariantMap &info) const
{
    const QString key = QString::fromLatin1(ModelNotifications::PreviousModelsKey);
    if (!m_portfolio || !info.contains(key))
        return nullptr;
    const QVariantList previous = info.value(key).toList();
    for (const VTModelPtr &model : m_portfolio->models()) {
        // The earlier pointers are only compared, never followed, so a canvas that has since gone
        // does no harm.
        const bool before = std::any_of(previous.begin(), previous.end(),
                                        [&](const QVariant &v) { return v.value<VTModel *>() == model.get(); });
        if (!before)
            return model.get();
    }
    return nullptr;
}
