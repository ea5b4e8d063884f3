// The document-wide view flags of the portfolio: what the document's windows show of magnets,
// links, notes, the origin, guides, reference badges and page breaks, and which guides help
// while dragging.

#include "VTPortfolio.h"

#include <TavloShapes/Model/ReadOnlyRule.h>
#include <TavloShapes/UndoStrings.h>

#include <Vanta/UndoManager.h>

namespace {

struct ViewFlagEntry
{
    const char *name;
    bool defaultValue;
};

// In ViewFlag order.
constexpr ViewFlagEntry viewFlagEntries[VTPortfolio::viewFlagCount] = {
    {"magnetsVisible", false},
    {"linksVisible", false},
    {"notesVisible", false},
    {"originVisible", false},
    {"showGuides", true},
    {"lockGuides", false},
    {"referenceGraphicsBadgesVisible", true},
    {"smartGuidesEnabled", true},
    {"distanceGuidesEnabled", true},
    {"pageBreaksVisible", true},
};

} // namespace

QString VTPortfolio::viewFlagName(ViewFlag flag)
{
    return QString::fromLatin1(viewFlagEntries[size_t(flag)].name);
}

bool VTPortfolio::viewFlagDefault(ViewFlag flag)
{
    return viewFlagEntries[size_t(flag)].defaultValue;
}

std::array<bool, VTPortfolio::viewFlagCount> VTPortfolio::defaultViewFlags()
{
    std::array<bool, viewFlagCount> flags {};
    for (size_t i = 0; i < flags.size(); ++i)
        flags[i] = viewFlagEntries[i].defaultValue;
    return flags;
}

void VTPortfolio::setViewFlag(ViewFlag flag, bool on)
{
    bool &field = m_viewFlags[size_t(flag)];
    if (field == on || ReadOnlyRule::refuses(this))
        return;
    field = on;
    if (m_undoManager && m_undoManager->isUndoRegistrationEnabled()) {
        m_undoManager->registerUndo(this, [this, flag, on] { setViewFlag(flag, !on); });
        if (!m_undoManager->isUndoing() && !m_undoManager->isRedoing())
            m_undoManager->setActionName(UndoStrings::tr("Change View Setting"));
    }
    m_viewFlagObservers.notify(viewFlagName(flag));
}

NotificationToken VTPortfolio::observeViewFlags(std::function<void(const QString &name)> observer)
{
    return m_viewFlagObservers.add(std::move(observer));
}
