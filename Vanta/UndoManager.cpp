#include "UndoManager.h"

#include "NotificationCenter.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLoggingCategory>
#include <QtCore/QObject>
#include <QtCore/QTimer>

#include <algorithm>
#include <limits>

Q_LOGGING_CATEGORY(lcUndo, "vanta.undo", QtWarningMsg)

namespace {
constexpr quint64 unreachableId = std::numeric_limits<quint64>::max();
}

// Collects the changes of one public operation (which may re-enter the manager through
// notification observers and undo closures) into one call of the change observers.
class UndoManager::ChangeBatch
{
public:
    explicit ChangeBatch(UndoManager &manager) : m_manager(manager) { ++m_manager.m_batchDepth; }
    ~ChangeBatch()
    {
        if (--m_manager.m_batchDepth == 0 && m_manager.m_changed) {
            m_manager.m_changed = false;
            m_manager.m_changeObservers.notify();
        }
    }
    ChangeBatch(const ChangeBatch &) = delete;
    ChangeBatch &operator=(const ChangeBatch &) = delete;

private:
    UndoManager &m_manager;
};

UndoManager::UndoManager(NotificationCenter *center)
    : m_center(center ? center : &NotificationCenter::defaultCenter())
    , m_timerContext(std::make_unique<QObject>())
{
}

UndoManager::~UndoManager() = default;

void UndoManager::post(const char *name)
{
    m_center->post(QString::fromLatin1(name), this);
}

void UndoManager::registerUndo(const void *target, std::function<void()> action)
{
    registerUndo(UndoRegistration{target, std::move(action), 0, {}});
}

void UndoManager::registerUndo(UndoRegistration registration)
{
    if (!registration.action) {
        qCWarning(lcUndo) << "ignoring an undo registration without an action";
        return;
    }
    if (!isUndoRegistrationEnabled())
        return;
    ChangeBatch batch(*this);
    if (m_groupingLevel == 0) {
        if (!m_groupsByEvent) {
            qCWarning(lcUndo) << "ignoring an undo registration outside any group (grouping by event is off)";
            return;
        }
        beginGroup(true);
        // A DidOpen observer may have switched registration off.
        if (!isUndoRegistrationEnabled() || !m_openGroup)
            return;
    }
    if (m_mode == Mode::Normal && !m_redoStack.empty()) {
        m_redoSetAside = std::move(m_redoStack);
        m_redoStack.clear();
    }

    Group &group = *m_openGroup;
    const bool first = group.actions.empty();
    group.actions.push_back({registration.target, std::move(registration.action)});
    if (first) {
        group.coalescingKey = registration.coalescingKey;
        group.coalescingTarget = registration.target;
        group.isObsolete = std::move(registration.isObsolete);
    } else if (registration.coalescingKey != group.coalescingKey || registration.target != group.coalescingTarget) {
        group.coalescingKey = 0;
        group.isObsolete = nullptr;
    }
    markChanged();
}

void UndoManager::disableUndoRegistration()
{
    ++m_disabledCount;
}

void UndoManager::enableUndoRegistration()
{
    if (m_disabledCount == 0) {
        qCWarning(lcUndo) << "enableUndoRegistration without a matching disableUndoRegistration";
        return;
    }
    --m_disabledCount;
}

void UndoManager::beginUndoGrouping()
{
    ChangeBatch batch(*this);
    beginGroup(false);
}

void UndoManager::beginGroup(bool automatic)
{
    post(UndoManagerCheckpointNotification);
    if (m_groupingLevel == 0) {
        m_topMayBeNamed = false;
        m_openGroup = Group{};
        m_openGroupIsAutomatic = automatic;
        if (automatic && !m_closeScheduled && QCoreApplication::instance()) {
            m_closeScheduled = true;
            QTimer::singleShot(0, m_timerContext.get(), [this] {
                m_closeScheduled = false;
                closeAutomaticGroup();
                m_topMayBeNamed = false; // the event that made the entry is over
            });
        }
    }
    ++m_groupingLevel;
    m_levelStarts.push_back({m_openGroup->actions.size(), m_openGroup->coalescingKey, m_openGroup->coalescingTarget,
                             m_openGroup->isObsolete});
    post(UndoManagerDidOpenUndoGroupNotification);
}

