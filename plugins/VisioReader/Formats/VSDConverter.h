#pragma once
// Converts the "VisioDocument" stream of a binary drawing (the version 11 layout, and those of
// versions 5 and 6) into an in-memory Visio 2003 XML document: style sheets, masters (one per
// stencil page) and pages with their sizes, shapes and groups in their stacking order, the
// masters and style sheets each shape inherits from, their transforms, lines, fills, text
// blocks, geometry (moves, lines, arcs, elliptical arcs, ellipses, infinite lines, splines,
// polylines and NURBS curves), connection points, text with its character formats (face,
// colour, size) and paragraph formats (indents, spacing, alignment, bullet), text fields (the
// value with its unit and the picture its format number or its format cell names, none where
// the field keeps its master's, or the text the field names), the names of masters and pages, the font table, raster images (bitmaps get a file
// header) and metafiles (passed as they are, for the reader to draw), and the glue of
// connectors (each page's Connects, from the shapes the connectors' glue triggers name). Not
// converted, each with a warning: the glue of version 5 drawings (the import rebuilds it from
// where lines end) and embedded objects (an empty placeholder stands in for each).

#include "PropertySet.h"
#include "VdxBuilder.h"

#include <Vanta/Error.h>

#include <QtCore/QByteArray>
#include <QtCore/QStringList>

class VSDConverter
{
public:
    static constexpr qint64 MaximumExpandedSize = 256ll * 1024 * 1024;
    static constexpr int MaximumPointerDepth = 12;
    static constexpr int MaximumPointers = 100000;
    static constexpr int MaximumShapes = 200000;
    static constexpr int MaximumGroupDepth = 64;
    /// The most UTF-16 units kept of a name, and of a face name.
    static constexpr int MaximumNameLength = 1024;
    static constexpr int MaximumFaceLength = 32;

    /// `stream` is the whole "VisioDocument" stream; `summary` fills the document properties.
    XmlDocumentPtr convert(const QByteArray &stream, const SummaryProperties &summary, Error *error);

    const QStringList &warnings() const { return m_warnings; }

private:
    QStringList m_warnings;
};

/// Expands the LZ77 variant that compresses the stream's parts, stopping at `limit` bytes.
bool visioDecompress(QByteArrayView input, qsizetype limit, QByteArray *out);
