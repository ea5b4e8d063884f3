#pragma once
// The graphics of a folder tree: an icon shape per entry, labelled with its name below the
// icon and linked to its file (FolderEntryGraphic.cpp), and a line from each folder to each
// of its entries (FolderLine.cpp).

#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QString>

class VTPortfolio;

/// Makes entry graphics; icons are looked up once per kind of file.
class FolderEntryGraphicMaker
{
public:
    explicit FolderEntryGraphicMaker(VTPortfolio *portfolio) : m_portfolio(portfolio) {}

    /// A 32 x 32 icon shape for the entry at `path`, showing `name` (which is only text),
    /// linked to the file, moved by `offset`.
    GraphicPtr make(const QString &path, const QString &name, const QPointF &offset);

private:
    QByteArray iconPNG(const QString &path);

    VTPortfolio *m_portfolio;
    QHash<QString, QByteArray> m_icons;
};

namespace FolderLine {

/// A line from `folder` to `entry`: line type 2, head arrow of line-end type 1, tail arrow of
/// type 3, glued at both ends.
GraphicPtr make(const GraphicPtr &folder, const GraphicPtr &entry);

} // namespace FolderLine