void UndoManager::endUndoGrouping()
{
    if (m_groupingLevel == 0) {
        qCWarning(lcUndo) << "endUndoGrouping without an open group";
        return;
    }
    ChangeBatch batch(*this);
    post(UndoManagerCheckpointNotification);
    post(UndoManagerWillCloseUndoGroupNotification);
    m_levelStarts.pop_back();
    if (--m_groupingLevel == 0)
        finishGroup();
    post(UndoManagerDidCloseUndoGroupNotification);
}

void UndoManager::closeAutomaticGroup()
{
    if (!m_openGroupIsAutomatic)
        return;
    if (m_groupingLevel != 1) {
        qCWarning(lcUndo) << "an explicit undo group is still open at the end of the event; it stays open";
        return;
    }
    endUndoGrouping();
}

void UndoManager::discardOpenGroup()
{
    if (m_groupingLevel == 0 || (m_groupingLevel == 1 && m_openGroupIsAutomatic) || !m_openGroup
        || m_mode != Mode::Normal)
        return;
    const LevelStart &start = m_levelStarts.back();
    Group &group = *m_openGroup;
    if (group.actions.size() <= start.actionCount)
        return;
    ChangeBatch batch(*this);
    group.actions.erase(group.actions.begin() + std::ptrdiff_t(start.actionCount), group.actions.end());
    // Registrations only ever take a group's coalescing away: what it had before the level stands.
    group.coalescingKey = start.coalescingKey;
    group.coalescingTarget = start.coalescingTarget;
    group.isObsolete = start.isObsolete;
    if (group.actions.empty() && !m_redoSetAside.empty()) {
        m_redoStack = std::move(m_redoSetAside);
        m_redoSetAside.clear();
        trim(m_redoStack, false);
    }
    markChanged();
}

void UndoManager::finishGroup()
{
    Group group = std::move(*m_openGroup);
    m_openGroup.reset();
    m_redoSetAside.clear();
    m_openGroupIsAutomatic = false;
    if (group.actions.empty())
        return;
    markChanged();
    if (m_mode == Mode::Undoing) {
        group.id = m_replayId;
        m_redoStack.push_back(std::move(group));
        trim(m_redoStack, false);
        return;
    }
    if (m_mode == Mode::Normal && coalesceIntoTop(group))
        return;
    group.id = m_mode == Mode::Redoing ? m_replayId : m_nextId++;
    m_topMayCoalesce = m_mode == Mode::Normal && group.coalescingKey != 0;
    m_undoStack.push_back(std::move(group));
    trim(m_undoStack, true);
    noteTopMayBeNamed();
}

void UndoManager::noteTopMayBeNamed()
{
    m_topMayBeNamed = true;
    // The entry belongs to the event that made it: a later event cannot rename it.
    if (!m_nameableResetScheduled && QCoreApplication::instance()) {
        m_nameableResetScheduled = true;
        QTimer::singleShot(0, m_timerContext.get(), [this] {
            m_nameableResetScheduled = false;
            m_topMayBeNamed = false;
        });
    }
}

bool UndoManager::coalesceIntoTop(Group &group)
{
    if (!m_topMayCoalesce || m_undoStack.empty() || group.coalescingKey == 0)
        return false;
    Group &top = m_undoStack.back();
    if (top.coalescingKey != group.coalescingKey || top.coalescingTarget != group.coalescingTarget
        || top.id == m_cleanId)
        return false;
    if (!group.actionName.isEmpty())
        top.actionName = group.actionName;
    noteTopMayBeNamed();
    if (top.isObsolete && top.isObsolete()) {
        m_undoStack.pop_back();
        m_topMayCoalesce = false;
        m_topMayBeNamed = false;
    }
    return true;
}

