#include "ReadOnlyRule.h"

#include "VTPortfolio.h"

#include <Vanta/NotificationCenter.h>
#include <Vanta/UndoManager.h>

#include <QtCore/QCoreApplication>

namespace ReadOnlyRule {

namespace {
// Main thread only, as every change of a document.
quint64 s_refusals = 0;
int s_takingBack = 0;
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

QString refusalMessage()
{
    return QCoreApplication::translate("ReadOnlyRule", "The document is read-only: it cannot be changed.");
}

quint64 refusalCount() { return s_refusals; }

} // namespace ReadOnlyRule
