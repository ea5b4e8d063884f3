// The application-wide commands on the front window's selection: magnets through the
// clipboard, the text commands' validation with and without a selection, the panels, and what
// quitting does to the clipboard.
#include "support/AppTestSupport.h"

#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Documents/VTTavloDocument.h>
#include <VantaTavlo/Preferences/PreferenceClient.h>
#include <VantaTavlo/Preferences/PreferencesController.h>
#include <VantaTavlo/Preferences/PreferencesWindow.h>
#include <VantaTavlo/Shell/CommandIds.h>
#include <VantaTavlo/Shell/CommandRouter.h>
#include <VantaTavlo/Shell/LoadActions.h>
#include <VantaTavlo/Shell/TavloAppDelegate.h>

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Images/ImageFill.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <TavloUI/ColorPicker/ColorPanelWindow.h>
#include <TavloUI/ColorPicker/ColorPicker.h>
#include <TavloUI/ColorPicker/ColorPickerViewState.h>
#include <TavloUI/ColorPicker/ColorSwatchLists.h>
#include <TavloUI/ColorPicker/ComponentPickers.h>
#include <TavloUI/Pasteboard/PasteboardTypes.h>
#include <TavloUI/ViewModel/ColorPanelRelay.h>

#include <Vanta/Error.h>
#include <Vanta/Plist.h>
#include <Vanta/UndoManager.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace AppTestSupport;

namespace {

class ApplicationCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sandbox.isValid());
        controller.setAutosaveFolder(sandbox.autosaveFolder());
        delegate.hooks().inspectableGraphics = [this] { return selection; };
        QGuiApplication::clipboard()->clear();
    }

    static std::vector<QPointF> locations(const GraphicPtr &graphic)
    {
        std::vector<QPointF> points;
        for (const ConnectionMagnet &magnet : dynamic_cast<VTMagneticGraphic &>(*graphic).magnets())
            points.push_back(magnet.magnetLocation());
        return points;
    }

    static void setMagnets(const GraphicPtr &graphic, const std::vector<QPointF> &points)
    {
        std::vector<ConnectionMagnet> magnets;
        for (const QPointF &point : points)
            magnets.emplace_back(point);
        dynamic_cast<VTMagneticGraphic &>(*graphic).setMagnets(magnets);
    }

    static void putOnClipboard(const QByteArray &bytes)
    {
        auto *data = new QMimeData;
        data->setData(TavloAppDelegate::GraphicMagnetType, bytes);
        QGuiApplication::clipboard()->setMimeData(data);
    }

    Sandbox sandbox;
    VTDocumentController controller;
    TavloAppDelegate delegate {controller};
    GraphicList selection;
};

TEST_F(ApplicationCommandsTest, CopiedMagnetsArePastedOnEveryMagneticGraphicOnly)
{
    CommandRouter &router = delegate.router();
    const GraphicPtr source = ShapedGraphic::make(QRectF(0, 0, 10, 10));
    setMagnets(source, {{0.5, 0}, {-0.5, 0.25}});
    const GraphicPtr line = LineGraphic::make({{0, 0}, {10, 0}});
    selection = {line, source};
    EXPECT_TRUE(router.validate(CommandIds::CopyMagnets).enabled);
    EXPECT_FALSE(router.validate(CommandIds::PasteMagnets).enabled) << "nothing on the clipboard";
    ASSERT_TRUE(router.perform(CommandIds::CopyMagnets));

    // The clipboard holds the text form of {"magnets": (point strings)} and nothing else.
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->formats(), QStringList {TavloAppDelegate::GraphicMagnetType});
    const Plist form = PlistIO::read(data->data(TavloAppDelegate::GraphicMagnetType), PlistIO::Format::ASCII, nullptr);
    ASSERT_TRUE(form.isDictionary());
    const PlistArray &points = form.toDictionary().arrayValue(u"magnets");
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].toString(), QStringLiteral("{0.5, 0}"));

    // Pasted into a document: every magnetic graphic gets the same magnets, lines stay, one
    // undoable action.
    auto document = std::make_shared<VTTavloDocument>();
    VTModel *canvas = nullptr;
    const GraphicPtr a = ShapedGraphic::make(QRectF(0, 0, 10, 10));
    const GraphicPtr b = ShapedGraphic::make(QRectF(20, 0, 10, 10));
    const GraphicPtr otherLine = LineGraphic::make({{0, 20}, {10, 20}});
    VFWithoutUndo(document->undoManager(), [&] {
        canvas = document->portfolio()->addModel();
        canvas->addGraphics({a, otherLine, b});
        setMagnets(b, {{0, 0.5}});
    });
    selection = {a, otherLine, b};
    ASSERT_TRUE(router.validate(CommandIds::PasteMagnets).enabled);
    ASSERT_TRUE(router.perform(CommandIds::PasteMagnets));
    const std::vector<QPointF> expected {{0.5, 0}, {-0.5, 0.25}};
    EXPECT_EQ(locations(a), expected);
    EXPECT_EQ(locations(b), expected);
    EXPECT_EQ(document->undoManager()->undoActionName(), QStringLiteral("Paste Magnets"));
    document->undoManager()->undo();
    EXPECT_TRUE(locations(a).empty());
    EXPECT_EQ(locations(b), (std::vector<QPointF> {{0, 0.5}}));

    ASSERT_TRUE(router.perform(CommandIds::DeleteMagnets));
    EXPECT_TRUE(locations(b).empty());
    EXPECT_EQ(document->undoManager()->undoActionName(), QStringLiteral("Delete Magnets"));
}

