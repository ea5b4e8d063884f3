/*
 * Exercises the import base class through a subclass that writes down each step it is asked to
 * perform. An import sets up for the URL, checks whether its settings are complete, offers a panel
 * if they are not, and then reads graphics into a canvas with undo registration off. The tests
 * compare the recorded steps, the error and the resulting canvas for success, cancellation and
 * failure. The panel presenter, the command settings and the import status are shared between
 * filters, so tests that change them have to leave them as they were.
 */
#include "support/ModelFixture.h"
#include "support/TestGraphic.h"
#include "support/TestLine.h"

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Import/VTImportFilter.h>
#include <TavloShapes/Import/VTImportStatus.h>
#include <TavloShapes/Notify/ModelNotifications.h>

#include <QtCore/QObject>
#include <QtCore/QTemporaryFile>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Records the steps the base class calls and imports a line between two shapes.
class RecordingFilter : public VTImportFilter
{
public:
    // Grows with each import through the same filter, so a test that compares steps needs a new
    // filter or has to allow for the earlier entries.
    QStringList steps;
    bool complete = true;
    bool hasPanel = true;
    bool failRead = false;
    bool throwInRead = false;
    // Starts as true so that the check for false passes only if the read step has really run and
    // found registration off.
    bool undoEnabledWhileReading = true;
    QStringList warningsToAdd;
    // Only its address matters: the presenter has to be handed this very object.
    QObject panel;

protected:
    bool setupForURL(const QUrl &url, const PlistDictionary &settings, Error *error) override
    {
        // The step is recorded before the base class does its work, so it appears in the list even
        // when the URL is then rejected.
        steps << "setup";
        return VTImportFilter::setupForURL(url, settings, error);
    }
    bool settingsAreComplete() override
    {
        steps << "complete?";
        return complete;
    }
    bool loadNib() override
    {
        steps << "loadNib";
        return hasPanel;
    }
    void updateUI() override { steps << "updateUI"; }
    QObject *settingsPanel() override { return &panel; }
    bool readFromFileWithError(Error *error) override
    {
        // Records in one word whether the base class considers the panel offered by the time
        // reading starts.
        steps << (haveOfferedPanel() ? "read after panel" : "read");
        undoEnabledWhileReading = model()->undoManager()->isUndoRegistrationEnabled();
        if (throwInRead)
            throw std::runtime_error("broken record");
        // Added before the failure branch, so a failing read has already reported its warnings.
        addWarnings(warningsToAdd);
        if (failRead)
            return setError(error, makeError(TavloErrors::ParseFailed, "Could not parse"));
        auto a = TestGraphic::make(), b = TestGraphic::make();
        auto line = std::make_shared<TestLine>();
        // Shapes and lines are collected first and reach the canvas only in
        // addLinesAndOthersToModel, which puts the lines in front. The connection can therefore be
        // made while none of them is on the canvas yet.
        addOther(a);
        addOther(b);
        addLine(line);
        connectLine(line, a, b);
        setTargetChoice(1);
        addLinesAndOthersToModel();
        return true;
    }
};

} // namespace

