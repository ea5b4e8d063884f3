// Opening a DOT graph that names no layout engine, through the document controller and the
// built DotReader plug-in, with the application's settings dialog installed: the filter's
// engine panel shows in the dialog before the graph is read; the engine picked there lays the
// graph out, and Cancel ends the open with a clear error. The panel survives the dialog.
#include "support/PluginImportFixture.h"

#include <VantaTavlo/Documents/ImportSettingsDialog.h>
#include <VantaTavlo/Documents/VTAbstractDocument.h>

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
