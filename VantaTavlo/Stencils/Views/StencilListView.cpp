/*
 * Lays out and paints the graphics of a stencil collection as rows. Measuring and painting both
 * start from rowTexts, which reads the settings afresh and collects what a row has to show.
 * layoutCells turns those texts into heights and stacks the rows in m_rows; paintCell then goes
 * through the same blocks in the same order. A block added to one has to be added to the other, or
 * the drawn row no longer fits its height. Indices are positions in the displayed graphics, so
 * m_rows must be laid out again when the texts, the settings or the width change.
 */
#include "StencilListView.h"

#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/ViewModel/GraphicCollectionViewModel.h>

#include <TavloShapes/Graphics/GraphicDescription.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Scale/VTScale.h>
#include <TavloShapes/Text/AttributedString.h>

#include <Vanta/Plist.h>
#include <Vanta/VFPreference.h>

#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int Spacing = 3;
constexpr int SidePadding = 3;
/// The strip under a row that takes drops.
constexpr int StripHeight = 6;

bool setting(const QString &key)
{
    return VFPreference::preferenceForKey(key, true)->boolValue();
}

QFont headlineFont(const QFont &base)
{
    QFont font = base;
    font.setBold(true);
    return font;
}

// Two points below the base but not under 6: 13 gives 11, 7 gives 6. A font sized in pixels
// reports a point size of -1 and so ends at 6 too.
QFont captionFont(const QFont &base)
{
    QFont font = base;
    font.setPointSizeF(std::max(6.0, base.pointSizeF() - 2));
    return font;
}

// Null when the graphic has no canvas or the canvas has no scale. The "w:" and "h:" labels are
// drawn even then, because the row goes by showsDimensions and not by these texts.
QString lengthText(const Graphic &graphic, double length)
{
    const VTModel *canvas = graphic.model();
    const std::shared_ptr<VTScale> scale = canvas ? canvas->displayScale() : nullptr;
    return scale ? scale->unitStringForValue(length, true) : QString();
}

} // namespace

StencilListView::StencilListView(GraphicCollectionViewModel &collection, StencilCollectionHost &host, QWidget *parent)
    : StencilCollectionView(collection, host, parent)
{
    setObjectName(QStringLiteral("stencilList"));
    // A setting changes which blocks a row holds and thereby its height, so a change needs a new
    // layout, not just a repaint.
    for (const QString &key : {ShowNameKey, ShowDimensionsKey, ShowNotesKey, ShowMetadataKey})
        m_settingTokens.push_back(VFPreference::addObserverForPreference(VFPreference::preferenceForKey(key, true),
                                                                         [this](VFPreference *) { relayout(); }));
    // While the base class is being constructed, virtual calls do not reach this class's
    // layoutCells, so the layout is requested here.
    relayout();
}

StencilListView::RowTexts StencilListView::rowTexts(const Graphic &graphic) const
{
    RowTexts texts;
    if (setting(ShowNameKey)) {
        const QString name = graphic.graphicName();
        // Only a null name is replaced by the description. A name that is empty but not null
        // stays, and its row still reserves the headline.
        texts.name = name.isNull() ? GraphicDescription::shortHumanReadableDescription(graphic) : name;
    }
    if (setting(ShowDimensionsKey)) {
        texts.showsDimensions = true;
        const QRectF bounds = graphic.geometricBounds();
        texts.width = lengthText(graphic, bounds.width());
        texts.height = lengthText(graphic, bounds.height());
    }
    if (setting(ShowNotesKey) && !graphic.notes().isEmpty())
        texts.notes = graphic.notes().plainText();
    if (setting(ShowMetadataKey)) {
        QStringList keys = graphic.userData().keys();
        std::sort(keys.begin(), keys.end());
        for (const QString &key : std::as_const(keys))
            texts.data << key + QLatin1Char(' ') + graphic.userData().stringValue(key);
    }
    return texts;
}

// The headline stands alone on top; below it the taller of the thumbnail and the text column
// counts. With a 48 pixel thumbnail and three text lines of 16, the column is 16 + 3 + 16 + 3 + 16
// = 54, so the row takes 54 + 3 + 1 + 6 = 64 pixels, plus the headline and its spacing. The single
// pixel is the divider's.
int StencilListView::rowHeight(const RowTexts &texts, int width) const
{
    const int side = int(std::ceil(PaletteConstants::shared().stencilImageSize().height()));
    const QFontMetrics metrics(font());
    int height = 0;
    if (!texts.name.isNull() && setting(ShowNameKey))
        height += QFontMetrics(headlineFont(font())).height() + Spacing;
    const int textWidth = std::max(1, width - 2 * SidePadding - side - Spacing);
    int column = 0;
    const auto add = [&](int lineHeight) { column += (column ? Spacing : 0) + lineHeight; };
    if (texts.showsDimensions)
        add(metrics.height());
    if (!texts.notes.isEmpty())
        add(metrics.boundingRect(QRect(0, 0, textWidth, 100000), Qt::TextWordWrap, texts.notes).height());
    for (int line = 0; line < texts.data.size(); ++line)
        add(metrics.height());
    return height + std::max(side, column) + Spacing + 1 + StripHeight;
}

