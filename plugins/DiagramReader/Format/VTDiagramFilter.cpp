/*
 * Turns the line-based text of a drawing folder into graphics on the model's first layer.
 * readFromFileWithError loads the text and the colour list, beginReading resets the per-document
 * state, and scanDiagramText hands each object keyword to its parse method. Those methods share
 * one scanner, so each must consume exactly its own lines: a heading with the object number, then
 * attribute lines that start with a tab. Finished objects go into m_things under their number,
 * which is how later lines and groups find them; a reference to an object not read yet finds
 * nothing. Symbols, lines and groups are also placed in the layer, ordered by unique ID, while
 * vertices only lend their point to lines.
 */
#include "VTDiagramFilter.h"

#include "DiagramStrings.h"
#include "VTImageUnarchiver.h"

#include <ImportSupport/ModelFileReading.h>

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/VTLabelConnection.h>
#include <TavloShapes/Images/ImageReference.h>
#include <TavloShapes/Model/GridInfo.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Shapes/LineEnd.h>
#include <TavloShapes/Shapes/Shape.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/LineStyleElement.h>
#include <TavloShapes/Styles/ShadowStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>
#include <TavloShapes/Text/RTFReader.h>

#include <Vanta/UndoManager.h>

#include <QtCore/QBuffer>
#include <QtCore/QDebug>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>

#include <cmath>
#include <cstdlib>

const QString Diagram2DocumentType = QStringLiteral("Lighthouse Diagram2 File Format");
const QString Diagram2PaletteType = QStringLiteral("Lighthouse Diagram2 Palette Format");
// Any value but 0 logs skipped lines; exactly 2 also logs control words, object numbers and
// attribute words.
int VTDebugD2 = 0;

namespace {

constexpr const char *DiagramTextName = "DiagramText";
constexpr const char *ColorsName = "Colors.clr";
/// Coordinates and sizes beyond this are damage; they are kept within it.
constexpr double MaximumCoordinate = 1e7;

QString conversionFailure()
{
    return DiagramReaderStrings::tr("Cannot convert Diagram! file");
}

/// `format` with each "%@" replaced by the next of `values`.
QString formatLogLine(const char *format, const QStringList &values)
{
    // Values beyond the number of markers are dropped, and markers beyond the number of values
    // stay in the line as they are.
    QString line = QString::fromLatin1(format);
    for (const QString &value : values) {
        const qsizetype at = line.indexOf(QLatin1String("%@"));
        if (at < 0)
            break;
        line.replace(at, 2, value);
    }
    return line;
}

/// The number a text starts with (0 when it starts with none), kept within MaximumCoordinate.
double leadingNumber(const QString &text)
{
    // Trailing text is ignored, so "12.5 pt" gives 12.5. A finite value out of range is clamped,
    // as 1e9 to 1e7, but one too large for a double, such as 1e999, comes back infinite and so
    // gives 0.
    const QByteArray latin = text.trimmed().toLatin1();
    char *end = nullptr;
    const double value = std::strtod(latin.constData(), &end);
    if (end == latin.constData() || !std::isfinite(value))
        return 0.0;
    return std::clamp(value, -MaximumCoordinate, MaximumCoordinate);
}

// Rounds toward zero, so "-2.7" gives -2. The clamp in leadingNumber keeps the value within the
// range of int, without which the cast would be undefined.
int leadingInteger(const QString &text)
{
    return int(std::trunc(leadingNumber(text)));
}

/// A checked object number: up to 9 digits.
std::optional<qint64> objectNumber(const QString &digits)
{
    // Nine digits fit easily in a qint64, so the conversion cannot overflow. Leading zeros do not
    // make a new number: "007" and "7" both name object 7.
    if (digits.isEmpty() || digits.size() > 9)
        return std::nullopt;
    return digits.toLongLong();
}

// A model shape name with the flips that must go with it for the drawing to match the file's shape
// of that name.
struct ShapeName
{
    const char *modelShape;
    bool flipHorizontally = false;
    bool flipVertically = false;
};

// The keys contain the double quotes because parseSymbol looks up the whole operand of a shape
// attribute without unquoting it. The table is built once, on the first call.
const QHash<QString, ShapeName> &shapeNames()
{
    static const QHash<QString, ShapeName> names = {
        {QStringLiteral("\"Circle\""), {"Circle"}},
        {QStringLiteral("\"Cylinder\""), {"Cylinder"}},
        {QStringLiteral("\"Diamond\""), {"Diamond"}},
        {QStringLiteral("\"Hexagon\""), {"Hexagon"}},
        {QStringLiteral("\"Horizontal Arrow\""), {"HorizontalArrow"}},
        {QStringLiteral("\"Horizontal Triangle\""), {"HorizontalTriangle", true, false}},
        {QStringLiteral("\"Octagon\""), {"Octagon"}},
        {QStringLiteral("\"Parallel lines\""), {"ParallelLines"}},
        {QStringLiteral("\"Parallelogram\""), {"Parallelogram", true, false}},
        {QStringLiteral("\"Rectangle\""), {"Rectangle"}},
        {QStringLiteral("\"Right Triangle\""), {"RightTriangle"}},
        {QStringLiteral("\"Rounded Rectangle\""), {"RoundedRectangle"}},
        {QStringLiteral("\"Vertical Arrow\""), {"VerticalArrow"}},
        {QStringLiteral("\"Vertical Triangle\""), {"VerticalTriangle", false, true}},
    };
    return names;
}

// Returns 0 for a name outside the table, after a warning; the caller still passes that 0 on to
// LineEnd, so an unknown arrow does not stop the line from being read.
int lineEndType(const QString &name)
{
    static const QHash<QString, int> types = {{QStringLiteral("arrow"), 1},       {QStringLiteral("hollowArrow"), 2},
                                              {QStringLiteral("solidCircle"), 3}, {QStringLiteral("circle"), 4},
                                              {QStringLiteral("doubleArrow"), 5}};
    const int type = types.value(name, 0);
    if (type == 0)
        qWarning().noquote() << formatLogLine("            unknown arrow type %@", {name});
    return type;
}

// Any other name, including an empty one, falls back to a solid line without a warning.
VTStrokeDashType linePattern(const QString &name)
{
    if (name == u"dash")
        return VTStrokeDashType(1);
    if (name == u"dot")
        return VTStrokeDashType(2);
    if (name == u"dotDash")
        return VTStrokeDashType(3);
    return VTStrokeDashType::Solid;
}

// Only ever adds a flip; false leaves that axis as it is. Checking the current state first means
// that a flip attribute and a shape table entry for the same axis do not add up to two flips.
void setFlipped(Graphic &graphic, bool horizontally, bool vertically)
{
    if (horizontally && !graphic.isFlippedHorizontally())
        graphic.flipHorizontally();
    if (vertically && !graphic.isFlippedVertically())
        graphic.flipVertically();
}

/// The drawing switches of a graphic's stroke, fill and shadow.
struct DrawFlags
{
    bool framed = false, filled = false, shadowed = false;

