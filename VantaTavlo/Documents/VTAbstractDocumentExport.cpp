// What a document gives besides its native file: the data of one export type, the document
// icon with miniatures of the first canvas, and the saves scripts ask for.

#include "VTAbstractDocument.h"

#include "Export/ExportHelper.h"

#include <TavloUI/Rendering/VTGraphic2Image.h>

#include <TavloShapes/Document/TavloErrors.h>
#include <TavloShapes/Export/ExportType.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTLayerClone.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/Error.h>
#include <Vanta/UndoManager.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLoggingCategory>
#include <QtCore/QTemporaryDir>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <unordered_map>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("VTAbstractDocument", text);
}

// A raw value that matches no known export type is answered as its decimal digits, so the log
// message has something to print for it too.
QString typeIdentifierOf(qint64 type)
{
    const std::optional<ExportType> known = ExportTypes::fromRawValue(type);
    return known ? ExportTypeTypeIdentifier(*known) : QString::number(type);
}

Error producingFailed(qint64 type)
{
    const QString text = tr("Failure when trying to produce data of type %1 - check the console for messages")
                             .arg(type);
    return Error(TavloErrors::Domain, TavloErrors::WrongTypeOrExportFailed, text, text);
}

/// The graphics of `canvas` in the given order; graphics the canvas does not list go last.
GraphicList inCanvasOrder(const VTModel &canvas, const GraphicList &graphics)
{
    // Maps each graphic's address to its position in the canvas's full list. The map holds plain
    // pointers, which is enough because it lives no longer than this call.
    std::unordered_map<const Graphic *, size_t> rank;
    const GraphicList all = canvas.allGraphics();
    for (size_t index = 0; index < all.size(); ++index)
        rank.emplace(all[index].get(), index);
    GraphicList ordered = graphics;
    // Unlisted graphics all compare as the largest size_t, so they are equal to each other and the
    // stable sort keeps their given order at the end. With a canvas listing A, B and the input X,
    // B, A, Y the result is A, B, X, Y.
    std::stable_sort(ordered.begin(), ordered.end(), [&rank](const GraphicPtr &a, const GraphicPtr &b) {
        const auto ra = rank.find(a.get());
        const auto rb = rank.find(b.get());
        const size_t last = std::numeric_limits<size_t>::max();
        return (ra == rank.end() ? last : ra->second) < (rb == rank.end() ? last : rb->second);
    });
    return ordered;
}

/// `rect` moved (and shrunk where it is larger) to lie inside `bounds`.
QRectF constrainedRect(QRectF rect, const QRectF &bounds)
{
    // Empty bounds have no room to fit into, so the rectangle is answered unchanged instead of
    // being shrunk to nothing.
    if (bounds.isEmpty())
        return rect;
    // Shrinking has to come before the moves: once the rectangle is no larger than the bounds,
    // pulling in one edge cannot push the opposite one out. With bounds from 0 to 100 and a
    // rectangle from -50 to 80, the width drops from 130 to 100, giving -50 to 50, and the move
    // then makes it 0 to 100.
    rect.setWidth(std::min(rect.width(), bounds.width()));
    rect.setHeight(std::min(rect.height(), bounds.height()));
    if (rect.left() < bounds.left())
        rect.moveLeft(bounds.left());
    if (rect.right() > bounds.right())
        rect.moveRight(bounds.right());
    if (rect.top() < bounds.top())
        rect.moveTop(bounds.top());
    if (rect.bottom() > bounds.bottom())
        rect.moveBottom(bounds.bottom());
    return rect;
}

struct IconSlot
{
    int side;
    QRectF content; // measured from the bottom left, as icon artwork is
    double centreX;
};

// documentPreviewImages() indexes these slots as large, medium and small, and repeats the content
// sizes 79, 20 and 10 as the limits it scales to. Order and sizes must change in both places
// together.
constexpr IconSlot IconSlots[] = {
    {128, QRectF(25, 11, 79, 79), 64.5},
    {32, QRectF(6, 3, 20, 20), 16.0},
    {16, QRectF(3, 2, 10, 10), 8.0},
};

