// The sidebar's tree view: who has the keyboard after a click, renaming by Alt-click, double click
// and Return, the keys each kind of list answers, and the expanded rows kept across views.

#include "support/ViewTestSupport.h"

#include <TavloUI/Sidebar/PaletteOutlineView.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/VFPreference.h>

#include <QtGui/QStandardItemModel>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

namespace {

// A tree of "A" (with "A1", "A2") and "B", "C"; each row's view is a name field.
class TestCoordinator : public PaletteOutlineViewCoordinatorProtocol
{
public:
    // The top-level rows are A at 0, B at 1 and C at 2. A alone has children, so the checks on
    // expanding use row 0.
    explicit TestCoordinator(Kind kind = Kind::Canvases) : m_kind(kind)
    {
        auto *a = new QStandardItem(QStringLiteral("A"));
        a->appendRow(new QStandardItem(QStringLiteral("A1")));
        a->appendRow(new QStandardItem(QStringLiteral("A2")));
        tree.appendRow(a);
        tree.appendRow(new QStandardItem(QStringLiteral("B")));
        tree.appendRow(new QStandardItem(QStringLiteral("C")));
    }

    Kind coordinatorKind() const override { return m_kind; }
    QAbstractItemModel *outlineModel() const override { return &tree; }
    void refreshSelection() override { ++refreshes; }
    QString autosaveName() const override { return QStringLiteral("Test"); }
    // The row's text serves as its lasting identity, so the saved list of expanded rows reads
    // simply "A".
    QString persistentIdentifier(const QModelIndex &index) const override { return index.data().toString(); }
    int rowHeight(const QModelIndex &) const override { return 24; }
    // The row belongs to the given parent through Qt's ownership. The object name set on the field
    // is what the fixture's nameOf searches for.
    QWidget *makeRowView(const QModelIndex &index, QWidget *parent) override
    {
        auto *row = new QWidget(parent);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(2, 2, 2, 2);
        auto *name = new QLineEdit(index.data().toString(), row);
        name->setObjectName(QStringLiteral("name"));
        // A click cannot move the focus into the field by itself, so a focused name field proves
        // that the outline started the renaming.
        name->setFocusPolicy(Qt::NoFocus);
        line->addWidget(name);
        return row;
    }
    bool shouldEdit(PaletteNSOutlineView &, const QModelIndex &index) override
    {
        return index.data().toString() != refusedName;
    }
    // Keeps the row's text and not the index, since a plain QModelIndex should not be stored for
    // later use.
    void didClickSelectedRow(PaletteNSOutlineView &, const QModelIndex &index, bool grabbing) override
    {
        clicks.push_back({index.data().toString(), grabbing});
    }
    void deleteSelectionFromKey() override { ++deletes; }
    // Names row A whatever is selected; the Tab check then looks at whether that row was expanded.
    QModelIndexList indentSelectedNodes() override { return {tree.index(0, 0)}; }

    // Mutable because outlineModel is const but has to hand out a pointer to a model that can be
    // changed.
    mutable QStandardItemModel tree;
    int refreshes = 0;
    int deletes = 0;
    QString refusedName;
    std::vector<std::pair<QString, bool>> clicks;

private:
    Kind m_kind;
};

class PaletteOutlineViewTest : public ::testing::Test
{
protected:
    void SetUp() override { ensureApplication(); }

    // The window: a focused "canvas" field beside the outline.
    void show(TestCoordinator &coordinator)
    {
        // Owns the canvas field and the outline host as child widgets, so the two raw pointers are
        // valid only until the window is reset.
        window = std::make_unique<QWidget>();
        auto *line = new QHBoxLayout(window.get());
        canvas = new QLineEdit(window.get());
        line->addWidget(canvas);
        host = new PaletteOutlineView(nullptr, coordinator, window.get());
        line->addWidget(host);
        window->resize(500, 300);
        window->show();
        QApplication::setActiveWindow(window.get());
        // Focus is reported for the active window only, so the tests would mean nothing without
        // this. A failed ASSERT leaves show() but not the test that called it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // Gives the canvas the keys first, so that a later change of focus can be traced to the
        // outline.
        canvas->setFocus();
        QCoreApplication::processEvents();
        // Creates the row widgets at once, so nameOf and the clicks have something to find.
        outline()->installVisibleRowViews();
    }

