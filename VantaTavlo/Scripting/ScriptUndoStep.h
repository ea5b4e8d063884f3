#pragma once
// One undo step named `name` around a scripted change, even inside a script that makes many:
// the event's open automatic group is closed first, so each change is a step of its own.

#include <Vanta/UndoManager.h>

#include <QtCore/QString>

class ScriptUndoStep
{
public:
    ScriptUndoStep(UndoManager *undo, QString name) : m_undo(undo), m_name(std::move(name))
    {
        if (!m_undo)
            return;
        m_undo->closeAutomaticGroup();
        m_undo->beginUndoGrouping();
    }
    ~ScriptUndoStep()
    {
        if (!m_undo)
            return;
        if (!m_discarded) {
            m_undo->setActionName(m_name);
            m_undo->endUndoGrouping();
            return;
        }
        // What observers record as the step closes (a canvas view's selection) would make an
        // entry of it again.
        m_undo->disableUndoRegistration();
        m_undo->endUndoGrouping();
        m_undo->enableUndoRegistration();
    }
    /// For a change that failed and took back what it did: the step leaves nothing to undo.
    void discard()
    {
        if (!m_undo)
            return;
        m_undo->discardOpenGroup();
        m_discarded = true;
    }
    ScriptUndoStep(const ScriptUndoStep &) = delete;
    ScriptUndoStep &operator=(const ScriptUndoStep &) = delete;

private:
    UndoManager *m_undo;
    QString m_name;
    bool m_discarded = false;
};
