// Documents carry their custom shapes; two documents whose shapes share a name keep their own.
#include "support/TwoOutlines.h"

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Shapes/LoadableShape.h>

#include <Vanta/Error.h>
#include <Vanta/UndoManager.h>

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace TwoOutlines;

// Saves a document whose one graphic uses a custom shape `name` with `outline`.
bool saveWithShape(const QString &file, const QString &name, const QPainterPath &outline)
{
    GraphDocument document;
    VTModel *canvas = document.portfolio()->addModel();
    auto graphic = ShapedGraphic::make(QRectF(0, 0, 50, 50));
    // The shape is built here and handed over directly, so the saved file is what has to carry the
    // outline to the next reader.
    graphic->setShape(std::make_shared<LoadableShape>(name, outline), graphic->bounds());
    canvas->addGraphic(graphic);
    Error error;
    return document.writeSafelyToURL(file, {}, SaveOperation::Save, &error);
}

// Returns the outline of the first graphic on the first canvas. With no graphic, one of another
// kind or one without a shape, it returns an empty path, so the caller's comparison fails instead
// of the test crashing. The document must have at least one canvas.
QPainterPath outlineIn(GraphDocument &document)
{
    const GraphicList graphics = document.portfolio()->models().front()->graphics();
    if (graphics.empty())
        return {};
    // The raw pointer is borrowed from the list above, which must stay in scope while it is used.
    const auto *shaped = dynamic_cast<const ShapedGraphic *>(graphics.front().get());
    return shaped && shaped->shape() ? shaped->shape()->unitFillPath() : QPainterPath();
}

TEST(DocumentCustomShapes, TwoDocumentsWithASharedShapeNameEachKeepTheirOwnOutline)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The address of a local object makes the name differ from fixed names used elsewhere in the
    // process.
    const QString name = QStringLiteral("importedShape-%1").arg(quintptr(&folder));
    const QString first = folder.filePath(QStringLiteral("first.tavlo"));
    const QString second = folder.filePath(QStringLiteral("second.tavlo"));
    ASSERT_TRUE(saveWithShape(first, name, triangle()));
    ASSERT_TRUE(saveWithShape(second, name, notch()));

    Error error;
    // Both documents stay open together, so the second load meets a name already in use.
    auto one = GraphDocument::documentWithContentsOfURL(first, {}, &error);
    auto two = GraphDocument::documentWithContentsOfURL(second, {}, &error);
    ASSERT_TRUE(one && two);
    EXPECT_STREQ(outlineName(outlineIn(*one)), "triangle");
    EXPECT_STREQ(outlineName(outlineIn(*two)), "notch") << "the second document shows its own outline";

    // Each re-saves its own outline, and reads it back again.
    ASSERT_TRUE(two->writeSafelyToURL(second, {}, SaveOperation::Save, &error));
    ASSERT_TRUE(one->writeSafelyToURL(first, {}, SaveOperation::Save, &error));
    // Read back in the opposite order and with the first pair still open, so neither load order
    // nor earlier use of the name may decide the outline.
    auto twoAgain = GraphDocument::documentWithContentsOfURL(second, {}, &error);
    auto oneAgain = GraphDocument::documentWithContentsOfURL(first, {}, &error);
    ASSERT_TRUE(oneAgain && twoAgain);
    EXPECT_STREQ(outlineName(outlineIn(*twoAgain)), "notch");
    EXPECT_STREQ(outlineName(outlineIn(*oneAgain)), "triangle");
}

} // namespace
