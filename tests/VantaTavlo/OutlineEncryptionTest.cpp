// An encrypted outliner document opened in the application as a person opens it, through the
// document controller with the built outline plug-in and the real document windows: the
// password prompt shows over the front window, a wrong password brings it back, the right one
// opens the diagram the plain file gives, and Cancel opens nothing. A script's open asks the
// same way, and with interactionAllowed false fails at once.
#include "common/EncryptedDocuments.h"
#include "common/TestPictures.h"
#include "support/PluginImportFixture.h"

#include <VantaTavlo/Documents/VTAbstractDocument.h>
#include <VantaTavlo/Scripting/ApplicationScriptHost.h>
#include <VantaTavlo/Scripting/ScriptEngine.h>
#include <VantaTavlo/Shell/TavloAppDelegate.h>
#include <VantaTavlo/Shell/URLSchemeHandler.h>
#include <VantaTavlo/Window/DocumentWindows.h>

#include <TavloShapes/Import/VTImportFilter.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

namespace {

const QByteArray Password = "open sesame";

class OutlineEncryptionTest : public PluginImportFixture
{
protected:
    void SetUp() override
    {
        PluginImportFixture::SetUp();
        // The application asks import questions (here its settings panel is taken as it
        // comes, as when a person presses OK), so the password prompt may show.
        VTImportFilter::setPanelPresenter([](VTImportFilter &, QObject *) { return true; });
        QFile plainFile(QStringLiteral(VT_SOURCE_DIR "/tests/plugins/fixtures/outline/nested.xmlvoutline"));
        ASSERT_TRUE(plainFile.open(QIODevice::ReadOnly));
        plain = writeFile(QStringLiteral("Plain.xmlvoutline"), plainFile.readAll());
        plainFile.seek(0);
        locked = writeFile(QStringLiteral("Locked Plans.xmlvoutline"),
                           EncryptedDocuments::envelopedForPassword(plainFile.readAll(), Password));
    }

    void TearDown() override
    {
        VTImportFilter::setPanelPresenter({});
        PluginImportFixture::TearDown();
    }

    /// From now on answers each password prompt once it shows, as a person does: types the
    /// next answer and presses OK, or presses Cancel when the answers have run out.
    void answerPrompts(QList<QByteArray> answers)
    {
        pendingAnswers = std::move(answers);
        if (watcher.isActive())
            return;
        QObject::connect(&watcher, &QTimer::timeout, [this] { answerShownPrompt(); });
        watcher.start(30);
    }

    void answerShownPrompt()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *prompt = qobject_cast<QDialog *>(widget);
            if (!prompt || prompt->objectName() != u"VAPassphrasePrompt" || !prompt->isVisible() || prompt->property("answered").toBool())
                continue;
            // Marked on the prompt itself: the next prompt may take the same address.
            prompt->setProperty("answered", true);
            titles << prompt->findChild<QLabel *>(QStringLiteral("title"))->text();
            parents << prompt->parentWidget();
            auto *buttons = prompt->findChild<QDialogButtonBox *>();
            if (pendingAnswers.isEmpty()) {
                QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
                continue;
            }
            auto *field = prompt->findChild<QLineEdit *>(QStringLiteral("password"));
            field->setFocus();
            QTest::keyClicks(field, QString::fromUtf8(pendingAnswers.takeFirst()));
            TestPictures::save(prompt->grab(), QStringLiteral("password-prompt.png"));
            QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        }
    }

    static qsizetype graphicsIn(const VTAbstractDocument &document)
    {
        return qsizetype(document.portfolio()->models().front()->graphics().size());
    }

    TavloAppDelegate delegate{controller};
    DocumentWindows windows{controller, delegate.router()};
    QString plain;
    QString locked;
    QTimer watcher;
    QList<QByteArray> pendingAnswers;
    QStringList titles;
    QList<QWidget *> parents;
};

TEST_F(OutlineEncryptionTest, TheRightPasswordOpensTheDiagramInItsWindowAfterAWrongOne)
{
    Error error;
    auto plainDocument = controller.openDocument(plain, true, &error);
    ASSERT_TRUE(plainDocument) << error.toString().toStdString();
    AppTestSupport::settleEvents();
    QWidget *front = QApplication::activeWindow();
    ASSERT_TRUE(front) << "the plain document's window is in front";

    answerPrompts({"open says me", Password});
    auto document = controller.openDocument(locked, true, &error);
    ASSERT_TRUE(document) << error.toString().toStdString();
    EXPECT_EQ(graphicsIn(*document), graphicsIn(*plainDocument));
    const QString title = QStringLiteral("The document \"Locked Plans.xmlvoutline\" requires a password to open.");
    EXPECT_EQ(titles, QStringList(2, title));
    EXPECT_EQ(parents.front(), front) << "the prompt shows over the front window";
    AppTestSupport::settleEvents();
    EXPECT_TRUE(windows.frontController()) << "the opened document has its window";
}

TEST_F(OutlineEncryptionTest, CancelOpensNothing)
{
    answerPrompts({});
    Error error;
    EXPECT_FALSE(controller.openDocument(locked, true, &error));
    EXPECT_TRUE(error.hasUnderlyingError(QLatin1String(VantaErrors::Domain), VantaErrors::UserCancelled))
        << error.toString().toStdString();
    EXPECT_EQ(titles.size(), 1);
    EXPECT_TRUE(controller.documents().empty());
}

// Opening from the command line or File > Open reports a failure in a message, but a prompt the
// person cancelled is their own choice and says nothing; a damaged document still does.
TEST_F(OutlineEncryptionTest, ACancelledPromptIsNotReportedButADamagedDocumentIs)
{
    QStringList shown;
    delegate.hooks().presentError = [&shown](const Error &error) { shown << error.localizedDescription(); };
    const QString damaged = writeFile(QStringLiteral("Damaged.xmlvoutline"),
                                      EncryptedDocuments::envelopedForPassword("<outline/>", Password).left(40));

    answerPrompts({});
    delegate.openArguments({locked});
    AppTestSupport::settleEvents();
    EXPECT_EQ(titles.size(), 1);
    EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(controller.documents().empty());

    delegate.openArguments({damaged});
    AppTestSupport::settleEvents();
    EXPECT_EQ(shown.size(), 1) << "the damaged document is reported";
    EXPECT_EQ(titles.size(), 1) << "no password is asked for a document that cannot be read";
}

TEST_F(OutlineEncryptionTest, AScriptOpenAsksUnlessItDisallowsInteraction)
{
    URLSchemeHandler urls;
    ApplicationScriptHost host(controller, urls);
    ScriptEngine engine(host);
    const QString quoted = QStringLiteral("\"%1\"").arg(locked);

    answerPrompts({});
    const ScriptResult refused = engine.run(QStringLiteral("app.open(%1, {interactionAllowed: false})").arg(quoted));
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.errorText().contains(QLatin1String("\"Locked Plans.xmlvoutline\" could not be opened")))
        << refused.errorText().toStdString();
    EXPECT_TRUE(controller.documents().empty());
    EXPECT_TRUE(titles.isEmpty()) << "no prompt for a script that says so";

    answerPrompts({Password});
    const ScriptResult opened = engine.run(QStringLiteral("app.open(%1).canvases[0].graphics.length").arg(quoted));
    ASSERT_TRUE(opened.ok) << opened.errorText().toStdString();
    EXPECT_NE(opened.json, QStringLiteral("0"));
    EXPECT_EQ(titles.size(), 1);
}

} // namespace