int StencilListView::layoutCells(int width)
{
    m_rows.clear();
    const GraphicList &graphics = displayedGraphics();
    // m_rows stays empty here, so cellRect and dropStripRect return an empty rectangle for every
    // index.
    if (graphics.empty())
        return int(PaletteConstants::GraphicCollectionGridRowViewItemSize);
    int top = 0;
    for (const GraphicPtr &graphic : graphics) {
        const int height = rowHeight(rowTexts(*graphic), width);
        m_rows.emplace_back(0, top, width, height);
        top += height;
    }
    return top;
}

QRect StencilListView::cellRect(int displayIndex) const
{
    if (displayIndex < 0 || displayIndex >= int(m_rows.size()))
        return {};
    // The strip below the row belongs to drops, not to the row.
    return m_rows[std::size_t(displayIndex)].adjusted(0, 0, 0, -StripHeight);
}

// Reaches two pixels beyond the strip on either side, which makes it easier to hit. For a row from
// 0 to 49 the strip is 44 to 49 and this rectangle 42 to 51, so it overlaps the row above the
// strip and the start of the next one.
QRect StencilListView::dropStripRect(int displayIndex) const
{
    if (displayIndex < 0 || displayIndex >= int(m_rows.size()))
        return {};
    const QRect row = m_rows[std::size_t(displayIndex)];
    return {row.left(), row.bottom() + 1 - StripHeight - 2, row.width(), StripHeight + 4};
}

QColor StencilListView::textColor(bool selected) const
{
    if (!selected)
        return palette().color(QPalette::Text);
    return hasFocus() ? PaletteColors::selectedControlText(palette()) : PaletteColors::label(palette());
}

void StencilListView::paintCell(QPainter &painter, int displayIndex, const QRect &rect, bool selected)
{
    const GraphicPtr &graphic = displayedGraphics()[std::size_t(displayIndex)];
    painter.fillRect(rect, selected ? selectionColor() : palette().color(QPalette::Base));
    const RowTexts texts = rowTexts(*graphic);
    painter.setPen(textColor(selected));
    const int side = int(std::ceil(PaletteConstants::shared().stencilImageSize().height()));
    int top = rect.top();
    const int left = rect.left() + SidePadding;
    if (!texts.name.isNull() && setting(ShowNameKey)) {
        painter.setFont(headlineFont(font()));
        const QFontMetrics metrics(painter.font());
        painter.drawText(QRect(left, top, rect.width() - 2 * SidePadding, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(texts.name, Qt::ElideRight, rect.width() - 2 * SidePadding));
        top += metrics.height() + Spacing;
    }
    const QImage image = thumbnail(graphic);
    painter.drawImage(QPointF(left, top), image);
    const int textLeft = left + side + Spacing;
    const int textWidth = std::max(1, rect.right() - SidePadding - textLeft);
    const QFontMetrics metrics(font());
    int y = top;
    // Draws at the current y, which is captured by reference, and returns where the next piece on
    // the same line starts: the text's end plus a gap of 6. Captions use the body font's line
    // height too, so they are centred on the same line as the values.
    const auto line = [&](const QString &text, const QFont &lineFont, int x) {
        painter.setFont(lineFont);
        painter.drawText(QRect(x, y, textWidth, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
        return x + QFontMetrics(lineFont).horizontalAdvance(text) + 6;
    };
    if (texts.showsDimensions) {
        int x = line(tr("w:"), captionFont(font()), textLeft);
        x = line(texts.width, font(), x);
        x = line(tr("h:"), captionFont(font()), x);
        line(texts.height, font(), x);
        y += metrics.height() + Spacing;
    }
    // The headline or the dimensions may have left another font in the painter; without this the
    // notes could come out bold.
    painter.setFont(font());
    if (!texts.notes.isEmpty()) {
        const QRect notes = metrics.boundingRect(QRect(textLeft, y, textWidth, 100000), Qt::TextWordWrap, texts.notes);
        painter.drawText(QRect(textLeft, y, textWidth, notes.height()), Qt::TextWordWrap, texts.notes);
        y += notes.height() + Spacing;
    }
    for (const QString &entry : texts.data) {
        line(entry, font(), textLeft);
        y += metrics.height() + Spacing;
    }
    painter.setPen(PaletteColors::separator(palette()));
    painter.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
}

// displayIndex must belong to a laid-out row, as it is not checked here. The ring is centred 6
// pixels in with radius 4, so it ends at 10, where the bar begins; both are centred on the strip's
// middle.
void StencilListView::paintDropMark(QPainter &painter, int displayIndex)
{
    const QRect strip = m_rows[std::size_t(displayIndex)];
    const QColor accent = PaletteColors::controlAccent(palette());
    const double y = strip.bottom() + 1 - StripHeight / 2.0;
    painter.setPen(QPen(accent, 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(strip.left() + 6, y), 4, 4);
    painter.fillRect(QRectF(strip.left() + 10, y - 1.5, strip.width() - 10, 3), accent);
}
