#pragma once
// The undo manager the whole model registers its changes with: groups that nest, action names,
// registration switched off by a nesting counter, redo, coalescing of consecutive small changes,
// and a clean mark for the document's "edited" state. Main thread only.
//
// Registration. registerUndo() adds a closure that reverses one change to the open group. A
// group's closures run in reverse order of registration when it is undone. Registrations made
// while undoing form the redo entry; those made while redoing form the undo entry again; any
// other registration clears the redo stack. Registrations are ignored while registration is
// disabled. A group in which nothing was registered leaves no entry.
//
// Grouping by event (groupsByEvent(), on by default). A registration outside any group opens an
// automatic top-level group that closes at the end of the current event-loop turn (a zero-time
// timer; needs a QCoreApplication on this thread). Without an application object no turn ends:
// the automatic group stays open until closeAutomaticGroup(), undo(), redo() or markClean()
// closes it. Explicit groups opened meanwhile nest inside it. A manager used on a thread that runs
// no event loop (a worker's copy of a canvas) should disable registration or turn grouping by
// event off, or its automatic group never closes. With groupsByEvent off, a
// registration outside a group is a programming error: it is logged and ignored.
//
// Coalescing. A registration may carry a coalescing key (each library declares its keys in one
// enum; 0 means none) and its target. A group whose registrations all carry the same key and
// target merges into the entry just before it when that entry has the same key and target and
// was itself made by a plain (not undo or redo) registration: the older entry, whose closures
// restore the older state, is kept and the new closures are dropped. An entry that carries an
// isObsolete test is dropped when the test, asked after a merge, answers true (the target is back
// where the entry would take it). An entry that is the clean state never takes a merge.
//
// Notifications go through the centre given to the constructor, with the manager as sender:
//   Checkpoint        before each begin/end of a group, and before undo() and redo() run;
//   DidOpenUndoGroup  after a group (at any level) opened, with groupingLevel() already raised;
//   WillCloseUndoGroup / DidCloseUndoGroup  around the close of a group at any level (a
//                     registration in a WillClose observer still joins the group);
//   WillUndoChange / DidUndoChange, WillRedoChange / DidRedoChange  around undo() and redo().
// Undo and redo run their closures inside a group of their own, so the group notices are posted
// then as well.

#include <Vanta/CallbackList.h>
#include <Vanta/NotificationToken.h>
#include <Vanta/VantaExport.h>

#include <QtCore/QString>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class NotificationCenter;
class QObject;

inline constexpr const char *UndoManagerCheckpointNotification = "UndoManagerCheckpointNotification";
inline constexpr const char *UndoManagerDidOpenUndoGroupNotification = "UndoManagerDidOpenUndoGroupNotification";
inline constexpr const char *UndoManagerWillCloseUndoGroupNotification = "UndoManagerWillCloseUndoGroupNotification";
inline constexpr const char *UndoManagerDidCloseUndoGroupNotification = "UndoManagerDidCloseUndoGroupNotification";
inline constexpr const char *UndoManagerWillUndoChangeNotification = "UndoManagerWillUndoChangeNotification";
inline constexpr const char *UndoManagerDidUndoChangeNotification = "UndoManagerDidUndoChangeNotification";
inline constexpr const char *UndoManagerWillRedoChangeNotification = "UndoManagerWillRedoChangeNotification";
inline constexpr const char *UndoManagerDidRedoChangeNotification = "UndoManagerDidRedoChangeNotification";

/// One registration: what to run to reverse a change, and how it may coalesce.
struct UndoRegistration
{
    /// The identity removeAllActions(target) and coalescing compare; never dereferenced.
    const void *target = nullptr;
    std::function<void()> action;
    /// A key from the registering library's coalescing enum; 0: this registration never merges.
    int coalescingKey = 0;
    /// For coalescing registrations: answers true when undoing would change nothing any more.
    std::function<bool()> isObsolete;
};

class VANTA_EXPORT UndoManager
{
public:
    /// Posts its notifications through `center` (null: the default centre), which must outlive it.
    explicit UndoManager(NotificationCenter *center = nullptr);
    ~UndoManager();
    UndoManager(const UndoManager &) = delete;
    UndoManager &operator=(const UndoManager &) = delete;

    // Registration
    void registerUndo(const void *target, std::function<void()> action);
    void registerUndo(UndoRegistration registration);

    void disableUndoRegistration();
    /// Unbalanced calls are logged and ignored.
    void enableUndoRegistration();
    bool isUndoRegistrationEnabled() const { return m_disabledCount == 0; }

    // Groups
    void beginUndoGrouping();
    /// Closes the innermost group; an unbalanced call is logged and ignored.
    void endUndoGrouping();
    int groupingLevel() const { return m_groupingLevel; }
    bool groupsByEvent() const { return m_groupsByEvent; }
    void setGroupsByEvent(bool groupsByEvent) { m_groupsByEvent = groupsByEvent; }
    /// Closes the automatic group now, if it is open and no explicit group is open inside it.
    void closeAutomaticGroup();
    /// Forgets what the innermost open explicit group registered, for a command that failed and
    /// took back its own changes: what outer groups registered before it stays; a top-level group
    /// left empty leaves no entry and gets back the redo stack its first registration cleared, so
    /// the document is as edited as before. Does nothing in an automatic group, an undo or a redo.
    void discardOpenGroup();

