// A vantatavlo:/run link asks first: the alert shows the script's source, who sent it (for a
// document's link, the document) and the link, and the script runs only after Allow. The tests
// run themselves again under xvfb-run with the xcb platform (offscreen nothing is ever asked);
// the child clicks the buttons and keeps pictures of the alert, light and dark, and closes the
// alert from its window as a window manager does.
#include "support/ScriptWindowFixture.h"
#include "support/WindowManagerClose.h"

#include <VantaTavlo/Documents/VTTavloDocument.h>
#include <VantaTavlo/Scripting/ScriptContexts.h>
#include <VantaTavlo/Scripting/ScriptCopyText.h>
#include <VantaTavlo/Scripting/ScriptHost.h>
#include <VantaTavlo/Scripting/ScriptPlugIns.h>
#include <VantaTavlo/Shell/ApplicationLinks.h>
#include <VantaTavlo/Shell/ConsentDialog.h>
#include <VantaTavlo/Shell/LinkOpening.h>
#include <VantaTavlo/Shell/URLSchemeHandler.h>

#include <VantaTavlo/Window/TavloWindowController.h>
#include <VantaTavlo/Window/VTWindow.h>

#include <TavloShapes/Actions/Link.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloUI/PaletteControls/PaletteColors.h>

#include <Vanta/Error.h>
#include <Vanta/UndoManager.h>

#include <QtCore/QDir>
#include <QtCore/QStandardPaths>
#include <QtCore/QTimer>
#include <QtCore/QUrlQuery>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPlainTextEdit>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr const char *ChildVariable = "VT_SCRIPTING_CONSENT_CHILD";

class OneDocumentHost : public ScriptHost
{
public:
    explicit OneDocumentHost(std::shared_ptr<VTAbstractDocument> document) : m_document(std::move(document)) {}
    std::vector<std::shared_ptr<VTAbstractDocument>> documents() const override { return {m_document}; }
    std::shared_ptr<VTAbstractDocument> openDocument(const QString &, Error *) override { return nullptr; }
    std::shared_ptr<VTAbstractDocument> newDocument(const QString &, Error *) override { return nullptr; }
    bool openURL(const QUrl &, Error *) override { return false; }

private:
    std::shared_ptr<VTAbstractDocument> m_document;
};

struct Seen
{
    QString source;
    QString informative;
};

/// When an alert with `button` is up: keeps what it shows and a picture, then clicks `button`.
void answerAlert(const QString &button, const QString &picture, Seen &seen)
{
    QTimer::singleShot(300, [button, picture, &seen] {
        auto *alert = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QAbstractButton *clicked = nullptr;
        for (QAbstractButton *candidate : alert ? alert->buttons() : QList<QAbstractButton *> {})
            if (candidate->text() == button)
                clicked = candidate;
        if (!clicked) {
            answerAlert(button, picture, seen);
            return;
        }
        if (auto *source = alert->findChild<QPlainTextEdit *>(QStringLiteral("scriptSource")))
            seen.source = source->toPlainText();
        seen.informative = alert->informativeText();
        if (!picture.isEmpty())
            alert->grab().save(picture);
        QTest::mouseClick(clicked, Qt::LeftButton);
    });
}

/// When an alert is up: presses Escape in it, as a person who wants none of it does.
void escapeAlert(bool &pressed)
{
    QTimer::singleShot(300, [&pressed] {
        auto *alert = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!alert) {
            escapeAlert(pressed);
            return;
        }
        pressed = true;
        QTest::keyClick(alert, Qt::Key_Escape);
    });
}

/// When the question about a script is up on the screen: asks its window to close, as the window
/// manager does for its close button or Alt+F4. Should the window not take the request, Escape
/// answers the question so that the test goes on, and `asked` stays false.
void closeQuestionFromItsWindow(bool &asked)
{
    QTimer::singleShot(300, [&asked] {
        auto *alert = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!alert || !alert->findChild<QPlainTextEdit *>(QStringLiteral("scriptSource")) || !alert->windowHandle()
            || !alert->windowHandle()->isExposed()) {
            closeQuestionFromItsWindow(asked);
            return;
        }
        asked = WindowManagerClose::request(alert);
        if (!asked)
            QTest::keyClick(alert, Qt::Key_Escape);
    });
}

/// A vantatavlo:/run link (or, with `path` "/install", an install link) carrying `script`, with
/// `extra` query items.
QUrl scriptLink(const QString &script, const QString &path = QStringLiteral("/run"),
                const QList<std::pair<QString, QString>> &extra = {})
{
    QUrl url(QStringLiteral("vantatavlo://") + path);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("script"), QString::fromUtf8(QUrl::toPercentEncoding(script)));
    for (const auto &[key, value] : extra)
        query.addQueryItem(key, value);
    url.setQuery(query);
    return url;
}

/// A vantatavlo:/run link that runs `script`.
QUrl runLink(const QString &script)
{
    return scriptLink(script);
}