// The answer has the slot's full size even when nothing was rendered; it is then fully
// transparent, so callers never get a null miniature.
QImage composeIcon(const IconSlot &slot, const QImage &rendered)
{
    QImage icon(slot.side, slot.side, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    if (rendered.isNull())
        return icon;
    const double w = rendered.width();
    const double h = rendered.height();
    // Flooring puts the image on whole pixels. A rendering of 79 by 40 in the 128 slot gets x =
    // floor(64.5 - 39.5) = 25 and y = floor(11 + 39.5 - 20) = 30, so its top row lands at 128 - 30
    // - 40 = 58.
    const double x = std::floor(slot.centreX - w / 2.0);
    const double y = std::floor(slot.content.y() + slot.content.height() / 2.0 - h / 2.0);
    QPainter painter(&icon);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(1.0);
    // y counts from the bottom edge; the image's rows run from the top.
    painter.drawImage(QPointF(x, slot.side - y - h), rendered);
    return icon;
}

} // namespace

GraphicList VTAbstractDocument::shownGraphics(const VTModel &canvas)
{
    GraphicList graphics;
    for (const VTLayerPtr &layer : canvas.combinedLayers()) {
        if (!layer)
            continue;
        // A clone layer contributes its master's graphics in place of a list of its own. The cast
        // is unchecked and relies on isClone() being true for VTLayerClone objects alone.
        if (layer->isClone()) {
            const GraphicList master = static_cast<const VTLayerClone &>(*layer).masterGraphics();
            graphics.insert(graphics.end(), master.begin(), master.end());
        } else {
            graphics.insert(graphics.end(), layer->graphics().begin(), layer->graphics().end());
        }
    }
    return graphics;
}

std::optional<QByteArray> VTAbstractDocument::dataOfType(qint64 type, double scale, Error *error)
{
    return dataOfType(type, scale, exportSettings(), error);
}

std::optional<QByteArray> VTAbstractDocument::dataOfType(qint64 type, double scale, const VTExportSettings &settings,
                                                          Error *error)
{
    const std::optional<ExportType> exportType = ExportTypes::fromRawValue(type);
    if (!exportType) {
        setError(error, producingFailed(type));
        return std::nullopt;
    }
    // A working copy: the change of area below must not reach the settings the caller passed in.
    VTExportSettings used = settings;
    const std::vector<VTModelPtr> canvases = portfolio() ? portfolio()->models() : std::vector<VTModelPtr>();
    // Every canvas of a document with one canvas is that canvas.
    if (used.exportAreaType == VTExportAreaType::EntireDocument && canvases.size() == 1)
        used.exportAreaType = VTExportAreaType::CurrentCanvas;

    // The canvas: the front window's for a selection (with its selection), else the one being
    // saved when there is one; the export takes the shown one otherwise.
    const std::optional<ActiveWindow> front = activeWindow();
    VTModelPtr canvas;
    GraphicList selection;
    // The front window hands out a plain pointer while the driver takes a shared one, so the owner
    // is looked up in the portfolio. A canvas that is not in the portfolio gives null.
    const auto owningPointer = [&canvases](const VTModel *model) -> VTModelPtr {
        for (const VTModelPtr &candidate : canvases)
            if (candidate.get() == model)
                return candidate;
        return nullptr;
    };
    if (used.exportAreaType == VTExportAreaType::Selection) {
        if (front && front->currentCanvas) {
            canvas = owningPointer(front->currentCanvas);
            selection = inCanvasOrder(*front->currentCanvas, front->currentlyActiveSelection);
        }
    } else {
        canvas = savingModel();
    }

    std::optional<QByteArray> data;
    // Failures are collected here first, so the caller's error is written at one place, after the
    // driver has finished.
    Error problem;
    // An exception from the driver must not leave this method: it is logged with its text and
    // turned into the general failure for this type.
    try {
        VFWithoutUndo(undoManager(), [&] {
            ExportHelper driver(*this);
            driver.setExportSettings(used);
            data = driver.exportData(*exportType, scale, canvas, selection, &problem);
        });
    } catch (const std::exception &exception) {
        qWarning("Failure when trying to produce data of type %s: %s", qPrintable(typeIdentifierOf(type)),
                 exception.what());
        data.reset();
        problem = producingFailed(type);
    }
    // Bytes that are present but empty still count as success. Without data the driver's own error
    // wins, and the general one fills in when the driver gave none.
    if (data)
        return data;
    setError(error, problem.isNull() ? producingFailed(type) : problem);
    return std::nullopt;
}

