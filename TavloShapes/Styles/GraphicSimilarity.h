#pragma once
// Whether two graphics look alike in chosen kinds of style: what the selection palette's bins
// and the style widget's chits group graphics by.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Styles/StyleType.h>

#include <Vanta/Plist.h>

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <memory>
#include <optional>

class FillStyleElement;
class LineStyleElement;
class ShadowStyleElement;
class Shape;
class StrokeStyleElement;
class TextPositionStyleElement;

namespace GraphicSimilarity {

/// Whether `other` looks like `graphic` in the style kinds of `filter`: the same class of
/// graphic, alike in every kind of the filter (fills, strokes, shadows and text placement as
/// their style elements judge, line type and ends, font, image, shape). No kinds: any two
/// graphics of a class are alike.
TAVLOSHAPES_EXPORT bool isSimilarToGraphic(const Graphic &graphic, const Graphic &other, StyleTypeMask filter);

/// Everything isSimilarToGraphic reads of the graphic it is handed as `other` under one
/// filter. Two graphics of equal looks are alike to exactly the same graphics, so a grouping
/// may compare one of them and place the others beside it without measuring again.
class TAVLOSHAPES_EXPORT Look
{
public:
    Look(const Graphic &graphic, StyleTypeMask filter);

    /// The same class and the same values in every kind the filter reads.
    bool operator==(const Look &other) const;
    /// Equal looks hash alike.
    std::size_t hash() const { return m_hash; }

private:
    QString m_className;
    StyleTypeMask m_filter = 0;
    /// The filter's kinds the graphic takes.
    StyleTypeMask m_kinds = 0;
    std::shared_ptr<const FillStyleElement> m_fill;
    std::shared_ptr<const StrokeStyleElement> m_stroke;
    std::shared_ptr<const ShadowStyleElement> m_shadow;
    std::shared_ptr<const TextPositionStyleElement> m_textPosition;
    std::shared_ptr<const LineStyleElement> m_line;
    bool m_solid = false;
    std::optional<PlistDictionary> m_font;
    /// The image's content hash; nothing without an image, or when the filter reads none.
    std::optional<QByteArray> m_image;
    bool m_shaped = false;
    std::shared_ptr<const Shape> m_shape;
    std::size_t m_hash = 0;
};

struct LookHash
{
    std::size_t operator()(const Look &look) const { return look.hash(); }
};

} // namespace GraphicSimilarity
