// The data a drag of canvases carries, and the records handed across to the application.

#include "support/ViewTestSupport.h"

#include <TavloUI/Pasteboard/PasteboardTypes.h>
#include <TavloUI/ViewModel/CanvasDragPayload.h>
#include <TavloUI/ViewModel/ContextMenuItem.h>

#include <Vanta/Error.h>

#include <QtCore/QMimeData>

#include <gtest/gtest.h>

namespace {

TEST(CanvasDragPayloadTest, TheDragNamesItsCanvasesAndTheirDocument)
{
    ensureApplication();
    DocumentFixture fixture;
    VTModel *second = nullptr;
    fixture.withoutUndo([&] { second = fixture.portfolio().addModel(); });
    const std::vector<VTModelPtr> canvases {fixture.canvas->shared_from_this(), second->shared_from_this()};

    // A document never saved has no file to name.
    std::optional<PlistDictionary> plist = CanvasDragPayload::dragPropertyList(canvases);
    ASSERT_TRUE(plist);
    EXPECT_EQ(Plist(plist->value(CanvasDragPayload::DragIDKey)),
              Plist(PlistArray {fixture.canvas->uniqueID(), second->uniqueID()}));
    EXPECT_FALSE(plist->contains(CanvasDragPayload::DragBookmarkKey));
    EXPECT_EQ(plist->arrayValue(PasteboardKeys::Sheets).size(), 2u);

    fixture.document.setFileURL(QStringLiteral("/tmp/Plans.tavlo"));
    plist = CanvasDragPayload::dragPropertyList(canvases);
    EXPECT_EQ(plist->value(CanvasDragPayload::DragBookmarkKey).toData(), QByteArray("file:///tmp/Plans.tavlo"));
    EXPECT_FALSE(CanvasDragPayload::dragPropertyList({}));

    // The data is a binary property list made when asked for, for drops in this process.
    std::unique_ptr<QMimeData> data(CanvasDragPayload::itemProvider(canvases));
    EXPECT_TRUE(CanvasDragPayload::isFromThisProcess(*data));
    fixture.withoutUndo([&] { fixture.canvas->setUniqueID(41); });
    Error error;
    const Plist read = PlistIO::read(data->data(CanvasDragPayload::CanvasMimeType), &error);
    ASSERT_TRUE(read.isDictionary()) << error.toString().toStdString();
    EXPECT_EQ(read.toDictionary().arrayValue(CanvasDragPayload::DragIDKey).front().toInteger(), 41);

    // No canvases: the type is still offered and delivers nothing.
    std::unique_ptr<QMimeData> empty(CanvasDragPayload::itemProvider({}));
    EXPECT_TRUE(empty->hasFormat(CanvasDragPayload::CanvasMimeType));
    EXPECT_TRUE(empty->data(CanvasDragPayload::CanvasMimeType).isEmpty());
    QMimeData foreign;
    foreign.setData(CanvasDragPayload::ProcessMimeType, "someone else");
    EXPECT_FALSE(CanvasDragPayload::isFromThisProcess(foreign));
}

TEST(CanvasDragPayloadTest, ContextMenuItemsNest)
{
    ContextMenuItem inner(QStringLiteral("Inner"), QIcon(), std::nullopt, false, {}, nullptr, 3, true);
    ContextMenuItem outer(QStringLiteral("Outer"), QIcon(), std::vector<ContextMenuItem> {inner}, false,
                          QByteArrayLiteral("open()"), nullptr, QStringLiteral("value"), false);
    ASSERT_TRUE(outer.submenu());
    EXPECT_EQ(outer.submenu()->front().name(), QStringLiteral("Inner"));
    EXPECT_EQ(outer.submenu()->front().representedObject(), QVariant(3));
    EXPECT_TRUE(outer.submenu()->front().state());
    EXPECT_EQ(outer.representedObject(), QVariant(QStringLiteral("value")));
}

} // namespace
