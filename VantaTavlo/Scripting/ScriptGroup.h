#pragma once
// Groups as scripts see them: their members by class, a subgraph's margins and collapsing, a
// table's rows and columns.

#include "ScriptGraphic.h"

class VANTATAVLOAPP_EXPORT ScriptGroup : public ScriptGraphic
{
public:
    using ScriptGraphic::ScriptGraphic;
    static const ScriptClass &classInfo();
    const ScriptClass &scriptClass() const override { return classInfo(); }
};

/// A subgraph: a group drawn on a background with margins around its members, which can collapse.
class VANTATAVLOAPP_EXPORT ScriptSubgraph : public ScriptGroup
{
public:
    using ScriptGroup::ScriptGroup;
    static const ScriptClass &classInfo();
    const ScriptClass &scriptClass() const override { return classInfo(); }
};

/// A table: a group whose cells lie in rows and columns.
class VANTATAVLOAPP_EXPORT ScriptTable : public ScriptGroup
{
public:
    using ScriptGroup::ScriptGroup;
    static const ScriptClass &classInfo();
    const ScriptClass &scriptClass() const override { return classInfo(); }
};
