// The object data, canvas data and reference palettes in a document window as a person uses
// them: what the data view model merges for one, mixed and no selection, locked graphics and a
// read-only document; the key commands (a rename onto a key in use is refused and loses
// nothing); typing names, notes, keys and values, each one undo step that puts the saved canvas
// back exactly; notes that keep their formatting; the palettes in each display mode.

#include "common/TestPictures.h"
#include "support/InspectorWindowFixture.h"

#include <TavloUI/Inspectors/Metadata/DataPalette.h>
#include <TavloUI/Inspectors/Metadata/DataPaletteTable.h>
#include <TavloUI/Inspectors/Metadata/MetadataViewModel.h>
#include <TavloUI/Inspectors/Reference/ReferencePalette.h>
#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/ViewModel/InspectorViewModels.h>

#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>
#include <TavloShapes/Text/AttributedString.h>

#include <QtCore/QDateTime>
#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <QtGui/QClipboard>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QToolButton>

#include <functional>

namespace {

using Rows = std::vector<std::tuple<QString, QString, MetadataState>>;

Rows rowsOf(const std::vector<Metadata> &metadata)
{
    Rows rows;
    for (const Metadata &row : DataPaletteTable::sortedRows(metadata))
        rows.emplace_back(row.key, row.value, row.state);
    return rows;
}

class DataPaletteTest : public InspectorWindowFixture
{
protected:
    void SetUp() override
    {
        InspectorWindowFixture::SetUp();
        data = window->metadataViewModel.get();
    }
    void setData(const GraphicPtr &graphic, const PlistDictionary &values)
    {
        VFWithoutUndo(undo(), [&] { graphic->setUserData(values); });
    }
    std::unique_ptr<QWidget> palette(DisplayMode mode, PaletteType type = PaletteType::metadata) const
    {
        return InspectorWindowFixture::palette(type, mode);
    }
    static void typeLine(QLineEdit *field, const QString &text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        settle();
    }

