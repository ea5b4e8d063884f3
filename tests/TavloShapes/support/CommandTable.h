#pragma once
// Checks a table of editing commands against a fixture: each command either refuses
// (answers false, registers nothing, changes nothing) or makes exactly one undo entry named
// as the row says, which undo, redo and undo again take back and forth between the
// fixture's snapshots. Rows have `name`, `run`, `actionName` (empty: refused) and `check`,
// and may have `prepare` (run before the first snapshot).

#include <Vanta/Plist.h>
#include <Vanta/UndoManager.h>

#include <gtest/gtest.h>

#include <vector>

template<typename Fixture, typename Row>
void expectEachCommandIsOneUndoStep(const std::vector<Row> &rows)
{
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Fixture f;
        if constexpr (requires { row.prepare; }) {
            if (row.prepare)
                row.prepare(f);
        }
        const PlistDictionary before = f.snapshot();
        ASSERT_FALSE(f.undo.canUndo());
        const bool applied = row.run(f);
        if (row.actionName.isEmpty()) {
            EXPECT_FALSE(applied);
            EXPECT_FALSE(f.undo.canUndo()) << "a refusal registers nothing";
            EXPECT_EQ(f.snapshot(), before);
            continue;
        }
        ASSERT_TRUE(applied);
        EXPECT_EQ(f.undo.undoActionName(), row.actionName);
        if (row.check)
            row.check(f);
        const PlistDictionary after = f.snapshot();
        EXPECT_NE(after, before);
        ASSERT_TRUE(f.undo.undo());
        EXPECT_EQ(f.snapshot(), before);
        EXPECT_FALSE(f.undo.canUndo()) << "one entry";
        ASSERT_TRUE(f.undo.redo());
        EXPECT_EQ(f.snapshot(), after);
        ASSERT_TRUE(f.undo.undo());
        EXPECT_EQ(f.snapshot(), before);
    }
}
