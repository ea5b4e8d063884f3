// The action palette in a document window as a person uses it: what the action view model
// gathers for one, mixed and no selection; each kind chosen from the pop-up, one undo step that
// puts the saved canvas back exactly; the URL typed and stored on Return; files dropped and
// refused; jumps and their view adjustment, and the notice of a jump kind that is no longer
// supported; layer actions after a new layer; the gear menus; the larger editors' sizes; locked
// graphics and read-only documents; every click action opening through the one opener; and
// scripts: typed, checked (in the palette and in its larger editor) and tested with the graphic
// clicked only while they run; scripts from elsewhere asked about in whatever document they are,
// however long; scripts of another language kept as written.

#include "common/TestPictures.h"
#include "support/InspectorWindowFixture.h"

#include <VantaTavlo/Scripting/ApplicationScriptHost.h>
#include <VantaTavlo/Scripting/ScriptActions.h>
#include <VantaTavlo/Scripting/ScriptContexts.h>
#include <VantaTavlo/Shell/CommandIds.h>
#include <VantaTavlo/Shell/InspectorsMenu.h>
#include <VantaTavlo/Shell/LinkOpening.h>
#include <VantaTavlo/Shell/URLSchemeHandler.h>

#include <TavloUI/Controls/FileOrFolderDialog.h>
#include <TavloUI/Controls/SmallControls.h>
#include <TavloUI/Inspectors/Action/ActionPalette.h>
#include <TavloUI/Inspectors/Action/ActionPickers.h>
#include <TavloUI/Inspectors/Action/ActionViewModel.h>
#include <TavloUI/Inspectors/Action/CanvasJumpSelectionView.h>
#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/PaletteControls/PalettePickers.h>
#include <TavloUI/PaletteControls/PaletteTextEditors.h>
#include <TavloUI/ViewModel/InspectorViewModels.h>

#include <TavloShapes/Actions/Link.h>
#include <TavloShapes/Actions/ScriptActionTrust.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Model/VTLayer.h>

#include <Vanta/VFPreference.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QMimeData>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QClipboard>
#include <QtWidgets/QApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListView>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

namespace {

using Kind = VTLinkType;

class ActionPaletteTest : public InspectorWindowFixture
{
protected:
    void SetUp() override
    {
        InspectorWindowFixture::SetUp();
        action = window->actionViewModel.get();
        Link::setURLOpener([this](const QUrl &url) {
            opened << url;
            return true;
        });
    }
    void TearDown() override
    {
        Link::setURLOpener([](const QUrl &) { return false; });
        Link::setConfirmer({});
        Link::setApplicationURLOpener({});
        ActionViewModel::setPluginQuery({});
        InspectorWindowFixture::TearDown();
    }
    void give(const GraphicPtr &graphic, const Link &link)
    {
        VFWithoutUndo(undo(), [&] { graphic->setLink(std::make_shared<const Link>(link)); });
    }
    std::unique_ptr<QWidget> palette(DisplayMode mode = DisplayMode::full) const
    {
        return InspectorWindowFixture::palette(PaletteType::action, mode);
    }
    static QString writeFile(const QTemporaryDir &folder, const QString &name, const QByteArray &content)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }
    QStringList gearTitles(QWidget &content) const
    {
        QStringList titles;
        auto *menu = content.findChild<QMenu *>(QStringLiteral("actionGearMenu"));
        QMetaObject::invokeMethod(menu, "aboutToShow");
        for (QAction *item : menu->actions())
            titles << (item->isSeparator() ? QStringLiteral("-") : item->text() + (item->isEnabled() ? "" : " (off)"));
        return titles;
    }

    std::shared_ptr<ActionViewModel> action;
    QList<QUrl> opened;
};

TEST_F(ActionPaletteTest, TheViewModelGathersTheActionsOfTheSelection)
{
    struct Case
    {
        const char *name;
        std::optional<Link> first;
        std::optional<Link> second;
        MultipleValues<Kind>::Case kind;
        std::optional<Kind> single;
        MultipleValues<QString>::Case url;
        bool common;
    };
    using K = MultipleValues<Kind>::Case;
    using U = MultipleValues<QString>::Case;
    const Link web = Link::withURLString("https://example.org/");
    const std::vector<Case> cases = {
        {"url and none", web, std::nullopt, K::Multiple, std::nullopt, U::Multiple, false},
        {"same url", web, web, K::One, Kind::URL, U::One, true},
        {"script source reads as script", Link::withScriptSource("beep"), Link::withScript("beep"), K::One, Kind::Script,
         U::One, false},
        {"no actions", std::nullopt, std::nullopt, K::One, Kind::None, U::One, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        VFWithoutUndo(undo(), [&] {
            wide->setLink(c.first ? std::make_shared<const Link>(*c.first) : nullptr);
            narrow->setLink(c.second ? std::make_shared<const Link>(*c.second) : nullptr);
        });
        select({wide, narrow});
        action->updatePalette();
        EXPECT_EQ(action->actionType().wrappedValue().valueCase(), c.kind);
        EXPECT_EQ(action->actionType().wrappedValue().singleValue(), c.single);
        EXPECT_EQ(action->linkURL().wrappedValue().valueCase(), c.url);
        EXPECT_EQ(bool(action->cachedLink()), c.common && c.first.has_value());
    }
    // A jump mixed with other actions gathers the destination from the jump alone.
    give(wide, Link::withDocumentJump(DocumentJump::previousModelJumpWithRegion(CanvasJumpRegion::EntireCanvas)));
    give(narrow, web);
    action->updatePalette();
    EXPECT_EQ(action->canvasJump().wrappedValue(),
              MultipleValues<std::optional<ActionCanvasJump>>::one(ActionCanvasJump::previousModel()));
    EXPECT_EQ(action->selectedPlugin().wrappedValue(), MultipleValues<std::optional<QString>>::one(ActionViewModel::noPlugin));

    // Nothing selected: nothing gathered, nothing ready, a layer binding per layer reading none.
    select({});
    action->updatePalette();
    EXPECT_TRUE(action->actionType().wrappedValue().isNone());
    EXPECT_FALSE(action->cachedLink());
    EXPECT_TRUE(action->scriptSource().isEmpty());
    EXPECT_FALSE(action->actionConfigured());
    EXPECT_EQ(action->layerActionMap().size(), canvas->combinedLayers().size());
    EXPECT_TRUE(action->layerActionBinding(canvas->layerAtIndex(0)).value().isNone());
}

TEST_F(ActionPaletteTest, EachKindChosenFromThePopUpIsOneUndoStep)
{
    select({wide});
    auto content = palette();
    struct Case
    {
        int item;
        Kind kind;
    };
    // The pop-up's order: No Action, Open a URL, Open a File, Run JavaScript, Run Automation
    // Action, Jump To…, Show or Hide Layers.
    const std::vector<Case> cases = {{1, Kind::URL}, {2, Kind::File}, {3, Kind::Script}, {5, Kind::Jump}, {6, Kind::Layers}};
    auto *picker = content->findChild<ActionPickers::KindPicker *>(QStringLiteral("actionKindPicker"));
    ASSERT_TRUE(picker);
    QStringList titles;
    for (QAction *item : picker->itemActions())
        titles << item->text();
    EXPECT_EQ(titles, (QStringList {"No Action", "Open a URL", "Open a File", "Run JavaScript", "Run Automation Action",
                                    QString::fromUtf8("Jump To\u2026"), "Show or Hide Layers"}));
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.kind));
        const PlistDictionary saved = savedCanvas();
        pick(*content, "actionKindPicker", c.item);
        ASSERT_TRUE(wide->link());
        EXPECT_EQ(wide->link()->linkType(), c.kind);
        EXPECT_EQ(action->actionType().wrappedValue().singleValue(), c.kind);
        expectOneStepBackTo(saved);
        action->updatePalette();
    }
    pick(*content, "actionKindPicker", 5);
    EXPECT_EQ(wide->link()->notValidatedDocumentJump()->type(), DocumentJumpType::NextModel) << "a new jump goes to the next canvas";
    undo()->undo();
    action->updatePalette();

    // Run Automation Action stores nothing with no plug-in, and the one plug-in when there is one.
    const PlistDictionary saved = savedCanvas();
    pick(*content, "actionKindPicker", 4);
    EXPECT_EQ(savedCanvas(), saved);
    EXPECT_FALSE(undo()->canUndo());
    ActionViewModel::setPluginQuery([] { return std::vector<AutomationPlugIn> {{"com.example.tidy", "Tidy", {{"Align", "align"}}}}; });
    action->updatePalette();
    pick(*content, "actionKindPicker", 4);
    ASSERT_TRUE(wide->link());
    EXPECT_EQ(wide->link()->javascriptPluginReference().stringValue(QString::fromLatin1(Link::javascriptPluginIdentifierKey)),
              QStringLiteral("com.example.tidy"));
    // Choosing its action from the palette's second pop-up completes it.
    settle();
    pick(*content, "actionPluginActionPicker", 0);
    EXPECT_EQ(wide->link()->javascriptPluginReference().stringValue(QString::fromLatin1(Link::javascriptPluginActionKey)),
              QStringLiteral("align"));
    EXPECT_TRUE(action->actionConfigured());
}

