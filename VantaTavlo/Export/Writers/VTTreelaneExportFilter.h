#pragma once
// The outliner's XML document (outline format version 3) of a diagram's outline: a "Notes"
// and a "Title" column, and one item per outline node with its text, its graphic's fill
// colour and notes, and its children.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Layout/VTOutlineNode.h>

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>
#include <vector>

class AttributedString;
class QXmlStreamWriter;
class VTModel;
struct CharacterAttributes;

class VANTATAVLOAPP_EXPORT VTTreelaneExportFilter
{
public:
    static inline const QString Namespace = QStringLiteral("http://www.vantaworks.com/namespace/Treelane/v3");
    static inline const QString SystemIdentifier =
        QStringLiteral("http://www.vantaworks.com/namespace/Treelane/xmloutline-v3.dtd");
    static inline const QString PublicIdentifier = QStringLiteral("-//vantaworks.com//DTD OUTLINE 3.0//EN");

    /// The outline of `graphics` on `canvas` (structure only).
    std::optional<QByteArray> dataForGraphics(const GraphicList &graphics, VTModel *canvas) const;
    std::optional<QByteArray> dataForNodes(const std::vector<VTOutlineNodePtr> &nodes) const;

private:
    void writeColumns(QXmlStreamWriter &xml) const;
    void writeOutlineTopic(const VTOutlineNode &node, QXmlStreamWriter &xml, int depth) const;
    void writeRunElement(const AttributedString &text, QXmlStreamWriter &xml) const;
    void writeFontStyle(const CharacterAttributes &attributes, QXmlStreamWriter &xml) const;
};
