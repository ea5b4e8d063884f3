// Shape text: the runs of a "Text" element with the character, paragraph and tab rows
// they name, field values in place of their "fld" markers.

#include "TPVisioXMLImporter.h"

#include "VisioCells.h"

#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/TextArea.h>
#include <TavloShapes/Text/AttributedString.h>
#include <TavloShapes/Text/TextAttributes.h>

#include <QtCore/QSet>

#include <algorithm>
#include <cmath>
#include <optional>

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
    case 1:
        return TextAlignment::Centered;
    case 3:
    case 4:
        return TextAlignment::Justified;
    default: // 5, and values the format does not define
        return TextAlignment::Left;
    }
}

/// The line height multiple of a proportional line spacing: Visio's 120 % (-1.2) is the
/// font's natural line height. 0 and absolute spacings keep the natural height.
qreal lineHeightMultiple(double spLine)
{
    if (!(spLine < 0 && spLine > -100))
        return 1.0;
    return qreal(float(float(spLine) / -1.2f));
}

/// The points added below each line for an absolute line height: what the height has beyond
/// the font's size (when the run's font is known), less the 20 % a natural line already leads.
qreal extraLineSpacing(double spLineScaled, std::optional<qreal> fontSize)
{
    float height = float(spLineScaled);
    if (!(height > 0 && height < 10000))
        return 0;
    if (fontSize)
        height = float(height - float(*fontSize));
    return qreal(height / 1.2f);
}

TabStopType tabStopTypeFor(int64_t alignment)
{
    switch (alignment) {
    case 1: return TabStopType::Center;
    case 2: return TabStopType::Right;
    case 3: return TabStopType::Decimal;
    default: return TabStopType::Left; // 0, and values the format does not define
    }
}

/// A run of the file's text: its private-use line and tab marks as the characters they stand for.
QString visioRunText(QString run)
{
    run.replace(QChar(0xE00A), QLatin1Char('\n')).replace(QChar(0xE00E), QLatin1Char('\n'));
    return run.replace(QChar(0xE009), QLatin1Char('\t'));
}

/// The run in the letter case of a character row: 1 all capitals, 2 initial capitals.
QString withCase(const QString &run, int64_t charCase)
{
    if (charCase == 1)
        return run.toUpper();
    if (charCase != 2)
        return run;
    QString result = run.toLower();
    bool wordStart = true;
    for (QChar &c : result) {
        if (c.isLetterOrNumber()) {
            if (wordStart)
                c = c.toUpper();
            wordStart = false;
        } else {
            wordStart = true;
        }
    }
    return result;
}