    // Returns whether the word was one of the three switches, so callers can use it as a test in a
    // condition while the flag is set as a side effect.
    bool read(const QString &word)
    {
        bool *flag = word == u"framed" ? &framed : word == u"filled" ? &filled : word == u"shadowed" ? &shadowed : nullptr;
        if (flag)
            *flag = true;
        return flag;
    }
    // Writes all three switches, so a graphic whose attributes lack a word has that part turned
    // off, whatever its initial style was. It must therefore run after the attribute loop, when
    // the flags are complete.
    void apply(Graphic &graphic) const
    {
        graphic.setStrokeStyle(graphic.strokeStyle()->styleWithDraws(framed));
        graphic.setFillStyle(graphic.fillStyle()->styleWithDraws(filled));
        graphic.setShadowStyle(graphic.shadowStyle()->styleWithDraws(shadowed));
    }
};

// A negative width or height becomes 0, so a size of (-5, 20) gives a box 0 wide and 20 high at
// the same location.
QRectF boundsFrom(const QPointF &location, const QSizeF &size)
{
    return QRectF(location, QSizeF(std::max(0.0, size.width()), std::max(0.0, size.height())));
}

} // namespace

// Only the member that matches thingType counts; the others may be empty or left from an earlier
// object with the same number. A vertex has no graphic and gives null, which callers use to tell
// it from things that can be connected or grouped.
GraphicPtr VTDiagramConnectableThing::graphic() const
{
    switch (thingType) {
    case Symbol:
        return shapedGraphic;
    case Line:
        return lineGraphic;
    case GroupThing:
        return group;
    default:
        return nullptr;
    }
}

VTDiagramFilter::VTDiagramFilter() = default;
VTDiagramFilter::~VTDiagramFilter() = default;

// Must run before scanDiagramText, which dereferences the scanner. Clearing the things, the count
// and the group depths keeps object numbers of an earlier document from resolving in this one.
void VTDiagramFilter::beginReading(const QString &documentPath, const QString &text, const DiagramColorList &colors)
{
    m_documentWrapperPath = documentPath;
    m_diagramTextScanner = std::make_unique<DiagramTextScanner>(text);
    m_colorList = std::make_unique<DiagramColorList>(colors);
    m_things.clear();
    m_objectsRead = 0;
    m_groupDepth.clear();
}

