// The autosave copy holds the document as it was when autosave() was called: the copy is
// finished (encoded, compressed, its thumbnail drawn) on the autosaver's thread, while the
// document goes on changing on this one. Recovered, it opens equal to the document, and it is
// what a save at that moment writes, thumbnail included.
#include "support/AppTestSupport.h"

#include <VantaTavlo/Documents/DocumentAutosaver.h>
#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Documents/VTTavloDocument.h>

#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/Document/VTQLDocument.h>
#include <TavloShapes/FileFormat/PlistKeys.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Text/AttributedString.h>

#include <Vanta/Error.h>
#include <Vanta/Plist.h>

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace AppTestSupport;

namespace {

/// A canvas of filled, labelled shapes glued by lines, and a second canvas; edited.
struct Drawing
{
    // The six shapes are 50 wide and start 60 apart, so neighbours leave a gap of 10. The last
    // one, i = 5, covers x 320 to 370 and y 90 to 130, which still fits the 400 by 200 canvas.
    Drawing()
    {
        canvas = document.portfolio()->addModel();
        canvas->setCanvasSize(QSizeF(400, 200));
        for (int i = 0; i < 6; ++i) {
            auto shape = ShapedGraphic::make(QRectF(20 + 60 * i, 40 + 10 * i, 50, 40), i % 2 ? QStringLiteral("Circle") : QStringLiteral("Rectangle"));
            // Red runs 0, 0.2, 0.4, 0.6, 0.8 and back to 0, while blue falls from 1 to 0.5. Shapes
            // 0 and 5 share their red but differ in blue, so no two fills are equal.
            shape->setFillStyle(shape->fillStyle()->styleWithDraws(true)->styleWithColor(VTColor::srgb(0.2 * (i % 5), 0.5, 1 - 0.1 * i)));
            shape->setTextContents(AttributedString(QStringLiteral("Shape %1").arg(i)));
            // The count sits one dictionary down, so that a test can change a value below the top
            // level of the user data.
            PlistDictionary inner;
            inner.insert(QStringLiteral("count"), qint64(i));
            PlistDictionary data;
            data.insert(QStringLiteral("inner"), inner);
            shape->setUserData(data);
            canvas->addGraphic(shape);
            // The shared pointer keeps a shape usable by a test even after the canvas has let go
            // of it.
            shapes.push_back(shape);
        }
        // Six shapes give five lines, 0 to 1 up to 4 to 5. An inner shape such as number 4
        // therefore has a line on both sides, which matters when it is removed.
        for (int i = 0; i + 1 < int(shapes.size()); ++i)
            canvas->addNewLineFromTail(shapes[size_t(i)], shapes[size_t(i) + 1], nullptr);
        document.portfolio()->addModel()->setCanvasSize(QSizeF(100, 100));
        // Marks the document as edited; the second test checks that autosaving leaves that mark in
        // place.
        document.updateChangeCount(true);
    }

    /// Sets the export format of copies to the document's own, as a save would write it.
    void copiesInTheDocumentsFormat()
    {
        // The settings are read, changed in one field and set again, so the other export settings
        // stay as they were.
        VTExportSettings settings = document.exportSettings();
        settings.tavloDocumentFormat = VTDocumentFormat(document.documentFormat());
        document.setExportSettings(settings);
    }

    // Declared first and so destroyed last: the shape pointers below are released while the
    // document still exists.
    VTTavloDocument document;
    VTModel *canvas = nullptr;
    std::vector<std::shared_ptr<ShapedGraphic>> shapes;
};

/// The content without what every save renews (who saved it and when), as text a failure shows.
std::string withoutSaveStamp(PlistDictionary content)
{
    // The dictionary was passed by value, so these removals do not touch the caller's snapshot.
    for (const QString &key : {PlistKeys::Creator, PlistKeys::CreationDate, PlistKeys::Modifier, PlistKeys::ModificationDate})
        content.remove(key);
    PlistIO::WriteOptions options;
    // With sorted keys, two dictionaries that hold the same entries give the same text, whatever
    // order they were filled in.
    options.sortKeys = true;
    return PlistIO::write(Plist(content), PlistIO::Format::XML, options).toStdString();
}

// A failed read is recorded without stopping the test, and the document is returned all the same,
// so callers can use the result without a null check.
std::unique_ptr<VTTavloDocument> opened(const QString &path)
{
    auto document = std::make_unique<VTTavloDocument>();
    Error error;
    EXPECT_TRUE(document->readFromURL(path, QString(), &error)) << error.toString().toStdString();
    return document;
}

// The first two bytes are enough to compare how two files begin. A file that can't be opened gives
// an empty array.
QByteArray head(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(2) : QByteArray();
}

} // namespace

