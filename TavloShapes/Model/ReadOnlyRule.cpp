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
    if (!refuses(portfolio))
        return false;
    UndoManager *manager = portfolio->undoManager();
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
    return takeBack(readOnlyDocumentUsing(manager), undo);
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
