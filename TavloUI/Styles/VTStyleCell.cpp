/*
 * Pairs a graphic with a mask of style kinds and presents the pair as a preview, as words and as a
 * property list. setCellStyle stores both and renders the preview. Reading a property list builds
 * a prototype graphic, applies the dictionary to it and ends in setCellStyle as well; writing one
 * asks the graphic for its attributes and then records the kinds. Drawing uses the stored image,
 * so a later change to the graphic does not show until setCellStyle runs again.
 */
#include "VTStyleCell.h"

#include "StyleChit.h"
#include "StyleFontInfo.h"
#include "StyleStrings.h"

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/TableGroup.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/GraphicReferenceContext.h>
#include <TavloShapes/Styles/LineStyleElement.h>
#include <TavloShapes/Styles/ShadowStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>

#include <QtGui/QPainter>

#include <cmath>

namespace {

QString key(const char *name) { return QString::fromLatin1(name); }

// A 32-bit unsigned reading of an integer entry (wrong types count as absent).
std::optional<quint32> unsigned32(const Plist &value)
{
    if (!value.isInteger())
        return std::nullopt;
    // Keeps the low 32 bits: a stored -1 reads as 4294967295, and 4294967297 reads as 1.
    const quint64 raw = value.isUnsignedBeyondInt64() ? value.toUnsigned() : quint64(value.toInteger());
    return quint32(raw & 0xFFFFFFFFu);
}

// The kinds the tool tip lists, in order.
constexpr int toolTipKinds[] = {1, 2, 4, 8, 16, 32, 64, 128, 256};

// A table of `rows` by `columns` prototype shapes laid out side by side, or null when the
// size is empty or beyond what a style property list may ask for.
GraphicPtr prototypeTable(qint64 rows, qint64 columns)
{
    // The side limits come first, so the product stays at or below 1,000,000 and cannot overflow.
    // 1000 by 10 is accepted; 200 by 100 passes the side limits but has too many cells.
    if (rows < 1 || columns < 1 || rows > VTStyleCell::MaximumTableSide || columns > VTStyleCell::MaximumTableSide
        || rows * columns > VTStyleCell::MaximumTableCells)
        return nullptr;
    GraphicList cells;
    cells.reserve(size_t(rows * columns));
    for (qint64 row = 0; row < rows; ++row) {
        for (qint64 column = 0; column < columns; ++column) {
            auto shape = StyleChit::protoShape();
            const QRectF frame = shape->bounds();
            // Shifts each shape by whole frames so the cells touch: row 1, column 2 moves two
            // widths right and one height down.
            shape->setBounds(frame.translated(double(column) * frame.width(), double(row) * frame.height()));
            cells.push_back(shape);
        }
    }
    auto table = TableGroup::tableWithGraphics(cells, int(rows), int(columns));
    // The table may come back null, which the caller treats like a refused size.
    if (table)
        table->disallowNotifications();
    return table;
}

} // namespace

VTStyleCell::VTStyleCell() = default;
VTStyleCell::~VTStyleCell() = default;

void VTStyleCell::addPropertyListRepresentation(PlistDictionary &dictionary) const
{
    if (!m_graphic)
        return;
    const QString styleTypeKey = key(StyleTypeKey);
    // What the dictionary carried before, so the graphic's own bookkeeping of kinds does not
    // count: the chit's bits are what it adds.
    const std::optional<quint32> before = unsigned32(dictionary.value(styleTypeKey));
    // The mask drops bits that stand for no kind, so the default cellStyle of -1 asks for
    // StyleType::All.
    m_graphic->addStyle(StyleTypeMask(m_cellStyle) & StyleType::All, dictionary);
    if (const auto *table = dynamic_cast<const TableGroup *>(m_graphic.get()))
        table->addStyleToDictionary(dictionary);
    // Overwrites whatever addStyle left under this key. A dictionary that held 1 and a chit of 4
    // give 5; a chit of -1 is written as the positive number 4294967295.
    const quint32 bits = quint32(quint64(m_cellStyle) & 0xFFFFFFFFu);
    dictionary.insert(styleTypeKey, qint64(before ? (*before | bits) : bits));
}

QString VTStyleCell::shortHumanReadableTextDescription(const Graphic &graphic)
{
    const auto *solid = dynamic_cast<const SolidGraphic *>(&graphic);
    if (!solid)
        return {};
    const int placement = int(solid->textPlacement());
    const int alignment = int(solid->horizontalAlignment());
    QString description;
    // The order decides which word wins: text that resizes to fit is "Autosizing" even if it also
    // has an offset.
    if (solid->textFlow() == VTTextFlow::ResizeToFit) {
        description = StyleStrings::tr("Autosizing");
    } else if (!solid->textUseDefaultTextScaleAndOffset()) {
        description = StyleStrings::tr("Offset");
    } else if (placement == 1 && alignment == 1) {
        description = StyleStrings::tr("Centered");
    } else {
        // A middle placement or a centred alignment adds no word, and the hyphen needs a word on
        // both sides. Placement 0 with alignment 1 gives "Top", 1 with 2 gives "Right", and 2 with
        // 3 gives "Bottom-Justified".
        if (placement == 0)
            description += StyleStrings::tr("Top");
        else if (placement == 2)
            description += StyleStrings::tr("Bottom");
        if (placement != 1 && alignment != 1)
            description += QLatin1Char('-');
        if (alignment == 0)
            description += StyleStrings::tr("Left");
        else if (alignment == 2)
            description += StyleStrings::tr("Right");
        else if (alignment == 3)
            description += StyleStrings::tr("Justified");
    }
    if (solid->textRotation() != 0.0)
        description += StyleStrings::tr(", Rotated");
    return description;
}

