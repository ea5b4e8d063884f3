/*
 * Checks that a Link survives being written to a property list and read back, that following it
 * reaches the right handler, and that file references are found relative to their document.
 * Following goes to a RecordingController when one is passed, which notes the calls in order and
 * opens or runs nothing. Without one, a URL goes to the opener registered on Link, while the
 * scripts and jumps tried here fail with an error. The opener and the switch for running actions
 * are set for all links at once, so a test sets them before it follows any.
 */
#include "support/ModelFixture.h"
#include "support/TestGraphic.h"

#include <TavloShapes/Actions/Link.h>
#include <TavloShapes/Actions/ScriptActionTrust.h>
#include <TavloShapes/Actions/LinkWindowController.h>
#include <TavloShapes/ModelErrors.h>

#include <Vanta/Error.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The calls that return a result report success, so a failure seen by a test was decided by Link
// itself. Errors are noted without their text; the tests read that from the Error they pass in.
struct RecordingController : LinkWindowController
{
    QStringList calls;
    void setActivatedLinkGraphic(Graphic *) override { calls << "activated"; }
    void performJump(const DocumentJump &) override { calls << "jump"; }
    void performHideShowLayers(const LayersActionLink &) override { calls << "layers"; }
    bool openURL(const QUrl &url, Error *) override
    {
        calls << "open " + url.toString();
        return true;
    }
    bool performPluginAction(const QString &plugin, const QString &action, Graphic *, Error *) override
    {
        calls << "plugin " + plugin + "." + action;
        return true;
    }
    bool runScriptAction(const QString &source, Graphic *, Error *) override
    {
        calls << "script " + source;
        return true;
    }
    void displayError(const Error &) override { calls << "error"; }
};

} // namespace

TEST(Link, ValuesEqualityAndPropertyLists)
{
    ModelFixture f;
    auto shape = TestGraphic::make();
    VFWithoutUndo(&f.undo, [&] { f.canvas->addGraphic(shape); });
    VTModelPtr canvas = f.portfolio.models().front();
    LayersActionLink layers(f.canvas->layers());
    // front() requires that the canvas has at least one layer.
    layers.layerActionItems().front().setType(LayerActionType::Toggle);

    struct Case
    {
        const char *name;
        Link link;
        VTLinkType type;
    };
    // The checks after the loop pick entries by index, such as 4 for the script source and 7 for
    // the jump to a graphic, so a new entry belongs at the end.
    const std::vector<Case> cases = {
        {"none", Link(), VTLinkType::None},
        {"url", Link::withURLString(QStringLiteral("example.org/a b")), VTLinkType::URL},
        {"file", Link::withFileReference(VTFileReference::withRelativePath(QStringLiteral("notes.txt"))), VTLinkType::File},
        {"script", Link::withScript(QStringLiteral("beep")), VTLinkType::Script},
        {"script source", Link::withScriptSource(QStringLiteral("beep")), VTLinkType::ScriptSource},
        {"javascript", Link::withScript(QStringLiteral("beep"), Link::JavaScriptLanguage), VTLinkType::Script},
        {"javascript source", Link::withScriptSource(QStringLiteral("beep"), Link::JavaScriptLanguage),
         VTLinkType::ScriptSource},
        {"jump to graphic", Link::withDocumentJump(DocumentJump::toGraphic(shape)), VTLinkType::Jump},
        {"jump to canvas", Link::withDocumentJump(DocumentJump(canvas, CanvasJumpRegion::EntireCanvas)), VTLinkType::Jump},
        {"jump to point", Link::withDocumentJump(DocumentJump::toPoint(canvas, QPointF(3, 4))), VTLinkType::Jump},
        {"next canvas", Link::withPlaceholderType(VTLinkType::Jump), VTLinkType::Jump},
        {"layers", Link::withLayersActionLink(layers), VTLinkType::Layers},
        {"plugin", Link::withJavascriptPlugin(QStringLiteral("org.example.p"), QStringLiteral("run")),
         VTLinkType::AutomationAction},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.link.linkType(), c.type);
        const PlistDictionary plist = c.link.propertyListRepresentation();
        std::optional<Link> read = Link::fromPropertyList(plist, &f.portfolio);
        ASSERT_TRUE(read);
        EXPECT_EQ(*read, c.link);
        // Writing the link again must give the same list, so loading and saving changes nothing.
        EXPECT_EQ(read->propertyListRepresentation(), plist);
        // Each pair is compared once, 13 * 12 / 2 = 78 in all, so that links differing in one
        // respect, such as the language of a script, are shown to be unequal.
        for (size_t j = i + 1; j < cases.size(); ++j)
            EXPECT_FALSE(c.link == cases[j].link) << cases[j].name;
    }
    // The raw text of a URL is kept; the two script kinds differ.
    EXPECT_EQ(cases[1].link.urlString(), QStringLiteral("example.org/a b"));
    EXPECT_EQ(cases[1].link.url().host(), QStringLiteral("example.org"));
    EXPECT_EQ(cases[3].link.scriptSource(), QString());
    EXPECT_EQ(cases[4].link.scriptSource(), QStringLiteral("beep"));
    // Neither an unknown number nor a number stored as text is accepted; both give no link instead
    // of a default one.
    EXPECT_FALSE(Link::fromPropertyList({{QStringLiteral("LinkType"), 99}}, nullptr));
    EXPECT_FALSE(Link::fromPropertyList({{QStringLiteral("LinkType"), QStringLiteral("0")}}, nullptr));

    // A script stored without a language was written for another system; new ones are JavaScript.
    EXPECT_FALSE(cases[4].link.isJavaScript());
    EXPECT_FALSE(cases[4].link.propertyListRepresentation().contains(u"ScriptLanguage")) << "older files stay as they were";
    EXPECT_TRUE(cases[6].link.isJavaScript());
    EXPECT_TRUE(Link::withPlaceholderType(VTLinkType::ScriptSource).isJavaScript());

    // A jump whose graphic went away is no longer valid, but is kept.
    Link jump = cases[7].link;
    // The local variable still holds the shape, so the jump turns invalid because the shape left
    // the canvas, not because it was destroyed.
    VFWithoutUndo(&f.undo, [&] { f.canvas->removeGraphic(shape); });
    EXPECT_FALSE(jump.documentJump());
    EXPECT_TRUE(jump.notValidatedDocumentJump());
}