    std::shared_ptr<MetadataViewModel> data;
};

TEST_F(DataPaletteTest, TheRowsTellHowFarTheSelectedObjectsAgreeOnEachKey)
{
    using S = MetadataState;
    struct Case
    {
        const char *name;
        PlistDictionary first;
        PlistDictionary second;
        Rows rows;
    };
    const std::vector<Case> cases = {
        {"one key shared, one single", {{"a", Plist(QStringLiteral("1"))}, {"b", Plist(QStringLiteral("2"))}},
         {{"a", Plist(QStringLiteral("1"))}}, {{"a", "1", S::shared}, {"b", "2", S::single}}},
        {"values differ", {{"a", Plist(QStringLiteral("1"))}}, {{"a", Plist(QStringLiteral("2"))}}, {{"a", "1", S::mixed}}},
        {"second without data", {{"a", Plist(QStringLiteral("1"))}}, {}, {{"a", "1", S::mixed}}},
        {"first without data", {}, {{"a", Plist(QStringLiteral("1"))}}, {{"a", "1", S::mixed}}},
        {"different keys", {{"a", Plist(QStringLiteral("1"))}}, {{"c", Plist(QStringLiteral("3"))}},
         {{"a", "1", S::single}, {"c", "3", S::single}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setData(wide, c.first);
        setData(narrow, c.second);
        select({wide, narrow});
        data->updatePalette();
        EXPECT_EQ(rowsOf(data->metadata()), c.rows);
    }
    select({});
    EXPECT_TRUE(data->disabled());
    EXPECT_TRUE(data->disabledContextMenu());
    EXPECT_TRUE(data->metadata().empty());

    // Rows match whatever their order and identities; a changed state does not.
    std::vector<Metadata> rows = {{QUuid::createUuid(), "a", "1", S::shared}, {QUuid::createUuid(), "b", "2", S::single}};
    std::vector<Metadata> reordered = {{QUuid::createUuid(), "b", "2", S::single}, {QUuid::createUuid(), "a", "1", S::shared}};
    EXPECT_TRUE(metadataListsMatch(rows, reordered));
    reordered[0].state = S::mixed;
    EXPECT_FALSE(metadataListsMatch(rows, reordered));
    EXPECT_EQ(rowsOf({{QUuid(), "b", "", S::shared}, {QUuid(), "A", "", S::shared}, {QUuid(), "a", "", S::shared}}),
              (Rows {{"A", "", S::shared}, {"a", "", S::shared}, {"b", "", S::shared}}));
}

TEST_F(DataPaletteTest, KeyCommandsAreOneUndoStepEachAndARenameOntoAKeyInUseLosesNothing)
{
    setData(wide, {{"a", Plist(QStringLiteral("1"))}, {"b", Plist(QStringLiteral("2"))}});
    setData(narrow, {{"a", Plist(QStringLiteral("1"))}});
    select({wide, narrow});
    ASSERT_FALSE(undo()->canUndo());
    struct Command
    {
        const char *name;
        std::function<void()> run;
        std::function<bool()> happened;
    };
    const GraphicPtr w = wide, n = narrow;
    const std::vector<Command> commands = {
        {"rename", [&] { EXPECT_TRUE(data->renameKey("a", "z")); },
         [w, n] { return w->userData().stringValue(u"z") == "1" && !n->userData().contains(u"a"); }},
        {"set value", [&] { data->setValue("9", "b"); },
         [w, n] { return w->userData().stringValue(u"b") == "9" && n->userData().stringValue(u"b") == "9"; }},
        {"remove", [&] { data->removeKey("a"); }, [w, n] { return !w->userData().contains(u"a") && !n->userData().contains(u"a"); }},
        {"add", [&] { EXPECT_EQ(data->addMetadata(), QStringLiteral("key")); }, [n] { return n->userData().contains(u"key"); }},
        {"delete all", [&] { data->deleteAllKeys(); }, [w] { return w->userData().isEmpty(); }},
        {"clear values", [&] { data->clearAllValues(); }, [w] { return w->userData().stringValue(u"b").isEmpty() && w->userData().contains(u"b"); }},
    };
    for (const Command &command : commands) {
        SCOPED_TRACE(command.name);
        data->updatePalette();
        const PlistDictionary before = savedCanvas();
        command.run();
        EXPECT_TRUE(command.happened());
        ASSERT_TRUE(undo()->canUndo());
        undo()->undo();
        settle();
        EXPECT_EQ(savedCanvas(), before);
        EXPECT_FALSE(undo()->canUndo());
    }

    // New keys count up past the ones shown.
    setData(wide, {{"key", Plist(QString())}, {"key <1>", Plist(QString())}});
    data->updatePalette();
    EXPECT_EQ(data->addMetadata(), QStringLiteral("key <2>"));
    EXPECT_TRUE(narrow->userData().contains(u"key <2>"));

    // A rename onto a key an object already holds, or to nothing, is refused with a reason.
    setData(wide, {{"a", Plist(QStringLiteral("1"))}, {"b", Plist(QStringLiteral("2"))}});
    undo()->removeAllActions();
    data->updatePalette();
    const PlistDictionary before = savedCanvas();
    for (const QString &target : {QStringLiteral("b"), QStringLiteral(""), QStringLiteral("  ")}) {
        QString reason;
        EXPECT_FALSE(data->renameKey("a", target, &reason)) << target.toStdString();
        EXPECT_FALSE(reason.isEmpty());
    }
    EXPECT_EQ(savedCanvas(), before);
    EXPECT_FALSE(undo()->canUndo());
}

TEST_F(DataPaletteTest, ClearAllCustomValuesEmptiesEveryKeyWhateverItHeldAsOneUndoStep)
{
    // Data read from a file may hold numbers, truth values, dates and lists beside text.
    setData(wide, {{"name", Plist(QStringLiteral("Pump"))},
                   {"count", Plist(42)},
                   {"ratio", Plist(0.5)},
                   {"active", Plist(true)},
                   {"due", Plist(QDateTime(QDate(2024, 3, 9), QTime(14, 30), Qt::UTC))},
                   {"tags", Plist(PlistArray {Plist(QStringLiteral("a"))})}});
    setData(narrow, {{"name", Plist(QStringLiteral("Valve"))}, {"count", Plist(7)}});
    select({wide, narrow});
    auto content = palette(DisplayMode::full);
    const PlistDictionary before = savedCanvas();
    QAction *clear = menuItem(*content, "dataGearMenu", QStringLiteral("Clear All Custom Values"));
    ASSERT_TRUE(clear);
    ASSERT_TRUE(clear->isEnabled());
    clear->trigger();
    settle();
    for (const GraphicPtr &graphic : {wide, narrow}) {
        SCOPED_TRACE(graphic == wide ? "wide" : "narrow");
        const PlistDictionary data = graphic->userData();
        EXPECT_EQ(data.keys().size(), graphic == wide ? 6 : 2) << "the keys stay";
        for (const auto &[key, value] : data)
            EXPECT_EQ(value, Plist(QString())) << key.toStdString();
    }
    expectOneStepBackTo(before);
}

TEST_F(DataPaletteTest, TypingInThePaletteWritesOnlyWhatChangedAsOneUndoStep)
{
    setData(wide, {{"a", Plist(QStringLiteral("1"))}});
    setData(narrow, {{"a", Plist(QStringLiteral("2"))}, {"b", Plist(QStringLiteral("x"))}});
    select({wide, narrow});
    auto content = palette(DisplayMode::full);
    auto *name = content->findChild<QLineEdit *>(QStringLiteral("dataName"));
    auto *table = content->findChild<DataPaletteTable *>();
    ASSERT_TRUE(name && table);
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->item(0, DataPaletteTable::KeyColumn)->text(), QStringLiteral("a"));
    EXPECT_EQ(table->item(0, DataPaletteTable::ValueColumn)->text(), QString()) << "mixed values show empty";

    // Leaving the fields without typing writes nothing (the mixed values stay).
    name->setFocus();
    content->findChild<QWidget *>(QStringLiteral("dataNotes"))->setFocus();
    name->setFocus();
    settle();
    EXPECT_FALSE(undo()->canUndo());

    const PlistDictionary before = savedCanvas();
    typeLine(name, QStringLiteral("Pump"));
    EXPECT_EQ(wide->graphicName(), QStringLiteral("Pump"));
    EXPECT_EQ(narrow->graphicName(), QStringLiteral("Pump"));
    undo()->undo();
    settle();
    EXPECT_EQ(savedCanvas(), before);

    // A value typed into a mixed row goes to both; a key typed onto one in use is refused.
    // The edited cell stays while its change is reported; the rows are shown anew after.
    QTableWidgetItem *edited = table->item(0, DataPaletteTable::ValueColumn);
    edited->setText(QStringLiteral("7"));
    EXPECT_EQ(table->item(0, DataPaletteTable::ValueColumn), edited);
    settle();
    EXPECT_EQ(wide->userData().stringValue(u"a"), QStringLiteral("7"));
    EXPECT_EQ(narrow->userData().stringValue(u"a"), QStringLiteral("7"));
    undo()->undo();
    settle();
    EXPECT_EQ(savedCanvas(), before);
    table->reloadIfChanged();
    table->item(0, DataPaletteTable::KeyColumn)->setText(QStringLiteral("b"));
    settle();
    QMessageBox *refusal = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QStringLiteral("dataRenameRefusal") && widget->isVisible())
            refusal = qobject_cast<QMessageBox *>(widget);
    for (QMessageBox *box : controller->window()->findChildren<QMessageBox *>(QStringLiteral("dataRenameRefusal")))
        if (box->isVisible())
            refusal = box;
    ASSERT_TRUE(refusal) << "the refusal is told";
    EXPECT_TRUE(refusal->text().contains(QStringLiteral("\u201cb\u201d")));
    refusal->accept();
    settle();
    EXPECT_EQ(table->item(0, DataPaletteTable::KeyColumn)->text(), QStringLiteral("a"));
    EXPECT_EQ(savedCanvas(), before);
    EXPECT_FALSE(undo()->canUndo());

    // The empty table offers to add the first key.
    select({});
    setData(wide, {});
    select({wide});
    ASSERT_EQ(table->rowCount(), 0);
    ASSERT_TRUE(table->addFirstButton()->isVisibleTo(table));
    table->addFirstButton()->click();
    settle();
    EXPECT_TRUE(wide->userData().contains(u"key"));
    EXPECT_EQ(table->rowCount(), 1);
}

TEST_F(DataPaletteTest, NotesKeepTheFormattingOfWhatWasNotRetyped)
{
    TextAttributes bold;
    bold.character.setBold(true);
    AttributedString notes(QStringLiteral("Check valve"), bold);
    VFWithoutUndo(undo(), [&] { wide->setNotes(notes); });
    select({wide});
    const PlistDictionary before = savedCanvas();
    auto content = palette(DisplayMode::medium);
    auto *editor = content->findChild<NotesTextEdit *>(QStringLiteral("dataNotes"));
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("Check valve"));
    editor->setFocus();
    editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor, QStringLiteral(" daily"));
    content->findChild<QLineEdit *>(QStringLiteral("dataName"))->setFocus();
    settle();
    EXPECT_EQ(wide->notes().text(), QStringLiteral("Check valve daily"));
    EXPECT_TRUE(wide->notes().characterAttributesAt(0).isBold()) << "the untouched words stay bold";
    undo()->undo();
    settle();
    EXPECT_EQ(savedCanvas(), before);

    // Different notes show the placeholder, and leaving them untouched keeps both.
    VFWithoutUndo(undo(), [&] { narrow->setNotes(AttributedString(QStringLiteral("Other"))); });
    undo()->removeAllActions();
    select({wide, narrow});
    auto *notesEditor = content->findChild<NotesEditor *>();
    EXPECT_EQ(notesEditor->placeholder(), QStringLiteral("Mixed notes"));
    EXPECT_EQ(editor->toPlainText(), QString());
    editor->setFocus();
    content->findChild<QLineEdit *>(QStringLiteral("dataName"))->setFocus();
    settle();
    EXPECT_EQ(narrow->notes().text(), QStringLiteral("Other"));
    EXPECT_FALSE(undo()->canUndo());
}