    PaletteNSOutlineView *outline() const { return host->outlineView(); }
    QPoint centreOf(const QModelIndex &index) const { return outline()->visualRect(index).center(); }
    QModelIndex row(int r) const { return outline()->model()->index(r, 0); }
    QLineEdit *nameOf(const QModelIndex &index) const
    {
        QWidget *view = outline()->rowView(index);
        return view ? view->findChild<QLineEdit *>(QStringLiteral("name")) : nullptr;
    }
    // Sends the click to the viewport itself, in the coordinates visualRect uses, and so past any
    // name field lying over the row.
    void clickRow(const QModelIndex &index, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(outline()->viewport(), Qt::LeftButton, modifiers, centreOf(index) + QPoint(120, 0));
    }
    // Sorted, so the result does not depend on the order in which rows were selected.
    QString selectedNames() const
    {
        QStringList names;
        for (const QModelIndex &index : outline()->selectionModel()->selectedRows())
            names << index.data().toString();
        names.sort();
        return names.join(QLatin1Char(','));
    }

    // Stands before the window, so it is destroyed after it.
    ScopedPreferences preferences;
    std::unique_ptr<QWidget> window;
    QLineEdit *canvas = nullptr;
    PaletteOutlineView *host = nullptr;
};

TEST_F(PaletteOutlineViewTest, ASingleClickSelectsAndLeavesTheKeysWithTheCanvasAClickOnASelectedRowTakesThem)
{
    TestCoordinator coordinator;
    show(coordinator);
    clickRow(row(1));
    EXPECT_EQ(selectedNames(), QStringLiteral("B"));
    EXPECT_EQ(QApplication::focusWidget(), canvas);
    EXPECT_FALSE(outline()->okayToAcceptFirstResponder());
    EXPECT_TRUE(coordinator.clicks.empty());

    // B is already selected, so this click takes the keys and is reported with true. The next one
    // finds the outline already focused and is reported with false. The first click, which only
    // selected, was not reported at all.
    clickRow(row(1));
    EXPECT_EQ(QApplication::focusWidget(), outline());
    clickRow(row(1));
    ASSERT_EQ(coordinator.clicks.size(), 2u);
    EXPECT_EQ(coordinator.clicks[0], std::make_pair(QStringLiteral("B"), true));
    EXPECT_EQ(coordinator.clicks[1], std::make_pair(QStringLiteral("B"), false));

    // Another widget taking the keys makes the outline refuse them again.
    canvas->setFocus();
    EXPECT_FALSE(outline()->okayToAcceptFirstResponder());
    EXPECT_EQ(outline()->focusPolicy(), Qt::NoFocus);
}

TEST_F(PaletteOutlineViewTest, DoubleClickOnEmptySpaceTakesTheKeysWithoutRenaming)
{
    TestCoordinator coordinator;
    show(coordinator);
    // Three collapsed rows of 24 pixels end far above this point, five pixels from the bottom of
    // the viewport.
    QTest::mouseDClick(outline()->viewport(), Qt::LeftButton, {}, QPoint(50, outline()->viewport()->height() - 5));
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), outline());
    EXPECT_TRUE(selectedNames().isEmpty());
}

TEST_F(PaletteOutlineViewTest, AltClickAndDoubleClickRenameTheRowAndAPlainClickOnItsNameSelectsOnly)
{
    TestCoordinator coordinator;
    show(coordinator);
    // A single click in an unselected row's name field is the row's.
    QLineEdit *name = nameOf(row(2));
    ASSERT_TRUE(name);
    // Goes to the field and not to the viewport, unlike clickRow, to show that the outline still
    // treats it as a click on the row.
    QTest::mouseClick(name, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(selectedNames(), QStringLiteral("C"));
    EXPECT_EQ(QApplication::focusWidget(), canvas);

    clickRow(row(1), Qt::AltModifier);
    // Lets pending events run before the focus is checked, so the result does not depend on
    // renaming starting within the click itself.
    QCoreApplication::processEvents();
    EXPECT_EQ(selectedNames(), QStringLiteral("B"));
    EXPECT_EQ(QApplication::focusWidget(), nameOf(row(1)));

    // Takes the focus out of B's field, so the double click on C starts from the canvas again.
    canvas->setFocus();
    QTest::mouseDClick(nameOf(row(2)), Qt::LeftButton, {}, QPoint(5, 5));
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), nameOf(row(2)));
}

