#pragma once
// A "Master" element: its page size and scales, its name and its shapes (group members
// included, a group before its members).

#include "TPVisioXMLShape.h"

#include <QtCore/QString>

#include <libxml/tree.h>

#include <vector>

class TPVisioXMLMaster
{
public:
    TPVisioXMLMaster(const xmlNode *element, qsizetype *shapeCount, qsizetype limit);

    QString masterID;
    QString stencilName;
    double pageWidth = 612, pageHeight = 792, pageScale = 1, drawingScale = 1;
    /// Top-level shapes in file order.
    std::vector<TPVisioXMLShapePtr> topLevelShapes;
    /// Every shape, pre-order.
    std::vector<TPVisioXMLShape *> shapes;

    /// The shape of that ID; the first shape for an empty ID; null when there is none.
    TPVisioXMLShape *shapeWithID(const QString &shapeID) const;

private:
    void record(TPVisioXMLShape *shape);
};
