#pragma once
// A document holding every kind of graphic the exports write: shapes (a rectangle, a circle,
// a rotated one), a glued line with a label, a group with a link, text with a hostile name,
// an image, notes, user data, a second layer, and a second canvas.

#include "AppTestSupport.h"

#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Model/VTModel.h>

#include <QtCore/QString>

#include <gtest/gtest.h>

#include <memory>

class VTTavloDocument;
class LineGraphic;

namespace ExportFixture {

/// A link, a name and a text no export may break: markup, quotes, an emoji, a control character.
QString hostileText();
QString hostileURL();

struct Drawing
{
    std::unique_ptr<VTTavloDocument> document;
    VTModel *plan = nullptr;
    VTModel *site = nullptr;
    GraphicPtr linkedRectangle;
    GraphicPtr circle;
    GraphicPtr rotated;
    std::shared_ptr<LineGraphic> line;
    GraphicPtr group;
    GraphicPtr text;
    GraphicPtr image;
    GraphicPtr onTopLayer;
};

/// Canvas "Plan A/B" (400 × 300, two layers) and canvas "Site" (300 × 200).
Drawing makeDrawing();

/// Reads a whole file (empty when it cannot).
QByteArray readAll(const QString &path);

/// A test with the drawing and a sandbox for what it writes.
class DrawingTest : public ::testing::Test
{
protected:
    void SetUp() override;
    VTTavloDocument &document() { return *drawing.document; }

    AppTestSupport::Sandbox sandbox;
    Drawing drawing;
};

/// Runs `program` with `arguments`; answers its exit code (-1 when it could not run), its
/// standard output and error.
struct Run
{
    int exitCode = -1;
    QString output;
    QString errors;
};
Run run(const QString &program, const QStringList &arguments, int timeoutMs = 60000);

} // namespace ExportFixture