TEST_F(ActionPaletteTest, TheURLIsStoredOnReturnAsItParses)
{
    give(wide, Link::withPlaceholderType(Kind::URL));
    select({wide});
    auto content = palette();
    struct Case
    {
        const char *typed;
        const char *stored;
    };
    const std::vector<Case> cases = {
        {"example.org/docs", "https://example.org/docs"},
        {"ftp://files.example.org/a", "ftp://files.example.org/a"},
        {"not a url", "not a url"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        auto *editor = content->findChild<URLAcceptingTextEditor *>(QStringLiteral("actionURLEditor"));
        ASSERT_TRUE(editor);
        const PlistDictionary saved = savedCanvas();
        editor->setFocus();
        editor->selectAll();
        QTest::keyClicks(editor, QString::fromUtf8(c.typed));
        settle();
        EXPECT_EQ(savedCanvas(), saved) << "typing alone stores nothing";
        EXPECT_EQ(action->urlString(), MultipleValues<QString>::one(QString::fromUtf8(c.typed)))
            << "refreshes keep what is being typed";
        QTest::keyClick(editor, Qt::Key_Return);
        settle();
        EXPECT_EQ(wide->link()->urlString(), QString::fromUtf8(c.stored));
        EXPECT_TRUE(undo()->canUndo());
    }
    // Text that is no URL is kept, and following it says so instead of opening anything.
    action->followLink();
    settle();
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().front().contains(QStringLiteral("not a url")));
    closeMessages();
}

TEST_F(ActionPaletteTest, DroppedFilesBecomeTheFileAndUnusableOnesChangeNothing)
{
    QTemporaryDir files;
    const QString path = writeFile(files, QStringLiteral("plan.txt"), "plan");
    give(wide, Link::withPlaceholderType(Kind::File));
    give(narrow, Link::withPlaceholderType(Kind::File));
    select({wide, narrow});
    auto content = palette();
    auto *prompt = content->findChild<QLabel *>(QStringLiteral("actionFilePrompt"));
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->text(), QStringLiteral("mixed selection")) << "two objects without a file yet";

    const FileDropDelegate drops(action, Kind::File);
    QMimeData three;
    three.setUrls({QUrl::fromLocalFile(path), QUrl::fromLocalFile(files.filePath("b")), QUrl::fromLocalFile(files.filePath("c"))});
    const PlistDictionary saved = savedCanvas();
    EXPECT_TRUE(drops.performDrop(&three));
    settle();
    for (const GraphicPtr &graphic : {wide, narrow})
        EXPECT_EQ(graphic->link()->fileURL(), QUrl::fromLocalFile(path));
    EXPECT_TRUE(content->findChild<QLabel *>(QStringLiteral("actionFileIcon")));
    expectOneStepBackTo(saved);

    // Not a file action, no file in the drop, a file that is not there: nothing changes.
    EXPECT_FALSE(FileDropDelegate(action, Kind::URL).performDrop(&three));
    QMimeData text;
    text.setText(QStringLiteral("plan"));
    EXPECT_TRUE(drops.performDrop(&text));
    QMimeData missing;
    missing.setUrls({QUrl::fromLocalFile(files.filePath(QStringLiteral("gone.txt")))});
    QString refusal;
    EXPECT_TRUE(drops.performDrop(&missing, [&](const QString &reason) { refusal = reason; }));
    settle();
    EXPECT_TRUE(refusal.contains(QStringLiteral("gone.txt")));
    EXPECT_EQ(savedCanvas(), saved);
    EXPECT_FALSE(undo()->canUndo());
    std::optional<FileDropDelegate> orphan;
    {
        auto gone = std::make_shared<ActionViewModel>(nullptr);
        orphan.emplace(gone, Kind::File);
    }
    EXPECT_FALSE(orphan->performDrop(&three)) << "the view model went";

    // One object with the file: the menu copies its path and reveals it.
    select({wide});
    ASSERT_TRUE(drops.performDrop(&three));
    settle();
    QAction *copy = menuItem(*content, "actionGearMenu", QStringLiteral("Copy Path"));
    ASSERT_TRUE(copy && copy->isEnabled());
    copy->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), path);
}