bool VTDiagramFilter::readFromFileWithError(Error *error)
{
    const QString path = fileToBeOpened().toLocalFile();
    QByteArray textBytes;
    Error textError;
    // A folder without a readable drawing text is not a Diagram2 document: that is an error,
    // not an empty drawing.
    if (!ModelFileReading::readFileInFolder(path, QString::fromLatin1(DiagramTextName), &textBytes, TavloErrors::Domain,
                                            TavloErrors::ReadOrConvertFailed, conversionFailure(), &textError))
        return setError(error, textError);
    // Colours are optional: a missing or unreadable list only logs a warning, and the drawing is
    // read with whatever the list then holds.
    DiagramColorList colors;
    QByteArray colorBytes;
    Error colorError;
    if (!ModelFileReading::readFileInFolder(path, QString::fromLatin1(ColorsName), &colorBytes, TavloErrors::Domain,
                                            TavloErrors::ReadOrConvertFailed, conversionFailure(), &colorError)
        || !DiagramColorList::read(colorBytes, &colors, &colorError))
        qWarning().noquote() << "Diagram2 import: no colours:" << colorError.localizedFailureReason();
    beginReading(path, QString::fromUtf8(textBytes), colors);

    // Set to false inside the lambda when parsing throws. The lambda captures it by reference, so
    // the result survives the end of the block without undo.
    bool ok = true;
    VFWithoutUndo(model()->undoManager(), [&] {
        // The parse methods throw to abandon a whole drawing, and this is where that becomes an
        // ordinary error. Graphics placed before the exception are not taken out of the model
        // here.
        try {
            scanDiagramText();
        } catch (const std::exception &exception) {
            ok = setError(error, makeError(TavloErrors::ReadOrConvertFailed, conversionFailure(),
                                           QString::fromUtf8(exception.what())));
        }
        // Reached after success and after a caught exception alike. The parse methods may not be
        // called from here on until beginReading has made a new scanner.
        m_diagramTextScanner.reset();
        m_colorList.reset();
        m_documentWrapperPath.clear();
        model()->autoAdjustPageCount();
    });
    return ok;
}

// Callers pass takeRestOfLine() as the last argument, and that call is what moves the scanner past
// the line. It is evaluated even when logging is off, so the call must not be made conditional on
// VTDebugD2.
void VTDiagramFilter::logSkipped(const char *format, const QString &word, const QString &rest) const
{
    if (VTDebugD2 != 0)
        qInfo().noquote() << formatLogLine(format, {word, rest});
}

void VTDiagramFilter::scanDiagramText()
{
    DiagramTextScanner &s = *m_diagramTextScanner;
    static const QStringList skippedWords = {
        QStringLiteral("viewOrigin"),   QStringLiteral("windowOrigin"),  QStringLiteral("palette"),
        QStringLiteral("visibleOrigin"), QStringLiteral("defaultFont"),  QStringLiteral("defaultFontSize"),
        QStringLiteral("printInfoFile"), QStringLiteral("colorFile"),    QStringLiteral("showTools"),
    };
    // Each pass must consume something or the loop would not end; that is why even an unknown word
    // takes the rest of its line.
    while (!s.atEnd()) {
        const QChar next = s.peek();
        // A tab here is an attribute line that no parse method claimed, so it is skipped together
        // with the lines that start with "#".
        if (next == u'\t' || next == u'#') {
            const QString line = s.takeRestOfLine();
            if (VTDebugD2 != 0)
                qInfo().noquote() << "skipping" << line;
            continue;
        }
        if (DiagramTextScanner::isLineEnd(next)) {
            s.take();
            continue;
        }
        const QString word = s.scanWord();
        s.skipSpaces();
        if (VTDebugD2 == 2)
            qInfo().noquote() << "control word" << word;
        if (word == u"symbol") {
            parseSymbol();
        } else if (word == u"vertex") {
            parseVertex();
        } else if (word == u"line") {
            parseLine();
        } else if (word == u"group") {
            parseGroup();
        } else if (word == u"snapToGrid" || word == u"gridVisible") {
            changeGrid([&](GridInfo &grid) { word == u"snapToGrid" ? grid.setSnapsToGrid(true) : grid.setShowsGrid(true); });
            s.skipLineEnds();
        } else if (word == u"gridSize") {
            const double spacing = leadingNumber(s.takeRestOfLine());
            // The file's spacing is between neighbouring grid lines, whereas the model stores the
            // distance between major ones: a spacing of 8 with 4 minor steps is stored as 32.
            changeGrid([&](GridInfo &grid) { grid.setMajorGridSpacing(spacing * grid.minorGridSteps()); });
        } else if (word == u"viewSize") {
            s.scanToSpaceOrLineEnd();
            s.skipSpaces();
            s.takeRestOfLine();
        } else if (skippedWords.contains(word)) {
            s.takeRestOfLine();
        } else {
            logSkipped("control word bad, skipping %@ %@", word, s.takeRestOfLine());
        }
    }
}