TEST_F(PaletteOutlineViewTest, ReturnRenamesTheSelectedRowUnlessTheCoordinatorRefuses)
{
    TestCoordinator coordinator;
    coordinator.refusedName = QStringLiteral("C");
    show(coordinator);
    clickRow(row(1));
    // The second click on the selected row gives the outline the keys; without it Return would not
    // reach the outline's own handling in real use.
    clickRow(row(1));
    QTest::keyClick(outline(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), nameOf(row(1)));

    clickRow(row(2));
    // Selecting C with one click does not hand over the keys, so they are taken explicitly. The
    // coordinator then refuses the edit, and the focus stays on the outline.
    outline()->takeFocus();
    QTest::keyClick(outline(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), outline());
}

TEST_F(PaletteOutlineViewTest, TheKeysOfEachKindOfList)
{
    struct Case {
        PaletteOutlineViewCoordinatorProtocol::Kind kind;
        int deletes;
        bool tabExpands;
        int indentation0;
    };
    using Kind = PaletteOutlineViewCoordinatorProtocol::Kind;
    for (const Case &c : {Case{Kind::Canvases, 1, false, 1}, Case{Kind::Layers, 1, false, 0},
                          Case{Kind::Nodes, 1, true, 0}, Case{Kind::Other, 0, false, 0}}) {
        SCOPED_TRACE(int(c.kind));
        // Clears the saved expansion before each round. The Nodes round expands A, and the Other
        // round would otherwise start with it restored and fail its Tab check.
        VFPreference::preferenceForKey(QStringLiteral("NSOutlineView Items Test"))->setObjectValue(QVariant());
        TestCoordinator coordinator(c.kind);
        show(coordinator);
        outline()->selectionModel()->select(row(1), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        outline()->takeFocus();
        QTest::keyClick(outline(), Qt::Key_Delete);
        EXPECT_EQ(coordinator.deletes, c.deletes);
        QTest::keyClick(outline(), Qt::Key_Tab);
        EXPECT_EQ(outline()->isExpanded(row(0)), c.tabExpands);
        // The canvas list has no indentation.
        EXPECT_EQ(outline()->indentation() == 0, bool(c.indentation0));
        // The outline was built on this round's coordinator, so it has to go before the
        // coordinator leaves scope.
        window.reset();
    }
}

TEST_F(PaletteOutlineViewTest, TheOutlineTabAnnouncesThatItTookTheKeys)
{
    TestCoordinator coordinator(PaletteOutlineViewCoordinatorProtocol::Kind::Nodes);
    show(coordinator);
    int posted = 0;
    // Registered for this outline as the sender, so the same notification from another outline
    // would not be counted.
    const NotificationToken token = NotificationCenter::defaultCenter().addObserver(
        PaletteNSOutlineView::OutlineViewBecomeFirstResponder, outline(), [&](const Notification &notification) {
            ++posted;
            EXPECT_TRUE(notification.userInfo.contains(PaletteNSOutlineView::OutlineViewBecomeFirstResponderViewModelKey));
        });
    outline()->takeFocus();
    EXPECT_EQ(posted, 1);
}

TEST_F(PaletteOutlineViewTest, ExpandedRowsAreKeptUnderTheAutosaveNameAndRestored)
{
    {
        TestCoordinator coordinator;
        show(coordinator);
        EXPECT_GE(coordinator.refreshes, 1);
        // Expanding saves at once, without waiting for the view to close.
        outline()->expand(row(0));
        EXPECT_EQ(VFPreference::preferenceForKey(QStringLiteral("NSOutlineView Items Test"))->objectValue().toStringList(),
                  QStringList{QStringLiteral("A")});
        // Destroys the view while its coordinator is still alive. The saved list has to survive
        // this, since the next view starts from it.
        window.reset();
    }
    // A new coordinator brings a new model, so no old index fits; the row is found again by its
    // persistent identifier.
    TestCoordinator again;
    show(again);
    EXPECT_TRUE(outline()->isExpanded(row(0)));
    outline()->collapse(row(0));
    EXPECT_TRUE(VFPreference::preferenceForKey(QStringLiteral("NSOutlineView Items Test"))->objectValue().toStringList().isEmpty());
}

} // namespace