TEST_F(ApplicationCommandsTest, AnEmptyMagnetListClearsAndForeignClipboardTextChangesNothing)
{
    CommandRouter &router = delegate.router();
    const GraphicPtr bare = ShapedGraphic::make(QRectF(0, 0, 10, 10));
    const GraphicPtr target = ShapedGraphic::make(QRectF(0, 0, 10, 10));
    selection = {bare};
    ASSERT_TRUE(router.perform(CommandIds::CopyMagnets));
    const QByteArray empty = QGuiApplication::clipboard()->mimeData()->data(TavloAppDelegate::GraphicMagnetType);

    for (const QByteArray &hostile : {QByteArray("not a property list {{{"), QByteArray("(\"{1, 2}\")"),
                                      QByteArray("{magnets = \"{1, 2}\";}")}) {
        SCOPED_TRACE(hostile.constData());
        setMagnets(target, {{0.5, 0.5}});
        selection = {target};
        putOnClipboard(hostile);
        router.perform(CommandIds::PasteMagnets);
        EXPECT_EQ(locations(target), (std::vector<QPointF> {{0.5, 0.5}}));
    }
    // Entries that are no points are dropped; the rest are pasted.
    putOnClipboard("{magnets = (\"{0.25, 0}\", \"nonsense\", \"{0, -0.25}\");}");
    ASSERT_TRUE(router.perform(CommandIds::PasteMagnets));
    EXPECT_EQ(locations(target), (std::vector<QPointF> {{0.25, 0}, {0, -0.25}}));

    putOnClipboard(empty);
    ASSERT_TRUE(router.perform(CommandIds::PasteMagnets));
    EXPECT_TRUE(locations(target).empty());

    selection = {LineGraphic::make({{0, 0}, {1, 1}})};
    for (const QString &command : {CommandIds::CopyMagnets, CommandIds::PasteMagnets, CommandIds::DeleteMagnets})
        EXPECT_FALSE(router.validate(command).enabled) << command.toStdString() << ": no magnetic graphic";
}

TEST_F(ApplicationCommandsTest, TextCommandsNeedASelectionWhilePanelsAlwaysWork)
{
    CommandRouter &router = delegate.router();
    const QString needSelection[] = {CommandIds::Underline, CommandIds::Bold,     CommandIds::Italicize,
                                     CommandIds::Outline,   CommandIds::StrikeThrough, CommandIds::Lowercase,
                                     CommandIds::AllCaps,   CommandIds::SmallCaps, CommandIds::TitleCase,
                                     CommandIds::StartCase, CommandIds::CopyFont, CommandIds::PasteFont};
    const QString styles[] = {CommandIds::Underline, CommandIds::Bold, CommandIds::Italicize, CommandIds::Outline,
                              CommandIds::StrikeThrough};
    for (const QString &command : needSelection)
        EXPECT_FALSE(router.validate(command).enabled) << command.toStdString() << ": no document window";
    for (const QString &command : styles)
        EXPECT_FALSE(router.validate(command).state) << command.toStdString() << ": state only when enabled";

    for (const QString &panel : {CommandIds::ShowFontPanel, CommandIds::ShowColorPanel}) {
        SCOPED_TRACE(panel.toStdString());
        CommandState state = router.validate(panel);
        EXPECT_TRUE(state.enabled);
        EXPECT_EQ(state.state, CommandState::Check::Off);
        ASSERT_TRUE(router.perform(panel));
        EXPECT_EQ(router.validate(panel).state, CommandState::Check::On) << "the panel is visible";
    }
    // The colour panel is the picker in a window of its own; it offers opacity and keeps its
    // frame under one name.
    QWidget *colours = SharedColorPanel::shared().window();
    ASSERT_TRUE(colours);
    EXPECT_EQ(colours->objectName(), QStringLiteral("colorPanel"));
    EXPECT_TRUE(colours->findChild<AlphaPicker *>());
    colours->close();
    EXPECT_FALSE(VFPreference::preferenceForKey(QStringLiteral("VTColorPanel"))->objectValue().toByteArray().isEmpty());
    EXPECT_EQ(router.validate(CommandIds::ShowColorPanel).state, CommandState::Check::Off);

    selection = {ShapedGraphic::make(QRectF(0, 0, 40, 20))};
    for (const QString &command : needSelection)
        EXPECT_TRUE(router.validate(command).enabled) << command.toStdString();
    for (const QString &command : styles)
        EXPECT_EQ(router.validate(command).state, CommandState::Check::Off) << command.toStdString();
}

