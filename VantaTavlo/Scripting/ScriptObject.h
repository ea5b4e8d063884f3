#pragma once
// What a script holds of an application object: a weak handle to its target (a graphic, a
// canvas, a document…) and the scripting class that names its properties and methods. A
// target that went away makes every access fail with error -1728; nothing ever dangles.

#include "ScriptError.h"

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QJsonObject>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <memory>
#include <optional>

class ScriptClass;
class UndoManager;

class VANTATAVLOAPP_EXPORT ScriptObject
{
public:
    virtual ~ScriptObject() = default;

    virtual const ScriptClass &scriptClass() const = 0;
    /// Whether the target still exists (and is still where scripts can reach it).
    virtual bool isValid() const = 0;
    /// The undo manager a change of the target registers with; none for objects without one.
    virtual UndoManager *undoManager() const { return nullptr; }
    /// What a script result shows of the object: its class, and its id and name where it has them.
    virtual QJsonObject describe() const;
    /// The text a value object stands for (a styled text's characters), which results show and
    /// text properties take; none for the application's objects.
    virtual std::optional<QString> textValue() const { return std::nullopt; }
    /// Whether one of the object's texts (its name, for most) reads exactly `name`.
    virtual bool matchesName(const QString &name) const { (void)name; return false; }

    /// Error -1728 when the target went away.
    void checkValid() const;
};

/// A script object over a target held by a shared pointer.
template<typename T>
class ScriptHandle : public ScriptObject
{
public:
    explicit ScriptHandle(const std::shared_ptr<T> &target) : m_target(target) {}

    bool isValid() const override { return !m_target.expired() && isAttached(*m_target.lock()); }
    /// The target, or error -1728.
    std::shared_ptr<T> target() const
    {
        std::shared_ptr<T> target = m_target.lock();
        if (!target || !isAttached(*target))
            throw ScriptError(ScriptErrors::NoSuchObject,
                              Scripting::tr("The object no longer exists."));
        return target;
    }
    const std::weak_ptr<T> &weakTarget() const { return m_target; }

protected:
    /// Whether the living target is still part of its document (a removed graphic is not).
    virtual bool isAttached(const T &target) const { (void)target; return true; }

private:
    std::weak_ptr<T> m_target;
};