/// The run with the Wingdings codes of the symbol font turned into their Unicode characters.
QString fromWingdings(QString run)
{
    static const std::pair<char16_t, char16_t> table[] = {
        {0x20, 0x0020}, {0x21, 0x270F}, {0x22, 0x2702}, {0x23, 0x2701}, {0x28, 0x260E}, {0x29, 0x2706}, {0x2A, 0x2709},
        {0x36, 0x231B}, {0x37, 0x2328}, {0x3E, 0x2707}, {0x3F, 0x270D}, {0x41, 0x270C}, {0x45, 0x261C}, {0x46, 0x261E},
        {0x47, 0x261D}, {0x48, 0x261F}, {0x4A, 0x263A}, {0x4C, 0x2639}, {0x4E, 0x2620}, {0x4F, 0x2690}, {0x51, 0x2708},
        {0x52, 0x263C}, {0x54, 0x2744}, {0x56, 0x271E}, {0x58, 0x2720}, {0x59, 0x2621}, {0x5A, 0x262A}, {0x5B, 0x262F},
        {0x5C, 0x0950}, {0x5D, 0x2638}, {0x5E, 0x2648}, {0x5F, 0x2649}, {0x60, 0x264A}, {0x61, 0x264B}, {0x62, 0x264C},
        {0x63, 0x264D}, {0x64, 0x264E}, {0x65, 0x264F}, {0x66, 0x2650}, {0x67, 0x2651}, {0x68, 0x2652}, {0x69, 0x2653},
        {0x6A, 0x0026}, {0x6B, 0x0026}, {0x6C, 0x25CF}, {0x6D, 0x274D}, {0x6E, 0x25A0}, {0x6F, 0x25A1}, {0x71, 0x2751},
        {0x72, 0x2752}, {0x74, 0x2666}, {0x75, 0x25C6}, {0x76, 0x2756}, {0x78, 0x2327}, {0x79, 0x2353}, {0x7A, 0x2318},
        {0x7B, 0x2740}, {0x7C, 0x273F}, {0x7D, 0x275D}, {0x7E, 0x275E}, {0x7F, 0x25AF}, {0x80, 0x24EA}, {0x81, 0x2460},
        {0x82, 0x2461}, {0x83, 0x2462}, {0x84, 0x2463}, {0x85, 0x2464}, {0x86, 0x2465}, {0x87, 0x2466}, {0x88, 0x2467},
        {0x89, 0x2468}, {0x8A, 0x2469}, {0x8B, 0x24FF}, {0x8C, 0x2776}, {0x8D, 0x2777}, {0x8E, 0x2778}, {0x8F, 0x2779},
        {0x90, 0x277A}, {0x91, 0x277B}, {0x92, 0x277C}, {0x93, 0x277D}, {0x94, 0x277E}, {0x95, 0x277F}, {0x9E, 0x00B7},
        {0x9F, 0x2022}, {0xA0, 0x25AA}, {0xA1, 0x25CB}, {0xA4, 0x25C9}, {0xA5, 0x25CE}, {0xA7, 0x25AA}, {0xA8, 0x25FB},
        {0xAA, 0x2726}, {0xAB, 0x2605}, {0xAC, 0x2736}, {0xAD, 0x2734}, {0xAE, 0x2739}, {0xAF, 0x2735}, {0xB1, 0x2316},
        {0xB2, 0x2727}, {0xB3, 0x2311}, {0xB5, 0x272A}, {0xB6, 0x2730}, {0xD5, 0x232B}, {0xD6, 0x2326}, {0xD8, 0x27A2},
        {0xDC, 0x27B2}, {0xE8, 0x2794}, {0xEF, 0x21E6}, {0xF0, 0x21E8}, {0xF1, 0x21E7}, {0xF2, 0x21E9}, {0xF3, 0x2B04},
        {0xF4, 0x21F3}, {0xF5, 0x2B00}, {0xF6, 0x2B01}, {0xF7, 0x2B03}, {0xF8, 0x2B02}, {0xF9, 0x25AD}, {0xFA, 0x25AB},
        {0xFB, 0x2717}, {0xFC, 0x2713}, {0xFD, 0x2612}, {0xFE, 0x2611},
    };
    for (QChar &c : run) {
        for (const auto &[code, character] : table) {
            if (c.unicode() == code) {
                c = QChar(character);
                break;
            }
        }
    }
    return run;
}

bool isNewline(QChar c)
{
    return (c.unicode() >= 0x0A && c.unicode() <= 0x0D) || c.unicode() == 0x85 || c.unicode() == 0x2028
        || c.unicode() == 0x2029;
}

/// The run with the paragraph's bullet (and a space) before it and before every later line
/// that holds a letter or digit; bullet 0 and numbers beyond the seven bullets add none.
QString withBullets(const QString &run, int64_t bullet)
{
    static constexpr char16_t bullets[] = {0x2219, 0x25C6, 0x25AA, 0x2751, 0x2756, 0x27A2, 0x2713};
    if (bullet < 1 || bullet > 7)
        return run;
    const QString prefix = QChar(bullets[bullet - 1]) + QLatin1Char(' ');
    QString result = prefix;
    qsizetype from = 0;
    while (from < run.size()) {
        qsizetype newline = from;
        while (newline < run.size() && !isNewline(run.at(newline)))
            ++newline;
        if (newline >= run.size()) {
            result += run.mid(from);
            break;
        }
        qsizetype next = newline + 1;
        if (next < run.size() && isNewline(run.at(next)))
            ++next; // a CR LF pair is one line end, and so is an empty line after one
        result += run.mid(from, next - from);
        const bool moreText = std::any_of(run.begin() + next, run.end(), [](QChar c) { return c.isLetterOrNumber(); });
        if (moreText)
            result += prefix;
        from = next;
    }
    return result;
}

/// The list among `lists` equal to `runs` (made the latest), else `runs` added as the latest;
/// the oldest goes beyond `limit`.
template<typename Run>
const QList<Run> &sharedRuns(std::vector<QList<Run>> &lists, const QList<Run> &runs, size_t limit)
{
    auto found = std::find(lists.begin(), lists.end(), runs);
    if (found == lists.end()) {
        if (lists.size() >= limit)
            lists.pop_back();
        lists.insert(lists.begin(), runs);
    } else {
        std::rotate(lists.begin(), found, found + 1);
    }
    return lists.front();
}

} // namespace