// Each row gets a new folder and a new drawing, so one edit never shows in another row. The
// snapshot taken before the autosave is the reference: the recovered copy must match it and not
// the edited document.
TEST(AutosaveCopy, AnEditRightAfterTheAutosaveIsNotInTheCopy)
{
    ensureApplication();
    struct Row
    {
        const char *name;
        std::function<void(Drawing &)> edit;
    };
    const std::vector<Row> rows = {
        {"a shape moved", [](Drawing &d) { d.shapes[1]->setBounds(QRectF(300, 150, 20, 20)); }},
        {"a fill changed", [](Drawing &d) { d.shapes[2]->setFillStyle(d.shapes[2]->fillStyle()->styleWithColor(VTColor::srgb(0, 0, 0))); }},
        {"a text changed", [](Drawing &d) { d.shapes[0]->setTextContents(AttributedString(QStringLiteral("later"))); }},
        {"a value inside the user data changed",
         [](Drawing &d) {
             // The edit works on local copies, so both levels have to be put back: the inner
             // dictionary into the data, then the data into the shape. For shape 3 the count goes
             // from 3 to 99.
             PlistDictionary data = d.shapes[3]->userData();
             Plist inner = data.value(QStringLiteral("inner"));
             inner.dictionary().insert(QStringLiteral("count"), qint64(99));
             data.insert(QStringLiteral("inner"), inner);
             d.shapes[3]->setUserData(data);
         }},
        {"a shape added", [](Drawing &d) { d.canvas->addGraphic(ShapedGraphic::make(QRectF(5, 5, 10, 10))); }},
        {"a glued shape removed", [](Drawing &d) { d.canvas->removeGraphic(d.shapes[4]); }},
        {"the canvas retitled", [](Drawing &d) { d.canvas->setSheetTitle(QStringLiteral("Later")); }},
        {"a canvas added", [](Drawing &d) { d.document.portfolio()->addModel(); }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Sandbox sandbox;
        Drawing drawing;
        // This changes the document's settings, so it comes before the snapshot; otherwise the
        // reference could differ from what is autosaved.
        drawing.copiesInTheDocumentsFormat();
        const PlistDictionary atTheCall = drawing.document.contentSnapshot();
        {
            // The autosaver lives in this block alone, so its session has ended and it is gone
            // before a controller looks for copies in the same folder.
            DocumentAutosaver autosaver(sandbox.autosaveFolder());
            Error error;
            ASSERT_TRUE(autosaver.autosave(drawing.document, &error)) << error.toString().toStdString();
            row.edit(drawing); // while the autosaver's thread finishes the copy
            // An edit without effect would let the row pass without testing anything, so the
            // document must now differ from the reference.
            ASSERT_NE(drawing.document.contentSnapshot(), atTheCall) << "the edit changes the document";
            autosaver.endSession();
        }

        // Recovery at the next start finds the copy, as it was at the call.
        VTDocumentController next;
        next.setAutosaveFolder(sandbox.autosaveFolder());
        const QList<AutosaveEntry> pending = next.pendingRecoveries();
        // Checked fatally, because the next lines use the first entry.
        ASSERT_EQ(pending.size(), 1);
        Error error;
        const auto recovered = next.recoverAutosave(pending[0], &error);
        ASSERT_TRUE(recovered) << error.toString().toStdString();
        // Had the edit slipped into the copy, the texts would differ: in the user data row, a
        // count of 99 would stand against 3.
        EXPECT_EQ(withoutSaveStamp(recovered->contentSnapshot()), withoutSaveStamp(atTheCall));
    }
}

// The same unedited drawing goes through an autosave and then a normal save, and the two results
// are compared in form, leading bytes, thumbnail and reopened content.
TEST(AutosaveCopy, TheCopyOpensEqualToTheDocumentAndIsWhatASaveWrites)
{
    ensureApplication();
    struct Row
    {
        const char *name;
        PreferredFileType form;
        bool compressed;
    };
    const std::vector<Row> rows = {
        {"flat", PreferredFileType::Flat, false},
        {"compressed", PreferredFileType::Flat, true},
        {"package", PreferredFileType::Package, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Sandbox sandbox;
        Drawing drawing;
        // Form and compression are set before both writes, so the copy and the save start from the
        // same preferences.
        drawing.document.setPreferredFileType(row.form);
        drawing.document.setSaveCompressed(row.compressed);
        drawing.copiesInTheDocumentsFormat();
        const PlistDictionary atTheCall = drawing.document.contentSnapshot();
        QString copy;
        {
            DocumentAutosaver autosaver(sandbox.autosaveFolder());
            ASSERT_TRUE(autosaver.autosave(drawing.document));
            autosaver.endSession();
            // A second autosaver on the same folder lists the copy, so the path comes from what is
            // stored there and not from the state of the first one.
            const QList<AutosaveEntry> pending = DocumentAutosaver(sandbox.autosaveFolder()).pendingRecoveries();
            ASSERT_EQ(pending.size(), 1);
            copy = pending[0].autosavePath;
        }
        // Compared whole, save stamps included, because an autosave must not even renew those in
        // the open document.
        EXPECT_EQ(drawing.document.contentSnapshot(), atTheCall) << "autosave leaves the document alone";
        EXPECT_TRUE(drawing.document.isDocumentEdited());
        const QString saved = sandbox.path(QStringLiteral("saved.tavlo"));
        Error error;
        ASSERT_TRUE(drawing.document.writeSafelyToURL(saved, QString(), SaveOperation::Save, &error))
            << error.toString().toStdString();

        EXPECT_EQ(QFileInfo(copy).isDir(), QFileInfo(saved).isDir());
        // A package is a directory and has no leading bytes to read, so this check applies to the
        // two flat rows.
        if (!QFileInfo(saved).isDir()) {
            EXPECT_EQ(head(copy), head(saved)) << "compressed alike";
        }
        const QByteArray thumbnail = VTQLDocument::storedThumbnailAtURL(copy);
        // Two missing thumbnails would compare equal, so the copy's must first be shown to exist.
        EXPECT_FALSE(thumbnail.isEmpty());
        EXPECT_EQ(thumbnail, VTQLDocument::storedThumbnailAtURL(saved)) << "the same picture as the save's";
        const auto fromCopy = opened(copy);
        EXPECT_EQ(withoutSaveStamp(fromCopy->contentSnapshot()), withoutSaveStamp(atTheCall));
        EXPECT_EQ(withoutSaveStamp(fromCopy->contentSnapshot()), withoutSaveStamp(opened(saved)->contentSnapshot()));
    }
}
