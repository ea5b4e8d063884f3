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

class TableGroup;

/// One row, one column or one cell of a table (or the whole table): its cells, its size and,
/// for a row or column, its width.
class VANTATAVLOAPP_EXPORT ScriptTableSlice : public ScriptObject
{
public:
    /// `row` or `column` -1: every row (column).
    ScriptTableSlice(const GraphicPtr &table, int row, int column) : m_table(table), m_row(row), m_column(column) {}
    static const ScriptClass &classInfo();
    const ScriptClass &scriptClass() const override { return classInfo(); }
    bool isValid() const override;
    UndoManager *undoManager() const override;

    /// The table, or error -1728 when it (or the row or column) went away.
    TableGroup &table() const;
    std::shared_ptr<Graphic> tableGraphic() const { return m_table.lock(); }
    int row() const { return m_row; }
    int column() const { return m_column; }
    /// The slice's cells, row by row.
    GraphicList cells() const;

private:
    std::weak_ptr<Graphic> m_table;
    int m_row;
    int m_column;
};
