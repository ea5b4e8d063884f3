// Shape text: the runs of a "Text" element with the character, paragraph and tab rows
// they name, field values in place of their "fld" markers.

#include "TPVisioXMLImporter.h"

#include "VisioCells.h"

#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Text/AttributedString.h>
#include <TavloShapes/Text/TextAttributes.h>

#include <QtCore/QSet>

#include <cmath>

using namespace VisioCells;

namespace {

constexpr qsizetype MaximumTextLength = 1 << 20;

struct RowChain
{
    std::vector<const TPVisioXMLStyleSheet *> sheets;

    template<typename Row>
    const Row *find(const QHash<QString, Row> TPVisioXMLStyleSheet::*rows, const QString &ix) const
    {
        for (const TPVisioXMLStyleSheet *sheet : sheets) {
            auto it = (sheet->*rows).find(ix.isEmpty() ? QStringLiteral("0") : ix);
            if (it != (sheet->*rows).end())
                return &*it;
        }
        return nullptr;
    }
};

TextAlignment alignmentFor(int64_t horzAlign)
{
    switch (horzAlign) {
    case 0:
        return TextAlignment::Left;
    case 2:
        return TextAlignment::Right;
    case 3:
    case 4:
    case 5:
        return TextAlignment::Justified;
    default:
        return TextAlignment::Centered;
    }
}

} // namespace

void TPVisioXMLImporter::placeTextBlock(const TPVisioXMLShape &shape, SolidGraphic &graphic) const
{
    const TPVisioXMLStyleSheet &transform = styleSheetFor(shape, Section::TextXForm);
    const double w = std::abs(shape.width), h = std::abs(shape.height);
    if (!transform.setsTextXForm || w <= 0 || h <= 0 || transform.txtWidth <= 0 || transform.txtHeight <= 0)
        return;
    // The text block's centre and size as fractions of the shape's, y turned downward.
    const double centreX = transform.txtPinX - transform.txtLocPinX + transform.txtWidth / 2;
    const double centreY = transform.txtPinY - transform.txtLocPinY + transform.txtHeight / 2;
    const QPointF offset((centreX - w / 2) / (w / 2), -(centreY - h / 2) / (h / 2));
    const QSizeF scale(transform.txtWidth / w, transform.txtHeight / h);
    const bool sane = std::isfinite(offset.x()) && std::isfinite(offset.y()) && std::abs(offset.x()) < 1000
        && std::abs(offset.y()) < 1000 && scale.width() < 1000 && scale.height() < 1000;
    if (!sane || (std::abs(offset.x()) < 1e-6 && std::abs(offset.y()) < 1e-6 && std::abs(scale.width() - 1) < 1e-6
                  && std::abs(scale.height() - 1) < 1e-6))
        return;
    graphic.setTextUseDefaultTextScaleAndOffset(false);
    graphic.setTextScaleFactor(scale);
    graphic.setTextOffsetProportionalToGraphicCenter(offset);
}