TEST(Link, FollowingCallsTheControllerOrReportsWhyNot)
{
    ModelFixture f;
    QStringList opened;
    Link::setURLOpener([&](const QUrl &url) {
        opened << url.toString();
        return true;
    });
    VTModelPtr canvas = f.portfolio.models().front();
    struct Case
    {
        const char *name;
        Link link;
        bool withController;
        bool succeeds;
        QStringList calls;
    };
    // With a controller each list begins with activated, even when the action then fails, and a
    // failure is both shown through displayError and returned in the Error. Without one, the URL
    // still opens through the registered opener, while the script and the jump fail.
    const std::vector<Case> cases = {
        {"url alone", Link::withURLString("https://example.org"), false, true, {}},
        {"url", Link::withURLString("https://example.org"), true, true, {"activated", "open https://example.org"}},
        {"script of another language", Link::withScriptSource("beep"), true, false, {"activated", "error"}},
        {"javascript", Link::withScript("beep", Link::JavaScriptLanguage), true, true, {"activated", "script beep"}},
        {"javascript alone", Link::withScript("beep", Link::JavaScriptLanguage), false, false, {}},
        {"jump", Link::withDocumentJump(DocumentJump(canvas, CanvasJumpRegion::AsIs)), true, true, {"activated", "jump"}},
        {"jump alone", Link::withPlaceholderType(VTLinkType::Jump), false, false, {}},
        {"layers", Link::withLayersActionLink(LayersActionLink(f.canvas->layers())), true, true, {"activated", "layers"}},
        {"plugin", Link::withJavascriptPlugin("p", "a"), true, true, {"activated", "plugin p.a"}},
        {"empty file", Link::withPlaceholderType(VTLinkType::File), true, false, {"activated", "error"}},
    };
    // Has to be on before the loop, or the JavaScript rows would be refused like the last check of
    // this test.
    ScriptActionTrust::setAllowRunningActionsOnObjects(true);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecordingController controller;
        Error error;
        EXPECT_EQ(c.link.followLinkForGraphic(nullptr, c.withController ? &controller : nullptr, &error), c.succeeds);
        EXPECT_EQ(controller.calls, c.calls);
        if (!c.succeeds) {
            EXPECT_EQ(error.domain(), TavloShapesErrors::Domain);
        }
    }
    // Just the row without a controller came here; with one, the same URL went to the controller's
    // openURL.
    EXPECT_EQ(opened, QStringList{"https://example.org"});
    Link::setURLOpener([](const QUrl &) { return false; });
    // Switched off, a JavaScript action runs nothing and says so.
    ScriptActionTrust::setAllowRunningActionsOnObjects(false);
    RecordingController controller;
    Error error;
    // The list below has no script entry: the switch stops the action before the controller is
    // asked to run it.
    EXPECT_FALSE(Link::withScript("beep", Link::JavaScriptLanguage).followLinkForGraphic(nullptr, &controller, &error));
    EXPECT_EQ(controller.calls, (QStringList {"activated", "error"}));
    EXPECT_TRUE(error.localizedFailureReason().contains(QStringLiteral("turned off"))) << error.toString().toStdString();
}

TEST(Link, FileReferencesResolveBesideTheDocument)
{
    QTemporaryDir dir;
    // The document itself is not created, only its folder, since resolving needs just the path.
    const QString documentPath = dir.filePath(QStringLiteral("docs/plan.tavlo"));
    QDir().mkpath(dir.filePath(QStringLiteral("docs/files")));
    QFile file(dir.filePath(QStringLiteral("docs/files/a.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    Error error;
    // The reference is made relative to the document's folder docs, so docs/files/a.txt becomes
    // files/a.txt.
    VTFileReference ref = VTFileReference::withURL(QUrl::fromLocalFile(file.fileName()), &error,
                                                   QUrl::fromLocalFile(documentPath));
    EXPECT_EQ(ref.relativePath(), QStringLiteral("files/a.txt"));
    EXPECT_EQ(ref.fileURL(QUrl::fromLocalFile(documentPath)).toLocalFile(), file.fileName());
    // Moved together with the document: found relative to its new place.
    QDir().rename(dir.filePath(QStringLiteral("docs")), dir.filePath(QStringLiteral("moved")));
    // After the rename nothing is left at the old path, so the file can be found just through its
    // relative one.
    EXPECT_EQ(ref.fileURL(QUrl::fromLocalFile(dir.filePath(QStringLiteral("moved/plan.tavlo")))).toLocalFile(),
              dir.filePath(QStringLiteral("moved/files/a.txt")));
    EXPECT_EQ(VTFileReference::fromPropertyList(ref.propertyListRepresentation()), ref);
    // A web address is no file, which gives a null reference and an error code at once instead of
    // a reference that cannot be resolved later.
    EXPECT_TRUE(VTFileReference::withURL(QUrl(QStringLiteral("https://example.org/x")), &error).isNull());
    EXPECT_EQ(error.code(), TavloShapesErrors::FileReferenceInvalid);
}
