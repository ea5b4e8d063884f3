// Encrypted outliner documents: every form of the file, encrypted whole or as a package's
// contents file, opens with its password to the same outline and diagram as the plain file;
// the builder's own prompt asks on the main thread, again after a wrong password, and Cancel
// ends the load with the cancelled error; an import that may not interact gets the encrypted
// error without a prompt; what no password opens fails as encrypted.

#include "common/EncryptedDocuments.h"
#include "support/ImportTestSupport.h"

#include <OutlineReader/Format/TPOutlinerImport.h>
#include <OutlineReader/Format/VAPassphrasePrompt.h>
#include <OutlineReader/Format/VTTreelaneFilter.h>

#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Text/AttributedString.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace ImportTestSupport;
using EncryptedDocuments::ScriptedKeys;

namespace {

const QByteArray Password = "tavlo-s3cret";

QString fixture(const QString &name)
{
    return QStringLiteral(VT_SOURCE_DIR "/tests/plugins/fixtures/outline/") + name;
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// The texts of the shapes `graphics` holds, in order, and the number of lines.
QStringList diagramOf(const GraphicList &graphics)
{
    QStringList texts;
    int lines = 0;
    // Lines are tested for first and only counted, so a text sitting on a line does not enter the
    // list; a graphic that is neither a line nor holds a text is skipped. For a shape with several
    // texts, the first one stands for it.
    for (const GraphicPtr &graphic : graphics) {
        if (dynamic_cast<LineGraphic *>(graphic.get()))
            ++lines;
        else if (const auto found = TPOutlinerImport::textObjects(graphic.get()); !found.empty())
            texts << found.front()->textContents().plainText();
    }
    // Appended as the last entry, so that comparing two lists compares the texts, their order and
    // the number of lines at once.
    texts << QStringLiteral("lines: %1").arg(lines);
    return texts;
}

/// A builder's outline built into a canvas of its own.
struct Build
{
    std::shared_ptr<GraphDocument> document = std::make_shared<GraphDocument>();
    GraphicList graphics;

    // The builder must have loaded an outline already: the dictionary is dereferenced without a
    // test, which is why the callers assert the load first. The model has to be set before the
    // graphics are built, since they go into the builder's canvas.
    void run(TPOutlinerImport &builder)
    {
        builder.setModel(document->portfolio()->addModel());
        graphics = builder.loadOutlineDictionary(*builder.outlineDictionary());
    }
    QStringList diagram() const { return diagramOf(graphics); }
};

/// Answers the builder's password prompts as a person would, one answer per prompt (an empty
/// answer presses Cancel), noting each prompt's title and thread.
class PromptAnswerer
{
public:
    // Polls every 20 ms rather than being told about a prompt. A QTimer fires only while its own
    // thread processes events, so the answers come inside whatever event loop runs there while the
    // prompt is up. The lambda captures `this`; the connection ends with the timer, which is a
    // member, so it cannot outlive the object.
    explicit PromptAnswerer(QList<QByteArray> answers) : m_answers(std::move(answers))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answerShownPrompt(); });
        m_timer.start(20);
    }

    QStringList titles;
    QStringList hints;
    // Starts true and is and-ed with each prompt, so one miss sticks; with no prompt at all it
    // stays true, which is why the tests check the titles as well.
    bool shownOnMainThread = true;
    bool hadIcon = true;

private:
    // One tick looks at the top-level widgets and answers each visible prompt not yet marked. A
    // click may run code that shows the next prompt, so the mark is set before the click and keeps
    // a prompt that lingers from using up a second answer.
    void answerShownPrompt()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *prompt = qobject_cast<VAPassphrasePrompt *>(widget);
            if (!prompt || !prompt->isVisible() || prompt->property("answered").toBool())
                continue;
            // Marked on the prompt itself: the next prompt may take the same address.
            prompt->setProperty("answered", true);
            titles << prompt->titleField()->text();
            shownOnMainThread = shownOnMainThread && prompt->thread() == QCoreApplication::instance()->thread();
            hadIcon = hadIcon && !prompt->iconView()->pixmap().isNull();
            auto *buttons = prompt->findChild<QDialogButtonBox *>();
            // A used-up script counts as Cancel too, so a builder that asks more often than the
            // test expects ends its load instead of waiting for ever. For example {"wrong"}
            // answers two prompts: the wrong password, then Cancel.
            const QByteArray answer = m_answers.isEmpty() ? QByteArray() : m_answers.takeFirst();
            if (answer.isEmpty()) {
                buttons->button(QDialogButtonBox::Cancel)->click();
            } else {
                prompt->passwordField()->setText(QString::fromUtf8(answer));
                buttons->button(QDialogButtonBox::Ok)->click();
            }
        }
    }

    QList<QByteArray> m_answers;
    QTimer m_timer;
};

class OutlineEncryptionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        application();
        ASSERT_TRUE(folder.isValid());
        // As in the application, which shows import settings panels: a user is there to ask.
        VTImportFilter::setPanelPresenter([](VTImportFilter &, QObject *) { return true; });
    }

    // The presenter is static state of the filter class and would stay for the tests that follow
    // in this process; TearDown runs even when the test body fails.
    void TearDown() override { VTImportFilter::setPanelPresenter({}); }

    /// Writes `bytes` as `name` in the test's folder; its path.
    QString write(const QString &name, const QByteArray &bytes)
    {
        writeFile(folder.path(), name, bytes);
        return folder.filePath(name);
    }

    QTemporaryDir folder;
};

TEST_F(OutlineEncryptionTest, EveryEncryptedFormOpensToTheOutlineOfThePlainFile)
{
    // The three forms on disk carry three type identifiers; the encrypted copy is later loaded
    // under the identifier of its plain file, so the encryption must be found from the bytes, not
    // from the type.
    const struct
    {
        const char *file;
        const char *type;
    } plainFiles[] = {
        {"nested.xmlvoutline", "com.vantaworks.treelane.xmlvoutline"},
        {"nested-gzip.tl3", "com.vantaworks.treelane.tl3"},
        {"nested-zipped.voutline", "com.vantaworks.treelane.voutline"},
    };
    const struct
    {
        const char *name;
        QByteArray (*encrypt)(const QByteArray &, const QByteArray &);
    } forms[] = {
        {"enveloped", [](const QByteArray &plain, const QByteArray &password) { return EncryptedDocuments::envelopedForPassword(plain, password); }},
        {"encrypted", [](const QByteArray &plain, const QByteArray &password) { return EncryptedDocuments::encryptedForPassword(plain, password); }},
    };
    for (const auto &plainFile : plainFiles) {
        const QString type = QLatin1String(plainFile.type);
        const QString plainPath = fixture(QLatin1String(plainFile.file));
        TPOutlinerImport plainBuilder;
        // An empty script: its record of calls must stay empty, which shows that a plain file does
        // not reach the key source at all.
        ScriptedKeys unasked({});
        plainBuilder.setEncryptedKeySource(&unasked);
        Error error;
        ASSERT_TRUE(plainBuilder.loadOutline(QUrl::fromLocalFile(plainPath), type, &error)) << plainFile.file;
        EXPECT_TRUE(unasked.counts.isEmpty()) << plainFile.file << ": a plain file asks for no password";
        Build plainBuild;
        plainBuild.run(plainBuilder);

        for (const auto &form : forms) {
            const std::string what = std::string(plainFile.file) + ", " + form.name;
            const QString path = write(QStringLiteral("%1-%2").arg(form.name, QLatin1String(plainFile.file)),
                                       form.encrypt(bytesOf(plainPath), Password));
            TPOutlinerImport builder;
            // The wrong entry comes first so that the load must ask again. The recorded counts are
            // then 1 and 2: the number given to the key source starts at 1 and rises with each
            // attempt.
            ScriptedKeys keys({"not it", Password});
            builder.setEncryptedKeySource(&keys);
            ASSERT_TRUE(builder.loadOutline(QUrl::fromLocalFile(path), type, &error)) << what << ": " << error.toString().toStdString();
            EXPECT_EQ(keys.counts, (QList<int>{1, 2})) << what;
            EXPECT_TRUE(builder.fileURL().isEmpty()) << what << ": the file is named only while it loads";
            ASSERT_TRUE(builder.outlineDictionary()) << what;
            EXPECT_EQ(*builder.outlineDictionary(), *plainBuilder.outlineDictionary()) << what;
            Build build;
            build.run(builder);
            EXPECT_EQ(build.diagram(), plainBuild.diagram()) << what;
        }
    }

    // A package whose contents file is encrypted.
    const QString package = folder.filePath(QStringLiteral("Locked.xmlvoutline"));
    ASSERT_TRUE(QDir().mkpath(package));
    const QByteArray contents = bytesOf(fixture(QStringLiteral("package.xmlvoutline/contents.xml")));
    // The package itself stays an ordinary directory, so the load has to notice the encryption on
    // the contents file, not on the URL it was given.
    write(QStringLiteral("Locked.xmlvoutline/contents.xml"), EncryptedDocuments::envelopedForPassword(contents, Password));
    const QString packageType = QStringLiteral("com.vantaworks.treelane.xmlvoutline-package");
    TPOutlinerImport plainBuilder;
    Error error;
    ASSERT_TRUE(plainBuilder.loadOutline(QUrl::fromLocalFile(fixture(QStringLiteral("package.xmlvoutline"))), packageType, &error));
    TPOutlinerImport builder;
    ScriptedKeys keys({Password});
    builder.setEncryptedKeySource(&keys);
    ASSERT_TRUE(builder.loadOutline(QUrl::fromLocalFile(package), packageType, &error)) << error.toString().toStdString();
    EXPECT_EQ(*builder.outlineDictionary(), *plainBuilder.outlineDictionary());
}