TEST_F(DataPaletteTest, TheLargerNotesEditorKeepsWhatWasTypedHoweverItCloses)
{
    select({wide});
    auto content = palette(DisplayMode::full);
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "Done");
        const PlistDictionary before = savedCanvas();
        auto *notes = content->findChild<NotesEditor *>(QStringLiteral("notesEditor"));
        ASSERT_TRUE(notes);
        notes->showZoomedEditor();
        settle();
        QPointer<QDialog> sheet;
        for (QWidget *widget : QApplication::allWidgets())
            if (widget->objectName() == QStringLiteral("zoomedNotesEditor") && widget->isVisible())
                sheet = qobject_cast<QDialog *>(widget);
        ASSERT_TRUE(sheet);
        auto *editor = sheet->findChild<NotesTextEdit *>(QStringLiteral("zoomedNotes"));
        editor->setFocus();
        const QString typed = escape ? QStringLiteral("typed, then Escape") : QStringLiteral("typed, then Done");
        QTest::keyClicks(editor, typed);
        if (escape)
            QTest::keyClick(sheet, Qt::Key_Escape);
        else
            sheet->findChild<QPushButton *>(QStringLiteral("zoomedNotesDone"))->click();
        settle();
        EXPECT_FALSE(sheet) << "the sheet closed";
        EXPECT_TRUE(wide->notes().text().contains(typed));
        expectOneStepBackTo(before);
        VFWithoutUndo(undo(), [&] { wide->setNotes(AttributedString(QStringLiteral("typed, then Escape"))); });
        data->updatePalette();
        settle();
    }
}

