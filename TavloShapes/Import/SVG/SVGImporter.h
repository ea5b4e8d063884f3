#pragma once
// Turns an SVG document into graphics of a canvas: rectangles, circles, ellipses, lines,
// polylines, polygons and paths become shapes and lines, text becomes text graphics, groups
// stay groups and embedded (data:) pictures become image graphics, with the document's
// transforms, colours, gradient fills, opacity, stroke widths and dashes. <use> draws the
// element it names again, <style> sheets style what their selectors match, and
// clipping paths made of shapes cut the shapes they apply to. Elements it cannot show are
// skipped with a warning. The reader never loads anything the document names outside itself, refuses
// document type declarations and entities, and bounds the size, nesting and number of
// elements, so hostile data gives an error or fewer graphics, never a crash.
//
// The graphics are made for the canvas but not added to it: the caller decides where they go.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QByteArray>
#include <QtCore/QRectF>
#include <QtCore/QStringList>

#include <functional>

class VTModel;

class TAVLOSHAPES_EXPORT SVGImporter
{
public:
    /// The most bytes of SVG read, the deepest nesting and the most graphics made.
    static constexpr qsizetype MaximumDataSize = 16 * 1024 * 1024;
    static constexpr int MaximumDepth = 256;
    static constexpr int MaximumGraphics = 100000;

    /// `model` receives pictures (its portfolio) and gives the undo manager the building
    /// runs without. With `shouldForwardViewboxOntoImportingModel`, a successful import sets
    /// the canvas's size to the document's view box.
    SVGImporter(VTModel *model, bool shouldForwardViewboxOntoImportingModel);

    /// Parses `data` at once; false with errorString() set when it is no usable SVG document.
    bool importSVGData(const QByteArray &data);
    /// Parses `data` and then calls `completionHandler` with importedGraphics() (empty on an
    /// error), always later, on the thread this was called on (the main thread for callers
    /// that change a canvas). The importer must outlive the call; the handler may delete it.
    void parseSVGData(const QByteArray &data, std::function<void(const GraphicList &)> completionHandler);

    /// The graphics made by the last parse, in document order (back-most first).
    const GraphicList &importedGraphics() const { return m_importedGraphics; }
    /// The document's view box in canvas units (its width and height when it has none).
    QRectF viewBox() const { return m_viewBox; }
    /// Why the last parse failed, empty after success.
    QString errorString() const { return m_error; }
    /// What was skipped or approximated, one line each.
    QStringList warnings() const { return m_warnings; }

private:
    VTModel *m_model;
    bool m_forwardViewBox;
    GraphicList m_importedGraphics;
    QRectF m_viewBox;
    QString m_error;
    QStringList m_warnings;
};
