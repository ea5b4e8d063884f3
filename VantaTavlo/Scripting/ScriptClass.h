#pragma once
// A scripting class: its script name, its base class and the tables of its properties and
// methods. The engine makes one JavaScript prototype per class from these tables, so every
// member a script can reach is listed here, and the documentation is written from them.

#include "ScriptObject.h"

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QString>
#include <QtQml/QJSValue>

#include <functional>
#include <vector>

class ScriptEngine;

struct ScriptProperty
{
    QString name;
    std::function<QJSValue(ScriptObject &object, ScriptEngine &engine)> get;
    /// None for a read-only property.
    std::function<void(ScriptObject &object, ScriptEngine &engine, const QJSValue &value)> set;
    /// The name of the undo step a change makes; empty when the change is not a document edit.
    QString undoName;
};

struct ScriptMethod
{
    QString name;
    /// Fewer arguments than this are refused before the method runs.
    int minimumArguments = 0;
    std::function<QJSValue(ScriptObject &object, ScriptEngine &engine, const QJSValueList &arguments)> call;
    /// The name of the undo step the method makes; empty when it does not edit a document.
    QString undoName;
};

class VANTATAVLOAPP_EXPORT ScriptClass
{
public:
    ScriptClass(QString name, const ScriptClass *base) : m_name(std::move(name)), m_base(base) {}

    const QString &name() const { return m_name; }
    const ScriptClass *base() const { return m_base; }
    const std::vector<ScriptProperty> &properties() const { return m_properties; }
    const std::vector<ScriptMethod> &methods() const { return m_methods; }

    /// The property or method of this class or a base class; null when none has the name.
    const ScriptProperty *findProperty(const QString &name) const;
    const ScriptMethod *findMethod(const QString &name) const;
    bool inherits(const ScriptClass &other) const;

    /// Adds a property of objects of type T.
    template<typename T, typename Get>
    ScriptClass &property(const QString &name, Get get)
    {
        m_properties.push_back({name, [get](ScriptObject &o, ScriptEngine &e) { return get(static_cast<T &>(o), e); },
                                nullptr, QString()});
        return *this;
    }
    template<typename T, typename Get, typename Set>
    ScriptClass &property(const QString &name, Get get, Set set, const QString &undoName)
    {
        m_properties.push_back({name, [get](ScriptObject &o, ScriptEngine &e) { return get(static_cast<T &>(o), e); },
                                [set](ScriptObject &o, ScriptEngine &e, const QJSValue &v) { set(static_cast<T &>(o), e, v); },
                                undoName});
        return *this;
    }
    template<typename T, typename Call>
    ScriptClass &method(const QString &name, int minimumArguments, Call call, const QString &undoName = QString())
    {
        m_methods.push_back({name, minimumArguments,
                             [call](ScriptObject &o, ScriptEngine &e, const QJSValueList &a) {
                                 return call(static_cast<T &>(o), e, a);
                             },
                             undoName});
        return *this;
    }

private:
    QString m_name;
    const ScriptClass *m_base;
    std::vector<ScriptProperty> m_properties;
    std::vector<ScriptMethod> m_methods;
};