void UndoManager::trim(std::deque<Group> &stack, bool isUndoStack)
{
    if (m_levelsOfUndo <= 0)
        return;
    while (stack.size() > std::size_t(m_levelsOfUndo)) {
        // Beyond the oldest kept entry lies the state that entry started from.
        if (isUndoStack)
            m_baseId = stack.front().id;
        stack.pop_front();
        markChanged();
    }
}

bool UndoManager::canReplay() const
{
    const bool onlyAutomaticGroupOpen = m_groupingLevel == 1 && m_openGroupIsAutomatic;
    return m_mode == Mode::Normal && (m_groupingLevel == 0 || onlyAutomaticGroupOpen);
}

bool UndoManager::canUndo() const
{
    return canReplay() && nextUndoGroup() != nullptr;
}

bool UndoManager::canRedo() const
{
    return canReplay() && !m_redoStack.empty();
}

const UndoManager::Group *UndoManager::nextUndoGroup() const
{
    if (m_openGroupIsAutomatic && m_groupingLevel == 1 && !m_openGroup->actions.empty())
        return &*m_openGroup;
    return m_undoStack.empty() ? nullptr : &m_undoStack.back();
}

bool UndoManager::undo()
{
    return replay(m_undoStack, Mode::Undoing, UndoManagerWillUndoChangeNotification, UndoManagerDidUndoChangeNotification);
}

bool UndoManager::redo()
{
    return replay(m_redoStack, Mode::Redoing, UndoManagerWillRedoChangeNotification, UndoManagerDidRedoChangeNotification);
}

bool UndoManager::replay(std::deque<Group> &from, Mode mode, const char *willNotification, const char *didNotification)
{
    if (m_mode != Mode::Normal) {
        qCWarning(lcUndo) << "undo or redo requested while an undo or redo is running";
        return false;
    }
    ChangeBatch batch(*this);
    closeAutomaticGroup();
    if (m_groupingLevel > 0) {
        qCWarning(lcUndo) << "undo or redo requested inside an open undo group";
        return false;
    }
    if (from.empty())
        return false;

    post(UndoManagerCheckpointNotification);
    post(willNotification);
    Group group = std::move(from.back());
    from.pop_back();
    m_topMayCoalesce = false;
    m_topMayBeNamed = false;
    markChanged();

    m_mode = mode;
    m_replayId = group.id;
    beginGroup(false);
    m_openGroup->actionName = group.actionName;
    for (auto it = group.actions.rbegin(); it != group.actions.rend(); ++it)
        it->run();
    endUndoGrouping();
    m_mode = Mode::Normal;
    post(didNotification);
    return true;
}

void UndoManager::setActionName(const QString &name)
{
    if (m_openGroup)
        m_openGroup->actionName = name;
    else if (m_topMayBeNamed && !m_undoStack.empty())
        m_undoStack.back().actionName = name;
}

QString UndoManager::undoActionName() const
{
    const Group *group = nextUndoGroup();
    return group ? group->actionName : QString();
}

QString UndoManager::redoActionName() const
{
    return m_redoStack.empty() ? QString() : m_redoStack.back().actionName;
}

QString UndoManager::undoMenuItemTitle() const
{
    const QString name = undoActionName();
    return name.isEmpty() ? QCoreApplication::translate("UndoManager", "Undo")
                          : QCoreApplication::translate("UndoManager", "Undo %1").arg(name);
}

QString UndoManager::redoMenuItemTitle() const
{
    const QString name = redoActionName();
    return name.isEmpty() ? QCoreApplication::translate("UndoManager", "Redo")
                          : QCoreApplication::translate("UndoManager", "Redo %1").arg(name);
}

void UndoManager::setLevelsOfUndo(int levels)
{
    ChangeBatch batch(*this);
    m_levelsOfUndo = std::max(levels, 0);
    trim(m_undoStack, true);
    trim(m_redoStack, false);
}