    // Undo and redo
    /// Whether undo() would undo something now (false inside an explicit group or during an
    /// undo or redo).
    bool canUndo() const;
    bool canRedo() const;
    /// Undoes the last entry (closing an open automatic group first). Refuses (false, logged) while
    /// an explicit group is open or an undo or redo is running; false when there is nothing to undo.
    bool undo();
    bool redo();
    bool isUndoing() const { return m_mode == Mode::Undoing; }
    bool isRedoing() const { return m_mode == Mode::Redoing; }

    // Action names
    /// Names the open group, or else the entry that closed last, while nothing else happened
    /// since (no new group opened, no turn of the event loop): a change can be named right
    /// after the fact, but a command that changed nothing never renames an earlier entry.
    void setActionName(const QString &name);
    QString undoActionName() const;
    QString redoActionName() const;
    /// "Undo <name>", or "Undo" when the entry has no name; likewise for redo.
    QString undoMenuItemTitle() const;
    QString redoMenuItemTitle() const;

    // Limits and removal
    /// The number of entries kept on each stack; 0 (the default) keeps all.
    int levelsOfUndo() const { return m_levelsOfUndo; }
    void setLevelsOfUndo(int levels);
    void removeAllActions();
    /// Removes every closure registered for `target` from both stacks and the open group; entries
    /// left empty go away.
    void removeAllActions(const void *target);

    // Clean state (a document is unedited while the manager is clean)
    /// Marks the current state clean (the state the file on disk has).
    void markClean();
    /// Makes the clean state unreachable: the document stays edited until the next markClean().
    void resetClean();
    bool isClean() const;
    /// How many undos (positive) or redos (negative) lead back to the clean state; nothing when
    /// no sequence of undos or redos does.
    std::optional<int> changeCount() const;

    /// Calls `observer` once after each operation that changed the stacks, the open group's
    /// content or the clean state (a document updates its edited state from it).
    [[nodiscard]] NotificationToken observeChanges(std::function<void()> observer);

private:
    enum class Mode { Normal, Undoing, Redoing };
    struct Action
    {
        const void *target;
        std::function<void()> run;
    };
    struct Group
    {
        quint64 id = 0;
        std::vector<Action> actions;
        QString actionName;
        int coalescingKey = 0;
        const void *coalescingTarget = nullptr;
        std::function<bool()> isObsolete;
    };
    /// Where a level of grouping started in the open group: what it may forget again.
    struct LevelStart
    {
        std::size_t actionCount = 0;
        int coalescingKey = 0;
        const void *coalescingTarget = nullptr;
        std::function<bool()> isObsolete;
    };
    class ChangeBatch;

    void post(const char *name);
    void beginGroup(bool automatic);
    void finishGroup();
    bool coalesceIntoTop(Group &group);
    void noteTopMayBeNamed();
    bool canReplay() const;
    bool replay(std::deque<Group> &from, Mode mode, const char *willNotification, const char *didNotification);
    void trim(std::deque<Group> &stack, bool isUndoStack);
    quint64 topId() const;
    const Group *nextUndoGroup() const;
    void markChanged() { m_changed = true; }

    NotificationCenter *m_center;
    std::deque<Group> m_undoStack; // back() is undone first
    std::deque<Group> m_redoStack; // back() is redone first
    std::deque<Group> m_redoSetAside; // what the open group's first registration took off m_redoStack
    std::optional<Group> m_openGroup;
    int m_groupingLevel = 0;
    std::vector<LevelStart> m_levelStarts; // one per open level, outermost first
    bool m_openGroupIsAutomatic = false;
    bool m_closeScheduled = false;
    int m_disabledCount = 0;
    Mode m_mode = Mode::Normal;
    bool m_groupsByEvent = true;
    int m_levelsOfUndo = 0;
    quint64 m_nextId = 1;
    quint64 m_replayId = 0;     // the id an entry rebuilt by undo or redo keeps
    quint64 m_baseId = 0;       // the state with an empty undo stack
    quint64 m_cleanId = 0;
    bool m_topMayCoalesce = false;
    bool m_topMayBeNamed = false; // the top entry closed just now
    bool m_nameableResetScheduled = false;
    int m_batchDepth = 0;
    bool m_changed = false;
    CallbackList<> m_changeObservers;
    std::unique_ptr<QObject> m_timerContext; // last: pending timers die with it first
};

/// Runs `block` with undo registration disabled on `undoManager` (null: just runs it), and
/// enables it again afterwards, also when the block throws.
VANTA_EXPORT void VFWithoutUndo(UndoManager *undoManager, const std::function<void()> &block);
