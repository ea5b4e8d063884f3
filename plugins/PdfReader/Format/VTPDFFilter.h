#pragma once
// Imports a PDF document: every page becomes a canvas of the page's media-box size, and the
// page's drawing becomes graphics. Filled or stroked paths become shapes or lines (open
// polylines and curves lines; several subpaths a custom shape named "pdfImport-N"; any other
// closed or filled path a free-form shape), text runs text-only shapes, and images image
// graphics. A clip immediately followed by a path hands the image of the front-most graphic
// to that path.
//
// The plug-in's object is the filter itself: a QObject that is a VTImportFilter, without a
// settings panel. One instance serves one import; its custom shapes and their counter live
// as long as it does.

#include "PdfPageParser.h"

#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Import/VTImportFilter.h>

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtGui/QPainterPath>

#include <memory>
#include <vector>

class ImageReference;
class LoadableShape;
class SolidGraphic;

class VTPDFFilter : public QObject, public VTImportFilter, public PdfPageParserDelegate
{
public:
    /// Graphics made from one page at most; the rest of the page is not read.
    static constexpr int MaximumGraphicsPerPage = 20000;
    /// The largest file read.
    static constexpr qint64 MaximumFileBytes = qint64(512) * 1024 * 1024;

    VTPDFFilter();
    ~VTPDFFilter() override;

    const std::vector<std::shared_ptr<LoadableShape>> &shapesFromPDF() const { return m_shapesFromPDF; }
    qint64 pdfImportShapeCount() const { return m_pdfImportShapeCount; }

    /// Page space to canvas space: the crop box fitted into the media box's size, y down.
    static QTransform pageTransform(const PdfGraphicsState &state);

    // The page parser's callbacks.
    void fillPath(const PdfGraphicsState &state) override { makeShape(state, false, true); }
    void strokePath(const PdfGraphicsState &state) override { makeShape(state, true, false); }
    void strokeAndFillPath(const PdfGraphicsState &state) override { makeShape(state, true, true); }
    void clip(const PdfGraphicsState &state) override;
    void drawText(const PdfGraphicsState &state) override;
    void drawImage(const QImage &image, const PdfGraphicsState &state) override;
    bool shouldStopScanning() override { return m_graphicsOnPage >= MaximumGraphicsPerPage; }

protected:
    bool settingsAreComplete() override;
    bool readFromFileWithError(Error *error) override;

private:
    void makeShape(const PdfGraphicsState &state, bool stroke, bool fill);
    /// The custom shape for a path of several subpaths (canvas coordinates), reusing an equal
    /// one made earlier in this import.
    std::shared_ptr<LoadableShape> customShapeForPath(const QPainterPath &path);
    /// Adds a graphic to the canvas's first layer, within the page's limit.
    bool addToPage(const GraphicPtr &graphic);

    std::vector<std::shared_ptr<LoadableShape>> m_shapesFromPDF;
    qint64 m_pdfImportShapeCount = 0;
    std::weak_ptr<SolidGraphic> m_clipGraphic;
    /// The document's image for each decoded image already shown (by the image's cache key).
    QHash<qint64, std::weak_ptr<ImageReference>> m_imageReferences;
    int m_graphicsOnPage = 0;
};
