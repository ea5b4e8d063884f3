// The save-location panel: its labels for a save and for a move, the folders it offers, the
// replace question for an existing file, and the outcome of each button.
#include "support/AppTestSupport.h"

#include <VantaTavlo/Documents/ResourceFolders.h>
#include <VantaTavlo/Documents/SaveLocationPanel.h>
#include <VantaTavlo/Documents/VTTavloDocument.h>

#include <TavloShapes/Document/DocumentTypes.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/Error.h>
#include <Vanta/UndoManager.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace AppTestSupport;

namespace {

// Each test gets a fresh fixture: SetUp sends errors the documents report into `presented`,
// stencil() makes the document to save, and panelFor() wires a panel so that its choice and the
// number of its calls are recorded. The error presenter is static and captures this fixture, so
// TearDown clears it; left in place, it would point at a destroyed object when the next test runs.
class SaveLocationPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ensureApplication();
        // A fatal failure in SetUp keeps the test body from running, so no test saves files
        // without a usable sandbox.
        ASSERT_TRUE(sandbox.isValid());
        VTAbstractDocument::setErrorPresenter([this](const Error &error, QWidget *) { presented.push_back(error); });
    }
    void TearDown() override { VTAbstractDocument::setErrorPresenter(nullptr); }

    std::shared_ptr<VTTavloDocument> stencil(const QString &path = {})
    {
        auto document = std::make_shared<VTTavloDocument>();
        VFWithoutUndo(document->undoManager(), [&] { document->portfolio()->addModel(); });
        document->setFileType(DocumentTypes::Stencil);
        // With the default empty path the document has no file yet, which is where the first three
        // tests start; the move test passes a path ending in .vss.
        document->setFileURL(path);
        return document;
    }

    /// A panel whose outcome lands in `outcome`.
    std::unique_ptr<SaveLocationPanel> panelFor(VTAbstractDocument &document, bool isOpening = false)
    {
        auto panel = std::make_unique<SaveLocationPanel>(document, isOpening);
        // Two records are kept because each misses something: `outcome` tells an undecided panel
        // (empty) from any choice, while `outcomes` shows a repeated call that would leave the
        // same value behind.
        panel->setFinished([this](SaveLocationPanel::Outcome chosen) {
            outcome = chosen;
            ++outcomes;
        });
        return panel;
    }

    Sandbox sandbox;
    std::vector<Error> presented;
    std::optional<SaveLocationPanel::Outcome> outcome;
    int outcomes = 0;
};

TEST_F(SaveLocationPanelTest, AnUntitledStencilIsSavedIntoTheStencilsFolder)
{
    auto document = stencil();
    auto panel = panelFor(*document);
    EXPECT_EQ(panel->titleLabel()->text(), QStringLiteral("Save as: "));
    EXPECT_EQ(panel->saveButton()->text(), QStringLiteral("Save"));
    EXPECT_EQ(panel->abortButton()->text(), QStringLiteral("Don't Save"));
    EXPECT_EQ(panel->cancelButton()->text(), QStringLiteral("Cancel"));
    // isVisibleTo() asks whether the label would appear once the panel is shown; isVisible() would
    // be false for every child of a panel that is not on screen.
    EXPECT_FALSE(panel->paneLabel()->isVisibleTo(panel.get()));
    EXPECT_TRUE(panel->abortButton()->isVisibleTo(panel.get()));
    EXPECT_EQ(panel->nameField()->text(), QStringLiteral("Untitled"));
    // Only the save folder: nothing to choose.
    ASSERT_EQ(panel->folderPopUp()->count(), 1);
    // The item's data holds the folder's path, while its text is only what the user reads.
    EXPECT_EQ(panel->folderPopUp()->itemData(0).toString(), ResourceFolders::stencilsURL());
    EXPECT_FALSE(panel->folderPopUp()->isEnabled());

    panel->nameField()->setText(QStringLiteral("Network"));
    panel->saveButton()->click();
    EXPECT_EQ(outcome, SaveLocationPanel::Outcome::Saved);
    // The name is typed without an extension and the save adds it: "Network" becomes
    // Network.tstencil in the stencils folder.
    EXPECT_EQ(document->fileURL(), QDir(ResourceFolders::stencilsURL()).filePath(QStringLiteral("Network.tstencil")));
    EXPECT_TRUE(QFileInfo::exists(document->fileURL()));
    EXPECT_TRUE(presented.empty());
}