TEST_F(ActionPaletteTest, ChooseFileTakesAFileOrAFolder)
{
    QTemporaryDir files;
    const QString file = writeFile(files, QStringLiteral("plan.txt"), "plan");
    const QString folder = files.filePath(QStringLiteral("drawings"));
    ASSERT_TRUE(QDir().mkdir(folder));
    give(wide, Link::withPlaceholderType(Kind::File));
    select({wide});
    auto content = palette();
    struct Case
    {
        const char *name;
        QString entry;
        QString path;
    };
    for (const Case &c : {Case{"a folder", QStringLiteral("drawings"), folder}, Case{"a file", QStringLiteral("plan.txt"), file}}) {
        SCOPED_TRACE(c.name);
        QAction *choose = menuItem(*content, "actionGearMenu", QString::fromUtf8("Choose File\u2026"));
        ASSERT_TRUE(choose && choose->isEnabled());
        choose->trigger();
        settle();
        FileOrFolderDialog *dialog = nullptr;
        for (auto *shown : content->window()->findChildren<FileOrFolderDialog *>(QStringLiteral("actionFileDialog")))
            if (shown->isVisible())
                dialog = shown;
        ASSERT_TRUE(dialog);
        dialog->setDirectory(files.path());
        // Selected in the list as a click does; a double-click would go into the folder.
        auto *list = dialog->findChild<QListView *>(QStringLiteral("listView"));
        ASSERT_TRUE(list);
        QModelIndex entry;
        for (int wait = 0; wait < 100 && !entry.isValid(); ++wait) {
            QTest::qWait(20);
            const QModelIndex root = list->rootIndex();
            for (int row = 0; row < list->model()->rowCount(root); ++row)
                if (list->model()->index(row, 0, root).data().toString() == c.entry)
                    entry = list->model()->index(row, 0, root);
        }
        ASSERT_TRUE(entry.isValid());
        list->selectionModel()->setCurrentIndex(entry, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        settle();
        QPushButton *select = dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Open);
        ASSERT_TRUE(select && select->isEnabled());
        EXPECT_EQ(select->text(), QStringLiteral("Select"));
        const PlistDictionary saved = savedCanvas();
        select->click();
        settle();
        EXPECT_EQ(wide->link()->fileURL(), QUrl::fromLocalFile(c.path));
        EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
        expectOneStepBackTo(saved);
    }
}

TEST_F(ActionPaletteTest, JumpsChooseTheirCanvasAndViewAndOlderKindsAreNamed)
{
    give(wide, Link::withPlaceholderType(Kind::Jump));
    select({wide});
    auto content = palette();
    auto *picker = content->findChild<ActionPickers::JumpPicker *>(QStringLiteral("actionJumpPicker"));
    ASSERT_TRUE(picker);
    QStringList titles;
    for (QAction *item : picker->itemActions())
        titles << (item->isSeparator() ? QStringLiteral("-") : item->text());
    EXPECT_EQ(titles, (QStringList {"Next Canvas", "Previous Canvas", "-", canvas->sheetTitle()}));
    PlistDictionary saved = savedCanvas();
    pick(*content, "actionJumpPicker", 2);
    ASSERT_EQ(wide->link()->notValidatedDocumentJump()->type(), DocumentJumpType::GivenModel);
    EXPECT_EQ(wide->link()->notValidatedDocumentJump()->model().get(), canvas);
    expectOneStepBackTo(saved);
    auto *regions = content->findChild<RadioPicker<CanvasJumpRegion> *>(QStringLiteral("actionJumpRegion"));
    ASSERT_TRUE(regions);
    ASSERT_EQ(regions->buttons().size(), 3u);
    saved = savedCanvas();
    regions->buttons()[2]->click();
    settle();
    EXPECT_EQ(wide->link()->notValidatedDocumentJump()->jumpRegion(), CanvasJumpRegion::MatchZoomAndScroll);
    EXPECT_EQ(wide->link()->notValidatedDocumentJump()->type(), DocumentJumpType::NextModel) << "the destination stays";
    expectOneStepBackTo(saved);

    // An older kind of jump: named, no view adjustment, and a mail to support names it.
    give(wide, Link::withDocumentJump(DocumentJump::toPoint(canvas->shared_from_this(), QPointF(10, 10))));
    action->updatePalette();
    settle();
    auto *notice = content->findChild<QLabel *>(QStringLiteral("actionJumpUnsupported"));
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->text(), QStringLiteral("\"Center on a Point\" is no longer supported."));
    EXPECT_FALSE(content->findChild<RadioPicker<CanvasJumpRegion> *>(QStringLiteral("actionJumpRegion")));
    picker = content->findChild<ActionPickers::JumpPicker *>(QStringLiteral("actionJumpPicker"));
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->itemActions().front()->text(), QStringLiteral("Unsupported Legacy Action"));
    EXPECT_FALSE(picker->itemActions().front()->isEnabled());
    QStringList mail;
    ActionPalette::setSupportMailer([&](const QString &body) {
        mail << body;
        return true;
    });
    content->findChild<QPushButton *>(QStringLiteral("actionContactSupport"))->click();
    ActionPalette::setSupportMailer({});
    EXPECT_EQ(mail, QStringList {"Encountered document with no-longer-supported Jump To action: Center on a Point"});
    saved = savedCanvas();
    action->canvasJump().setWrappedValue(MultipleValues<std::optional<ActionCanvasJump>>::one(ActionCanvasJump::unsupported()));
    action->jumpRegion().setWrappedValue(MultipleValues<CanvasJumpRegion>::one(CanvasJumpRegion::EntireCanvas));
    EXPECT_EQ(savedCanvas(), saved) << "an older jump is only replaced, never changed";
    EXPECT_EQ(action->documentJumpType(), DocumentJumpType::CenterOnPoint);
}