GraphicPtr TPVisioXMLImporter::importShapeText(const TPVisioXMLShape &shape, Graphic &graphic) const
{
    const TPVisioXMLShape *textShape = textShapeFor(shape);
    if (!textShape)
        return nullptr;

    // The rows a run may name: the shape's own, then its text style chain and master, then "0".
    RowChain chain;
    QSet<const void *> seen;
    const TPVisioXMLShape *owner = &shape;
    for (int step = 0; owner && step < MaximumChainLength; ++step) {
        for (const TPVisioXMLStyleSheet *sheet = owner->styleSheet.get(); sheet && !seen.contains(sheet);) {
            seen.insert(sheet);
            chain.sheets.push_back(sheet);
            const TPVisioXMLStyleSheetPtr next = sheet->textStyle.isEmpty() ? nullptr : m_styleSheets.value(sheet->textStyle);
            sheet = next.get();
        }
        owner = masterShapeFor(*owner);
    }
    chain.sheets.push_back(m_styleSheets.value(QStringLiteral("0")).get());

    const auto characterFor = [&](const QString &ix) {
        CharacterAttributes c;
        c.fontFamily = QStringLiteral("Helvetica");
        if (const TPVisioXMLChar *row = chain.find(&TPVisioXMLStyleSheet::ixToChar, ix)) {
            c.fontFamily = m_fontTable.value(row->font, c.fontFamily);
            if (row->size > 0 && row->size < 10000)
                c.fontSize = row->size;
            c.setBold(row->style & 1);
            c.italic = row->style & 2;
            c.underline = row->style & 4;
            if (row->style & 8)
                c.forcedCase = ForcedCase::SmallCaps;
            c.superscript = row->pos == 1 ? 1 : row->pos == 2 ? -1 : 0;
            if (const std::optional<QColor> color = colorFromVisio(row->color, row->colorTrans))
                c.foregroundColor = *color;
        }
        return c;
    };
    const auto paragraphFor = [&](const QString &ix, const QString &tabIx) {
        ParagraphAttributes p;
        p.alignment = TextAlignment::Centered;
        if (const TPVisioXMLPara *row = chain.find(&TPVisioXMLStyleSheet::ixToPara, ix)) {
            p.alignment = alignmentFor(row->horzAlign);
            if (std::abs(row->indLeft) < 1000)
                p.headIndent = row->indLeft * 72;
            if (std::abs(row->indLeft + row->indFirst) < 1000)
                p.firstLineHeadIndent = (row->indLeft + row->indFirst) * 72;
            p.paragraphSpacingBefore = std::clamp(row->spBefore, 0.0, 1000.0);
            p.paragraphSpacingAfter = std::clamp(row->spAfter, 0.0, 1000.0);
            if (row->spLine < 0 && row->spLine > -100)
                p.lineSpacing = -row->spLine;
        }
        if (const QList<TPVisioXMLTab> *tabs = chain.find(&TPVisioXMLStyleSheet::ixToTab, tabIx)) {
            for (const TPVisioXMLTab &tab : *tabs) {
                if (tab.position > 0 && tab.position < 100000)
                    p.tabStops.append(tab.position);
            }
        }
        return p;
    };

    AttributedString text;
    QString charIx, paraIx, tabIx;
    const auto append = [&](const QString &run) {
        if (run.isEmpty() || text.length() + run.size() > MaximumTextLength)
            return;
        QString cleaned = run;
        cleaned.replace(QChar(0x2028), QLatin1Char('\n')).replace(QLatin1Char('\r'), QString());
        text.append(cleaned, characterFor(charIx), paragraphFor(paraIx, tabIx));
    };
    for (const xmlNode *node = textShape->textElement->children; node; node = node->next) {
        if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
            append(QString::fromUtf8(reinterpret_cast<const char *>(node->content)));
        } else if (isElement(node, "cp")) {
            charIx = attribute(node, "IX");
        } else if (isElement(node, "pp")) {
            paraIx = attribute(node, "IX");
        } else if (isElement(node, "tp")) {
            tabIx = attribute(node, "IX");
        } else if (isElement(node, "fld")) {
            const QString ix = attribute(node, "IX");
            append(textShape->ixToFields.contains(ix) ? textShape->ixToFields.value(ix) : VisioCells::text(node));
        }
    }
    while (text.length() > 0 && text.text().endsWith(QLatin1Char('\n')))
        text.replace(text.length() - 1, 1, QString());
    if (text.isEmpty() || text.plainText().trimmed().isEmpty())
        return nullptr;

    const TPVisioXMLStyleSheet &block = styleSheetFor(shape, Section::TextBlock);
    const auto placement = block.verticalAlign == 0   ? VTTextVerticalPlacement::Top
                           : block.verticalAlign == 2 ? VTTextVerticalPlacement::Bottom
                                                      : VTTextVerticalPlacement::Middle;
    if (auto *solid = dynamic_cast<SolidGraphic *>(&graphic)) {
        solid->setTextContents(text);
        solid->setTextPlacement(placement);
        placeTextBlock(shape, *solid);
        return nullptr;
    }
    // A line carries its text on a label of its own.
    auto label = std::make_shared<ShapedGraphic>(QRectF(0, 0, std::max(20.0, std::abs(shape.width)), 20));
    switchOffStrokeAndFill(*label);
    label->setTextContents(text);
    label->setTextFlow(VTTextFlow::ResizeToFit);
    return label;
}
