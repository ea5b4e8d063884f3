/*
 * Looks up members along the chain from a class to its bases, so a member of a derived class hides
 * one of the same name further up.
 */
#include "ScriptClass.h"

#include <QtCore/QCoreApplication>

const ScriptProperty *ScriptClass::findProperty(const QString &name) const
{
    // The pointer returned leads into the class's vector: adding properties afterwards can
    // invalidate it, so a class should be complete before its members are looked up.
    for (const ScriptClass *c = this; c; c = c->m_base)
        for (const ScriptProperty &property : c->m_properties)
            if (property.name == name)
                return &property;
    return nullptr;
}

const ScriptMethod *ScriptClass::findMethod(const QString &name) const
{
    for (const ScriptClass *c = this; c; c = c->m_base)
        for (const ScriptMethod &method : c->m_methods)
            if (method.name == name)
                return &method;
    return nullptr;
}

bool ScriptClass::inherits(const ScriptClass &other) const
{
    // Classes are compared by address, and a class counts as inheriting itself.
    for (const ScriptClass *c = this; c; c = c->m_base)
        if (c == &other)
            return true;
    return false;
}

QJsonObject ScriptObject::describe() const
{
    return QJsonObject {{QStringLiteral("class"), scriptClass().name()}};
}

void ScriptObject::checkValid() const
{
    if (!isValid())
        throw ScriptError(ScriptErrors::NoSuchObject,
                          Scripting::tr("The object no longer exists."));
}