TEST_F(ActionPaletteTest, LayerActionsFollowTheCanvasLayers)
{
    select({wide});
    auto content = palette();
    pick(*content, "actionKindPicker", 6);
    VTLayer *first = canvas->layerAtIndex(0);
    VTLayer *added = nullptr;
    VFWithoutUndo(undo(), [&] { added = canvas->addLayerAtIndex(1); });
    ASSERT_TRUE(added);
    undo()->removeAllActions();
    action->updatePalette();
    settle();
    EXPECT_EQ(action->layerActionBinding(added).value(), MultipleValues<LayerActionType>::one(LayerActionType::NoChange));
    auto *table = content->findChild<QTableWidget *>(QStringLiteral("actionLayerTable"));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->rowCount(), 2);
    // A row whose layer has no action shows a grey "none" when closed, a plain one in its menu.
    auto *nonePicker = dynamic_cast<ActionPickers::LayerPicker *>(table->cellWidget(0, 1));
    ASSERT_TRUE(nonePicker);
    EXPECT_EQ(nonePicker->closedTitle(), QStringLiteral("none"));
    EXPECT_EQ(nonePicker->closedTitleColor(), PaletteColors::placeholderText(nonePicker->palette()));
    EXPECT_NE(nonePicker->closedTitleColor(), nonePicker->palette().color(QPalette::Active, QPalette::ButtonText));
    EXPECT_EQ(nonePicker->selectedItem()->text(), QStringLiteral("none")) << "the menu's item is plain";
    // What is drawn: the grey title is lighter than the title of a row with an action.
    const auto darkestTitlePixel = [](QWidget *picker) {
        const QImage image = picker->grab().toImage();
        int darkest = 255;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 6; x < image.width() - 18; ++x)
                darkest = std::min(darkest, qGray(image.pixel(x, y)));
        return darkest;
    };
    nonePicker->resize(80, 22);
    const int greyTitle = darkestTitlePixel(nonePicker);
    nonePicker->choose(1);
    settle();
    auto *showPicker = dynamic_cast<ActionPickers::LayerPicker *>(table->cellWidget(0, 1));
    ASSERT_TRUE(showPicker);
    EXPECT_EQ(showPicker->closedTitle(), QStringLiteral("Show"));
    showPicker->resize(80, 22);
    EXPECT_LT(darkestTitlePixel(showPicker), greyTitle - 40);
    undo()->undo();
    action->updatePalette();
    settle();

    PlistDictionary saved = savedCanvas();
    action->layerActionBinding(added).setValue(MultipleValues<LayerActionType>::one(LayerActionType::Hide));
    action->updatePalette();
    EXPECT_EQ(action->layerActionBinding(added).value(), MultipleValues<LayerActionType>::one(LayerActionType::Hide));
    EXPECT_EQ(action->layerActionBinding(first).value(), MultipleValues<LayerActionType>::one(LayerActionType::NoChange));
    expectOneStepBackTo(saved);

    // Set All to Toggle, then Use Current Canvas Settings: visible layers show, hidden ones hide.
    VFWithoutUndo(undo(), [&] { added->setVisible(false); });
    QAction *toggle = menuItem(*content, "actionGearMenu", QStringLiteral("Set All to Toggle"));
    ASSERT_TRUE(toggle);
    toggle->trigger();
    EXPECT_EQ(action->layerActionBinding(first).value(), MultipleValues<LayerActionType>::one(LayerActionType::Toggle));
    menuItem(*content, "actionGearMenu", QStringLiteral("Use Current Canvas Settings"))->trigger();
    EXPECT_EQ(action->layerActionBinding(first).value(), MultipleValues<LayerActionType>::one(LayerActionType::Show));
    EXPECT_EQ(action->layerActionBinding(added).value(), MultipleValues<LayerActionType>::one(LayerActionType::Hide));

    // The rows chosen in the list get what the context menu says.
    action->selectLayer(first, true);
    action->selectLayer(added, false);
    action->setSelectedLayerActions(LayerActionType::Toggle);
    for (VTLayer *layer : {first, added})
        EXPECT_EQ(action->layerActionBinding(layer).value(), MultipleValues<LayerActionType>::one(LayerActionType::Toggle));
    action->selectLayer(added, true);
    EXPECT_EQ(action->showHideSelectedLayers, std::set<int> {added->identifier()});
    // Opening a row's pop-up chooses that row alone, and the list shows it.
    int firstRow = -1;
    for (int row = 0; row < table->rowCount(); ++row)
        if (table->item(row, 0)->data(Qt::UserRole).toInt() == first->identifier())
            firstRow = row;
    ASSERT_GE(firstRow, 0);
    auto *rowPicker = dynamic_cast<ActionPickers::LayerPicker *>(table->cellWidget(firstRow, 1));
    ASSERT_TRUE(rowPicker);
    QTimer::singleShot(0, [] {
        if (QWidget *menu = QApplication::activePopupWidget())
            menu->close();
    });
    QTest::mouseClick(rowPicker, Qt::LeftButton);
    settle();
    EXPECT_EQ(action->showHideSelectedLayers, std::set<int> {first->identifier()});
    const QModelIndexList shown = table->selectionModel()->selectedRows();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.front().row(), firstRow);
    EXPECT_TRUE(action->actionConfigured()) << "layer actions are always ready";

    // Two objects: the zoom button is off, but Open Editor still opens the larger table.
    give(narrow, *wide->link());
    select({wide, narrow});
    settle();
    auto *zoom = content->findChild<QToolButton *>(QStringLiteral("actionZoomButton"));
    ASSERT_TRUE(zoom);
    EXPECT_FALSE(zoom->isEnabled());
    menuItem(*content, "actionGearMenu", QStringLiteral("Open Editor"))->trigger();
    settle();
    auto *sheet = qobject_cast<ActionPalette *>(content.get())->zoomedEditor();
    ASSERT_TRUE(sheet);
    sheet->close();
    settle();
}

TEST_F(ActionPaletteTest, TheLargerEditorsKeepTheSizeTheyHadWhenDone)
{
    give(wide, Link::withLayersActionLink(LayersActionLink(canvas->combinedLayers())));
    select({wide});
    auto content = palette();
    EXPECT_EQ(ActionPalette::layerActionsZoomedEditorSize(), QSizeF(310, 360));
    EXPECT_EQ(ActionPalette::scriptSourceZoomedEditorSize(), QSizeF(360, 260));
    menuItem(*content, "actionGearMenu", QStringLiteral("Open Editor"))->trigger();
    settle();
    auto *palette = qobject_cast<ActionPalette *>(content.get());
    ASSERT_TRUE(palette && palette->zoomedEditor());
    QDialog *sheet = palette->zoomedEditor();
    EXPECT_TRUE(sheet->findChild<QTableWidget *>(QStringLiteral("actionZoomedLayerTable")));
    sheet->resize(540, 440);
    settle();
    sheet->findChild<QPushButton *>(QStringLiteral("actionZoomedDone"))->click();
    settle();
    EXPECT_EQ(ActionPalette::layerActionsZoomedEditorSize(), QSizeF(500, 400));
    EXPECT_EQ(VFPreference::preferenceForKey(QStringLiteral("LayerActionsZoomedEditorSize"))->stringValue(),
              QStringLiteral("{500, 400}"));
    EXPECT_EQ(ActionPalette::scriptSourceZoomedEditorSize(), QSizeF(360, 260)) << "the other editor keeps its size";
    ActionPalette::setLayerActionsZoomedEditorSize(QSizeF(310, 360));
    VFPreference::preferenceForKey(QStringLiteral("LayerActionsZoomedEditorSize"))->restoreDefaultValue();
}

// A stored size is a setting, so any numbers: the sheet stays between its least size and the screen.
TEST_F(ActionPaletteTest, TheLargerEditorStaysOnTheScreenWhateverSizeWasStored)
{
    give(wide, Link::withLayersActionLink(LayersActionLink(canvas->combinedLayers())));
    select({wide});
    auto content = palette();
    struct Case
    {
        const char *name;
        QSizeF stored;
        bool screenWide, screenHigh;
    };
    for (const Case &c : {Case {"huge", QSizeF(1e15, 1e15), true, true}, Case {"beyond an int", QSizeF(3e9, 100), true, false},
                          Case {"negative", QSizeF(-1e15, -40), false, false}}) {
        SCOPED_TRACE(c.name);
        ActionPalette::setLayerActionsZoomedEditorSize(c.stored);
        menuItem(*content, "actionGearMenu", QStringLiteral("Open Editor"))->trigger();
        settle();
        auto *palette = qobject_cast<ActionPalette *>(content.get());
        ASSERT_TRUE(palette && palette->zoomedEditor());
        QDialog *sheet = palette->zoomedEditor();
        const QSize screen = sheet->screen()->availableSize();
        EXPECT_EQ(sheet->width(), c.screenWide ? screen.width() : sheet->minimumWidth());
        EXPECT_EQ(sheet->height(), c.screenHigh ? screen.height() : sheet->minimumHeight());
        sheet->close();
        settle();
    }
    ActionPalette::setLayerActionsZoomedEditorSize(QSizeF(310, 360));
    VFPreference::preferenceForKey(QStringLiteral("LayerActionsZoomedEditorSize"))->restoreDefaultValue();
}