std::optional<QString> VTStyleCell::titleForStyle(int style) const
{
    const Graphic *graphic = m_graphic.get();
    // A table answers for the whole of its style, whatever kind is asked for.
    if (dynamic_cast<const TableGroup *>(graphic))
        return StyleStrings::tr("Table style");
    const auto *solid = dynamic_cast<const SolidGraphic *>(graphic);
    // Expects a single bit; a combined value or -1 falls through to "All Styles". Some kinds
    // answer with an empty string instead of none, and toolTipString() drops both.
    switch (style) {
    case 1:
        return graphic ? std::optional(graphic->fillStyle()->shortHumanReadableDescription()) : std::nullopt;
    case 2:
        return graphic ? std::optional(graphic->strokeStyle()->shortHumanReadableDescription()) : std::nullopt;
    case 4:
        return graphic ? std::optional(graphic->shadowStyle()->shortHumanReadableDescription()) : std::nullopt;
    case 8: {
        const auto font = graphic ? StyleFontInfo::fontOfGraphic(*graphic) : std::nullopt;
        if (!font)
            return QString();
        // The size is cut, not rounded: 12.7 points shows as "12 pt.".
        return StyleStrings::tr("%1 pt. %2")
            .arg(qint64(std::trunc(font->fontSize)))
            .arg(StyleFontInfo::displayName(*font));
    }
    case 16:
        if (!solid)
            return QString();
        return solid->image() ? StyleStrings::tr("Image") : StyleStrings::tr("No Image");
    case 32:
        if (const auto *shaped = dynamic_cast<const ShapedGraphic *>(graphic))
            return StyleStrings::tr("Shape:%1").arg(shaped->shape()->shortHumanReadableDescription());
        return QStringLiteral(" ");
    case 64:
    case 128:
        // Lines keep their routing and their ends in the line style.
        return graphic ? std::optional(graphic->lineStyle()->shortHumanReadableDescription()) : std::nullopt;
    case 256:
        if (!solid)
            return std::nullopt;
        return StyleStrings::tr("Text:") + shortHumanReadableTextDescription(*solid);
    default:
        return StyleStrings::tr("All Styles");
    }
}

std::optional<QString> VTStyleCell::toolTipString() const
{
    QStringList titles;
    for (int kind : toolTipKinds) {
        // A chit of 5 yields the fill title and then the shadow title.
        if (!(m_cellStyle & kind))
            continue;
        const std::optional<QString> title = titleForStyle(kind);
        if (title && !title->isEmpty())
            titles.append(*title);
    }
    if (titles.isEmpty())
        return std::nullopt;
    return titles.join(QLatin1Char('\n'));
}

void VTStyleCell::setCellStyle(qint64 cellStyle, const GraphicPtr &graphic)
{
    m_cellStyle = cellStyle;
    m_graphic = graphic;
    m_image = StyleChit::styleChitImage(graphic, cellStyle, false);
}

void VTStyleCell::setPropertyListRepresentation(const PlistDictionary &dictionary)
{
    const QString type = dictionary.value(key(GraphicTypeKey)).toString(QStringLiteral("ShapedGraphic"));
    const quint32 bits = unsigned32(dictionary.value(key(StyleTypeKey))).value_or(StyleType::All);

    GraphicPtr graphic;
    if (type == QLatin1String("TableGroup")) {
        const PlistDictionary &table = dictionary.dictionaryValue(key(TableStyleKey));
        // A missing or wrong-typed count becomes 0, which prototypeTable refuses, so the chit ends
        // up on a plain shape.
        const qint64 rows = unsigned32(table.value(key(RowCountKey))).value_or(0);
        const qint64 columns = unsigned32(table.value(key(ColumnCountKey))).value_or(0);
        graphic = prototypeTable(rows, columns);
    } else if (type == QLatin1String("LineGraphic")) {
        graphic = StyleChit::protoLine();
    }
    // Any other type, and a table that cannot be made, rebuild on a rectangle.
    if (!graphic)
        graphic = StyleChit::protoShape();
    GraphicReferenceContext::performWithoutInheritanceUpdates([&] { graphic->applyStyle(dictionary); });
    // Has to follow applyStyle, because the preview is rendered here; the other way round it would
    // show the bare prototype.
    setCellStyle(bits, graphic);
}

void VTStyleCell::draw(QPainter &painter, const QRectF &frame) const
{
    if (m_transparent)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The backdrop is painted first so that border and image lie on top. A highlighted chit gets
    // the stronger tint, whether or not it is also on.
    if (m_state || m_highlighted) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(59, 153, 252, m_highlighted ? 160 : 96));
        painter.drawRoundedRect(frame.adjusted(1, 1, -1, -1), 3, 3);
    }
    if (m_bordered) {
        painter.setPen(QColor(0, 0, 0, 80));
        painter.setBrush(Qt::NoBrush);
        // The half-unit inset centres the thin line on the outermost pixels and keeps it inside
        // the frame: from 0 to 40 it runs at 0.5 and 39.5.
        painter.drawRect(frame.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    if (!m_image.isNull()) {
        // Measured in logical units, so an 80-pixel image with a ratio of 2 is 40 wide. In a frame
        // from 0 to 50 it starts at 25 - 20 = 5.
        const QSizeF size = m_image.deviceIndependentSize();
        const QPointF origin(frame.center().x() - size.width() / 2, frame.center().y() - size.height() / 2);
        painter.drawImage(origin, m_image);
    }
    painter.restore();
}