TEST_F(OutlineEncryptionTest, WhatNoPasswordOpensFailsAsEncryptedAndACancelAsCancelled)
{
    const QByteArray plain = bytesOf(fixture(QStringLiteral("nested.xmlvoutline")));
    const QByteArray locked = EncryptedDocuments::envelopedForPassword(plain, Password);
    // The first three rows expect no prompt although the right password is scripted: the load must
    // find out that a password cannot help before it asks. In the last row the single answer is
    // wrong and the script is then used up, which declines, so one answer gives two prompts.
    const struct
    {
        const char *what;
        QByteArray bytes;
        QList<QByteArray> answers;
        int prompts;
        int code; // in the foundation's domain, or 0 for the encrypted error
    } cases[] = {
        {"truncated", locked.left(locked.size() / 2), {Password}, 0, 0},
        {"garbage after the mark", QByteArray::fromHex("30b22eb909f00622371d341d60") + QByteArray(300, '\x07'), {Password}, 0, 0},
        {"for a bare key", EncryptedDocuments::envelopedForKey(plain), {Password}, 0, 0},
        {"cancelled at once", locked, {}, 1, VantaErrors::UserCancelled},
        {"cancelled after a wrong password", locked, {"wrong"}, 2, VantaErrors::UserCancelled},
    };
    for (const auto &c : cases) {
        const QString path = write(QStringLiteral("case.xmlvoutline"), c.bytes);
        TPOutlinerImport builder;
        ScriptedKeys keys(c.answers);
        builder.setEncryptedKeySource(&keys);
        Error error;
        EXPECT_FALSE(builder.loadOutline(QUrl::fromLocalFile(path), QStringLiteral("com.vantaworks.treelane.xmlvoutline"), &error))
            << c.what;
        EXPECT_FALSE(builder.outlineDictionary()) << c.what;
        EXPECT_EQ(keys.counts.size(), c.prompts) << c.what;
        // Zero marks the encrypted error, which is recognised by its domain and its two texts; a
        // cancel is recognised by domain and code. The marker relies on UserCancelled being
        // nonzero.
        if (c.code) {
            EXPECT_EQ(error.domain(), QLatin1String(VantaErrors::Domain)) << c.what;
            EXPECT_EQ(error.code(), c.code) << c.what;
        } else {
            EXPECT_EQ(error.domain(), TavloErrors::Domain) << c.what;
            EXPECT_EQ(error.localizedDescription(), QStringLiteral("This document is encrypted.")) << c.what;
            EXPECT_EQ(error.localizedFailureReason(), QStringLiteral("Unable to open document.")) << c.what;
        }
    }
}