// Applies the change to a copy, or to a new grid when the model has none, and then sets that on
// the model, so the grid object the model held before is not edited in place. Starting from the
// current grid keeps the settings that earlier control words made.
void VTDiagramFilter::changeGrid(const std::function<void(GridInfo &)> &change)
{
    const std::shared_ptr<GridInfo> current = model()->gridInfo();
    const std::shared_ptr<GridInfo> grid = current ? current->copy() : GridInfo::make();
    change(*grid);
    model()->setGridInfo(grid);
}

// Reads the number in an object's heading. Unlike a bad reference inside an object, which is
// merely ignored, a bad number here throws and ends the whole import, because the object could not
// be registered.
qint64 VTDiagramFilter::scanIndex()
{
    DiagramTextScanner &s = *m_diagramTextScanner;
    // More digits are asked for than objectNumber accepts, so a number that is too long is
    // rejected as a whole instead of being cut to a valid one that belongs to another object.
    const QString digits = s.scanDigits(40);
    const std::optional<qint64> index = objectNumber(digits);
    if (!index)
        throw DiagramParseError(DiagramReaderStrings::tr("\"%1\" is not an object number.").arg(digits).toStdString());
    if (VTDebugD2 == 2)
        qInfo().noquote() << "object" << *index;
    // Each object is stacked among those before it, so their number bounds the work.
    if (++m_objectsRead > MaximumThings)
        throw DiagramParseError(
            DiagramReaderStrings::tr("The drawing holds more than %1 objects.").arg(MaximumThings).toStdString());
    return *index;
}

// The caller must already have seen a tab at the scanner, as it is taken without a check.
// Afterwards the scanner stands at the operand, or at the line end for a word that has none.
QString VTDiagramFilter::takeAttributeWord()
{
    DiagramTextScanner &s = *m_diagramTextScanner;
    s.take(); // the tab
    const QString word = s.scanWord();
    s.skipSpaces();
    if (VTDebugD2 == 2)
        qInfo().noquote() << "attribute" << word;
    return word;
}

// Reads two numbers separated by spaces, so "10 20" gives (10, 20). For sizes the callers take x
// as the width and y as the height. A missing or unreadable number counts as 0.
QPointF VTDiagramFilter::readPair()
{
    DiagramTextScanner &s = *m_diagramTextScanner;
    const double first = leadingNumber(s.scanToSpaceOrLineEnd());
    s.skipSpaces();
    return QPointF(first, leadingNumber(s.takeRestOfLine()));
}

// Drops the line that ended the attribute loop, the one without a leading tab, so that
// scanDiagramText does not see it as a control word. At the end of the text there is nothing to
// drop.
void VTDiagramFilter::endObject()
{
    if (!m_diagramTextScanner->atEnd())
        m_diagramTextScanner->takeRestOfLine();
}

// Records an object so that later lines and groups can refer to it. A number used twice reuses the
// entry, and the later object's type decides what graphic() returns. The type must match the real
// class of the graphic, since the casts are not checked at run time.
void VTDiagramFilter::addThing(const GraphicPtr &graphic, const QPointF &point, qint64 index, int type)
{
    std::shared_ptr<VTDiagramConnectableThing> &thing = m_things[index];
    if (!thing)
        thing = std::make_shared<VTDiagramConnectableThing>();
    thing->thingType = type;
    switch (type) {
    case VTDiagramConnectableThing::Vertex:
        thing->point = point;
        break;
    case VTDiagramConnectableThing::Symbol:
        thing->shapedGraphic = std::static_pointer_cast<ShapedGraphic>(graphic);
        break;
    case VTDiagramConnectableThing::Line:
        thing->lineGraphic = std::static_pointer_cast<LineGraphic>(graphic);
        break;
    default:
        thing->group = std::static_pointer_cast<Group>(graphic);
        break;
    }
}

// Keeps the layer sorted by unique ID, which the parse methods take from the "layer" attribute. It
// searches from the end and stops after the last graphic with a smaller ID: with IDs 3, 5, 5, 9 a
// new 5 passes 9, 5 and 5 and gets index 1. An equal ID therefore puts the newer graphic before
// the older ones.
qsizetype VTDiagramFilter::findInsertionIndex(const Graphic &graphic) const
{
    const VTLayer *layer = model()->layerAtIndex(0);
    if (!layer)
        return 0;
    const GraphicList &graphics = layer->graphics();
    qsizetype i = qsizetype(graphics.size());
    while (i > 0 && graphics[size_t(i - 1)]->uniqueID() >= graphic.uniqueID())
        --i;
    return i;
}

// The unique ID must be set before this call, because the position is worked out from it once and
// not revised here if the ID changes later.
void VTDiagramFilter::placeGraphic(const GraphicPtr &graphic)
{
    model()->insertGraphics({graphic}, findInsertionIndex(*graphic), model()->layerAtIndex(0));
}