TEST(VTImportFilter, StepsRunInTemplateOrder)
{
    TestLine::install();
    // An empty file is enough, because the overridden read step builds its own graphics. The name
    // exists only once open has succeeded.
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    const QUrl url = QUrl::fromLocalFile(file.fileName());
    // errorCode is compared only for cases that are expected to fail; for the others the error has
    // to be null.
    struct Case
    {
        const char *name;
        bool complete, hasPanel, presenterAccepts, failRead, throwInRead;
        // A script command's settings while the import runs (its "interactionAllowed").
        PlistDictionary command;
        QStringList steps;
        bool ok;
        int errorCode;
        bool presenterCalled;
    };
    // Take "incomplete without panel": the settings are incomplete, loadNib returns false, so
    // updateUI and the presenter are skipped and reading still goes ahead. A cancelled panel, by
    // contrast, ends the import before the read step. An exception from the read step comes back
    // as an error with code 2, while an error the step sets itself keeps its own code, 4.
    const std::vector<Case> cases = {
        {"complete settings", true, true, true, false, false, {}, {"setup", "complete?", "read"}, true, 0, false},
        {"incomplete with panel", false, true, true, false, false, {},
         {"setup", "complete?", "loadNib", "updateUI", "read after panel"}, true, 0, true},
        {"incomplete without panel", false, false, true, false, false, {},
         {"setup", "complete?", "loadNib", "read after panel"}, true, 0, false},
        {"panel cancelled", false, true, false, false, false, {}, {"setup", "complete?", "loadNib", "updateUI"}, false, 2, true},
        {"read fails", true, true, true, true, false, {}, {"setup", "complete?", "read"}, false, 4, false},
        {"read throws", true, true, true, false, true, {}, {"setup", "complete?", "read"}, false, 2, false},
        // No panel is made or shown; the import goes on as if it had been offered.
        {"interaction not allowed", false, true, false, false, false,
         {{VTImportFilter::AllowInteractionImportSetting, false}}, {"setup", "complete?", "read after panel"}, true, 0, false},
        {"interaction allowed", false, true, true, false, false, {{VTImportFilter::AllowInteractionImportSetting, true}},
         {"setup", "complete?", "loadNib", "updateUI", "read after panel"}, true, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ModelFixture f;
        RecordingFilter filter;
        filter.setFileType(QStringLiteral("org.example.test"));
        filter.complete = c.complete;
        filter.hasPanel = c.hasPanel;
        filter.failRead = c.failRead;
        filter.throwInRead = c.throwInRead;
        bool presenterCalled = false;
        // The presenter is set for the class, not for one filter, and this one captures variables
        // of the current pass by reference. It is replaced on the next pass and cleared after the
        // loop, so it is not called once they are gone.
        VTImportFilter::setPanelPresenter([&](VTImportFilter &, QObject *panel) {
            presenterCalled = true;
            EXPECT_EQ(panel, &filter.panel);
            return c.presenterAccepts;
        });
        Error error;
        {
            // The scope object needs a name, since a temporary would end with this statement and
            // the import would run without the command's settings. The braces end it before the
            // check that follows.
            const VTImportFilter::CommandSettingsScope command(c.command);
            EXPECT_EQ(filter.readFromLocationIntoModel(url, f.canvas, &error), c.ok);
        }
        EXPECT_TRUE(VTImportFilter::commandSettings().isEmpty()) << "the settings last as long as the command";
        EXPECT_EQ(filter.steps, c.steps);
        EXPECT_EQ(presenterCalled, c.presenterCalled);
        EXPECT_EQ(filter.typeToBeOpened(), QStringLiteral("org.example.test"));
        // The status is released after failures and exceptions too, not only after success.
        EXPECT_FALSE(VTImportStatus::sharedStatus().isActive());
        if (c.ok) {
            EXPECT_TRUE(error.isNull());
            EXPECT_EQ(f.canvas->graphicCount(), 3);
            EXPECT_TRUE(f.canvas->graphics().front()->isConsideredALine()); // lines in front
            // Three graphics arrive with a single notification, so they are added in one go.
            EXPECT_EQ(f.counts.value(ModelNotifications::ModelAddedGraphicsNotification), 1);
            EXPECT_FALSE(filter.undoEnabledWhileReading);
            EXPECT_FALSE(f.undo.canUndo());
            // The target choice outlives the import, whereas the collected lines are emptied once
            // they are on the canvas.
            EXPECT_EQ(filter.targetChoice(), 1);
            EXPECT_TRUE(filter.allLines().empty());
            auto line = std::static_pointer_cast<TestLine>(f.canvas->graphics().front());
            // The line is at index 0, and its tail is attached to the shape directly behind it.
            EXPECT_EQ(line->tail.lock(), f.canvas->graphics()[1]);
        } else {
            EXPECT_EQ(error.domain(), TavloErrors::Domain);
            EXPECT_EQ(error.code(), c.errorCode);
            // A failed import leaves nothing half done on the canvas.
            EXPECT_EQ(f.canvas->graphicCount(), 0);
        }
        // Registration has to come back on however the import ended, or later edits could not be
        // undone.
        EXPECT_TRUE(f.undo.isUndoRegistrationEnabled());
    }
    VTImportFilter::setPanelPresenter({});
}

TEST(VTImportFilter, NewDocumentsGetTheImportedCanvas)
{
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    RecordingFilter filter;
    Error error;
    std::shared_ptr<GraphDocument> document =
        filter.makeDocumentFromLocation(QUrl::fromLocalFile(file.fileName()), true, &error);
    ASSERT_TRUE(document) << error.toString().toStdString();
    // The filter refers to the same document that the caller receives, not to a second one.
    EXPECT_EQ(filter.document(), document.get());
    // The imported graphics land in the new document's single canvas; no extra empty one stands
    // beside it.
    ASSERT_EQ(document->portfolio()->models().size(), 1u);
    EXPECT_EQ(document->portfolio()->models().front()->graphicCount(), 3);
    EXPECT_FALSE(document->undoManager()->canUndo());
}

// Warnings of an import are kept once each, in order, bounded, and start afresh with the
// next import.
TEST(VTImportFilter, WarningsBelongToOneImport)
{
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    const QUrl url = QUrl::fromLocalFile(file.fileName());
    RecordingFilter filter;
    // The second "b" and the empty text are dropped, which leaves "b" and "a" in the order of
    // their first appearance.
    filter.warningsToAdd = {"b", "a", "b", ""};
    Error error;
    ASSERT_TRUE(filter.makeDocumentFromLocation(url, true, &error)) << error.toString().toStdString();
    EXPECT_EQ(filter.warnings(), (QStringList {"b", "a"}));

    // The earlier entries are still in the list, so 1002 different warnings are offered. The bound
    // keeps the first ones, which is why "b" remains at the front.
    for (int i = 0; i < 1000; ++i)
        filter.warningsToAdd << QString::number(i);
    ASSERT_TRUE(filter.makeDocumentFromLocation(url, true, &error));
    EXPECT_LT(filter.warnings().size(), 1000) << "a hostile file cannot make a dialog of every line";
    EXPECT_EQ(filter.warnings().front(), "b");

    // The same filter is used again, so an empty list shows that the next import discards the
    // warnings of the one before.
    filter.warningsToAdd.clear();
    ASSERT_TRUE(filter.makeDocumentFromLocation(url, true, &error));
    EXPECT_TRUE(filter.warnings().isEmpty());
}

TEST(VTImportFilter, EntryPointsRefuseWhatTheyCannotRead)
{
    ModelFixture f;
    RecordingFilter filter;
    Error error;
    EXPECT_FALSE(filter.readFromLocationIntoModel(QUrl::fromLocalFile(QStringLiteral("/nonexistent/file.vsdx")), f.canvas,
                                                  &error));
    EXPECT_EQ(error.domain(), TavloErrors::Domain);
    EXPECT_EQ(error.code(), 2);
    // The missing file is noticed during setup, so neither the settings nor the panel is looked
    // at.
    EXPECT_EQ(filter.steps, QStringList{"setup"});
    EXPECT_FALSE(filter.readFromLocationIntoModel(QUrl(QStringLiteral("https://example.org/x")), nullptr, &error));
    // A file that cannot be read gives no document.
    EXPECT_EQ(filter.makeDocumentFromLocation(QUrl(), true, &error), nullptr);
    EXPECT_EQ(error.domain(), TavloErrors::Domain);

    // The nested "settings" dictionary wins over the first argument, so Orientation changes from 1
    // to 2. Name is added, and Bad is left out because its value is a list.
    const PlistDictionary settings = VTImportFilter::copySettings(
        {{QStringLiteral("Orientation"), 1}},
        {{QStringLiteral("settings"), QVariantMap{{QStringLiteral("Orientation"), 2}, {QStringLiteral("Name"), "x"},
                                                  {QStringLiteral("Bad"), QVariantList{1}}}}});
    EXPECT_EQ(settings, (PlistDictionary{{QStringLiteral("Orientation"), 2}, {QStringLiteral("Name"), "x"}}));
}

TEST(VTImportStatus, WorkStaysWithinTotal)
{
    // The status is one shared object, so the test has to finish with done to leave it inactive
    // for others.
    VTImportStatus &status = VTImportStatus::sharedStatus();
    int changes = 0;
    // The callback refers to a local counter, so the observation must not last beyond this test.
    NotificationToken token = status.observe([&] { ++changes; });
    status.beginOpeningFilename(QStringLiteral("a.vsdx"));
    status.setTotalWork(2);
    status.incrementWork();
    status.incrementWork();
    // One increment more than the total of 2: the work stays at 2 and the fraction at 1.0.
    status.incrementWork();
    EXPECT_EQ(status.work(), 2);
    EXPECT_EQ(status.fractionDone(), 1.0);
    // A negative amount is raised to 0.
    status.setWork(-5);
    EXPECT_EQ(status.work(), 0);
    status.setMessage(QStringLiteral("Shapes"));
    status.done();
    EXPECT_FALSE(status.isActive());
    // Eight calls on the status since observing began, from beginOpeningFilename to done, give
    // eight changes; the capped increment is among those calls.
    EXPECT_EQ(changes, 8);
}