TEST_F(ApplicationCommandsTest, TheSpellingToggleNegatesItsPreference)
{
    PreferencesController &preferences = PreferencesController::sharedPreferenceController();
    CommandRouter &router = delegate.router();
    const bool spelling = preferences.continuallyCheckSpelling();
    ASSERT_TRUE(router.perform(CommandIds::ToggleContinuousSpellChecking));
    EXPECT_EQ(preferences.continuallyCheckSpelling(), !spelling);
    EXPECT_EQ(router.validate(CommandIds::ToggleContinuousSpellChecking).state,
              !spelling ? CommandState::Check::On : CommandState::Check::Off);
}

TEST_F(ApplicationCommandsTest, QuittingForgetsCopiedGraphicsButKeepsText)
{
    int windowsTold = 0;
    delegate.hooks().windowsWillTerminate = [&] { ++windowsTold; };
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("plain words"));
    delegate.applicationWillTerminate();
    EXPECT_EQ(clipboard->text(), QStringLiteral("plain words"));

    auto *graphics = new QMimeData;
    graphics->setData(PasteboardTypes::GraphicsPasteboardType, QByteArray("bplist00"));
    clipboard->setMimeData(graphics);
    delegate.applicationWillTerminate();
    const QMimeData *left = clipboard->mimeData();
    EXPECT_FALSE(left && left->hasFormat(PasteboardTypes::GraphicsPasteboardType));
    EXPECT_EQ(windowsTold, 2);
}

TEST_F(ApplicationCommandsTest, FeedbackStartsAMailOrSaysWhereToWrite)
{
    QList<QUrl> mails;
    bool mailProgram = true;
    delegate.hooks().openExternalURL = [&](const QUrl &url) {
        mails << url;
        return mailProgram;
    };
    QStringList problems;
    delegate.hooks().presentError = [&](const Error &error) { problems << error.localizedFailureReason(); };
    ASSERT_TRUE(delegate.router().perform(CommandIds::SendFeedback));
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0].scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(mails[0].path(), TavloAppDelegate::FeedbackAddress);
    EXPECT_TRUE(problems.isEmpty());

    mailProgram = false;
    delegate.sendFeedback();
    ASSERT_EQ(problems.size(), 1) << "a mail that could not start is not reported as sent";
    EXPECT_TRUE(problems[0].contains(TavloAppDelegate::FeedbackAddress));
}

TEST_F(ApplicationCommandsTest, ThePreferencesCommandNeverOpensOntoThePresentationPage)
{
    PreferencesController &preferences = PreferencesController::sharedPreferenceController();
    preferences.addClientRecord({TavloAppDelegate::PresentationPreferencesIdentifier, QStringLiteral("Presentation"),
                                 {}, [](Error *) {
                                     auto page = std::make_unique<PreferenceClient>();
                                     page->setIdentifier(TavloAppDelegate::PresentationPreferencesIdentifier);
                                     return page;
                                 }});
    CommandRouter &router = delegate.router();
    ASSERT_TRUE(router.perform(CommandIds::ShowPreferences, TavloAppDelegate::PresentationPreferencesIdentifier));
    PreferencesWindow *window = preferences.preferencesWindow();
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(window->currentClient()->identifier(), TavloAppDelegate::PresentationPreferencesIdentifier)
        << "asked for by name, the page is shown";
    ASSERT_TRUE(router.perform(CommandIds::ShowPreferences));
    EXPECT_EQ(window->currentClient()->identifier(), window->clients().front()->identifier());

    const QString canvas = QStringLiteral("com.vantaworks.VantaTavlo.CanvasPreferences.Basic");
    window->selectClient(canvas);
    ASSERT_TRUE(router.perform(CommandIds::ShowPreferences));
    EXPECT_EQ(window->currentClient()->identifier(), canvas) << "any other page stays";
}

TEST(StartupDefaultsTest, TheAntiAliasingThresholdIsResetOnEveryStart)
{
    ensureApplication();
    Sandbox sandbox;
    VFPreference *threshold = VFPreference::preferenceForKey(QStringLiteral("AppleAntiAliasingThreshold"));
    threshold->setDoubleValue(4);
    ShellLoadActions::writeStartupDefaults();
    EXPECT_DOUBLE_EQ(threshold->doubleValue(), 0.01);
}