// Reads an operand of the form "colorIndex" and a number. Each path out moves the scanner past the
// operand, so an unusable colour costs only this attribute and the graphic keeps the colour it
// had.
std::optional<VTColor> VTDiagramFilter::colorFromColorIndex()
{
    DiagramTextScanner &s = *m_diagramTextScanner;
    if (!s.takeIfNext(QLatin1StringView("colorIndex"))) {
        s.takeRestOfLine();
        return std::nullopt;
    }
    s.skipSpaces();
    const QString digits = s.scanDigits(10);
    s.skipLineEnds();
    if (digits.isEmpty())
        return std::nullopt;
    const qint64 index = digits.toLongLong();
    // An index beyond the list is damage in one attribute; the drawing still reads.
    if (!m_colorList || index >= m_colorList->count()) {
        qWarning().noquote() << "Diagram2 import: colour index" << index << "is beyond the colour list of"
                             << (m_colorList ? m_colorList->count() : 0) << "colours";
        return std::nullopt;
    }
    return m_colorList->colorAtIndex(index);
}

// Returns whether the word was a colour attribute, not whether a colour was set. An unusable
// colour still returns true, because its operand has been consumed and the caller must not go on
// to treat the word as unknown.
bool VTDiagramFilter::readColorAttribute(const QString &word, Graphic &graphic)
{
    if (word != u"fillColor" && word != u"frameColor" && word != u"shadowColor")
        return false;
    const std::optional<VTColor> color = colorFromColorIndex();
    if (!color)
        return true;
    if (word == u"fillColor")
        graphic.setFillStyle(graphic.fillStyle()->styleWithColor(*color));
    else if (word == u"frameColor")
        graphic.setStrokeStyle(graphic.strokeStyle()->styleWithColor(*color));
    else
        graphic.setShadowStyle(graphic.shadowStyle()->styleWithColor(*color));
    return true;
}

// Collects one RTF group, which may span several lines, by counting braces. For "{a\}b{c}}" the
// depth goes 1, 2, 1, 0 and the scan stops at the last brace.
std::optional<AttributedString> VTDiagramFilter::attributedStringFromRTF()
{
    DiagramTextScanner &s = *m_diagramTextScanner;
    QString collected;
    int depth = 0;
    bool complete = false;
    while (!s.atEnd() && !complete) {
        const QChar c = s.take();
        collected += c;
        // The character after a backslash is taken along unseen, so an escaped brace does not
        // change the depth.
        if (c == u'\\') {
            if (!s.atEnd())
                collected += s.take();
        } else if (c == u'{') {
            ++depth;
        } else if (c == u'}' && --depth == 0) {
            complete = true;
            break;
        }
        while (!s.atEnd() && s.peek() != u'\\' && s.peek() != u'{' && s.peek() != u'}')
            collected += s.take();
    }
    // Braces that never balance mean the scan has run to the end of the text, so nothing is left
    // for later objects either.
    if (!complete)
        return std::nullopt;
    s.skipLineEnds();
    // The group is read as text, so characters beyond ASCII reach the RTF reader whole.
    AttributedString text;
    Error rtfError;
    if (!RTFReader::read(collected, &text, &rtfError)) {
        qWarning().noquote() << "Diagram2 import: unreadable text:" << rtfError.toString();
        return std::nullopt;
    }
    return text;
}

void VTDiagramFilter::readImage(ShapedGraphic &graphic)
{
    const QString operand = m_diagramTextScanner->takeRestOfLine();
    // Removes the first and last characters, which hold the quotes: "\"pic.tiff\"" becomes
    // pic.tiff. An operand shorter than two characters gives an empty name.
    const QString name = operand.size() >= 2 ? operand.mid(1, operand.size() - 2) : QString();
    QByteArray bytes;
    Error readError;
    if (!ModelFileReading::readFileInFolder(m_documentWrapperPath, name, &bytes, TavloErrors::Domain,
                                            TavloErrors::ReadOrConvertFailed, conversionFailure(), &readError)) {
        qWarning().noquote() << "Unable to restore image\n" << readError.localizedFailureReason();
        return;
    }
    QString extension = QFileInfo(name).suffix();
    // Data that Qt can decode is stored unchanged with its own extension. Other data goes through
    // the unarchiver and is stored again as PNG, with the extension changed to match. If that
    // fails too, the bytes stay empty and the graphic is left without an image.
    if (QImage::fromData(bytes).isNull()) {
        const QImage unarchived = VTImageUnarchiver().attemptToReadImage(bytes);
        bytes.clear();
        if (!unarchived.isNull()) {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            unarchived.save(&buffer, "PNG");
            extension = QStringLiteral("png");
        }
    }
    VTPortfolio *portfolio = model()->portfolio();
    const std::shared_ptr<ImageReference> image =
        bytes.isEmpty() || !portfolio ? nullptr : portfolio->addImage(bytes, extension);
    if (!image) {
        qWarning().noquote() << "Unable to restore image\n";
        return;
    }
    graphic.setImageReference(image);
}

