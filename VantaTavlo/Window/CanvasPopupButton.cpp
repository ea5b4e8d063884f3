/*
 * Fills a tool button's menu with the canvases of the open document and keeps the button's title
 * equal to the current canvas's sheet title. The menu is rebuilt on every opening, and both
 * choosing a canvas and editing the title end in documentChanged, which reads the title back from
 * the model. The view model is held weakly, so each path locks it first and treats a missing one
 * as no canvas.
 */
#include "CanvasPopupButton.h"

#include "Tools/EditingTools.h"

#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <QtWidgets/QMenu>

CanvasPopupButton::CanvasPopupButton(QWidget *parent) : EditableTitlePopUpButton(parent)
{
    setObjectName(QStringLiteral("canvasPopup"));
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setAutoRaise(true);
    setToolTip(tr("Canvases"));
    auto *menu = new QMenu(this);
    connect(menu, &QMenu::aboutToShow, this, &CanvasPopupButton::willPopUp);
    setMenu(menu);
    connect(this, &EditableTitlePopUpButton::titleEdited, this, &CanvasPopupButton::renameCanvas);
}

void CanvasPopupButton::renameCanvas(const QString &title)
{
    const std::shared_ptr<TavloViewModel> viewModel = m_viewModel.lock();
    VTModel *current = viewModel ? viewModel->currentModel() : nullptr;
    // A canvas keeps its name when the new one is empty or the document may not change.
    if (current && !title.trimmed().isEmpty() && title != current->sheetTitle() && !viewModel->readOnly())
        performUndoableChange(*current, tr("Rename Canvas"), [&] { current->setSheetTitle(title); });
    // Runs after a refused edit too, putting the old title back in place of what was typed.
    documentChanged();
}

void CanvasPopupButton::setViewModel(const std::shared_ptr<TavloViewModel> &viewModel)
{
    m_viewModel = viewModel;
    documentChanged();
}

void CanvasPopupButton::willPopUp()
{
    QMenu *list = menu();
    list->clear();
    const std::shared_ptr<TavloViewModel> viewModel = m_viewModel.lock();
    VTModel *current = viewModel ? viewModel->currentModel() : nullptr;
    VTPortfolio *portfolio = current ? current->portfolio() : nullptr;
    if (!portfolio)
        return;
    for (const VTModelPtr &canvas : portfolio->models()) {
        QAction *item = list->addAction(canvas->sheetTitle());
        item->setCheckable(true);
        item->setChecked(canvas.get() == current);
        // The action holds the canvas weakly, so one deleted while the menu is open is neither
        // kept alive nor shown.
        std::weak_ptr<VTModel> weak = canvas;
        connect(item, &QAction::triggered, this, [this, weak] {
            const std::shared_ptr<TavloViewModel> model = m_viewModel.lock();
            if (const VTModelPtr chosen = weak.lock(); model && chosen && chosen.get() != model->currentModel())
                model->setCurrentModel(chosen.get());
            documentChanged();
        });
    }
}

void CanvasPopupButton::documentChanged()
{
    const std::shared_ptr<TavloViewModel> viewModel = m_viewModel.lock();
    VTModel *current = viewModel ? viewModel->currentModel() : nullptr;
    const QString title = current ? current->sheetTitle() : QString();
    // Both are compared: after a refused rename from "A" to "B", m_lastString still equals "A"
    // while text() may read "B", so the title must be set again.
    if (title != m_lastString || text() != title)
        setPopUpTitle(title);
}

void CanvasPopupButton::setPopUpTitle(const QString &title)
{
    m_lastString = title;
    setTitle(title);
}