void UndoManager::removeAllActions()
{
    ChangeBatch batch(*this);
    // Nothing is undone: the current state stays what it was, now with nothing behind it.
    m_baseId = topId();
    m_undoStack.clear();
    m_redoStack.clear();
    m_redoSetAside.clear();
    if (m_openGroup)
        m_openGroup->actions.clear();
    for (LevelStart &start : m_levelStarts)
        start.actionCount = 0;
    m_topMayCoalesce = false;
    m_topMayBeNamed = false;
    markChanged();
}

void UndoManager::removeAllActions(const void *target)
{
    ChangeBatch batch(*this);
    const bool wasClean = isClean();
    const quint64 currentId = topId();
    bool removedAny = false;
    const auto removeFrom = [&](Group &group) {
        const auto before = group.actions.size();
        std::erase_if(group.actions, [target](const Action &action) { return action.target == target; });
        removedAny |= group.actions.size() != before;
    };
    for (auto *stack : {&m_undoStack, &m_redoStack, &m_redoSetAside}) {
        for (Group &group : *stack)
            removeFrom(group);
        std::erase_if(*stack, [](const Group &group) { return group.actions.empty(); });
    }
    if (m_openGroup) {
        // The open levels start as many actions earlier as were removed before their start.
        const std::vector<Action> &actions = m_openGroup->actions;
        for (LevelStart &start : m_levelStarts)
            start.actionCount -= std::size_t(std::count_if(actions.begin(), actions.begin() + std::ptrdiff_t(start.actionCount),
                                                           [target](const Action &action) { return action.target == target; }));
        removeFrom(*m_openGroup);
    }
    if (!removedAny)
        return;
    markChanged();
    m_topMayCoalesce = false;
    m_topMayBeNamed = false;
    // The effects of the removed closures stay, so the current state keeps its identity; states
    // further back can no longer be reached exactly.
    if (m_undoStack.empty())
        m_baseId = currentId;
    else
        m_undoStack.back().id = currentId;
    m_cleanId = wasClean ? currentId : unreachableId;
}

quint64 UndoManager::topId() const
{
    return m_undoStack.empty() ? m_baseId : m_undoStack.back().id;
}

void UndoManager::markClean()
{
    ChangeBatch batch(*this);
    closeAutomaticGroup();
    m_cleanId = topId();
    m_topMayCoalesce = false;
    m_topMayBeNamed = false;
    markChanged();
}

void UndoManager::resetClean()
{
    ChangeBatch batch(*this);
    m_cleanId = unreachableId;
    markChanged();
}

bool UndoManager::isClean() const
{
    const bool pendingChange = m_openGroup && !m_openGroup->actions.empty() && m_mode == Mode::Normal;
    return !pendingChange && topId() == m_cleanId;
}

std::optional<int> UndoManager::changeCount() const
{
    const int pending = (m_openGroup && !m_openGroup->actions.empty() && m_mode == Mode::Normal) ? 1 : 0;
    if (topId() == m_cleanId)
        return pending;
    // Undos: the states before each entry, walking down from the top.
    const int undoCount = int(m_undoStack.size());
    for (int depth = 1; depth <= undoCount; ++depth) {
        const quint64 id = depth == undoCount ? m_baseId : m_undoStack[undoCount - 1 - depth].id;
        if (id == m_cleanId)
            return depth + pending;
    }
    // Redos lead back to the clean state only when nothing new is pending.
    if (pending)
        return std::nullopt;
    const int redoCount = int(m_redoStack.size());
    for (int depth = 1; depth <= redoCount; ++depth)
        if (m_redoStack[redoCount - depth].id == m_cleanId)
            return -depth;
    return std::nullopt;
}

NotificationToken UndoManager::observeChanges(std::function<void()> observer)
{
    return m_changeObservers.add(std::move(observer));
}

void VFWithoutUndo(UndoManager *undoManager, const std::function<void()> &block)
{
    if (!block)
        return;
    if (!undoManager) {
        block();
        return;
    }
    struct Reenable
    {
        UndoManager *manager;
        ~Reenable() { manager->enableUndoRegistration(); }
    };
    undoManager->disableUndoRegistration();
    Reenable reenable{undoManager};
    block();
}