// Collects location, size and the drawing switches during the loop and applies them after it, so
// these attributes may come in any order. Other attributes change the graphic at once, each style
// being derived from the current one so that earlier settings carry over.
void VTDiagramFilter::parseSymbol()
{
    DiagramTextScanner &s = *m_diagramTextScanner;
    const std::shared_ptr<ShapedGraphic> graphic = ShapedGraphic::make(QRectF());
    const qint64 index = scanIndex();
    s.skipLineEnds();
    bool isDefault = false, locked = false;
    DrawFlags flags;
    QPointF location;
    QSizeF size;
    // The leading tab is what marks another attribute of this object, so each branch has to leave
    // the scanner at the start of the next line.
    while (s.peek() == u'\t') {
        const QString word = takeAttributeWord();
        if (word == u"default" || flags.read(word) || word == u"locked" || word == u"flippedHorizontally"
            || word == u"flippedVertically") {
            isDefault = isDefault || word == u"default";
            locked = locked || word == u"locked";
            setFlipped(*graphic, word == u"flippedHorizontally", word == u"flippedVertically");
            s.skipLineEnds();
        } else if (word == u"shape") {
            const auto found = shapeNames().constFind(s.takeRestOfLine());
            if (found != shapeNames().cend()) {
                // The box here may still be empty if location or size has not been read yet;
                // setBounds after the loop gives the final one. A name that is not in the table
                // leaves the shape unchanged.
                graphic->setShape(Shape::shapeWithShapeName(QString::fromLatin1(found->modelShape)),
                                  boundsFrom(location, size));
                setFlipped(*graphic, found->flipHorizontally, found->flipVertically);
            }
        } else if (word == u"layer") {
            graphic->setUniqueID(leadingInteger(s.takeRestOfLine()));
        } else if (word == u"location" || word == u"size" || word == u"originalSize") {
            // The pair of "originalSize" is read only to get past it; its value is not used.
            const QPointF pair = readPair();
            if (word == u"location")
                location = pair;
            else if (word == u"size")
                size = QSizeF(pair.x(), pair.y());
        } else if (word == u"imageFile") {
            readImage(*graphic);
        } else if (word == u"lineWidth") {
            const double width = leadingNumber(s.takeRestOfLine());
            // A width of 0, which is also what unreadable text gives, becomes 0.5.
            graphic->setStrokeStyle(graphic->strokeStyle()->styleWithLineWidth(width == 0 ? 0.5 : width));
        } else if (word == u"rotationAngle") {
            // The sign is reversed, so an angle of 30 in the file is set as -30.
            graphic->setRotation(-leadingNumber(s.takeRestOfLine()));
        } else if (readColorAttribute(word, *graphic)) {
        } else if (word == u"textPlacement") {
            const QString placement = s.takeRestOfLine();
            if (placement == u"top")
                graphic->setTextPlacement(VTTextVerticalPlacement::Top);
            else if (placement == u"middle")
                graphic->setTextPlacement(VTTextVerticalPlacement::Middle);
            else if (placement == u"bottom")
                graphic->setTextPlacement(VTTextVerticalPlacement::Bottom);
        } else if (word == u"rtfText") {
            if (const std::optional<AttributedString> text = attributedStringFromRTF())
                graphic->setTextContents(*text);
        } else {
            logSkipped("            unknown shape attribute, skipping %@ %@", word, s.takeRestOfLine());
        }
    }
    endObject();
    flags.apply(*graphic);
    graphic->setBounds(boundsFrom(location, size));
    graphic->setIsLocked(locked);
    // A default object has to be parsed in full to move the scanner past it, but it is neither
    // registered nor placed, so no line or group can refer to it.
    if (isDefault)
        return;
    addThing(graphic, {}, index, VTDiagramConnectableThing::Symbol);
    placeGraphic(graphic);
}

// A vertex creates no graphic. Its point is kept in m_things for lines that name it as a start or
// a route point.
void VTDiagramFilter::parseVertex()
{
    DiagramTextScanner &s = *m_diagramTextScanner;
    const qint64 index = scanIndex();
    s.skipLineEnds();
    bool isDefault = false;
    QPointF location;
    while (s.peek() == u'\t') {
        const QString word = takeAttributeWord();
        if (word == u"default") {
            isDefault = true;
            s.skipLineEnds();
        } else if (word == u"layer") {
            s.takeRestOfLine();
        } else if (word == u"location") {
            location = readPair();
        } else {
            logSkipped("            unknown vertex attribute, skipping %@ %@", word, s.takeRestOfLine());
        }
    }
    endObject();
    if (!isDefault)
        addThing(nullptr, location, index, VTDiagramConnectableThing::Vertex);
}

