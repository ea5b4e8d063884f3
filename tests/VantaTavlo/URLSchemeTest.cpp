// The application's URLs: the scheme test, the routing table, consent before anything that
// runs a script, changes a preference or sends a document away, and document links.
#include "support/AppTestSupport.h"

#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Documents/VTTavloDocument.h>
#include <VantaTavlo/Shell/ConnectedFolderRegistry.h>
#include <VantaTavlo/Shell/TavloAppDelegate.h>
#include <VantaTavlo/Shell/URLSchemeHandler.h>
#include <VantaTavlo/Shell/VantaLink.h>

#include <TavloUI/Controls/ApplicationHelp.h>

#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/Error.h>
#include <Vanta/UndoManager.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QDir>
#include <QtCore/QEventLoop>
#include <QtCore/QUrlQuery>
#include <QtCore/QTimer>

#include <gtest/gtest.h>

using namespace AppTestSupport;

namespace {

class ScriptedConsent : public ConsentProvider
{
public:
    bool answer = false;
    QList<ConsentRequest> asked;
    bool askConsent(const ConsentRequest &request) override
    {
        asked.append(request);
        return answer;
    }
};

/// A handler whose actions note what they did.
struct RecordingHandler
{
    RecordingHandler()
    {
        URLSchemeHandler::Actions &a = handler.actions();
        a.sendFeedback = [this] { done << QStringLiteral("feedback"); };
        a.showHelp = [this](const QString &query) { done << QStringLiteral("help:") + query; };
        a.changePreference = [this](const QString &key, const QString &value, Error *) {
            done << QStringLiteral("preference:%1=%2").arg(key, value);
            return true;
        };
        a.runScript = [this](const QUrl &) { done << QStringLiteral("run"); };
        a.installScript = [this](const QUrl &, Error *) {
            done << QStringLiteral("install");
            return true;
        };
        a.scriptCallback = [this](const QUrl &) { done << QStringLiteral("callback"); };
        a.setMask = [this](const QUrl &url) {
            done << QStringLiteral("mask:") + url.query();
            return false;
        };
        a.showPreferences = [this](const QString &pane) { done << QStringLiteral("preferences:") + pane; };
        a.openVantaLink = [this](const QUrl &) { done << QStringLiteral("link"); };
        handler.setConsentProvider(&consent);
    }

