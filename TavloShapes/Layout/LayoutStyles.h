#pragma once
// Layout styles: the templates whose first canvas lays itself out automatically, which an
// importer that lays out its diagram offers as the look and layout settings to take. They
// come by template group from the application's template source (VTImportTemplates) and are
// opened anew each time they are listed. Main thread only.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Layout/VTOutlineNode.h>

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <memory>
#include <optional>

class GraphDocument;

namespace LayoutStyles {

struct Style
{
    /// The file name without its extension.
    QString title;
    QUrl url;
    std::shared_ptr<GraphDocument> document;
};

struct StyleGroup
{
    QString name;
    QList<Style> styles;
};

/// The layout styles of every template group, in the source's order; groups without one are
/// left out.
TAVLOSHAPES_EXPORT QList<StyleGroup> layoutStyles();

/// The name a template or style file is shown under: the path components after the first
/// "Templates" (else the first "Resources"), each without its extension, joined by "/".
/// Under "Resources" or with no anchor the result is translated (an empty text without an
/// anchor or with nothing after it). Nothing for an empty URL.
TAVLOSHAPES_EXPORT std::optional<QString> categoryAndNameForURL(const QUrl &url);

/// A node without graphic whose children are the structure of the document's first canvas
/// (LayoutManager::outlineForGraphics, structure only); null without a document.
TAVLOSHAPES_EXPORT VTOutlineNodePtr styleRootForDocument(GraphDocument *document);

} // namespace LayoutStyles
