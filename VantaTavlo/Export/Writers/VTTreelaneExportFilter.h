#pragma once
// The outliner's XML document (outline format version 3) of a diagram's outline: the
// document's named text styles, a "Notes" and a "Title" column, and one item per outline node
// with its text, the named styles its graphic's text cascades on, its graphic's fill colour
// and notes, and its children.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Layout/VTOutlineNode.h>

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

class AttributedString;
class QXmlStreamWriter;
class VTModel;
struct CharacterAttributes;

class VSNamedStyle;
class VSStyleContext;

class VANTATAVLOAPP_EXPORT VTTreelaneExportFilter
{
public:
    /// A named text style as the outline writes it: its values by outline key (texts, or
    /// colours), and the identifiers of the named styles it cascades on, nearest first.
    struct NamedStyle
    {
        QString identifier;
        QString name;
        std::vector<std::pair<QString, QVariant>> values;
        QStringList inherits;
    };
    /// The named styles of `context` as they are now (on the thread that owns them).
    static std::vector<NamedStyle> namedStylesOf(const VSStyleContext &context);
    /// The identifiers of the named styles `graphic`'s text style cascades on.
    static QStringList namedStylesOfGraphic(const Graphic &graphic);

    void setNamedStyles(std::vector<NamedStyle> styles) { m_namedStyles = std::move(styles); }
    /// The named styles each item's graphic inherits, by graphic.
    void setGraphicNamedStyles(std::unordered_map<const Graphic *, QStringList> styles)
    {
        m_graphicNamedStyles = std::move(styles);
    }

    static inline const QString Namespace = QStringLiteral("http://www.vantaworks.com/namespace/Treelane/v3");
    static inline const QString SystemIdentifier =
        QStringLiteral("http://www.vantaworks.com/namespace/Treelane/xmloutline-v3.dtd");
    static inline const QString PublicIdentifier = QStringLiteral("-//vantaworks.com//DTD OUTLINE 3.0//EN");

    /// The outline of `graphics` on `canvas` (structure only).
    std::optional<QByteArray> dataForGraphics(const GraphicList &graphics, VTModel *canvas) const;
    std::optional<QByteArray> dataForNodes(const std::vector<VTOutlineNodePtr> &nodes) const;

private:
    void writeNamedStyles(QXmlStreamWriter &xml) const;
    void writeColumns(QXmlStreamWriter &xml) const;
    void writeOutlineTopic(const VTOutlineNode &node, QXmlStreamWriter &xml, int depth) const;
    void writeRunElement(const AttributedString &text, QXmlStreamWriter &xml) const;
    void writeFontStyle(const CharacterAttributes &attributes, QXmlStreamWriter &xml) const;

    std::vector<NamedStyle> m_namedStyles;
    std::unordered_map<const Graphic *, QStringList> m_graphicNamedStyles;
};