TEST_F(SaveLocationPanelTest, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo)
{
    // The subfolder is made before the panel, so the pop-up has two entries, the save folder and
    // "Sub", and becomes enabled because there is now a choice.
    ASSERT_TRUE(QDir().mkpath(QDir(ResourceFolders::stencilsURL()).filePath(QStringLiteral("Sub"))));
    auto first = stencil();
    auto panel = panelFor(*first);
    ASSERT_EQ(panel->folderPopUp()->count(), 2);
    EXPECT_TRUE(panel->folderPopUp()->isEnabled());
    // Four leading spaces show that the folder lies one level below the save folder.
    EXPECT_EQ(panel->folderPopUp()->itemText(1), QStringLiteral("    Sub"));
    panel->nameField()->setText(QStringLiteral("Same"));
    // Nothing is in the way yet, so this save ends at once and leaves the file that the second
    // document collides with.
    panel->save();
    ASSERT_EQ(outcome, SaveLocationPanel::Outcome::Saved);

    auto second = stencil();
    // The value is still Saved from the first panel; without the reset, the check that "Cancel"
    // decides nothing would fail.
    outcome.reset();
    panel = panelFor(*second);
    panel->nameField()->setText(QStringLiteral("Same"));
    panel->save();
    // save() returns while the question is still open, so the test can take the alert from the
    // panel and press its buttons itself.
    QMessageBox *alert = panel->replaceAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), QStringLiteral("\"Same\" already exists. Do you want to replace it?"));
    EXPECT_EQ(alert->informativeText(),
              QStringLiteral("A file or folder with the same name already exists in Stencils. Replacing it will "
                             "overwrite its current contents."));
    // "Cancel" goes back to the panel; nothing is decided.
    for (QAbstractButton *button : alert->buttons())
        if (button->text() == QStringLiteral("Cancel"))
            button->click();
    EXPECT_FALSE(outcome);
    EXPECT_TRUE(second->fileURL().isEmpty());

    // The earlier "Cancel" is not remembered as an answer: saving under the same name asks again.
    panel->save();
    alert = panel->replaceAlert();
    ASSERT_NE(alert, nullptr);
    for (QAbstractButton *button : alert->buttons())
        if (button->text() == QStringLiteral("Replace"))
            button->click();
    EXPECT_EQ(outcome, SaveLocationPanel::Outcome::Saved);
    // Replacing keeps the name as typed, so both documents now have the same path and no numbered
    // variant was made.
    EXPECT_EQ(second->fileURL(), first->fileURL());
}

TEST_F(SaveLocationPanelTest, TheButtonsEndThePanelOnceEach)
{
    const struct
    {
        void (SaveLocationPanel::*action)();
        SaveLocationPanel::Outcome outcome;
    } cases[] = {
        {&SaveLocationPanel::cancel, SaveLocationPanel::Outcome::Cancelled},
        {&SaveLocationPanel::abort, SaveLocationPanel::Outcome::Aborted},
    };
    for (const auto &c : cases) {
        auto document = stencil();
        // Only the counter is reset for each case. `outcome` may stay, since the cases expect
        // different values: a leftover Cancelled cannot pass for Aborted.
        outcomes = 0;
        auto panel = panelFor(*document);
        (panel.get()->*c.action)();
        (panel.get()->*c.action)();
        panel->save();
        EXPECT_EQ(outcome, c.outcome);
        // Three calls were made, the action twice and then save(), but only the first may report;
        // the empty path below shows that the late save() did not give the document a file either.
        EXPECT_EQ(outcomes, 1);
        EXPECT_TRUE(document->fileURL().isEmpty());
    }

    // No folder to save in: an error, and the panel stays up undecided.
    auto document = stencil();
    outcomes = 0;
    auto panel = panelFor(*document);
    // An empty pop-up has no current folder, which is how the test brings about a save with
    // nowhere to go.
    panel->folderPopUp()->clear();
    panel->save();
    EXPECT_EQ(outcomes, 0);
    // The count covers the whole test, so it also shows that the cancelled and aborted panels
    // above presented no error.
    EXPECT_EQ(presented.size(), 1u);
}

TEST_F(SaveLocationPanelTest, AForeignStencilFromElsewhereIsOfferedAMove)
{
    auto document = stencil(sandbox.path(QStringLiteral("Desktop/Net.vss")));
    auto panel = panelFor(*document, true);
    EXPECT_EQ(panel->titleLabel()->text(), QStringLiteral("Move as: "));
    EXPECT_EQ(panel->saveButton()->text(), QStringLiteral("Move and Edit"));
    EXPECT_EQ(panel->cancelButton()->text(), QStringLiteral("Edit in Place"));
    EXPECT_TRUE(panel->paneLabel()->isVisibleTo(panel.get()));
    EXPECT_FALSE(panel->abortButton()->isVisibleTo(panel.get()));
    // The suggested name is the file's name without its extension: Net.vss gives "Net".
    EXPECT_EQ(panel->nameField()->text(), QStringLiteral("Net"));
    // "Edit in Place" leaves a foreign file untitled.
    panel->cancelButton()->click();
    // "Edit in Place" is the cancel button under another label, so it reports Cancelled and not an
    // outcome of its own.
    EXPECT_EQ(outcome, SaveLocationPanel::Outcome::Cancelled);
    EXPECT_TRUE(document->fileURL().isEmpty());
}

} // namespace
