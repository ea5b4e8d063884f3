// The fonts and formats a text layout draws its runs with: each run in the font and colour of
// its own attributes, whether it shares its paragraph's font or not, and the same with the
// styles of earlier layouts reused on the thread (AttributedTextLayout::StyleReuse).
#include "TavloShapes/support/TextTestSupport.h"

#include <TavloShapes/Text/AttributedTextLayout.h>

#include <QtGui/QPaintDevice>
#include <QtGui/QPaintEngine>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QTextItem>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

/// What a layout drew: each text item with its font, colour and place.
struct DrawnItem
{
    QString text;
    QString family;
    qreal pointSize;
    int weight;
    bool italic;
    QColor colour;
    // The point handed to the engine, kept so that two layouts are compared by where their items
    // fall and not just by how they look.
    QPointF at;

    // The members are compared in turn, so items match when text, font, colour and place agree.
    // Sizes are compared exactly, places with QPointF's own approximate ==.
    friend bool operator==(const DrawnItem &, const DrawnItem &) = default;
};

// GoogleTest finds this function by the namespace of DrawnItem, so it has to stay beside the type.
// Without it a failed comparison of two lists would print raw bytes.
void PrintTo(const DrawnItem &item, std::ostream *out)
{
    *out << '"' << item.text.toStdString() << "\" " << item.family.toStdString() << ' ' << item.pointSize << "pt w"
         << item.weight << (item.italic ? " italic " : " ") << item.colour.name().toStdString() << " at "
         << item.at.x() << ',' << item.at.y();
}

/// Records the text items drawn on it; everything else is dropped.
class RecordingEngine : public QPaintEngine
{
public:
    // Claims the full set of features, so that QPainter does not emulate missing ones and text
    // arrives at drawTextItem.
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    // A false here would make QPainter refuse the device, and nothing would be recorded.
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &state) override
    {
        // The state holds a valid pen only when its dirty flag is set, so the last pen is kept
        // until another one comes.
        if (state.state() & DirtyPen)
            m_pen = state.pen();
    }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawPath(const QPainterPath &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        // A QTextItem carries a font but no colour. QPainter passes on pending state before it
        // draws, so m_pen is the pen this item is drawn with.
        const QFont font = item.font();
        items.push_back({item.text(), font.family(), font.pointSizeF(), int(font.weight()), font.italic(), m_pen.color(), p});
    }
    Type type() const override { return QPaintEngine::User; }

    // begin() does not clear the list, so it gathers what is drawn over the whole life of the
    // engine. drawn() therefore takes a new device each time.
    std::vector<DrawnItem> items;

private:
    QPen m_pen;
};

// A paint device without pixels: QPainter gets the recording engine from it and asks metric() for
// its size and resolution.
class RecordingDevice : public QPaintDevice
{
public:
    QPaintEngine *paintEngine() const override { return &m_engine; }
    const std::vector<DrawnItem> &items() const { return m_engine.items; }

protected:
    // At 72 dots per inch a point is one device unit, so a 12-point font is 12 units high whatever
    // screen the test runs on.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight: return 1000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 72;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        // Qt divides this metric by the same scale to get the pixel ratio, so the value stands for
        // a ratio of 1. Left to the default of 0, the ratio would be 0.
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    // Mutable because paintEngine() is const in Qt's interface but has to return an engine that
    // can be changed.
    mutable RecordingEngine m_engine;
};

// Draws the layout at one fixed origin on a device of its own, so the lists of two layouts can be
// compared item by item, places included. The list is copied out before the device goes.
std::vector<DrawnItem> drawn(const AttributedTextLayout &layout)
{
    RecordingDevice device;
    QPainter painter(&device);
    layout.draw(&painter, QPointF(10, 20));
    painter.end();
    return device.items();
}

CharacterAttributes plain()
{
    CharacterAttributes attributes;
    attributes.fontSize = 12;
    return attributes;
}

// Starts from plain(), so the result differs from the plain text only in what `change` sets.
CharacterAttributes with(const std::function<void(CharacterAttributes &)> &change)
{
    CharacterAttributes attributes = plain();
    change(attributes);
    return attributes;
}

struct Piece
{
    QString text;
    CharacterAttributes attributes;
};

// Appends the pieces in order with default paragraph attributes. Paragraphs come from the line
// breaks inside the pieces, not from the borders between them.
AttributedString textOf(const std::vector<Piece> &pieces)
{
    AttributedString text;
    for (const Piece &piece : pieces)
        text.append(piece.text, piece.attributes, ParagraphAttributes());
    return text;
}

struct Case
{
    const char *name;
    std::vector<Piece> pieces;
    // A width of 0 lays the text out without wrapping.
    qreal width;
};