TEST(StartupDefaultsTest, TheColourPanelLoadActionReadsWhetherToOfferPencils)
{
    ensureApplication();
    Sandbox sandbox;
    VFPreference *pencils = VFPreference::preferenceForKey(QStringLiteral("ColorPaletteShouldIncludePencils"));
    struct Row
    {
        const char *name;
        QVariant stored;
        bool offered;
    };
    const Row rows[] = {{"off", false, false}, {"on", true, true}, {"unset: the system decides", QVariant(), true}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        pencils->setObjectValue(row.stored);
        LoadActionRegistry actions;
        ShellLoadActions::registerAll(actions);
        actions.runAll();
        EXPECT_EQ(ShellLoadActions::colorPanelIncludesPencils(), row.offered);
        // What the person sees: the panel's swatches list the pencils or not.
        ColorPanelWindow &panel = ColorPanelWindow::shared();
        panel.show(std::nullopt);
        ASSERT_TRUE(panel.picker());
        panel.picker()->selectTab(ColorFormat::Swatches);
        auto *swatches = panel.window()->findChild<ColorSwatchLists *>();
        ASSERT_TRUE(swatches);
        QStringList names;
        for (const QToolButton *header : swatches->headers())
            names.append(header->text());
        EXPECT_EQ(names.contains(QStringLiteral("Pencils")), row.offered) << names.join(u',').toStdString();
        EXPECT_TRUE(names.contains(QStringLiteral("Basic")));
        panel.hide();
    }
}

} // namespace

TEST_F(ApplicationCommandsTest, PrintAndExportCommandsNeedAFrontDocument)
{
    CommandRouter &router = delegate.router();
    for (const QString &command : {CommandIds::ExportDocument, CommandIds::PrintDocument, CommandIds::PrintCanvases})
        EXPECT_FALSE(router.validate(command).enabled) << command.toStdString();
    auto document = std::make_shared<VTTavloDocument>();
    VFWithoutUndo(document->undoManager(), [&] { document->portfolio()->addModel(); });
    controller.addDocument(document);
    for (const QString &command : {CommandIds::ExportDocument, CommandIds::PrintDocument, CommandIds::PrintCanvases})
        EXPECT_TRUE(router.validate(command).enabled) << command.toStdString();
    EXPECT_EQ(router.validate(CommandIds::PrintCanvases).title, document->printCanvasesMenuTitle());
}

TEST_F(ApplicationCommandsTest, DebuggingSwitchesFlipTheirSettingsAndTheSkewNeedsASelection)
{
    CommandRouter &router = delegate.router();
    auto stateOf = [&](const QString &identifier) { return router.validate(identifier).state; };
    const auto on = CommandState::Check::On;
    const auto off = CommandState::Check::Off;

    const bool tiling = !ImageFill::disableImageTilingPreference().boolValue();
    ASSERT_TRUE(router.perform(CommandIds::ToggleImageTiling));
    EXPECT_EQ(ImageFill::disableImageTilingPreference().boolValue(), tiling);
    EXPECT_EQ(stateOf(CommandIds::ToggleImageTiling), tiling ? off : on);
    router.perform(CommandIds::ToggleImageTiling);

    for (const auto &[identifier, read] :
         {std::pair<QString, std::function<bool()>> {CommandIds::ToggleImageTilingLogs,
                                                      [] { return ImageFill::imageTilingLogsPreference().boolValue(); }},
          {CommandIds::ToggleImageTileBorders, &ImageFill::imageTileBordersAreVisible},
          {CommandIds::ToggleImageTileInterpolation, &ImageFill::imageTileInterpolation}}) {
        SCOPED_TRACE(identifier.toStdString());
        const bool before = read();
        ASSERT_TRUE(router.perform(identifier));
        EXPECT_EQ(read(), !before);
        EXPECT_EQ(stateOf(identifier), before ? off : on);
        router.perform(identifier);
        EXPECT_EQ(read(), before);
    }

    EXPECT_FALSE(router.validate(CommandIds::ToggleGraphicSkew).enabled);
    const GraphicPtr a = ShapedGraphic::make(QRectF(0, 0, 10, 10));
    const GraphicPtr b = ShapedGraphic::make(QRectF(20, 0, 10, 10));
    b->setSkewByConvertingToBezierShape(true);
    selection = {a, b};
    EXPECT_EQ(stateOf(CommandIds::ToggleGraphicSkew), off) << "the first graphic's switch shows";
    ASSERT_TRUE(router.perform(CommandIds::ToggleGraphicSkew));
    EXPECT_TRUE(a->skewByConvertingToBezierShape());
    EXPECT_FALSE(b->skewByConvertingToBezierShape()) << "each graphic's switch is flipped on its own";
}
