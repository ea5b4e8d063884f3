#pragma once
// The user's preferences that rendering reads: the lossy image quality and the EPS preview.

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/Rendering/EPSOutput.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>
#include <optional>

class VTModel;

class QSettings;

struct TAVLOUI_EXPORT RenderPreferences
{
    /// Used when the user never chose a quality (an unset value must not mean the worst one).
    static constexpr double DefaultJPEGQuality = 0.9;

    /// From 0 to 1.
    double jpegQuality = DefaultJPEGQuality;
    EPSOutput::PreviewKind epsPreview = EPSOutput::PreviewKind::None;

    /// Reads "JPEGCompression" (a number; clamped to 0...1) and "EPSPreview" (a name).
    static RenderPreferences fromSettings(const QSettings &settings);
    /// The same keys read from the user's preferences; what every renderer starts with.
    static RenderPreferences fromUserDefaults();
    /// From the stored values of those two keys (invalid: not stored).
    static RenderPreferences fromValues(const QVariant &jpegCompression, const QVariant &epsPreview);
};

/// One output file of an export: a clipping area and shape and a scale for the renderer,
/// and the file's name, canvas and graphics for the export that plans it.
struct ExportImageSpecifier
{
    /// The zero rectangle leaves the renderer's bounds as they are.
    QRectF clippingBounds;
    GraphicPtr clippingGraphic;
    float scale = 1.0f;
    QString filename;
    std::shared_ptr<VTModel> model;
    /// None: what the canvas exports by itself.
    std::optional<GraphicList> graphics;
};