TEST_F(DataPaletteTest, LockedGraphicsAndReadOnlyDocumentsKeepTheirData)
{
    setData(wide, {{"a", Plist(QStringLiteral("1"))}});
    VFWithoutUndo(undo(), [&] { wide->setIsLocked(true); });
    select({wide});
    EXPECT_TRUE(data->disabled());
    const PlistDictionary before = savedCanvas();
    data->setValue("2", "a");
    data->addMetadata();
    data->deleteAllKeys();
    EXPECT_TRUE(data->renameKey("a", "b"));
    data->name().setWrappedValue(MultipleValues<QString>::one(QStringLiteral("Locked")));
    EXPECT_EQ(savedCanvas(), before);
    EXPECT_FALSE(undo()->canUndo());

    VFWithoutUndo(undo(), [&] { wide->setIsLocked(false); });
    const PlistDictionary unlocked = savedCanvas();
    window->setReadOnly(true);
    data->updatePalette();
    EXPECT_TRUE(data->disabled());
    data->deleteAllKeys();
    EXPECT_EQ(savedCanvas(), unlocked);
    window->setReadOnly(false);
}

TEST_F(DataPaletteTest, TheCanvasDataPaletteNamesTheCanvasAndKeepsDataOnItsBackground)
{
    const std::shared_ptr<MetadataViewModel> canvasData = window->canvasMetadataViewModel.get();
    window->setSelectedCanvases({canvas->shared_from_this()});
    canvasData->updatePalette();
    auto content = palette(DisplayMode::full, PaletteType::canvasMetadata);
    auto *name = content->findChild<QLineEdit *>(QStringLiteral("dataName"));
    ASSERT_TRUE(name);
    const PlistDictionary before = savedCanvas();
    typeLine(name, QStringLiteral("Plant floor"));
    EXPECT_EQ(canvas->sheetTitle(), QStringLiteral("Plant floor"));
    undo()->undo();
    settle();
    EXPECT_EQ(savedCanvas(), before);
    canvasData->addMetadata();
    EXPECT_TRUE(canvas->canvasBackgroundGraphic()->userData().contains(u"key"));
    QAction *copy = menuItem(*content, "dataGearMenu", QStringLiteral("Copy Script ID"));
    EXPECT_FALSE(copy) << "the canvas data palette's menu has two items";
}

