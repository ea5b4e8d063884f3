/*
 * Reads one master element into an owning tree of shapes and a flat list of plain pointers into
 * that tree. The constructor must read both scales before the page size, which depends on their
 * ratio. shapeWithID searches only the flat list, whose entries live as long as topLevelShapes
 * holds the tree.
 */
#include "TPVisioXMLMaster.h"

#include "VisioCells.h"

using namespace VisioCells;

TPVisioXMLMaster::TPVisioXMLMaster(const xmlNode *element, qsizetype *shapeCount, qsizetype limit)
{
    masterID = attribute(element, "ID");
    stencilName = hasAttribute(element, "Name") ? attribute(element, "Name") : attribute(element, "NameU");
    // Nested constructors advance the same counter, so `limit` covers group members too, not just
    // this loop.
    for (const xmlNode *c = child(child(element, "Shapes"), "Shape"); c && *shapeCount < limit;
         c = nextSibling(c, "Shape")) {
        ++*shapeCount;
        topLevelShapes.push_back(std::make_shared<TPVisioXMLShape>(c, QString(), nullptr, 0, shapeCount, limit));
        record(topLevelShapes.back().get());
    }
    if (const xmlNode *props = child(child(element, "PageSheet"), "PageProps")) {
        pageScale = saneScale(numberCell(props, "PageScale", 1));
        drawingScale = saneScale(numberCell(props, "DrawingScale", 1));
    }
    const double ratio = double(float(drawingScale / pageScale));
    const xmlNode *props = child(child(element, "PageSheet"), "PageProps");
    // The fallback shrinks with the ratio: a drawing scale of 4 on a page scale of 1 gives 612 / 4
    // = 153.
    pageWidth = lengthCell(props, "PageWidth", 612 / ratio, ratio);
    pageHeight = lengthCell(props, "PageHeight", 792 / ratio, ratio);
}

void TPVisioXMLMaster::record(TPVisioXMLShape *shape)
{
    shapes.push_back(shape);
    for (const TPVisioXMLShapePtr &member : shape->shapes)
        record(member.get());
}

TPVisioXMLShape *TPVisioXMLMaster::shapeWithID(const QString &shapeID) const
{
    if (shapes.empty())
        return nullptr;
    if (shapeID.isEmpty())
        return shapes.front();
    // With duplicate IDs, the first in pre-order wins.
    for (TPVisioXMLShape *shape : shapes) {
        if (shape->shapeID == shapeID)
            return shape;
    }
    return nullptr;
}