TEST_F(ActionPaletteTest, AScriptOfAnotherLanguageIsKeptAsWrittenAndSaysItCannotBeChecked)
{
    // Stored without a language: written for another system.
    give(wide, Link::withScriptSource("beep"));
    select({wide});
    auto content = palette();
    auto *editor = content->findChild<ActionScriptEditor *>(QStringLiteral("actionScriptEditor"));
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->editor()->toPlainText(), QStringLiteral("beep"));
    EXPECT_EQ(gearTitles(*content), (QStringList {"Sample Scripts", "Check Syntax", "-", "Test This Action (off)"}));
    // A sample goes in at the caret and is stored.
    editor->editor()->moveCursor(QTextCursor::End);
    const PlistDictionary saved = savedCanvas();
    qobject_cast<ActionPalette *>(content.get())->insertScript(ActionPalette::sampleScript(QStringLiteral("DisplayAlert")));
    settle();
    settle();
    EXPECT_TRUE(wide->link()->scriptSource().startsWith(QStringLiteral("beep// Shows an alert")));
    EXPECT_EQ(wide->link()->linkType(), Kind::ScriptSource);
    EXPECT_FALSE(wide->link()->isJavaScript()) << "an edit keeps the script's language";
    expectOneStepBackTo(saved);
    action->updatePalette();
    settle();
    menuItem(*content, "actionGearMenu", QStringLiteral("Check Syntax"))->trigger();
    settle();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().front().contains(QStringLiteral("another scripting language"))) << messages().front().toStdString();
    closeMessages();
    EXPECT_EQ(wide->link()->scriptSource(), QStringLiteral("beep"));
    // Choosing "Run JavaScript" again, as the pop-up shows it, keeps the script as written.
    const PlistDictionary written = savedCanvas();
    pick(*content, "actionKindPicker", 3);
    settle();
    EXPECT_EQ(wide->link()->scriptSource(), QStringLiteral("beep"));
    EXPECT_EQ(savedCanvas(), written);
    EXPECT_TRUE(ActionPalette::sampleScript(QStringLiteral("SetFill")).contains(QStringLiteral("fill")));
    EXPECT_TRUE(ActionPalette::sampleScript(QStringLiteral("Missing")).isEmpty());
}

namespace {

/// The application's script actions over the fixture's documents, with a consent that records
/// what it is asked and gives the answer set.
struct ScriptActionsInTheWindow
{
    struct Consent : ConsentProvider
    {
        QList<ConsentRequest> asked;
        bool answer = false;
        bool askConsent(const ConsentRequest &request) override
        {
            asked << request;
            return answer;
        }
    };
    ScriptActionsInTheWindow(VTDocumentController &documents, TavloAppDelegate &delegate, DocumentWindows &windows)
        : host(documents, delegate.urlHandler(), &windows)
    {
        ScriptActionTrust::resetTrustedScripts();
    }
    ~ScriptActionsInTheWindow() { ScriptActionTrust::resetTrustedScripts(); }

    ApplicationScriptHost host;
    ScriptContexts contexts {host};
    Consent consent;
    ScriptActions actions {contexts, &consent};
};

} // namespace

TEST_F(ActionPaletteTest, AJavaScriptTypedHereIsCheckedThenTestedWithTheGraphicClickedOnlyWhileItRuns)
{
    ScriptActionsInTheWindow scripts(documents, delegate, windows);
    give(wide, Link::withPlaceholderType(Kind::Script));
    ASSERT_TRUE(wide->link()->isJavaScript()) << "a new script is JavaScript";
    select({wide});
    auto content = palette();
    // Typed into the script editor the palette shows now (a refresh may make it anew).
    auto editor = [&] { return content->findChild<ActionScriptEditor *>(QStringLiteral("actionScriptEditor")); };
    auto write = [&](const QString &text) {
        ASSERT_TRUE(editor());
        editor()->editor()->setPlainText(text);
        settle();
        settle();
    };
    write(QStringLiteral("app.clickedGraphic.name = 'tested';\nthis is not"));
    EXPECT_EQ(gearTitles(*content), (QStringList {"Sample Scripts", "Check Syntax", "-", "Test This Action (off)"}));
    menuItem(*content, "actionGearMenu", QStringLiteral("Check Syntax"))->trigger();
    settle();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().front().contains(QStringLiteral("Line 2: SyntaxError"))) << messages().front().toStdString();
    closeMessages();
    EXPECT_EQ(wide->link()->linkType(), Kind::ScriptSource) << "a script that does not compile stays as written";

    // Alt+Return in the editor is a plain line break: the script stays JavaScript.
    write(QStringLiteral("app.clickedGraphic.name ="));
    editor()->editor()->moveCursor(QTextCursor::End);
    QTest::keyClick(editor()->editor(), Qt::Key_Return, Qt::AltModifier);
    QTest::keyClicks(editor()->editor(), QStringLiteral("'tested';"));
    settle();
    settle();
    const QString source = QStringLiteral("app.clickedGraphic.name =\n'tested';");
    EXPECT_EQ(wide->link()->scriptSource(), source);
    menuItem(*content, "actionGearMenu", QStringLiteral("Check Syntax"))->trigger();
    settle();
    EXPECT_EQ(messages(), QStringList());
    ASSERT_EQ(wide->link()->linkType(), Kind::Script) << "a sound script is kept as checked";
    EXPECT_EQ(wide->link()->script(), source);
    EXPECT_TRUE(wide->link()->isJavaScript());
    EXPECT_EQ(gearTitles(*content), (QStringList {"Sample Scripts", "Check Syntax (off)", "-", "Test This Action"}));

    // The person wrote it here: it runs unasked, with the graphic as the clicked one, and
    // afterwards no graphic is the clicked one, whether the run went well or not.
    menuItem(*content, "actionGearMenu", QStringLiteral("Test This Action"))->trigger();
    settle();
    EXPECT_EQ(scripts.consent.asked.size(), 0);
    EXPECT_EQ(wide->graphicName(), QStringLiteral("tested"));
    EXPECT_EQ(messages(), QStringList());
    EXPECT_FALSE(controller->activatedLinkGraphic());
    EXPECT_FALSE(TavloWindowController::clickedGraphic());
    write(QStringLiteral("app.clickedGraphic.name = 'failed'; throw new Error('no luck');"));
    menuItem(*content, "actionGearMenu", QStringLiteral("Check Syntax"))->trigger();
    menuItem(*content, "actionGearMenu", QStringLiteral("Test This Action"))->trigger();
    settle();
    EXPECT_EQ(wide->graphicName(), QStringLiteral("failed"));
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().front().contains(QStringLiteral("no luck"))) << messages().front().toStdString();
    closeMessages();
    EXPECT_FALSE(controller->activatedLinkGraphic());
    EXPECT_FALSE(TavloWindowController::clickedGraphic());

    // The "Display Alert" sample shows an alert on the window, and fails in nothing.
    write(QString());
    ASSERT_TRUE(menuItem(*content, "actionGearMenu", QStringLiteral("Sample Scripts")));
    auto *sample = content->findChild<QAction *>(QStringLiteral("actionSampleDisplayAlert"));
    ASSERT_TRUE(sample);
    sample->trigger();
    settle();
    settle();
    menuItem(*content, "actionGearMenu", QStringLiteral("Check Syntax"))->trigger();
    settle();
    menuItem(*content, "actionGearMenu", QStringLiteral("Test This Action"))->trigger();
    settle();
    EXPECT_EQ(messages(), QStringList {QStringLiteral("Hello! This object was clicked with the Action tool.")});
    auto *alert = controller->window()->findChild<QMessageBox *>(QStringLiteral("scriptAlert"));
    ASSERT_TRUE(alert) << "the alert shows on the window";
    closeMessages();
    EXPECT_EQ(scripts.consent.asked.size(), 0) << "a sample the person put in is as much theirs";
}