// Builds a line from the things read before it. Points, connections and label data are gathered in
// locals and applied after the loop, once it is known whether the line is a default.
void VTDiagramFilter::parseLine()
{
    DiagramTextScanner &s = *m_diagramTextScanner;
    const LineGraphicPtr line = LineGraphic::make({});
    line->removeAllPoints();
    const qint64 index = scanIndex();
    s.skipLineEnds();
    bool isDefault = false;
    DrawFlags flags;
    std::vector<QPointF> points;
    VTConnection tail, head;
    struct Label
    {
        bool wanted = false;
        std::optional<AttributedString> text;
        std::optional<double> position, offset;
    } label;
    // An invalid or unknown number gives null rather than an exception, so a broken reference
    // loses one end or one route point and the rest of the line is still read.
    const auto thingAt = [this](const QString &digits) {
        const std::optional<qint64> number = objectNumber(digits);
        return number ? m_things.value(*number) : nullptr;
    };
    while (s.peek() == u'\t') {
        const QString word = takeAttributeWord();
        if (word == u"default" || flags.read(word) || word == u"curved" || word == u"orthogonal") {
            isDefault = isDefault || word == u"default";
            if (word == u"curved")
                line->setLineType(VTLineType::Curved);
            else if (word == u"orthogonal")
                line->setLineType(VTLineType::Orthogonal);
            s.skipLineEnds();
        } else if (word == u"layer") {
            line->setUniqueID(leadingInteger(s.takeRestOfLine()));
        } else if (word == u"from") {
            const std::shared_ptr<VTDiagramConnectableThing> from = thingAt(s.scanDigits(40));
            s.takeRestOfLine();
            if (!isDefault && from) {
                // A line may start at any object with a graphic, not only at a symbol.
                const GraphicPtr target = from->graphic();
                if (from->thingType == VTDiagramConnectableThing::Vertex) {
                    // Inserted at the front so that the start comes first even if route points
                    // were read before it. A vertex gives only a point; other things give their
                    // centre and also a tail connection.
                    points.insert(points.begin(), from->point);
                } else if (target) {
                    points.insert(points.begin(), target->bounds().center());
                    tail = VTConnection(target);
                }
            }
        } else if (word == u"to") {
            const std::shared_ptr<VTDiagramConnectableThing> to = thingAt(s.scanDigits(40));
            s.takeRestOfLine();
            bool first = true;
            // Route points are tab lines that start with a digit, which tells them apart from
            // attribute words. The first is read but adds no point: for a line from vertex 3 with
            // the route 3, 5, 9, all vertices, the points become 3, 5, 9 and not 3, 3, 5, 9.
            while (s.peek() == u'\t' && s.peek(1).isDigit()) {
                s.take();
                const std::shared_ptr<VTDiagramConnectableThing> route = thingAt(s.scanDigits(40));
                s.takeRestOfLine();
                if (!first && route && route->thingType == VTDiagramConnectableThing::Vertex
                    && int(points.size()) < MaximumLinePoints)
                    points.push_back(route->point);
                first = false;
            }
            // Only a thing with a graphic becomes a head connection; an end at a vertex gets its
            // point from the route list instead.
            if (!isDefault && to && to->thingType != VTDiagramConnectableThing::Vertex && to->graphic())
                head = VTConnection(to->graphic());
        } else if (word == u"lineWidth") {
            const double width = leadingNumber(s.takeRestOfLine());
            line->setStrokeStyle(line->strokeStyle()->styleWithLineWidth(width == 0 ? 0.5 : width));
        } else if (word == u"lineType") {
            line->setStrokeStyle(line->strokeStyle()->styleWithLinePattern(linePattern(s.takeRestOfLine())));
        } else if (word == u"headType" || word == u"tailType") {
            const std::shared_ptr<const LineEnd> end = LineEnd::lineEndForType(lineEndType(s.takeRestOfLine()));
            line->setLineStyle(word == u"headType" ? line->lineStyle()->styleWithHeadArrow(end)
                                                   : line->lineStyle()->styleWithTailArrow(end));
        } else if (readColorAttribute(word, *line)) {
        } else if (word == u"rtfText") {
            // Set even if the text turns out to be unreadable, so the line then still gets a
            // label, without that text.
            label.wanted = true;
            if (std::optional<AttributedString> text = attributedStringFromRTF())
                label.text = std::move(text);
        } else if (word == u"labelPosition" || word == u"labelOffset") {
            label.wanted = true;
            (word == u"labelPosition" ? label.position : label.offset) = leadingNumber(s.takeRestOfLine());
        } else if (word == u"labelWidth") {
            s.takeRestOfLine();
        } else {
            logSkipped("            unknown line attribute, skipping %@ %@", word, s.takeRestOfLine());
        }
    }
    endObject();
    flags.apply(*line);
    if (isDefault)
        return;
    // Only a warning: the line is still placed and registered, so its number keeps working for
    // later objects.
    if (points.size() < 2)
        qWarning().noquote() << QStringLiteral("Warning: line has too few points (%1)").arg(qsizetype(points.size()));
    line->setPoints(points);
    if (tail.isConnected())
        line->setTail(tail);
    if (head.isConnected())
        line->setHead(head);
    if (label.wanted) {
        const std::shared_ptr<ShapedGraphic> text = ShapedGraphic::make(QRectF(0, 0, 10, 10));
        text->setStrokeStyle(text->strokeStyle()->styleWithDraws(false));
        text->setShadowStyle(text->shadowStyle()->styleWithDraws(false));
        text->setFillStyle(text->fillStyle()->styleWithColor(VTColor::whiteColor())->styleWithDraws(true));
        text->setTextFlow(VTTextFlow::ResizeToFit, false);
        if (label.text)
            text->setTextContents(*label.text);
        // The label starts with the values 0.5 and 0.0, and the connection is fetched only
        // afterwards to override them. The optionals tell an attribute that was absent from one
        // that was given as 0.
        line->addLabel(text, 0.5, 0.0);
        if (const std::shared_ptr<VTLabelConnection> &connection = text->labelConnection()) {
            if (label.position)
                connection->setPosition(*label.position);
            if (label.offset)
                connection->setOffset(*label.offset);
        }
    }
    addThing(line, {}, index, VTDiagramConnectableThing::Line);
    placeGraphic(line);
}