    URLSchemeHandler handler;
    ScriptedConsent consent;
    QStringList done;
};

TEST(URLSchemeTest, TheSchemesOfTheApplication)
{
    struct Row
    {
        const char *scheme;
        bool ours;
    };
    const std::vector<Row> rows {
        {"vantatavlo", true},      {"VantaTavlo", true},       {"com.vantaworks.vantatavlo", true},
        {"COM.VANTAWORKS.VANTATAVLO+beta", true},              {"vantatavlo+beta", false},
        {"http", false},           {"", false},                {"vantatavlox", false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.scheme);
        EXPECT_EQ(URLSchemeHandler::isVantaTavloURLScheme(QString::fromLatin1(row.scheme)), row.ours);
    }
}

TEST(URLSchemeTest, RoutingTable)
{
    struct Row
    {
        const char *name;
        const char *url;
        bool consentGiven;
        bool handled;
        QStringList done;
        int consentAsked;
        int errorCode; ///< 0: no error
    };
    const QString canvasPane = URLSchemeHandler::CanvasPreferencesIdentifier;
    const std::vector<Row> rows {
        {"help-with-query", "vantatavlo:///help?anchor=tools", false, true, {"help:anchor=tools"}, 0, 0},
        {"help-without-query", "VANTATAVLO:///help", false, true, {"help:"}, 0, 0},
        {"help-path-is-case-sensitive", "vantatavlo:///Help", false, false, {}, 0, URLErrors::UnsupportedURL},
        {"bundle-scheme-with-suffix", "com.vantaworks.vantatavlo+beta:///help", false, true, {"help:"}, 0, 0},
        {"short-scheme-with-suffix", "vantatavlo+beta:///help", false, false, {}, 0, URLErrors::UnsupportedURL},
        {"foreign-scheme", "https://example.org/help", false, false, {}, 0, URLErrors::UnsupportedURL},
        {"empty-path", "vantatavlo://", false, false, {}, 0, URLErrors::UnsupportedURL},
        {"set-mask-without-window", "vantatavlo:///set-mask?groupID=4", false, true, {"mask:groupID=4"}, 0, 0},
        {"canvas-settings", "vantatavlo:///open-canvas-settings", false, true, {"preferences:" + canvasPane}, 0, 0},
        {"script-callback", "vantatavlo:///vantajs-callback?id=1", false, true, {"callback"}, 0, 0},
        {"document-link", "vantatavlo:///open?doc=/tmp/x.tavlo&canvas.id=1", false, true, {"link"}, 0, 0},
        {"link-without-document", "vantatavlo:///open?canvas.id=1", false, false, {}, 0, URLErrors::UnsupportedURL},
        {"run-refused", "vantatavlo:///run?script=erase()", false, false, {}, 1, URLErrors::NotAllowed},
        {"run-allowed", "vantatavlo:///run?script=erase()", true, true, {"run"}, 1, 0},
        {"install-refused", "vantatavlo:///install?name=Tidy&script=x", false, false, {}, 1, URLErrors::NotAllowed},
        {"install-allowed", "vantatavlo:///install?name=Tidy&script=x", true, true, {"install"}, 1, 0},
        // A name that is no plain file name of the scripts folder is refused before anything is asked.
        {"install-into-a-parent-folder", "vantatavlo:///install?name=../Tidy.js&script=x", true, false, {}, 0,
         URLErrors::NotAllowed},
        {"install-into-a-subfolder", "vantatavlo:///install?name=a%2FTidy.js&script=x", true, false, {}, 0,
         URLErrors::NotAllowed},
        {"install-a-hidden-name", "vantatavlo:///install?name=..&script=x", true, false, {}, 0, URLErrors::NotAllowed},
        {"install-without-name", "vantatavlo:///install?script=x", true, false, {}, 0, URLErrors::NotAllowed},
        {"install-without-script", "vantatavlo:///install?name=Tidy", true, false, {}, 0, URLErrors::NotAllowed},
        {"preference-refused", "vantatavlo:///change-preference?key=PresentationHighlightWidth&value=3", false,
         false, {}, 1, URLErrors::NotAllowed},
        {"preference-allowed", "vantatavlo:///change-preference?key=PresentationHighlightWidth&value=3", true, true,
         {"preference:PresentationHighlightWidth=3"}, 1, 0},
        {"preference-not-listed", "vantatavlo:///change-preference?key=ShapeSearchPaths&value=/tmp", true, false,
         {}, 0, URLErrors::NotAllowed},
        {"feedback-refused", "vantatavlo:///contact-vanta", false, false, {}, 1, URLErrors::NotAllowed},
        {"feedback-allowed", "vantatavlo:///contact-vanta", true, true, {"feedback"}, 1, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        RecordingHandler recording;
        recording.consent.answer = row.consentGiven;
        Error error;
        EXPECT_EQ(recording.handler.openURL(QUrl(QString::fromLatin1(row.url)), QStringLiteral("tester"), &error),
                  row.handled);
        EXPECT_EQ(recording.done, row.done);
        EXPECT_EQ(recording.consent.asked.size(), row.consentAsked);
        EXPECT_EQ(error.code(), row.errorCode);
        if (row.errorCode == URLErrors::UnsupportedURL) {
            EXPECT_EQ(error.localizedDescription(), QStringLiteral("Invalid URL"));
        }
    }
}

TEST(URLSchemeTest, ConsentShowsWhatWillHappenAndHeadlessRefuses)
{
    RecordingHandler recording;
    recording.consent.answer = false;
    recording.handler.openURL(QUrl(QStringLiteral("vantatavlo:///run?script=app.quit()")), {}, nullptr);
    ASSERT_EQ(recording.consent.asked.size(), 1);
    EXPECT_EQ(recording.consent.asked[0].kind, ConsentRequest::Kind::RunScript);
    EXPECT_EQ(recording.consent.asked[0].detail, QStringLiteral("app.quit()"));
    EXPECT_TRUE(recording.consent.asked[0].summary.contains(QLatin1String("an unknown program")));

    // Without a consent provider nothing unsafe happens, and no error pointer is fine.
    URLSchemeHandler bare;
    bool ran = false;
    bare.actions().runScript = [&](const QUrl &) { ran = true; };
    EXPECT_FALSE(bare.openURL(QUrl(QStringLiteral("vantatavlo:///run?script=x")), {}, nullptr));
    EXPECT_FALSE(bare.openURL(QUrl(QStringLiteral("gopher:///run")), {}, nullptr));
    EXPECT_FALSE(ran);

    // The application's own handler changes no preference without consent.
    Sandbox sandbox;
    VTDocumentController controller;
    TavloAppDelegate delegate(controller);
    const QString key = QStringLiteral("PresentationHighlightWidth");
    EXPECT_FALSE(delegate.openURL(QUrl(QStringLiteral("vantatavlo:///change-preference?key=%1&value=9").arg(key)),
                                  {}, nullptr));
    EXPECT_FALSE(VFPreference::preferenceForKey(key)->hasNonDefaultValue());
}

TEST(URLSchemeTest, TheApplicationsHelpLinkShowsTheApplicationsHelp)
{
    Sandbox sandbox;
    VTDocumentController controller;
    TavloAppDelegate delegate(controller);
    QStringList asked;
    ApplicationHelp::setPresenter([&](const QString &anchor, QWidget *) { asked << anchor; });
    EXPECT_TRUE(delegate.openURL(QUrl(QStringLiteral("vantatavlo:///help?anchor:exporting")), {}, nullptr));
    EXPECT_TRUE(delegate.openURL(QUrl(QStringLiteral("vantatavlo:///help")), {}, nullptr));
    ApplicationHelp::setPresenter({});
    EXPECT_EQ(asked, (QStringList {QStringLiteral("anchor:exporting"), QString()}));
}

TEST(VantaLinkTest, LinksFindTheirDocumentInAConnectedFolderThatMoved)
{
    Sandbox sandbox;
    ConnectedFolderRegistry registry(ConnectedFolderRegistry::ApplicationScheme, {ConnectedFolderUse::LinkedDocuments});
    const QString original = sandbox.path(QStringLiteral("work/Plans"));
    ASSERT_TRUE(QDir().mkpath(original + QStringLiteral("/floors")));
    ASSERT_TRUE(writeDocument(original + QStringLiteral("/floors/ground.tavlo"), 1));
    ASSERT_TRUE(registry.addFolder(original, {ConnectedFolderUse::LinkedDocuments}));
    const QUrl link = VantaLink::makeLink(original + QStringLiteral("/floors/ground.tavlo"), 7, {}, &registry);
    EXPECT_EQ(QUrlQuery(link).queryItemValue(VTVantaLinkQueryName::PathInFolder), QStringLiteral("floors/ground.tavlo"));
    EXPECT_EQ(QUrlQuery(link).queryItemValue(VTVantaLinkQueryName::FolderName), QStringLiteral("Plans"));

    // The folder goes elsewhere (another computer) and is connected there.
    const QString moved = sandbox.path(QStringLiteral("elsewhere/Plans"));
    ASSERT_TRUE(QDir().mkpath(sandbox.path(QStringLiteral("elsewhere"))));
    ASSERT_TRUE(QDir().rename(original, moved));
    registry.removeFolder(original);
    ASSERT_TRUE(registry.addFolder(moved, {ConnectedFolderUse::LinkedDocuments}));
    EXPECT_EQ(VantaLink::fileForLink(link, registry, ConnectedFolderUse::LinkedDocuments),
              moved + QStringLiteral("/floors/ground.tavlo"));

    // A path within the folder never leads out of it.
    ASSERT_TRUE(writeDocument(sandbox.path(QStringLiteral("elsewhere/secret.tavlo")), 1));
    for (const char *hostile : {"../secret.tavlo", "floors/../../secret.tavlo", "/etc/passwd"}) {
        QUrl bad = link;
        QUrlQuery query(bad);
        query.removeAllQueryItems(VTVantaLinkQueryName::PathInFolder);
        query.addQueryItem(VTVantaLinkQueryName::PathInFolder, QString::fromLatin1(hostile));
        bad.setQuery(query);
        EXPECT_TRUE(VantaLink::fileForLink(bad, registry, ConnectedFolderUse::LinkedDocuments).isEmpty()) << hostile;
    }
    // A document outside every connected folder is named by its path only.
    const QUrl plain = VantaLink::makeLink(sandbox.path(QStringLiteral("elsewhere/secret.tavlo")), {}, {}, &registry);
    EXPECT_FALSE(QUrlQuery(plain).hasQueryItem(VTVantaLinkQueryName::PathInFolder));
}

TEST(VantaLinkTest, Identifiers)
{
    struct Row
    {
        const char *text;
        std::optional<qint64> value;
    };
    const std::vector<Row> rows {
        {"42", 42},           {"+42", 42},  {"-7", -7},  {"9223372036854775807", INT64_MAX},
        {"9223372036854775808", std::nullopt}, {" 4", std::nullopt}, {"0x10", std::nullopt},
        {"", std::nullopt},   {"+", std::nullopt}, {"4a", std::nullopt},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(VantaLink::parseIdentifier(QString::fromLatin1(row.text)), row.value);
    }
}

TEST(VantaLinkTest, TargetsFollowTheLastCanvasAndTheParsablePiecesOfTheSelection)
{
    VTTavloDocument document;
    VFWithoutUndo(document.undoManager(), [&] {
        document.portfolio()->addModel();
        document.portfolio()->addModel();
    });
    const int first = document.portfolio()->models()[0]->uniqueID();
    const int second = document.portfolio()->models()[1]->uniqueID();
    struct Row
    {
        const char *name;
        QString query;
        int canvas; ///< -1: none
        bool hasSelection;
    };
    const std::vector<Row> rows {
        {"canvas", QStringLiteral("canvas.id=%1").arg(second), 1, false},
        {"plus-sign", QStringLiteral("canvas.id=+%1").arg(second), 1, false},
        {"second-item-decides", QStringLiteral("canvas.id=%1&canvas.id=%2").arg(second).arg(first), 0, false},
        {"second-names-nothing", QStringLiteral("canvas.id=%1&canvas.id=999").arg(first), -1, false},
        {"unparsable-keeps-earlier", QStringLiteral("canvas.id=%1&canvas.id=0x1").arg(first), 0, false},
        {"selection-with-value", QStringLiteral("canvas.id=%1&selection=1,x,2").arg(first), 0, true},
        {"empty-selection-clears", QStringLiteral("canvas.id=%1&selection=").arg(first), 0, true},
        {"selection-without-value-keeps", QStringLiteral("canvas.id=%1&selection").arg(first), 0, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QUrl url(QStringLiteral("vantatavlo:///open?doc=/tmp/d.tavlo&") + row.query);
        ASSERT_TRUE(VantaLink::isVantaLink(url));
        const VantaLinkTarget target = VantaLink::resolveTarget(url, document);
        EXPECT_EQ(target.canvas, row.canvas < 0 ? nullptr : document.portfolio()->models()[row.canvas].get());
        EXPECT_EQ(target.hasSelection, row.hasSelection);
        EXPECT_TRUE(target.graphics.empty());
    }
}

TEST(VantaLinkTest, OpeningALinkOpensTheDocumentAndShowsItsCanvas)
{
    Sandbox sandbox;
    const QString path = sandbox.path(QStringLiteral("linked.tavlo"));
    ASSERT_TRUE(writeDocument(path, 2));
    VTDocumentController controller;
    controller.setAutosaveFolder(sandbox.autosaveFolder());
    TavloAppDelegate delegate(controller);

    // The canvas IDs come from the file as read.
    auto probe = controller.openDocument(path, false, nullptr);
    ASSERT_TRUE(probe);
    const int secondID = probe->portfolio()->models()[1]->uniqueID();
    controller.closeDocument(probe);

    int shown = 0;
    delegate.hooks().showLinkTarget = [&](VTTavloDocument &document, const VantaLinkTarget &target) {
        ++shown;
        EXPECT_EQ(target.canvas, document.portfolio()->models()[1].get());
    };
    const QUrl link = VantaLink::makeLink(path, secondID);
    EXPECT_TRUE(VantaLink::isVantaLink(link));
    Error error;
    ASSERT_TRUE(delegate.openURL(link, {}, &error)) << error.toString().toStdString();
    EXPECT_EQ(shown, 0) << "the link opens on the next turn of the event loop";
    QEventLoop loop;
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(controller.documents().size(), 1u);

    // A link whose file is gone asks for it; no answer means nothing happens and no error.
    int prompts = 0;
    delegate.hooks().promptForLinkedFile = [&](const QUrl &) {
        ++prompts;
        return QString();
    };
    EXPECT_TRUE(delegate.openVantaLink(VantaLink::makeLink(sandbox.path(QStringLiteral("gone.tavlo")), 1), &error));
    EXPECT_EQ(prompts, 1);
}

} // namespace