TEST_F(ActionPaletteTest, TheLargerEditorsCheckSyntaxIsOffForACheckedScriptAsTheMenusIs)
{
    ScriptActionsInTheWindow scripts(documents, delegate, windows);
    give(wide, Link::withScriptSource(QStringLiteral("var x = ;"), Link::JavaScriptLanguage));
    select({wide});
    auto content = palette();
    auto *palette = qobject_cast<ActionPalette *>(content.get());
    palette->showZoomedEditor();
    settle();
    ASSERT_TRUE(palette->zoomedEditor());
    auto *check = palette->zoomedEditor()->findChild<QPushButton *>(QStringLiteral("actionZoomedCheckSyntax"));
    ASSERT_TRUE(check);
    EXPECT_TRUE(check->isEnabled());
    check->click();
    settle();
    ASSERT_EQ(messages().size(), 1) << "a failed check says what is wrong";
    EXPECT_TRUE(messages().front().contains(QStringLiteral("SyntaxError"))) << messages().front().toStdString();
    closeMessages();
    EXPECT_TRUE(check->isEnabled());
    // Mended in the larger editor and checked there: the button is off until the next edit.
    auto *editor = palette->zoomedEditor()->findChild<ActionScriptEditor *>(QStringLiteral("actionZoomedScriptEditor"));
    ASSERT_TRUE(editor);
    editor->editor()->setPlainText(QStringLiteral("var x = 1;"));
    settle();
    settle();
    check->click();
    settle();
    EXPECT_EQ(messages(), QStringList());
    EXPECT_EQ(wide->link()->linkType(), Kind::Script);
    EXPECT_FALSE(check->isEnabled()) << "a checked script has nothing to check";
    EXPECT_EQ(gearTitles(*content), (QStringList {"Sample Scripts", "Check Syntax (off)", "-", "Test This Action"}));
    editor->editor()->setPlainText(QStringLiteral("var x = 2;"));
    settle();
    settle();
    EXPECT_TRUE(check->isEnabled()) << "an edit makes it a script to check again";
    palette->zoomedEditor()->findChild<QPushButton *>(QStringLiteral("actionZoomedDone"))->click();
    settle();
}

TEST_F(ActionPaletteTest, AScriptThatCameFromElsewhereAsksFirstInWhateverDocumentItIsAndHoweverLong)
{
    // The scripts were in the document's file: none of them was written in this session.
    ScriptActionsInTheWindow scripts(documents, delegate, windows);
    const QString shortScript = QStringLiteral("app.clickedGraphic.name = 'short';");
    const QString longScript = QStringLiteral("app.clickedGraphic.name = 'long';\n// ") + QString(5000, QLatin1Char('x'));
    give(wide, Link::withScript(shortScript, Link::JavaScriptLanguage));
    give(narrow, Link::withScript(longScript, Link::JavaScriptLanguage));
    // File > Duplicate: an untitled document whose scripts came from the file all the same.
    const size_t before = documents.documents().size();
    ASSERT_TRUE(delegate.router().perform(CommandIds::DuplicateDocument));
    settle();
    ASSERT_EQ(documents.documents().size(), before + 1);
    const std::shared_ptr<VTAbstractDocument> duplicate = documents.documents().back();
    ASSERT_TRUE(duplicate->fileURL().isEmpty());
    TavloWindowController *copyWindow = AppTestSupport::showWindowOf(windows, *duplicate, windowSize());
    settle();

    struct Row
    {
        const char *name;
        TavloWindowController *window;
        double width;
        QString script;
        const char *ranAs;
    };
    const Row rows[] = {
        {"a duplicate of a document from a file", copyWindow, 200, shortScript, "short"},
        {"a script too long for a link, in the document from the file", controller, 50, longScript, "long"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        auto *view = qobject_cast<GraphicView *>(row.window->tavloView());
        ASSERT_TRUE(view);
        GraphicPtr graphic;
        for (const GraphicPtr &candidate : view->graphModel()->allGraphics())
            if (candidate->geometricBounds().width() == row.width)
                graphic = candidate;
        ASSERT_TRUE(graphic && graphic->link());
        view->selection()->clearAndSelectGraphics({graphic});
        settle();
        auto content = InspectorWindowFixture::palette(PaletteType::action, DisplayMode::full, row.window->viewModel().get());
        scripts.consent.asked.clear();
        scripts.consent.answer = false;
        // Don't Allow: nothing runs, and the window says so.
        menuItem(*content, "actionGearMenu", QStringLiteral("Test This Action"))->trigger();
        settle();
        ASSERT_EQ(scripts.consent.asked.size(), 1);
        EXPECT_EQ(scripts.consent.asked.front().kind, ConsentRequest::Kind::RunScript);
        EXPECT_EQ(scripts.consent.asked.front().detail, row.script) << "the person sees the whole script";
        EXPECT_TRUE(scripts.consent.asked.front().sender.contains(row.window->tavloDocument()->displayName()))
            << "and the document it is in";
        EXPECT_EQ(graphic->graphicName(), QString());
        ASSERT_EQ(messages().size(), 1);
        EXPECT_TRUE(messages().front().contains(QStringLiteral("not run"))) << messages().front().toStdString();
        closeMessages();
        // Allow: it runs, and is trusted from then on.
        scripts.consent.answer = true;
        menuItem(*content, "actionGearMenu", QStringLiteral("Test This Action"))->trigger();
        settle();
        EXPECT_EQ(graphic->graphicName(), QString::fromLatin1(row.ranAs));
        EXPECT_EQ(messages(), QStringList());
        menuItem(*content, "actionGearMenu", QStringLiteral("Test This Action"))->trigger();
        settle();
        EXPECT_EQ(scripts.consent.asked.size(), 2) << "a trusted script is not asked about again";
    }
    // Forgetting the trusted scripts asks again.
    ScriptActionTrust::resetTrustedScripts();
    select({wide});
    auto content = palette();
    menuItem(*content, "actionGearMenu", QStringLiteral("Test This Action"))->trigger();
    settle();
    EXPECT_EQ(scripts.consent.asked.size(), 3);
    closeMessages();
}

TEST_F(ActionPaletteTest, TheGearMenuHoldsTheCommandsOfTheKind)
{
    struct Case
    {
        const char *name;
        Link link;
        QStringList titles;
    };
    const std::vector<Case> cases = {
        {"url", Link::withURLString("https://example.org/"), {"Quick Look", "Test This action"}},
        {"jump", Link::withPlaceholderType(Kind::Jump), {"Test This Action"}},
        {"file without file", Link::withPlaceholderType(Kind::File),
         {QString::fromUtf8("Choose File\u2026"), "Quick Look (off)", "Show in File Manager (off)", "Copy Path (off)", "-",
          "Test This Action (off)"}},
        {"layers", Link::withLayersActionLink(LayersActionLink(canvas->combinedLayers())),
         {"Use Current Canvas Settings", "Set All to No Change", "Set All to Show", "Set All to Hide", "Set All to Toggle", "-",
          "Open Editor", "Test This Action"}},
        {"automation", Link::withJavascriptPlugin("p", ""),
         {"Learn About Vanta Automation", "Configure Vanta Automation", "-", "Test This Action (off)"}},
    };
    select({wide});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        give(wide, c.link);
        action->updatePalette();
        auto content = palette();
        EXPECT_EQ(gearTitles(*content), c.titles);
    }
    // No action and different kinds: the menu is off.
    give(wide, Link());
    VFWithoutUndo(undo(), [&] { wide->setLink(nullptr); });
    action->updatePalette();
    auto content = palette();
    EXPECT_FALSE(content->findChild<QToolButton *>(QStringLiteral("actionGear"))->isEnabled());
    EXPECT_TRUE(content->findChild<QLabel *>(QStringLiteral("actionNoActionHelp")));
    give(narrow, Link::withURLString("https://example.org/"));
    select({wide, narrow});
    EXPECT_FALSE(content->findChild<QToolButton *>(QStringLiteral("actionGear"))->isEnabled());
    EXPECT_TRUE(content->findChild<QLabel *>(QStringLiteral("actionMultipleSelection")));
}

