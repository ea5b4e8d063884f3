#include "ReadOnlyRule.h"

#include "VTPortfolio.h"

#include <Vanta/NotificationCenter.h>
#include <Vanta/UndoManager.h>

#include <QtCore/QCoreApplication>

#include <algorithm>
#include <mutex>
#include <vector>

namespace ReadOnlyRule {

namespace {
// Main thread only, as every change of a document.
quint64 s_refusals = 0;
int s_takingBack = 0;
// The undo managers whose registration is off for a live preview, once for each preview.
std::vector<const UndoManager *> s_previews;

// Every document, for the changes that know only their undo manager. Documents may be made
// and destroyed on other threads (a stencil read in the background).
std::mutex s_documentsLock;
std::vector<const VTPortfolio *> s_documents;

const VTPortfolio *readOnlyDocumentUsing(const UndoManager *manager)
{
    if (!manager)
        return nullptr;
    const std::lock_guard<std::mutex> lock(s_documentsLock);
    for (const VTPortfolio *portfolio : s_documents)
        if (portfolio->undoManager() == manager && portfolio->readOnly())
            return portfolio;
    return nullptr;
}

// What the application changes with registration off (loading, its own upkeep) is no person's
// edit; a gesture's live preview is.
bool watches(const UndoManager *manager)
{
    return !manager || manager->isUndoRegistrationEnabled()
           || std::find(s_previews.begin(), s_previews.end(), manager) != s_previews.end();
}
} // namespace

bool refuses(const VTPortfolio *portfolio)
{
    if (!portfolio || !portfolio->readOnly() || s_takingBack > 0)
        return false;
    ++s_refusals;
    portfolio->notificationCenter()->post(QString::fromLatin1(RefusedChangeNotification), portfolio);
    return true;
}

bool takeBack(const VTPortfolio *portfolio, const std::function<void()> &undo)
{
    UndoManager *manager = portfolio ? portfolio->undoManager() : nullptr;
    if (!watches(manager) || !refuses(portfolio))
        return false;
    if (manager)
        manager->disableUndoRegistration();
    ++s_takingBack;
    undo();
    --s_takingBack;
    if (manager)
        manager->enableUndoRegistration();
    return true;
}

bool takeBack(const UndoManager *manager, const std::function<void()> &undo)
{
    return watches(manager) && takeBack(readOnlyDocumentUsing(manager), undo);
}

void beginPreview(UndoManager *manager)
{
    if (!manager)
        return;
    manager->disableUndoRegistration();
    s_previews.push_back(manager);
}

void endPreview(UndoManager *manager)
{
    const auto found = std::find(s_previews.begin(), s_previews.end(), manager);
    if (!manager || found == s_previews.end())
        return;
    s_previews.erase(found);
    manager->enableUndoRegistration();
}

void documentComes(const VTPortfolio *portfolio)
{
    const std::lock_guard<std::mutex> lock(s_documentsLock);
    s_documents.push_back(portfolio);
}

void documentGoes(const VTPortfolio *portfolio)
{
    const std::lock_guard<std::mutex> lock(s_documentsLock);
    s_documents.erase(std::remove(s_documents.begin(), s_documents.end(), portfolio), s_documents.end());
}

QString refusalMessage()
{
    return QCoreApplication::translate("ReadOnlyRule", "The document is read-only: it cannot be changed.");
}

quint64 refusalCount() { return s_refusals; }

} // namespace ReadOnlyRule