// These constants have to stand above `cases`, which copies them: objects at namespace scope are
// initialised from top to bottom within a source file.
const CharacterAttributes bold = with([](CharacterAttributes &a) { a.setBold(true); });
const CharacterAttributes large = with([](CharacterAttributes &a) { a.fontSize = 20; });
const CharacterAttributes red = with([](CharacterAttributes &a) { a.foregroundColor = Qt::red; });
const CharacterAttributes italicBlue = with([](CharacterAttributes &a) {
    a.italic = true;
    a.foregroundColor = Qt::blue;
});
const CharacterAttributes underlined = with([](CharacterAttributes &a) { a.underline = TextLineStyle::Single; });
const CharacterAttributes shadowed = with([](CharacterAttributes &a) { a.shadow = TextShadow {Qt::gray, {2, 2}, 1}; });

// The cases mix runs that differ from their neighbours in font, in colour alone or in decoration,
// so a style carried over from one run to the next would show. The last text ends in a break and
// so has an empty paragraph after it.
const std::vector<Case> cases = {
    {"OneRun", {{"Shape 17", plain()}}, 80},
    {"OneColouredRun", {{"Shape 17", red}}, 80},
    {"PlainAfterBold", {{"Bold ", bold}, {"then plain", plain()}}, 0},
    {"BoldAfterPlain", {{"Plain ", plain()}, {"then bold", bold}}, 0},
    {"SizesAndColours", {{"small ", plain()}, {"large ", large}, {"italic blue ", italicBlue}, {"red", red}}, 0},
    {"WrappedParagraphs", {{"First paragraph in large type\n", large}, {"and a second one in plain type", plain()}}, 90},
    {"UnderlinedAndShadowed", {{"under ", underlined}, {"shadow ", shadowed}, {"plain", plain()}}, 0},
    {"EmptyLastParagraph", {{"Ends with a break\n", italicBlue}}, 0},
};

class TextLayoutStylesTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ensureGuiApplication(); }
};

TEST_F(TextLayoutStylesTest, EachRunDrawsInTheFontAndColourOfItsAttributes)
{
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const AttributedString text = textOf(c.pieces);
        const AttributedTextLayout layout(text, c.width);
        const std::vector<DrawnItem> items = drawn(layout);
        // Without this check a layout that drew nothing would pass, as the loop below would have
        // no items to look at.
        ASSERT_FALSE(items.empty());
        for (const DrawnItem &item : items) {
            SCOPED_TRACE(item.text.toStdString());
            // The piece the item's first character comes from.
            const qsizetype at = text.text().indexOf(item.text.trimmed());
            // The search takes the first match, so an item's text must not occur earlier in its
            // case under other attributes. In "small large italic blue red" the item "red" is
            // found at 24, the start of the red piece.
            ASSERT_GE(at, 0);
            const CharacterAttributes expected = text.characterAttributesAt(int(at));
            EXPECT_EQ(item.pointSize, expected.fontSize);
            EXPECT_EQ(item.weight, expected.fontWeight);
            EXPECT_EQ(item.italic, expected.italic);
            EXPECT_EQ(item.colour, expected.foregroundColor);
        }
    }
}

TEST_F(TextLayoutStylesTest, ReusedStylesLayOutAndDrawAsFreshOnes)
{
    std::vector<std::unique_ptr<AttributedTextLayout>> fresh;
    for (const Case &c : cases)
        fresh.push_back(std::make_unique<AttributedTextLayout>(textOf(c.pieces), c.width));

    // Reuse begins here, so the layouts in `fresh` have to be made above this line to serve as the
    // measure.
    const AttributedTextLayout::StyleReuse reuse;
    // Twice over, and after more styles than are kept, so that some come from earlier layouts
    // and some were let go and are made again.
    for (int round = 0; round < 3; ++round) {
        // Round 0 lays each case out for the first time under reuse, round 1 can draw on what
        // round 0 left, and round 2 comes after forty fillers in forty sizes. The fillers of 12
        // and 20 points have the attributes of plain() and `large`.
        if (round == 2)
            for (int size = 1; size <= 40; ++size) {
                const AttributedTextLayout filler(textOf({{"filler", with([size](CharacterAttributes &a) { a.fontSize = size; })}}), 0);
                EXPECT_GT(filler.lineCount(), 0);
            }
        for (size_t i = 0; i < cases.size(); ++i) {
            SCOPED_TRACE(testing::Message() << cases[i].name << " round " << round);
            const AttributedTextLayout reused(textOf(cases[i].pieces), cases[i].width);
            EXPECT_EQ(reused.size(), fresh[i]->size());
            EXPECT_EQ(reused.lineCount(), fresh[i]->lineCount());
            EXPECT_EQ(reused.lineRects(), fresh[i]->lineRects());
            EXPECT_EQ(drawn(reused), drawn(*fresh[i]));
            const auto reusedOutlines = reused.glyphOutlines(), freshOutlines = fresh[i]->glyphOutlines();
            // The counts have to agree before the loop, which uses one index for both lists.
            ASSERT_EQ(reusedOutlines.size(), freshOutlines.size());
            for (qsizetype k = 0; k < reusedOutlines.size(); ++k) {
                EXPECT_EQ(reusedOutlines[k].first, freshOutlines[k].first);
                EXPECT_EQ(reusedOutlines[k].second, freshOutlines[k].second);
            }
        }
    }
}

} // namespace