TEST_F(ActionPaletteTest, LockedGraphicsAndReadOnlyDocumentsKeepTheirActions)
{
    give(wide, Link::withLayersActionLink(LayersActionLink(canvas->combinedLayers())));
    VFWithoutUndo(undo(), [&] { wide->setIsLocked(true); });
    select({wide});
    action->updatePalette();
    EXPECT_TRUE(action->disabled());
    auto run = [&] {
        action->actionType().setWrappedValue(MultipleValues<Kind>::one(Kind::URL));
        action->setAllLayerActions(LayerActionType::Hide);
        action->useCurrentCanvasLayerSettings();
        action->setLayerAction(canvas->layerAtIndex(0), LayerActionType::Toggle);
        action->setScriptSource(QStringLiteral("beep"));
        action->linkURL().setWrappedValue(MultipleValues<QString>::one(QStringLiteral("https://example.org")));
    };
    const PlistDictionary before = savedCanvas();
    run();
    EXPECT_EQ(savedCanvas(), before);
    EXPECT_FALSE(undo()->canUndo());
    QString refusal;
    EXPECT_FALSE(action->setFile(QUrl::fromLocalFile(QCoreApplication::applicationFilePath()), &refusal));
    EXPECT_FALSE(refusal.isEmpty());

    VFWithoutUndo(undo(), [&] { wide->setIsLocked(false); });
    const PlistDictionary unlocked = savedCanvas();
    window->setReadOnly(true);
    action->updatePalette();
    EXPECT_TRUE(action->disabled());
    run();
    EXPECT_EQ(savedCanvas(), unlocked);
    window->setReadOnly(false);
}

