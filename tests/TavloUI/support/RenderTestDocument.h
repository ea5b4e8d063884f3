#pragma once
// A small document made in code for the rendering tests: filled, stroked and shadowed
// shapes with text, a gradient, a group, an image, a line, a web link, a file link and a note.

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QImage>

#include <memory>
#include <optional>

class VTModel;

struct RenderTestDocument
{
    RenderTestDocument();

    std::unique_ptr<GraphDocument> document;
    VTModel *canvas = nullptr;
    GraphicPtr linkedShape;   // web link and note
    GraphicPtr gradientShape;
    GraphicPtr group;         // a member has a file link
    GraphicPtr imageShape;
    GraphicPtr line;

    static constexpr double Width = 200;
    static constexpr double Height = 120;
    static inline const QString URL = QStringLiteral("https://example.org/vanta");
    static inline const QString Note = QStringLiteral("  Check the totals  ");
};

/// Text layout needs the font database of a GUI application.
void ensureGuiApplication();

/// Mean absolute difference of the colour channels (0 to 255) of two images of one size,
/// both composed over white; -1 when the sizes differ.
double meanDifference(const QImage &a, const QImage &b);

/// Runs a program with arguments (no shell); none when it cannot be started or fails.
std::optional<QByteArray> runTool(const QString &program, const QStringList &arguments, const QByteArray &input = {},
                                  QByteArray *errorOutput = nullptr);
bool haveTool(const QString &program);
/// Writes `data` to `path` (a test's scratch file); answers the path.
QString writeTestFile(const QString &path, const QByteArray &data);
