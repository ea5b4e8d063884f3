#pragma once
// One Visio shape read from its "Shape" element: placement, size, flips and rotation, its
// geometry, its own style cells, text, connection points, layers and group members.
// Members point weakly at their group; the element tree outlives the shape.

#include "TPVisioXMLStyleSheet.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QPointF>
#include <QtCore/QString>
#include <QtGui/QPainterPath>
#include <QtGui/QTransform>

#include <libxml/tree.h>

#include <array>
#include <memory>
#include <vector>

class TPVisioXMLShape;
using TPVisioXMLShapePtr = std::shared_ptr<TPVisioXMLShape>;

class TPVisioXMLShape
{
public:
    /// Groups nested deeper than this keep no members (hostile files nest without end).
    static constexpr int MaximumGroupDepth = 64;

    /// Reads `element`; `inheritedMasterID` is the master of the enclosing group, if any.
    /// `shapeCount` counts every shape made for one read and stops member reading at `limit`.
    TPVisioXMLShape(const xmlNode *element, const QString &inheritedMasterID, TPVisioXMLShape *parent, int depth,
                    qsizetype *shapeCount, qsizetype limit);

    const xmlNode *element() const { return m_element; }
    QString shapeID, type, master, masterShape, name;
    TPVisioXMLStyleSheetPtr styleSheet;

    double pinX = 0, pinY = 0, width = 0, height = 0, locPinX = 0, locPinY = 0, angle = 0;
    int64_t flipX = 0, flipY = 0;
    bool shapeWasOriginallyALineInVisio = false;
    double beginX = 0, beginY = 0, endX = 0, endY = 0;
    int64_t displayMode = 1;

    bool hasPaths = false;
    QPainterPath strokePath, fillPath;
    int geometryCount = 0;
    bool lineIsCurvy = false;
    bool cannotBeRepresentedAsLine = false;

    const xmlNode *textElement = nullptr;
    QString layerMember;
    std::vector<QPointF> magnetPoints;
    QString comments;
    QHash<QString, QString> properties;
    /// The text fields by their row index, as stored: shown through VisioFieldFormat in the
    /// units of the page they are on. A row without a Format cell takes its picture from the
    /// master's row (`picture` is the default for its type until then).
    struct Field
    {
        QString value, unit, picture;
        int type = 0;
        bool inheritsPicture = false;
    };
    QHash<QString, Field> ixToFields;

    /// The decoded bytes of an embedded picture and their extension ("bmp", "emf", "wmf",
    /// "png"...); `imageReadFailed` when the shape has foreign data that could not be read.
    QByteArray imageData;
    QString imageFileExtension;
    bool imageReadFailed = false;

    std::vector<TPVisioXMLShapePtr> shapes;
    TPVisioXMLShape *parent = nullptr;

    /// The shape's style sections as the importer resolved them (by section), each with the
    /// generation of the importer's style sheets it was resolved from; the importer's own.
    struct ResolvedSection
    {
        quint64 generation = 0;
        TPVisioXMLStyleSheetPtr sheet;
    };
    mutable std::array<ResolvedSection, 5> resolvedSections;

    /// Local coordinates (points, y up, divided by `scale`) to canvas points (y down) when
    /// `pageHeight` > 0; the enclosing groups' transforms are included.
    QTransform visioToTavloTransform(double scale, bool includingRotation, bool includingFlip, double pageHeight) const;

private:
    void readForeignData(const xmlNode *element);

    const xmlNode *m_element = nullptr;
};