TEST_F(ActionPaletteTest, ThePaletteAndTheActionToolOpenThroughTheOneOpener)
{
    QTemporaryDir files;
    const QString program = writeFile(files, QStringLiteral("install.sh"), "#!/bin/sh\n");
    QList<QUrl> asked;
    QStringList revealed;
    bool agree = false;
    // The person declines links and agrees to see programs in the file manager.
    LinkOpening::install({[&](const QUrl &url, const LinkTargets::Assessment &assessment) {
                              asked << url;
                              return agree || assessment.treatment == LinkTargets::Treatment::Program;
                          },
                          [&](const QString &path) { revealed << path; }});
    select({wide});
    struct Case
    {
        const char *name;
        Link link;
        bool opens;
        bool asks;
        bool refused;
    };
    const std::vector<Case> cases = {
        {"https", Link::withURLString("https://example.org/"), true, false, false},
        {"mailto", Link::withURLString("mailto:someone@example.org"), true, false, false},
        {"own command, declined", Link::withURLString("vantatavlo://run?script=x"), false, true, false},
        {"unknown scheme, declined", Link::withURLString("steam://run/1"), false, true, false},
        {"javascript", Link::withURLString("javascript:alert(1)"), false, false, true},
        {"program", Link::withFileReference(VTFileReference::withURL(QUrl::fromLocalFile(program), nullptr)), false, true,
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        asked.clear();
        give(wide, c.link);
        action->updatePalette();
        // Through the palette, then as a click with the Action tool on the window.
        action->followLink();
        settle();
        controller->followLinkOfGraphic(*wide);
        settle();
        EXPECT_EQ(opened.size(), c.opens ? 2 : 0);
        EXPECT_EQ(asked.size(), c.asks ? 2 : 0);
        EXPECT_EQ(!messages().isEmpty(), c.refused);
        closeMessages();
    }
    EXPECT_EQ(revealed, (QStringList {program, program})) << "a program is shown, never run";
    agree = true;
    give(wide, Link::withURLString("steam://run/1"));
    action->updatePalette();
    action->followLink();
    EXPECT_EQ(opened, QList<QUrl> {QUrl("steam://run/1")});

    // The application's own link, agreed to, learns from both the document it is in.
    QStringList origins;
    Link::setApplicationURLOpener([&](const QUrl &, const QString &origin, Error *) {
        origins << origin;
        return true;
    });
    give(wide, Link::withURLString("vantatavlo://run?script=x"));
    action->updatePalette();
    action->followLink();
    controller->followLinkOfGraphic(*wide);
    settle();
    const QString inTheDocument = QStringLiteral("the document \u201c%1\u201d").arg(document->displayName());
    EXPECT_EQ(origins.join(QStringLiteral(" | ")).toStdString(), (inTheDocument + QStringLiteral(" | ") + inTheDocument).toStdString())
        << "the palette's test, then the Action tool's click";
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(ActionPaletteTest, TheJumpTargetViewShowsAndWritesThePickOfTheBoundKind)
{
    auto type = ControlBinding<DocumentJumpType>::constant(DocumentJumpType::CenterOnPoint);
    auto point = ControlBinding<std::optional<QPointF>>::constant(std::nullopt);
    auto rect = ControlBinding<std::optional<QRectF>>::constant(std::nullopt);
    auto graphic = ControlBinding<GraphicPtr>::constant(nullptr);
    const CanvasJumpSelectionCoordinator::Bindings bindings {ControlBinding<VTModel *>::constant(nullptr), type, graphic, point,
                                                             rect};
    // Nothing inspected: an empty picture.
    select({});
    EXPECT_FALSE(CanvasJumpSelectionView(window.get(), bindings, ControlBinding<double>::constant(1)).picture()->graphModel());

    select({wide});
    const QRectF extent = canvas->finiteCanvasRect();
    CanvasJumpSelectionView centre(window.get(), bindings, ControlBinding<double>::constant(2));
    centre.resize(300, 200);
    centre.show();
    settle();
    EXPECT_EQ(centre.picture()->graphModel(), canvas);
    EXPECT_EQ(centre.picture()->selectedPoint(), QPointF(extent.width() * 0.5, extent.height() * 0.5));
    // Zoom level 2: the canvas fits half the visible area.
    const QSize half = centre.viewport()->size() / 2;
    EXPECT_LE(centre.picture()->width(), half.width() + 1);
    EXPECT_LE(centre.picture()->height(), half.height() + 1);
    EXPECT_TRUE(std::abs(centre.picture()->width() - half.width()) <= 1 || std::abs(centre.picture()->height() - half.height()) <= 1);
    type.setValue(DocumentJumpType::ZoomToRect);
    CanvasJumpSelectionView zoom(window.get(), bindings, ControlBinding<double>::constant(1));
    EXPECT_EQ(zoom.picture()->selectedRect(),
              QRectF(extent.width() * 0.25, extent.height() * 0.25, extent.width() * 0.5, extent.height() * 0.5));

    // A pick reaches the binding of the bound kind only.
    zoom.picture()->setSelectedRect(QRectF(10, 20, 30, 40));
    zoom.coordinator().canvasSelectionDidChange(*zoom.picture());
    EXPECT_EQ(rect.value(), QRectF(10, 20, 30, 40));
    type.setValue(DocumentJumpType::NextModel);
    zoom.picture()->setSelectedRect(QRectF(1, 2, 3, 4));
    zoom.coordinator().canvasSelectionDidChange(*zoom.picture());
    EXPECT_EQ(rect.value(), QRectF(10, 20, 30, 40));
    EXPECT_FALSE(point.value());
}

TEST_F(ActionPaletteTest, ThePaletteOpensInTheRightSidebarAtEverySize)
{
    give(wide, Link::withURLString("https://example.org/"));
    select({wide});
    InspectorsMenu::openPalette(*controller, PaletteType::action);
    settle();
    bool shown = false;
    for (ActionPalette *candidate : controller->window()->findChildren<ActionPalette *>())
        shown = shown || candidate->isVisible();
    EXPECT_TRUE(shown);
    TestPictures::save(controller->window()->grab(), QStringLiteral("action-palette-window.png"));
    for (const auto &[mode, height] : std::vector<std::pair<DisplayMode, int>> {
             {DisplayMode::full, 360}, {DisplayMode::medium, 180}, {DisplayMode::hud, 360}}) {
        SCOPED_TRACE(DisplayModes::rawValue(mode).toStdString());
        EXPECT_EQ(palette(mode)->height(), height);
    }
    const std::vector<std::pair<const char *, Link>> kinds = {
        {"url", Link::withURLString("https://example.org/")},
        {"file", Link::withPlaceholderType(Kind::File)},
        {"script", Link::withScriptSource("display dialog \"Hello\"")},
        {"jump", Link::withPlaceholderType(Kind::Jump)},
        {"layers", Link::withLayersActionLink(LayersActionLink(canvas->combinedLayers()))},
        {"automation", Link::withJavascriptPlugin("", "")},
        {"none", Link()},
    };
    const QPalette original = QApplication::palette();
    for (const bool dark : {false, true}) {
        QApplication::setPalette(dark ? PaletteColors::darkPalette() : original);
        for (const auto &[name, link] : kinds) {
            if (link.linkType() == Kind::None)
                VFWithoutUndo(undo(), [&] { wide->setLink(nullptr); });
            else
                give(wide, link);
            action->updatePalette();
            for (const DisplayMode mode : {DisplayMode::full, DisplayMode::medium})
                TestPictures::save(palette(mode)->grab(), QStringLiteral("action-palette-%1-%2%3.png")
                                               .arg(QString::fromLatin1(name), DisplayModes::rawValue(mode),
                                                    dark ? QStringLiteral("-dark") : QString()));
        }
    }
    QApplication::setPalette(original);
}

} // namespace

namespace {

/// A one-page PDF document whose page is `width` × `height` points.
QByteArray pdfWithPage(double width, double height)
{
    const QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + QByteArray::number(width) + " " + QByteArray::number(height) +
            "] >>",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype table = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(table) + "\n%%EOF\n";
    return pdf;
}

} // namespace

TEST_F(ActionPaletteTest, ThePreviewOfAPDFIsAtMost800PixelsWhateverItsPageSize)
{
    QTemporaryDir files;
    struct Case
    {
        double width;
        double height;
        bool drawn; ///< an ordinary page must be drawn; an absurd one may be refused
    };
    const std::vector<Case> cases = {
        {612, 792, true}, {100, 50, true}, {200000, 200000, false}, {5000000, 1000, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(c.width).arg(c.height).toStdString());
        QLCoordinator preview;
        preview.url = QUrl::fromLocalFile(writeFile(files, QStringLiteral("page.pdf"), pdfWithPage(c.width, c.height)));
        QString error;
        std::unique_ptr<QWidget> shown(preview.makePreview(nullptr, &error));
        if (!shown) {
            EXPECT_FALSE(c.drawn) << "no preview of an ordinary page: " << error.toStdString();
            EXPECT_FALSE(error.isEmpty()) << "a page that cannot be drawn is reported";
            continue;
        }
        auto *label = qobject_cast<QLabel *>(shown.get());
        ASSERT_TRUE(label);
        const QSize pixels = label->pixmap().size();
        EXPECT_GT(pixels.width(), 0);
        EXPECT_GT(pixels.height(), 0);
        EXPECT_LE(std::max(pixels.width(), pixels.height()), 800);
        // An ordinary page keeps its proportions (for absurd sizes the PDF reader may take a
        // page size of its own).
        if (c.drawn) {
            EXPECT_NEAR(double(pixels.width()) / pixels.height(), c.width / c.height, 0.02);
        }
    }
}