TEST_F(OutlineEncryptionTest, AWholeDocumentContentTakesItsPasswordFromTheKeySourceGiven)
{
    const QByteArray plain = bytesOf(fixture(QStringLiteral("nested.xmlvoutline")));
    const QUrl url = QUrl::fromLocalFile(write(QStringLiteral("whole.xmlvoutline"), EncryptedDocuments::encryptedForPassword(plain, Password)));
    ScriptedKeys keys({Password});
    Error error;
    // This static call creates no builder in the test, so the key source is passed as an argument
    // instead of being set beforehand.
    const std::shared_ptr<VTPortfolio> portfolio = TPOutlinerImport::portfolioFromOutlinerDocument(url, &error, &keys);
    ASSERT_TRUE(portfolio) << error.toString().toStdString();
    EXPECT_EQ(keys.counts, QList<int>{1});
    EXPECT_FALSE(portfolio->models().front()->graphics().empty());

    // An empty script declines at the first ask. `error` is reused from the call that succeeded,
    // so the code tested here must come from this one.
    ScriptedKeys declining({});
    EXPECT_FALSE(TPOutlinerImport::portfolioFromOutlinerDocument(url, &error, &declining));
    EXPECT_EQ(error.code(), int(VantaErrors::UserCancelled));
}

TEST_F(OutlineEncryptionTest, TheFilterAsksThroughThePromptUntilThePasswordIsRight)
{
    const QString plainPath = fixture(QStringLiteral("nested.xmlvoutline"));
    const QString path = write(QStringLiteral("Secret Plans.xmlvoutline"),
                               EncryptedDocuments::encryptedForPassword(bytesOf(plainPath), Password));
    const QString type = QStringLiteral("com.vantaworks.treelane.xmlvoutline");
    VTTreelaneFilter plainFilter;
    plainFilter.setFileType(type);
    const ImportRun plain = runImport(plainFilter, plainPath);
    ASSERT_TRUE(plain.ok) << plain.error.toString().toStdString();

    {
        // The block ends this answerer before the second is made; two timers ticking at once would
        // compete for the same prompts, each with its own script.
        VTTreelaneFilter filter;
        filter.setFileType(type);
        // Two wrong entries and the right one make three prompts, hence a list of three equal
        // titles below.
        PromptAnswerer person({"Secret", "secret plans", Password});
        const ImportRun run = runImport(filter, path);
        ASSERT_TRUE(run.ok) << run.error.toString().toStdString();
        EXPECT_EQ(diagramOf(run.graphics()), diagramOf(plain.graphics()));
        const QString title = QStringLiteral("The document \"Secret Plans.xmlvoutline\" requires a password to open.");
        EXPECT_EQ(person.titles, QStringList(3, title)) << "every attempt shows the same prompt";
        EXPECT_TRUE(person.hadIcon);
    }

    // Cancel: the cancelled error, and nothing in the canvas.
    VTTreelaneFilter again;
    again.setFileType(type);
    PromptAnswerer cancelling({"wrong", QByteArray()});
    const ImportRun cancelled = runImport(again, path);
    EXPECT_FALSE(cancelled.ok);
    // The cancel is looked for among the underlying errors here, because the filter's import need
    // not report the builder's error at the top as the direct loads above do.
    EXPECT_TRUE(cancelled.error.hasUnderlyingError(QLatin1String(VantaErrors::Domain), VantaErrors::UserCancelled))
        << cancelled.error.toString().toStdString();
    EXPECT_EQ(cancelling.titles.size(), 2);
    EXPECT_TRUE(cancelled.graphics().empty());
}

TEST_F(OutlineEncryptionTest, AnImportThatMayNotInteractGetsTheEncryptedErrorUnasked)
{
    const QString path = write(QStringLiteral("locked.xmlvoutline"),
                               EncryptedDocuments::envelopedForPassword(bytesOf(fixture(QStringLiteral("nested.xmlvoutline"))), Password));
    VTTreelaneFilter filter;
    filter.setFileType(QStringLiteral("com.vantaworks.treelane.xmlvoutline"));
    // The presenter from SetUp is still installed, so this setting alone has to keep the prompt
    // away.
    filter.setSettings({{VTImportFilter::AllowInteractionImportSetting, false}});
    // Holds the right password on purpose: a prompt shown by mistake would be answered and the
    // import would succeed, so the test fails instead of hanging.
    PromptAnswerer person({Password});
    const ImportRun run = runImport(filter, path);
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(run.error.localizedDescription(), QStringLiteral("This document is encrypted.")) << run.error.toString().toStdString();
    EXPECT_TRUE(person.titles.isEmpty());
}