AttributedString TPVisioXMLImporter::withSharedRuns(const AttributedString &text) const
{
    return AttributedString::fromRuns(text.text(), sharedRuns(m_characterRunLists, text.characterRuns(), SharedRunLists),
                                      sharedRuns(m_paragraphRunLists, text.paragraphRuns(), SharedRunLists));
}

void TPVisioXMLImporter::placeTextBlock(const TPVisioXMLShape &shape, SolidGraphic &graphic) const
{
    const TPVisioXMLStyleSheet &transform = styleSheetFor(shape, Section::TextXForm);
    // The text block's own angle turns the text within the graphic (clockwise degrees here).
    if (transform.setsTextXForm && std::isfinite(transform.txtAngle) && transform.txtAngle != 0) {
        const double degrees = std::fmod(std::fmod(-transform.txtAngle * 180 / M_PI, 360) + 360, 360);
        graphic.setTextUseRelativeRotation(true);
        graphic.setTextRotation(degrees);
    }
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
            if (const auto face = m_fontTable.constFind(row->font); face != m_fontTable.cend()) {
                c.fontFamily = face->family;
                c.fontWeight = face->weight;
            }
            if (row->size > 0 && row->size < 10000)
                c.fontSize = float(row->size);
            // Raised and lowered text is set two thirds of the row's size.
            if (row->pos == 1 || row->pos == 2)
                c.fontSize = float(float(c.fontSize) / 1.5f);
            // Bold text is bold whatever its face's own weight.
            if (row->style & 1)
                c.setBold(true);
            c.italic = row->style & 2;
            c.underline = row->style & 4 ? TextLineStyle::Single : TextLineStyle::None;
            if (row->style & 8)
                c.forcedCase = ForcedCase::SmallCaps;
            c.superscript = row->pos == 1 ? 1 : row->pos == 2 ? -1 : 0;
            if (row->charCase == 1)
                c.forcedCase = ForcedCase::Uppercase;
            else if (row->charCase == 2)
                c.forcedCase = ForcedCase::Capitalized;
            if (const std::optional<QColor> color = colorFromVisio(row->color, row->colorTrans))
                c.foregroundColor = *color;
        }
        return c;
    };
    // The smaller side margin pads the text area; what the left one has beyond it indents.
    const TPVisioXMLStyleSheet &block = styleSheetFor(shape, Section::TextBlock);
    const double sidePadding = std::clamp(std::min(block.leftMargin, block.rightMargin), 0.0, 1000.0);
    const double leftExcess = std::clamp(block.leftMargin - sidePadding, 0.0, 1000.0);
    const double rightExcess = std::clamp(block.rightMargin - sidePadding, 0.0, 1000.0);
    const auto paragraphFor = [&](const QString &ix, const QString &tabIx, std::optional<qreal> fontSize) {
        ParagraphAttributes p;
        p.alignment = TextAlignment::Centered;
        if (block.defaultTabStops > 0 && block.defaultTabStops < 100000)
            p.defaultTabInterval = block.defaultTabStops;
        if (const TPVisioXMLPara *row = chain.find(&TPVisioXMLStyleSheet::ixToPara, ix)) {
            p.alignment = alignmentFor(row->horzAlign);
            if (std::abs(row->indLeft) < 1000)
                p.headIndent = leftExcess + row->indLeft * 72;
            if (std::abs(row->indLeft + row->indFirst) < 1000)
                p.firstLineHeadIndent = leftExcess + (row->indLeft + row->indFirst) * 72;
            p.paragraphSpacingBefore = std::clamp(row->spBefore, 0.0, 1000.0);
            p.paragraphSpacingAfter = std::clamp(row->spAfter, 0.0, 1000.0);
            if (std::abs(row->indRight) < 1000)
                p.tailIndent = -(row->indRight * 72 + rightExcess);
            if (row->spLineScaled > 0)
                p.extraLineSpacing = extraLineSpacing(row->spLineScaled, fontSize);
            else
                p.lineSpacing = lineHeightMultiple(row->spLine);
        }
        if (const QList<TPVisioXMLTab> *tabs = chain.find(&TPVisioXMLStyleSheet::ixToTab, tabIx)) {
            for (const TPVisioXMLTab &tab : *tabs) {
                if (tab.position > 0 && tab.position < 100000)
                    p.appendTabStop(qreal(float(tab.position)), tabStopTypeFor(tab.alignment));
            }
        }
        return p;
    };

    if ((shape.styleSheet && shape.styleSheet->hideText == 1)
        || (textShape->styleSheet && textShape->styleSheet->hideText == 1))
        return nullptr;

    AttributedString text;
    QString charIx, paraIx, tabIx;
    const auto append = [&](const QString &run, bool fromField) {
        if (run.isEmpty() || text.length() + run.size() > MaximumTextLength)
            return;
        QString cleaned = run;
        if (!fromField)
            cleaned = visioRunText(cleaned);
        cleaned.replace(QChar(0x2028), QLatin1Char('\n'));
        const CharacterAttributes character = characterFor(charIx);
        const TPVisioXMLChar *charRow = chain.find(&TPVisioXMLStyleSheet::ixToChar, charIx);
        cleaned = withCase(cleaned, charRow ? charRow->charCase : 0);
        if (character.fontFamily.contains(QLatin1String("Wingdings"), Qt::CaseInsensitive))
            cleaned = fromWingdings(cleaned);
        const TPVisioXMLPara *paraRow = chain.find(&TPVisioXMLStyleSheet::ixToPara, paraIx);
        cleaned = withBullets(cleaned, paraRow ? paraRow->bullet : 0);
        text.append(cleaned, character, paragraphFor(paraIx, tabIx, charRow ? std::optional<qreal>(character.fontSize) : std::nullopt));
    };
    for (const xmlNode *node = textShape->textElement->children; node; node = node->next) {
        if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
            append(QString::fromUtf8(reinterpret_cast<const char *>(node->content)), false);
        } else if (isElement(node, "cp")) {
            charIx = attribute(node, "IX");
        } else if (isElement(node, "pp")) {
            paraIx = attribute(node, "IX");
        } else if (isElement(node, "tp")) {
            tabIx = attribute(node, "IX");
        } else if (isElement(node, "fld")) {
            const QString ix = attribute(node, "IX");
            // An instance's own field row wins over its master's, which it inherits otherwise;
            // a row without a format of its own shows in the picture of the first row up the
            // master chain that has one.
            const TPVisioXMLShape *fields = shape.ixToFields.contains(ix) ? &shape : textShape;
            const auto field = fields->ixToFields.constFind(ix);
            if (field == fields->ixToFields.cend()) {
                append(VisioCells::text(node), true);
                continue;
            }
            QString picture = field->picture;
            bool inherits = field->inheritsPicture;
            const TPVisioXMLShape *owner = fields;
            for (int step = 0; inherits && step < MaximumChainLength && (owner = masterShapeFor(*owner)); ++step) {
                const auto row = owner->ixToFields.constFind(ix);
                if (row != owner->ixToFields.cend() && !row->inheritsPicture) {
                    picture = row->picture;
                    inherits = false;
                }
            }
            append(VisioFieldFormat::display(field->value, field->unit, picture, field->type, m_page.units), true);
        }
    }
    // Drawings of version 11 and later end their text with one line end of no meaning: a CR LF
    // or LF CR pair, or else any one line-end character.
    if (m_documentVersionNumber >= 11.0 && text.length() > 0) {
        const QString plain = text.text();
        if (plain.endsWith(QLatin1String("\r\n")) || plain.endsWith(QLatin1String("\n\r")))
            text.replace(text.length() - 2, 2, QString());
        else if (isNewline(plain.back()))
            text.replace(text.length() - 1, 1, QString());
    }
    // A CR ends a line as a line feed does; a CR LF pair is one line end.
    for (int at = int(text.text().indexOf(QLatin1Char('\r'))); at >= 0; at = int(text.text().indexOf(QLatin1Char('\r'), at))) {
        const bool pair = at + 1 < text.length() && text.text().at(at + 1) == QLatin1Char('\n');
        text.replace(at, pair ? 2 : 1, QStringLiteral("\n"));
        ++at;
    }
    // Spaces alone are text all the same.
    if (text.isEmpty())
        return nullptr;
    text = withSharedRuns(text);

    const auto placement = block.verticalAlign == 0   ? VTTextVerticalPlacement::Top
                           : block.verticalAlign == 2 ? VTTextVerticalPlacement::Bottom
                                                      : VTTextVerticalPlacement::Middle;
    // Top and bottom margins both set pad the text area by the one its placement is against.
    double verticalPadding = 0;
    if (block.topMargin != 0 && block.bottomMargin != 0) {
        const double pad = block.verticalAlign == 2 ? block.bottomMargin
                           : block.verticalAlign == 0 ? block.topMargin
                                                      : std::min(block.topMargin, block.bottomMargin);
        verticalPadding = std::trunc(std::clamp(double(float(pad)), 0.0, 1000.0));
    }
    const auto padded = [&](SolidGraphic &holder) {
        TextArea &area = *holder.textArea();
        area.setLinkVerticalToHorizontalPadding(false);
        area.setPaddingAroundTextInPixels(sidePadding);
        area.setVerticalPadding(verticalPadding);
    };
    // One of the two margins alone moves the text container off the middle instead: by that
    // margin, as a fraction of the graphic's height, from where the container is centred.
    const double startHeight = graphic.bounds().height();
    const auto shiftedByOneMargin = [&](SolidGraphic &holder) {
        if ((block.topMargin != 0 && block.bottomMargin != 0) || !(startHeight > 0))
            return;
        QRectF encoded = holder.encodedOldStyleTextScaleAndOffset();
        if ((block.verticalAlign == 0 || block.verticalAlign == 1) && block.topMargin != 0)
            encoded.moveTop((encoded.height() - 1) * -0.5 + double(float(block.topMargin / startHeight)));
        else if ((block.verticalAlign == 1 || block.verticalAlign == 2) && block.bottomMargin != 0)
            encoded.moveTop((encoded.height() - 1) * 0.5 + double(float(block.bottomMargin / startHeight)));
        else
            return;
        holder.setAlreadyEncodedOldStyleTextScaleAndOffset(encoded);
    };
    // "0" is no background; other numbers name the colour table's entry one below.
    std::optional<QColor> background;
    if (const QString value = block.textBkgnd.trimmed(); !value.isEmpty() && value != QLatin1String("0")) {
        const bool indexed = !value.startsWith(QLatin1Char('#'));
        background = colorFromVisio(indexed ? QString::number(VisioCells::leadingInteger(value) - 1) : value,
                                    block.textBkgndTrans);
    }
    if (auto *solid = dynamic_cast<SolidGraphic *>(&graphic)) {
        if (background && graphicWillDrawAnything(graphic)) {
            // The background belongs to the text alone: a shape of its own holds the text, in
            // front of the graphic and over the same area.
            auto holder = std::make_shared<ShapedGraphic>(graphic.bounds());
            switchOffStrokeAndFill(*holder);
            fillWithColor(*holder, *background);
            holder->setTextContents(text);
            holder->setTextPlacement(placement);
            padded(*holder);
            placeTextBlock(shape, *holder);
            // The background lies behind the text alone: the holder shrinks to what the text
            // needs, about the text block's centre.
            const QRectF area = holder->textDrawingBounds();
            const QSizeF needed = holder->sizeRequiredForText().boundedTo(graphic.bounds().size());
            if (area.isValid() && needed.width() > 0 && needed.height() > 0) {
                QRectF fitted(QPointF(), needed);
                fitted.moveCenter(area.center());
                holder->setTextUseDefaultTextScaleAndOffset(true);
                holder->setBounds(fitted);
            }
            shiftedByOneMargin(*holder);
            holder->setRotation(graphic.rotation());
            return holder;
        }
        if (background)
            fillWithColor(*solid, *background);
        solid->setTextContents(text);
        solid->setTextPlacement(placement);
        padded(*solid);
        placeTextBlock(shape, *solid);
        shiftedByOneMargin(*solid);
        return nullptr;
    }
    // A line carries its text on a label of its own, centred where its text block lies (the
    // line's middle without a text transform); the page decides whether it stays on the line.
    auto label = std::make_shared<ShapedGraphic>(QRectF(0, 0, std::max(20.0, std::abs(shape.width)), 20));
    switchOffStrokeAndFill(*label);
    if (background)
        fillWithColor(*label, *background);
    label->setTextContents(text);
    padded(*label);
    shiftedByOneMargin(*label);
    label->setTextFlow(VTTextFlow::ResizeToFit);
    const TPVisioXMLStyleSheet &transform = styleSheetFor(shape, Section::TextXForm);
    const QPointF pin = transform.setsTextXForm ? QPointF(transform.txtPinX, transform.txtPinY) : QPointF(shape.width / 2, shape.height / 2);
    const QPointF centre = shape.visioToTavloTransform(m_page.drawingScale, true, true, m_page.pageHeight).map(pin);
    if (std::isfinite(centre.x()) && std::isfinite(centre.y())) {
        QRectF bounds = label->bounds();
        bounds.moveCenter(centre);
        label->setBounds(bounds);
    }
    return label;
}
