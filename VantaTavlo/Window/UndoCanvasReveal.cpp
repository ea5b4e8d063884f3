#include "UndoCanvasReveal.h"

#include "Documents/VTAbstractDocument.h"

#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Notify/ModelNotifications.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/UndoManager.h>

#include <algorithm>

UndoCanvasReveal::UndoCanvasReveal(std::function<void(VTModel *)> show, std::function<bool()> inFront)
    : m_show(std::move(show)), m_inFront(std::move(inFront))
{
}

void UndoCanvasReveal::setDocument(VTAbstractDocument *document)
{
    m_tokens.clear();
    m_document = document;
    m_replaying = false;
    m_changed = nullptr;
    if (!document)
        return;
    UndoManager *undo = document->undoManager();
    NotificationCenter &undoCentre = NotificationCenter::defaultCenter();
    auto begin = [this](const Notification &) {
        m_replaying = true;
        m_changed = nullptr;
    };
    auto end = [this](const Notification &) { replayEnded(); };
    m_tokens.push_back(undoCentre.addObserver(QString::fromLatin1(UndoManagerWillUndoChangeNotification), undo, begin));
    m_tokens.push_back(undoCentre.addObserver(QString::fromLatin1(UndoManagerWillRedoChangeNotification), undo, begin));
    m_tokens.push_back(undoCentre.addObserver(QString::fromLatin1(UndoManagerDidUndoChangeNotification), undo, end));
    m_tokens.push_back(undoCentre.addObserver(QString::fromLatin1(UndoManagerDidRedoChangeNotification), undo, end));
    NotificationCenter *canvases = document->portfolio() ? document->portfolio()->notificationCenter() : nullptr;
    if (!canvases)
        return;
    // Notices whose sender is the canvas that changed.
    for (const char *name : {ModelNotifications::GraphicsInvalidationNotification, ModelNotifications::ModelDidChangeNotification,
                             ModelNotifications::ModelAddedGraphicsNotification,
                             ModelNotifications::ModelRemovedGraphicsNotification,
                             ModelNotifications::LayerDidChangeInModelNotification}) {
        m_tokens.push_back(canvases->addObserver(QString::fromLatin1(name), nullptr,
                                                 [this](const Notification &notification) { noteChange(notification.sender); }));
    }
}

void UndoCanvasReveal::noteChange(const void *canvas)
{
    if (m_replaying && !m_changed)
        m_changed = canvas;
}

void UndoCanvasReveal::replayEnded()
{
    m_replaying = false;
    const void *changed = std::exchange(m_changed, nullptr);
    if (!changed || !m_document || !m_document->portfolio() || (m_inFront && !m_inFront()))
        return;
    // Only a canvas of the document (a master canvas's changes show where they are).
    const auto &models = m_document->portfolio()->models();
    const auto found = std::find_if(models.begin(), models.end(), [changed](const VTModelPtr &m) { return m.get() == changed; });
    if (found != models.end() && m_show)
        m_show(found->get());
}