const QString MakeSent = QStringLiteral("app.make(\"shape\", {at: document.canvases[0], properties: {name: \"sent\"}})");

/// Runs `checks` in a child under xvfb-run (offscreen nothing is ever asked).
void runUnderXvfb(const char *testName, const std::function<void()> &checks)
{
    if (std::getenv(ChildVariable)) {
        checks();
        return;
    }
    if (QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty())
        GTEST_SKIP() << "xvfb-run is needed (package xvfb)";
    AppTestSupport::ensureApplication();
    const AppTestSupport::ChildRun child = AppTestSupport::runUnderXvfb(ChildVariable, QString::fromLatin1(testName));
    EXPECT_EQ(child.exitCode, 0) << child.output.toStdString();
    EXPECT_TRUE(child.output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << child.output.toStdString();
}

/// A new document of one canvas and the links' handler wired to it as the application wires
/// them: each script it is asked to run is asked about in the consent dialog first.
struct LinksOnADocument
{
    LinksOnADocument()
    {
        urls.setConsentProvider(&consent);
        contexts.installURLActions(urls, {});
    }

    std::shared_ptr<VTTavloDocument> document = AppTestSupport::newDocument(AppTestSupport::titledCanvases(1));
    OneDocumentHost host {document};
    ScriptContexts contexts {host};
    URLSchemeHandler urls;
    ConsentDialog consent;
    VTModel *canvas = document->portfolio()->models().front().get();
};

void runChecks()
{
    AppTestSupport::ensureApplication();
    ASSERT_TRUE(ConsentDialog::canAsk());
    LinksOnADocument links;
    URLSchemeHandler &urls = links.urls;
    VTModel *canvas = links.canvas;
    const QString script = MakeSent;
    const QUrl url = runLink(script);

    Seen refused;
    answerAlert(QStringLiteral("Don't Allow"), QStringLiteral(VT_BINARY_DIR "/tests/ScriptingConsent-light.png"), refused);
    Error error;
    EXPECT_FALSE(urls.openURL(url, QStringLiteral("Web Browser"), &error));
    EXPECT_EQ(refused.source, script);
    EXPECT_TRUE(refused.informative.contains(QLatin1String("Web Browser"))) << refused.informative.toStdString();
    EXPECT_EQ(canvas->graphics().size(), 0u) << "refused: nothing ran";

    // Escape refuses, as Don't Allow does.
    bool escaped = false;
    escapeAlert(escaped);
    EXPECT_FALSE(urls.openURL(url, QStringLiteral("Web Browser"), &error));
    EXPECT_TRUE(escaped);
    EXPECT_EQ(canvas->graphics().size(), 0u) << "escaped: nothing ran";

    QApplication::setPalette(PaletteColors::darkPalette());
    Seen allowed;
    answerAlert(QStringLiteral("Allow"), QStringLiteral(VT_BINARY_DIR "/tests/ScriptingConsent-dark.png"), allowed);
    EXPECT_TRUE(urls.openURL(url, QStringLiteral("Web Browser"), &error)) << error.localizedDescription().toStdString();
    EXPECT_EQ(allowed.source, script);
    ASSERT_EQ(canvas->graphics().size(), 1u) << "allowed: the script ran";
    EXPECT_EQ(canvas->graphics().front()->graphicName(), QStringLiteral("sent"));
}

TEST(ScriptingConsentTest, ALinksScriptRunsOnlyAfterTheUserAllowsIt)
{
    runUnderXvfb("ScriptingConsentTest.ALinksScriptRunsOnlyAfterTheUserAllowsIt", runChecks);
}

// Closing the question from its window (the window manager's close button, Alt+F4) is Don't
// Allow, for a script to run and one to install: nothing runs or is installed, the document is
// unchanged, and the application goes on (it asks again, and Allow then runs the script).
TEST(ScriptingConsentTest, ClosingTheQuestionFromItsWindowRefusesTheScript)
{
    runUnderXvfb("ScriptingConsentTest.ClosingTheQuestionFromItsWindowRefusesTheScript", [] {
        AppTestSupport::ensureApplication();
        ASSERT_TRUE(ConsentDialog::canAsk());
        LinksOnADocument links;
        URLSchemeHandler &urls = links.urls;
        VTModel *canvas = links.canvas;
        const QDir plugIns(ScriptPlugIns::folder());
        const auto installed = [&plugIns] { return plugIns.entryList(QDir::Files); };

        const struct
        {
            const char *name;
            QUrl link;
        } rows[] = {
            {"run", runLink(MakeSent)},
            {"install", scriptLink(MakeSent, QStringLiteral("/install"), {{QStringLiteral("name"), QStringLiteral("Sent")}})},
        };
        for (const auto &row : rows) {
            SCOPED_TRACE(row.name);
            bool asked = false;
            closeQuestionFromItsWindow(asked);
            Error error;
            EXPECT_FALSE(urls.openURL(row.link, QStringLiteral("Web Browser"), &error));
            EXPECT_TRUE(asked) << "the alert's window takes the window manager's close request";
            EXPECT_EQ(error.code(), URLErrors::NotAllowed) << error.localizedDescription().toStdString();
            EXPECT_EQ(canvas->graphics().size(), 0u) << "nothing ran";
            EXPECT_FALSE(links.document->undoManager()->canUndo()) << "the document is unchanged";
            EXPECT_EQ(installed(), QStringList {}) << "nothing was installed";
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the question is gone";
        }

        Seen allowed;
        answerAlert(QStringLiteral("Allow"), {}, allowed);
        Error error;
        EXPECT_TRUE(urls.openURL(runLink(MakeSent), QStringLiteral("Web Browser"), &error))
            << error.localizedDescription().toStdString();
        EXPECT_EQ(allowed.source, MakeSent) << "the next question shows its script";
        EXPECT_EQ(canvas->graphics().size(), 1u) << "allowed, the script runs";
    });
}

class ScriptingConsentWindowTest : public ScriptWindowFixture
{
};

// A click on a graphic whose action is a run link: the question names the document the link is
// in, a refusal is shown on the window, and Allow runs the script.
TEST_F(ScriptingConsentWindowTest, ADocumentsRunLinkNamesTheDocumentAndARefusalIsShown)
{
    runUnderXvfb("ScriptingConsentWindowTest.ADocumentsRunLinkNamesTheDocumentAndARefusalIsShown", [this] {
        ASSERT_TRUE(ConsentDialog::canAsk());
        std::shared_ptr<VTTavloDocument> document;
        TavloWindowController *controller = showMaking(document, QStringLiteral(
            "app.make('shape', {at: document.canvases[0], properties: {name: 'button', origin: [100, 100], size: [80, 40], "
            "URL: %1}})").arg(ScriptCopyText::literal(runLink(MakeSent).toString(QUrl::FullyEncoded))));
        ASSERT_TRUE(controller);
        // Wired as the application wires them: click actions ask first, then the application's
        // own links go to its URL handler, which asks about the script.
        URLSchemeHandler urls;
        ConsentDialog consent;
        urls.setConsentProvider(&consent);
        ScriptContexts contexts(host);
        contexts.installURLActions(urls, {});
        LinkOpening::install();
        ApplicationLinks links([&urls](const QUrl &url, const QString &origin, Error *error) {
            return urls.openURL(url, origin, error);
        });
        VTModel *canvas = document->portfolio()->models().front().get();
        const QString name = document->displayName();

        Seen asked;
        Seen refused;
        answerAlert(QStringLiteral("Open"), {}, asked);
        answerAlert(QStringLiteral("Don't Allow"), {}, refused);
        EXPECT_FALSE(controller->followLinkAtPoint(QPointF(140, 120)));
        EXPECT_EQ(refused.source, MakeSent);
        EXPECT_TRUE(refused.informative.contains(name)) << refused.informative.toStdString();
        EXPECT_FALSE(refused.informative.contains(QStringLiteral("unknown program")));
        EXPECT_EQ(canvas->graphics().size(), 1u) << "refused: nothing ran";
        const QList<QMessageBox *> boxes = controller->window()->findChildren<QMessageBox *>(QStringLiteral("actionError"));
        ASSERT_EQ(boxes.size(), 1) << "the refusal is shown, once";
        QMessageBox *shown = boxes.front();
        EXPECT_EQ(shown->text(), QStringLiteral("The request was not allowed."));
        EXPECT_TRUE(shown->informativeText().contains(name)) << shown->informativeText().toStdString();
        delete shown;

        // The question closed from its window refuses too.
        bool closed = false;
        answerAlert(QStringLiteral("Open"), {}, asked);
        closeQuestionFromItsWindow(closed);
        EXPECT_FALSE(controller->followLinkAtPoint(QPointF(140, 120)));
        EXPECT_TRUE(closed) << "the question's window takes the window manager's close request";
        EXPECT_EQ(canvas->graphics().size(), 1u) << "closed: nothing ran";
        const QList<QMessageBox *> refusals = controller->window()->findChildren<QMessageBox *>(QStringLiteral("actionError"));
        ASSERT_EQ(refusals.size(), 1) << "the refusal is shown, once";
        delete refusals.front();

        Seen allowed;
        answerAlert(QStringLiteral("Open"), {}, asked);
        answerAlert(QStringLiteral("Allow"), {}, allowed);
        EXPECT_TRUE(controller->followLinkAtPoint(QPointF(140, 120)));
        ASSERT_EQ(canvas->graphics().size(), 2u) << "allowed: the script ran";
        const auto *unexpected = controller->window()->findChild<QMessageBox *>(QStringLiteral("actionError"));
        EXPECT_FALSE(unexpected) << (unexpected ? (unexpected->text() + " / " + unexpected->informativeText()).toStdString() : "");
        Link::setConfirmer({});
    });
}

} // namespace