// Gathers graphics already read into a group, moving them out of the layer. Member lines start
// directly with an object number, while the group's own attributes start with a tab; the two may
// be mixed.
void VTDiagramFilter::parseGroup()
{
    DiagramTextScanner &s = *m_diagramTextScanner;
    const auto group = std::make_shared<Group>();
    const qint64 index = scanIndex();
    s.skipLineEnds();
    bool locked = false;
    QPointF location;
    QSizeF size;
    GraphicList members;
    int depth = 1;
    // isDigit() also accepts digits of other scripts, so the limit 0x80 restricts member lines to
    // ASCII digits.
    while (s.peek() == u'\t' || (s.peek().isDigit() && s.peek().unicode() < 0x80)) {
        if (s.peek() != u'\t') {
            const std::optional<qint64> number = objectNumber(s.scanDigits(40));
            s.takeRestOfLine();
            const std::shared_ptr<VTDiagramConnectableThing> thing = number ? m_things.value(*number) : nullptr;
            const GraphicPtr member = thing ? thing->graphic() : nullptr;
            if (!member)
                continue; // vertices and objects not read yet
            // A graphic belongs to one group: the first that names it keeps it.
            if (member->group() || std::find(members.begin(), members.end(), member) != members.end()) {
                qWarning().noquote() << "Diagram2 import: object" << *number << "is in a group already";
                continue;
            }
            // A member that is not a group counts as depth 0. A group holding a symbol and a group
            // of depth 2 gets max(0 + 1, 2 + 1) = 3. The limit is checked for each member, before
            // it is moved.
            depth = std::max(depth, m_groupDepth.value(member.get(), 0) + 1);
            if (depth > MaximumGroupDepth)
                throw DiagramParseError(DiagramReaderStrings::tr("Groups are nested more than %1 deep.")
                                            .arg(MaximumGroupDepth)
                                            .toStdString());
            // The member was placed in the layer when it was read and must leave it here, or it
            // would be both there and in the group.
            if (member->layer())
                model()->removeGraphic(member);
            members.push_back(member);
            continue;
        }
        const QString word = takeAttributeWord();
        if (word == u"layer") {
            group->setUniqueID(leadingInteger(s.takeRestOfLine()));
        } else if (word == u"location" || word == u"size") {
            const QPointF pair = readPair();
            if (word == u"location")
                location = pair;
            else
                size = QSizeF(pair.x(), pair.y());
        } else if (word == u"rotationAngle") {
            group->setRotation(-leadingNumber(s.takeRestOfLine()));
        } else if (word == u"locked") {
            locked = true;
            s.skipLineEnds();
        } else {
            logSkipped("            unknown group attribute, skipping %@ %@", word, s.takeRestOfLine());
        }
    }
    endObject();
    group->setBounds(boundsFrom(location, size));
    group->setGraphics(members);
    group->setIsLocked(locked);
    // Stored so that a group read later, with this one as a member, can work out its own depth
    // without walking down the tree.
    m_groupDepth.insert(group.get(), depth);
    addThing(group, {}, index, VTDiagramConnectableThing::GroupThing);
    placeGraphic(group);
}
