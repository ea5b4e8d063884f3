#include "CanvasDocumentObserver.h"

#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Notify/ModelNotifications.h>

#include <Vanta/NotificationCenter.h>

CanvasDocumentObserver::CanvasDocumentObserver(TavloViewModel &viewModel, std::function<void()> canvasesChanged,
                                               std::function<void(const VTModel *)> canvasChanged)
    : m_canvasesChanged(std::move(canvasesChanged)), m_canvasChanged(std::move(canvasChanged))
{
    m_portfolioToken = viewModel.portfolio.observe([this](VTPortfolio *portfolio) {
        if (portfolio == m_portfolio)
            return;
        observe(portfolio);
        m_canvasesChanged();
    });
    observe(viewModel.portfolio.get());
}

void CanvasDocumentObserver::observe(VTPortfolio *portfolio)
{
    m_portfolio = portfolio;
    m_documentToken.remove();
    m_canvasToken.remove();
    if (!portfolio)
        return;
    NotificationCenter *center = portfolio->notificationCenter();
    m_documentToken = center->addObserver(QString::fromLatin1(ModelNotifications::DocumentDidChangeNotification), portfolio,
                                          [this](const Notification &) { m_canvasesChanged(); });
    m_canvasToken = center->addObserver(
        QString::fromLatin1(ModelNotifications::ModelDidChangeNotification), nullptr, [this](const Notification &n) {
            // Canvases post this notice (of any document): the poster is alive, the document
            // observed is only compared with its own.
            const auto *model = static_cast<const VTModel *>(n.sender);
            if (model && model->portfolio() == m_portfolio)
                m_canvasChanged(model);
        });
}
