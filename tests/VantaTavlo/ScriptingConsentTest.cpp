// A vantatavlo:/run link asks first: the alert shows the script's source, who sent it and the
// link, and the script runs only after Allow. The test runs itself again under xvfb-run with
// the xcb platform (offscreen nothing is ever asked); the child clicks the buttons and keeps
// pictures of the alert, light and dark.
#include "support/AppTestSupport.h"

#include <VantaTavlo/Documents/VTTavloDocument.h>
#include <VantaTavlo/Scripting/ScriptContexts.h>
#include <VantaTavlo/Scripting/ScriptHost.h>
#include <VantaTavlo/Shell/ConsentDialog.h>
#include <VantaTavlo/Shell/URLSchemeHandler.h>

#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloUI/PaletteControls/PaletteColors.h>

#include <Vanta/Error.h>

#include <QtCore/QStandardPaths>
#include <QtCore/QTimer>
#include <QtCore/QUrlQuery>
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

/// When the alert is up: keeps what it shows and a picture, then clicks `button`.
void answerAlert(const QString &button, const QString &picture, Seen &seen)
{
    QTimer::singleShot(300, [button, picture, &seen] {
        auto *alert = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!alert) {
            answerAlert(button, picture, seen);
            return;
        }
        if (auto *source = alert->findChild<QPlainTextEdit *>(QStringLiteral("scriptSource")))
            seen.source = source->toPlainText();
        seen.informative = alert->informativeText();
        alert->grab().save(picture);
        for (QAbstractButton *candidate : alert->buttons())
            if (candidate->text() == button)
                QTest::mouseClick(candidate, Qt::LeftButton);
    });
}

void runChecks()
{
    AppTestSupport::ensureApplication();
    ASSERT_TRUE(ConsentDialog::canAsk());
    auto document = AppTestSupport::newDocument(AppTestSupport::titledCanvases(1));
    OneDocumentHost host(document);
    ScriptContexts contexts(host);
    URLSchemeHandler urls;
    ConsentDialog consent;
    urls.setConsentProvider(&consent);
    contexts.installURLActions(urls, {});
    const QString script = QStringLiteral("app.make(\"shape\", {at: document.canvases[0], properties: {name: \"sent\"}})");
    QUrl url(QStringLiteral("vantatavlo:///run"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("script"), QString::fromUtf8(QUrl::toPercentEncoding(script)));
    url.setQuery(query);
    VTModel *canvas = document->portfolio()->models().front().get();

    Seen refused;
    answerAlert(QStringLiteral("Don't Allow"), QStringLiteral(VT_BINARY_DIR "/tests/ScriptingConsent-light.png"), refused);
    Error error;
    EXPECT_FALSE(urls.openURL(url, QStringLiteral("Web Browser"), &error));
    EXPECT_EQ(refused.source, script);
    EXPECT_TRUE(refused.informative.contains(QLatin1String("Web Browser"))) << refused.informative.toStdString();
    EXPECT_EQ(canvas->graphics().size(), 0u) << "refused: nothing ran";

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
    if (std::getenv(ChildVariable)) {
        runChecks();
        return;
    }
    const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfbRun.isEmpty())
        GTEST_SKIP() << "xvfb-run is needed (package xvfb)";
    AppTestSupport::ensureApplication();
    const AppTestSupport::ChildRun child =
        AppTestSupport::runUnderXvfb(ChildVariable, QStringLiteral("ScriptingConsentTest.ALinksScriptRunsOnlyAfterTheUserAllowsIt"));
    EXPECT_EQ(child.exitCode, 0) << child.output.toStdString();
    EXPECT_TRUE(child.output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << child.output.toStdString();
}

} // namespace