TEST_F(DataPaletteTest, EachDisplayModeShowsItsControlsAndTheMenuCopiesTheScriptID)
{
    select({wide});
    for (const auto &[mode, table] : std::vector<std::pair<DisplayMode, bool>> {
             {DisplayMode::full, true}, {DisplayMode::medium, false}, {DisplayMode::smart, false}, {DisplayMode::hud, false}}) {
        SCOPED_TRACE(DisplayModes::rawValue(mode).toStdString());
        auto content = palette(mode);
        EXPECT_EQ(bool(content->findChild<DataPaletteTable *>()), table);
        EXPECT_EQ(bool(content->findChild<QSplitter *>(QStringLiteral("dataSplitter"))), table);
        EXPECT_TRUE(content->findChild<NotesTextEdit *>());
        TestPictures::save(content->grab(), QStringLiteral("data-palette-%1.png").arg(DisplayModes::rawValue(mode)));
    }
    const QPalette original = QApplication::palette();
    QApplication::setPalette(PaletteColors::darkPalette());
    TestPictures::save(palette(DisplayMode::full)->grab(), QStringLiteral("data-palette-full-dark.png"));
    QApplication::setPalette(original);
    auto content = palette(DisplayMode::full);
    QAction *copy = menuItem(*content, "dataGearMenu", QStringLiteral("Copy Script ID"));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->text(), QStringLiteral("Copy Script ID (%1)").arg(wide->uniqueID()));
    copy->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::number(wide->uniqueID()));
    select({wide, narrow});
    copy = menuItem(*content, "dataGearMenu", QStringLiteral("Copy Script ID"));
    EXPECT_EQ(copy->text(), QStringLiteral("Copy Script ID"));
    EXPECT_FALSE(copy->isEnabled());
    EXPECT_FALSE(menuItem(*content, "dataGearMenu", QStringLiteral("Clear All Custom Values"))->isEnabled()) << "no rows";
}

TEST_F(DataPaletteTest, TheReferencePaletteDropsOneOverrideOrAll)
{
    GraphicPtr master;
    VFWithoutUndo(undo(), [&] {
        VTModel *symbols = document->portfolio()->makeReferenceGraphicsModel();
        master = ShapedGraphic::make(QRectF(0, 0, 20, 20));
        symbols->addGraphic(master, symbols->layers().front().get());
        master->setGraphicName(QStringLiteral("Pump"));
        wide->setReferenceGraphic(master);
        wide->setStrokeStyle(wide->strokeStyle()->styleWithLineWidth(9));
        wide->setFillStyle(wide->fillStyle()->styleWithDraws(false));
    });
    undo()->removeAllActions();
    select({wide});
    auto content = palette(DisplayMode::full, PaletteType::references);
    ASSERT_EQ(content->objectName(), QStringLiteral("referencePalette"));
    EXPECT_EQ(content->findChildren<QWidget *>(QStringLiteral("referenceOverride")).size(), 2);
    auto *inherited = content->findChild<QMenu *>(QStringLiteral("referenceGearMenu"));
    ASSERT_TRUE(inherited);
    QMetaObject::invokeMethod(inherited, "aboutToShow");
    auto *submenu = content->findChild<QMenu *>(QStringLiteral("referenceInherited"));
    ASSERT_TRUE(submenu);
    EXPECT_EQ(submenu->actions().size(), StyleOverrides::caseCount - 2);

    const PlistDictionary before = savedCanvas();
    content->findChildren<QToolButton *>(QStringLiteral("referenceResetAttribute")).front()->click();
    settle();
    EXPECT_EQ(content->findChildren<QWidget *>(QStringLiteral("referenceOverride")).size(), 1);
    undo()->undo();
    settle();
    EXPECT_EQ(savedCanvas(), before);
    content->findChild<QPushButton *>(QStringLiteral("referenceRemoveAll"))->click();
    settle();
    EXPECT_TRUE(content->findChildren<QWidget *>(QStringLiteral("referenceOverride")).isEmpty());
    TestPictures::save(content->grab(), QStringLiteral("reference-palette.png"));
}

} // namespace