// A script run without a user interface has nobody to answer a prompt: it must not wait on one.
TEST_F(OutlineEncryptionTest, AnImportWithoutAUserInterfaceGetsTheEncryptedErrorUnasked)
{
    // Undoes what SetUp installed. The interaction setting is left alone here, so the missing
    // presenter is what has to stop the prompt.
    VTImportFilter::setPanelPresenter({});
    const QString path = write(QStringLiteral("headless.xmlvoutline"),
                               EncryptedDocuments::envelopedForPassword(bytesOf(fixture(QStringLiteral("nested.xmlvoutline"))), Password));
    VTTreelaneFilter filter;
    filter.setFileType(QStringLiteral("com.vantaworks.treelane.xmlvoutline"));
    PromptAnswerer person({Password});
    const ImportRun run = runImport(filter, path);
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(run.error.localizedDescription(), QStringLiteral("This document is encrypted.")) << run.error.toString().toStdString();
    EXPECT_TRUE(person.titles.isEmpty());
}

TEST_F(OutlineEncryptionTest, APromptAskedForOnAnotherThreadShowsOnTheMainThread)
{
    const QString path = write(QStringLiteral("threaded.xmlvoutline"),
                               EncryptedDocuments::envelopedForPassword(bytesOf(fixture(QStringLiteral("nested.xmlvoutline"))), Password));
    PromptAnswerer person({"first try", Password});
    // No key source is set, so the builder falls back on its own prompt.
    TPOutlinerImport builder;
    // Atomic because the loader writes it while the main thread polls it; `loaded` can be a plain
    // bool, as it is read after join().
    std::atomic<bool> finished = false;
    bool loaded = false;
    std::thread loader([&] {
        loaded = builder.loadOutline(QUrl::fromLocalFile(path), QStringLiteral("com.vantaworks.treelane.xmlvoutline"), nullptr);
        finished = true;
    });
    // The loader waits for the answers; the main thread keeps its event loop going.
    for (int i = 0; i < 1500 && !finished; ++i) {
        // At least 5 ms a round, so 1500 rounds keep the events going for 7.5 seconds or more if
        // the load does not end. Both the prompt and the answerer's timer live on this thread and
        // need these events.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    // Joining has to follow the loop: a main thread blocked in join() could show no prompt, and
    // the loader would wait for its answer for ever.
    loader.join();
    EXPECT_TRUE(loaded);
    EXPECT_EQ(person.titles.size(), 2);
    EXPECT_TRUE(person.shownOnMainThread);
}

TEST_F(OutlineEncryptionTest, ThePromptShowsAHintOnlyWhenItsOptionsAskForOne)
{
    VAPassphrasePrompt withHint(VAPassphrasePrompt::ShowsHint);
    withHint.setHint(QStringLiteral("the usual one"));
    const auto *hint = withHint.findChild<QLabel *>(QStringLiteral("hint"));
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->text(), QStringLiteral("the usual one"));
    EXPECT_EQ(withHint.passwordField()->echoMode(), QLineEdit::Password);

    // Without the option setHint() has no label to fill, and the test requires that none is
    // created for it.
    VAPassphrasePrompt plain(VAPassphrasePrompt::NoOptions);
    plain.setHint(QStringLiteral("ignored"));
    EXPECT_FALSE(plain.findChild<QLabel *>(QStringLiteral("hint")));
    plain.passwordField()->setText(QStringLiteral("typed"));
    const VFPassword taken = plain.takePassword();
    EXPECT_EQ(QByteArray(taken.data(), taken.size()), QByteArray("typed"));
    EXPECT_TRUE(plain.passwordField()->text().isEmpty()) << "the field keeps no copy";
}

} // namespace