VTAbstractDocument::PreviewImages VTAbstractDocument::documentPreviewImages()
{
    QImage rendered[3];
    const std::vector<VTModelPtr> canvases = portfolio() ? portfolio()->models() : std::vector<VTModelPtr>();
    const VTModelPtr canvas = canvases.empty() ? nullptr : canvases.front();
    // Without a canvas, or with an empty first one, the three renderings stay null and each
    // miniature comes out transparent.
    const GraphicList graphics = canvas ? canvas->graphics() : GraphicList();
    if (!graphics.empty()) {
        // A margin of 50 units goes around the drawing, then the area is held inside the canvas,
        // so the margin cannot show space beyond a finite canvas.
        QRectF bounds = VTGraphic2Image::integralDrawingBoundsForGraphics(graphics).adjusted(-50, -50, 50, 50);
        bounds = constrainedRect(bounds, canvas->finiteCanvasRect());
        const double w = bounds.width();
        const double h = bounds.height();
        // This also protects the divisions by w and h below.
        if (w >= 1.0 && h >= 1.0) {
            // The smaller ratio makes both sides fit: an area of 400 by 200 gives min(0.1975,
            // 0.395) = 0.1975, about 79 by 40 pixels.
            const double large = std::min(79.0 / w, 79.0 / h);
            GraphicList kept;
            for (const GraphicPtr &graphic : graphics) {
                const QRectF frame = graphic->geometricBounds();
                if (frame.width() * large > 2.0 || frame.height() * large > 2.0)
                    kept.push_back(graphic);
            }
            VTGraphic2Image renderer(kept, canvas.get());
            renderer.setThinnestPossibleLine(0.5);
            renderer.setBackgroundColor(QColor(Qt::white));
            renderer.setDrawBackground(false);
            renderer.setBounds(bounds);
            VFWithoutUndo(undoManager(), [&] {
                rendered[0] = renderer.renderImage(large);
                rendered[1] = renderer.renderImage(std::min(20.0 / w, 20.0 / h));
                rendered[2] = renderer.renderImage(std::min(10.0 / w, 10.0 / h));
            });
        }
    }
    return {composeIcon(IconSlots[0], rendered[0]), composeIcon(IconSlots[1], rendered[1]),
            composeIcon(IconSlots[2], rendered[2])};
}

// QPixmap needs the running GUI application and its main thread, so this has to be called there;
// documentPreviewImages() itself answers plain QImages.
QIcon VTAbstractDocument::documentPreviewIcon()
{
    const PreviewImages images = documentPreviewImages();
    QIcon icon;
    for (const QImage *image : {&images.large, &images.medium, &images.small})
        icon.addPixmap(QPixmap::fromImage(*image));
    return icon;
}

VTExportSettings VTAbstractDocument::scriptingExportSettings()
{
    // Starts from fresh settings and not from the document's, so what the user last chose for an
    // export does not leak into a scripted save.
    VTExportSettings settings;
    settings.exportAreaType = VTExportAreaType::CurrentCanvas;
    settings.setIgnoreDocumentSettings(true);
    settings.forceMainThread = true;
    settings.setUseArtboards(false);
    return settings;
}

std::optional<QByteArray> VTAbstractDocument::scriptingFileWrapperOfType(const QString &type, Error *error)
{
    // A private folder: no other document or user can collide with (or plant) the file.
    QTemporaryDir folder;
    // The folder and its contents are deleted when this object goes out of scope, which is why the
    // answer is the bytes and not a path.
    if (!folder.isValid()) {
        setError(error, Error(TavloErrors::Domain, TavloErrors::WriteFailed, tr("No temporary folder could be made."),
                              folder.errorString()));
        return std::nullopt;
    }
    // The document's name is made into a single file name first, so a separator in it cannot lead
    // out of the folder. "Plan" with the extension "jpg" becomes "Plan.jpg".
    QString name = plainFileName(displayName(), tr("Untitled"));
    const QString extension = fileNameExtensionForType(type);
    if (!extension.isEmpty())
        name += QLatin1Char('.') + extension;
    const QString path = folder.filePath(name);
    if (!scriptingSaveTo(path, type, error))
        return std::nullopt;
    QFile file(path);
    // A successful save may still have produced a folder at this path. That cannot be answered as
    // bytes, so it is reported as a read failure with its own reason.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        setError(error, Error(TavloErrors::Domain, TavloErrors::ReadOrConvertFailed,
                              tr("The exported file \"%1\" could not be read.").arg(name),
                              QFileInfo(path).isDir() ? tr("It was written as a folder.") : file.errorString()));
        return std::nullopt;
    }
    return file.readAll();
}
