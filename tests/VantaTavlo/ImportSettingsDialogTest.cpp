// Opening a DOT graph that names no layout engine, through the document controller and the
// built DotReader plug-in, with the application's settings dialog installed: the filter's
// engine panel shows in the dialog before the graph is read; the engine picked there lays the
// graph out, and Cancel ends the open with a clear error. The panel survives the dialog. A
// script that opens or imports the graph with interactionAllowed false gets no dialog.
#include "support/PluginImportFixture.h"

#include <VantaTavlo/Documents/ImportSettingsDialog.h>
#include <VantaTavlo/Documents/VTAbstractDocument.h>
#include <VantaTavlo/Scripting/ApplicationScriptHost.h>
#include <VantaTavlo/Scripting/ScriptEngine.h>
#include <VantaTavlo/Shell/URLSchemeHandler.h>

#include <TavloShapes/Import/VTImportFilter.h>
#include <TavloShapes/Layout/LayoutInfo.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/Error.h>

#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <gtest/gtest.h>

namespace {

class ImportSettingsDialogTest : public PluginImportFixture
{
protected:
    void SetUp() override
    {
        PluginImportFixture::SetUp();
        ImportSettingsDialog::install();
        graph = writeFile(QStringLiteral("pair.gv"), "digraph { a -> b; b -> c }\n");
    }
    void TearDown() override { VTImportFilter::setPanelPresenter({}); }

    /// Answers the dialog once it shows, as a person would: picks `engine` (if any) and
    /// presses Import, or Cancel.
    void answerDialog(const QString &engine, bool import)
    {
        whenShown(30, [=, this] {
            QDialog *dialog = ImportSettingsDialog::current();
            if (!dialog || !dialog->isVisible())
                return false;
            shownTitle = dialog->windowTitle();
            for (QRadioButton *button : dialog->findChildren<QRadioButton *>()) {
                engines << button->text();
                if (button->text() == engine)
                    button->click();
            }
            auto *buttons = dialog->findChild<QDialogButtonBox *>();
            buttons->button(import ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
            return true;
        });
    }

    QString graph;
    QString shownTitle;
    QStringList engines;
};

} // namespace

TEST_F(ImportSettingsDialogTest, TheEnginePickedInTheDialogLaysTheGraphOut)
{
    answerDialog(QStringLiteral("neato"), true);
    Error error;
    auto document = controller.openDocument(graph, false, &error);
    ASSERT_TRUE(document) << error.toString().toStdString();
    EXPECT_EQ(shownTitle, QStringLiteral("Import \u201Cpair.gv\u201D"));
    EXPECT_TRUE(engines.contains(QStringLiteral("neato"))) << engines.join(u' ').toStdString();
    const VTModelPtr &canvas = document->portfolio()->models().front();
    ASSERT_TRUE(canvas->layoutInfo());
    EXPECT_EQ(canvas->layoutInfo()->layoutEngine(), QStringLiteral("neato"));
    EXPECT_FALSE(ImportSettingsDialog::current()) << "the dialog goes when it is answered";
}

TEST_F(ImportSettingsDialogTest, CancelInTheDialogEndsTheOpen)
{
    answerDialog(QString(), false);
    Error error;
    EXPECT_FALSE(controller.openDocument(graph, false, &error));
    EXPECT_TRUE(error.toString().contains(QLatin1String("cancelled"))) << error.toString().toStdString();
    // A second open asks again, through the same panel of a new filter.
    answerDialog(QString(), true);
    EXPECT_TRUE(controller.openDocument(graph, false, &error)) << error.toString().toStdString();
}

TEST_F(ImportSettingsDialogTest, AScriptThatDisallowsInteractionGetsNoDialog)
{
    // Counts the dialogs the imports would show, and shows none.
    int asked = 0;
    VTImportFilter::setPanelPresenter([&asked](VTImportFilter &, QObject *) {
        ++asked;
        return true;
    });
    URLSchemeHandler urls;
    ApplicationScriptHost host(controller, urls);
    ScriptEngine engine(host);
    struct Row
    {
        const char *script; // %1: the graph's path as a JavaScript string
        int dialogs;
        const char *why;
    };
    const Row rows[] = {
        {"app.open(%1, {interactionAllowed: false}).canvases[0].graphics.length", 0, "an open that says so"},
        {"var d = app.documents[0]; d.import(%1, {interactionAllowed: false}).length", 0, "an import into a document"},
        {"app.documents[0].canvases[0].import(%1, {interactionAllowed: false}).length", 0, "an import into a canvas"},
        {"app.documents[0].import(%1, {interactionAllowed: true}).length", 1, "interaction allowed"},
        {"app.documents[0].import(%1).length", 1, "nothing said: the filter asks as for a person"},
    };
    const QString quoted = QStringLiteral("\"%1\"").arg(graph);
    for (const Row &row : rows) {
        asked = 0;
        const ScriptResult result = engine.run(QString::fromLatin1(row.script).arg(quoted));
        ASSERT_TRUE(result.ok) << row.why << ": " << result.errorText().toStdString();
        EXPECT_NE(result.json, QStringLiteral("0")) << row.why << ": the graph is read all the same";
        EXPECT_EQ(asked, row.dialogs) << row.why;
    }
    EXPECT_FALSE(engine.run(QStringLiteral("app.documents[0].import(%1, {interactionAllowed: 'no'})").arg(quoted)).ok)
        << "a value that is no truth value is refused";
    EXPECT_TRUE(VTImportFilter::commandSettings().isEmpty()) << "the settings last as long as the command";
}
