/*
 * Answers questions about a palette kind mostly from one constant table, whose row number is the
 * kind's enum value. The accessors reach a row through info(), so the table and the PaletteType
 * enum have to keep the same order. Icons are resolved in steps: image() asks platformImage(),
 * which tries the application's own picture, then for system symbols the desktop theme, and
 * drawnGlyph() covers what is left. The lists and lookup maps are function statics, built on first
 * use and unchanged afterwards.
 */
#include "PaletteType.h"

#include "PaletteConstants.h"
#include "PaletteStrings.h"

#include <TavloUI/Controls/InkedPicture.h>

#include <QtCore/QHash>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPalette>
#include <QtGui/QPixmap>

namespace {

struct KindInfo
{
    // Has to be unique among the rows: fromRawValue() builds a hash from these, and with a
    // duplicate the later row would win. Stored layouts and drag payloads hold this text, so
    // changing it makes them unreadable for that kind.
    const char *raw;
    // English text that doubles as the translation key. It need not be unique: "Line" stands in
    // three rows, so a kind cannot be found from its title.
    const char *title;
    const char *comment;
    // Looked up first among the application's own pictures; for a systemSymbol row it is also the
    // key into themeIconFor().
    const char *image;
    PaletteImageSource source;
    double minimumWidth;
    bool medium;
};

constexpr auto S = PaletteImageSource::systemSymbol;
constexpr auto F = PaletteImageSource::framework;
constexpr auto H = PaletteImageSource::frameworkHierarchical;
// Rows using this follow the shared minimum, while rows with a literal such as 186 or 222 keep
// their own width if the shared one changes.
constexpr double W = PaletteConstants::minWidth;

// One row per kind, in declaration order.
const KindInfo kinds[] = {
    {"none", "none", "unknown palette title", "sun.min", S, W, false},
    {"align", "Alignment", "Alignment palette title", "align.horizontal.left", S, W, true},
    {"color", "Color", "Color palette title", "Color", F, W, true},
    {"documentData", "Document", "Document palette title", "doc", S, W, true},
    {"fill", "Fill", "Fill palette title", "Fill", H, W, true},
    {"font", "Font", "Font palette title", "textformat", S, W, true},
    {"image", "Image", "Image palette title", "Image", H, W, true},
    {"line", "Line", "Line palette title", "line.diagonal", S, W, true},
    {"metadata", "Object Data", "Object Data palette title", "info.square", S, W, true},
    {"stencils", "Stencils", "Stencils palette title", "Stencils", F, 186, false},
    {"stroke", "Stroke", "Stroke palette title", "Stroke", H, W, false},
    {"grid", "Grid", "Grid palette title", "grid", S, W, true},
    {"unit", "Units", "Units palette title", "scalemass", S, W, false},
    {"margins", "Margins", "Margins palette title", "squareshape.dashed.squareshape", S, W, false},
    {"position", "Text Position", "Text Position palette title", "text.alignleft", S, W, true},
    {"layers", "Layers", "Layers palette title", "square.3.stack.3d", S, 222, false},
    {"layout", "Diagram Layout", "Diagram Layout palette title", "DiagramLayout", H, W, false},
    {"outlining", "Outline", "Outline palette title", "list.bullet.indent", S, 222, false},
    {"geometry", "Geometry", "Geometry palette title", "Geometry", H, W, true},
    {"canvas", "Canvases", "Canvases palette title", "rectangle.stack", S, 120, true},
    {"shape", "Shape", "Shape palette title", "Shape", F, W, true},
    {"canvasSize", "Canvas Size", "Canvas Size palette title", "CanvasSize", F, W, true},
    {"canvasAppearance", "Canvas Appearance", "Canvas Appearance palette title", "CanvasFill", F, W, false},
    {"action", "Action", "Action palette title", "Action", F, W, true},
    {"shadow", "Shadow", "Shadow palette title", "Shadow", H, W, false},
    {"tool", "Tool", "Tool palette title", "smoke.fill", S, W, true},
    {"canvasImage", "Canvas Image", "Canvas Image palette title", "CanvasImage-PaletteType", F, W, false},
    {"canvasMetadata", "Canvas Data", "Canvas Data palette title", "CanvasData", F, W, false},
    {"stencilURL", "Stencil", "Stencil palette title", "StencilSingle", F, 186, false},
    {"documentStencil", "Document Stencil", "Stencil palette title", "StencilSingle", F, 186, false},
    {"label", "Label", "Label palette title", "Label", F, W, false},
    {"selection", "Selection", "Selection palette title", "Selection", F, 250, false},
    {"styles", "Styles", "Styles palette title", "savedShapeStyles", F, W, true},
    {"references", "References", "References palette title", "square.fill.text.grid.1x2", S, W, false},
    {"autoresizing", "Autoresizing", "Autoresizing palette title", "Autoresizing", H, W, false},
    {"smart", "Properties", "Smart palette title", "info.circle", S, W, false},
    {"shapeAndFill", "Shape & Fill", "Shape and Fill palette title", "Shape", F, W, false},
    {"lineStroke", "Stroke Thickness and Pattern", "Stroke Thickness and Pattern palette title", "lineweight", S, 150,
     false},
    {"unlock", "Unlock", "Unlock palette title", "lock.open", S, W, false},
    {"fontOnly", "Font", "Font palette title", "f.cursive", S, W, false},
    {"fontSize", "Font Size", "font size palette title", "textformat.size", S, 120, false},
    {"fontEmphasis", "Font Emphasis", "font emphasis palette title", "bold", S, W, false},
    {"editingTextPosition", "Text Position", "Text Position palette title", "text.alignleft", S, W, false},
    {"canvasAppearanceConnections", "Line", "Line palette title", "line.diagonal", S, W, false},
    {"canvasAppearanceLines", "Line", "Line palette title", "line.diagonal", S, W, false},
};
// Guards the number of rows only. Two swapped rows would still compile and give each kind the
// other's data, so a new kind needs its enumerator and its row at the same position, and this
// number raised.
static_assert(std::size(kinds) == 45);

// Indexes without a range check, so `type` has to be a declared enumerator; a value cast from
// outside data should come through fromRawValue() instead.
const KindInfo &info(PaletteType type)
{
    return kinds[static_cast<int>(type)];
}

// Symbol images come as freedesktop theme icons where the theme has a fitting one; the others
// are drawn.
QString themeIconFor(const QString &symbol)
{
    static const QHash<QString, QString> names = {
        {QStringLiteral("doc"), QStringLiteral("text-x-generic")},
        {QStringLiteral("textformat"), QStringLiteral("format-text-bold")},
        {QStringLiteral("text.alignleft"), QStringLiteral("format-justify-left")},
        {QStringLiteral("lock.open"), QStringLiteral("object-unlocked")},
        {QStringLiteral("bold"), QStringLiteral("format-text-bold")},
    };
    // A symbol without an entry gives an empty string, which platformImage() takes as "no theme
    // icon". For example "doc" gives "text-x-generic", while "grid" gives nothing and ends up
    // drawn.
    return names.value(symbol);
}

// Draws a rounded frame around the first two characters of the localised title, so "Fill" shows as
// "Fi" when untranslated. It needs a running QGuiApplication for the pixmap and the colour.
QIcon drawnGlyph(PaletteType type)
{
    const QString letters = PaletteTypes::title(type).left(2);
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The text colour is read at drawing time and baked into the pixmap; an icon already made does
    // not follow a later change of the application palette.
    const QColor ink = QGuiApplication::palette().color(QPalette::WindowText);
    painter.setPen(QPen(ink, 1.5));
    painter.drawRoundedRect(QRectF(2, 2, 28, 28), 6, 6);
    QFont font = painter.font();
    font.setPixelSize(13);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRectF(2, 2, 28, 28), Qt::AlignCenter, letters);
    // The painter has to let go of the pixmap before the icon takes its copy.
    painter.end();
    return QIcon(pixmap);
}

} // namespace

namespace PaletteTypes {

const QList<PaletteType> &allCases()
{
    // Casts the row numbers 0 to 44 back to kinds, which holds because the enumerators have no
    // explicit values and so count up from zero.
    static const QList<PaletteType> cases = [] {
        QList<PaletteType> list;
        for (int i = 0; i < int(std::size(kinds)); ++i)
            list.append(static_cast<PaletteType>(i));
        return list;
    }();
    return cases;
}

const QList<PaletteType> &smartPaletteTypes()
{
    // The order here is what callers see, and it is independent of the enum's order.
    static const QList<PaletteType> types = {PaletteType::tool,   PaletteType::geometry, PaletteType::styles,
                                             PaletteType::shapeAndFill, PaletteType::fill, PaletteType::label,
                                             PaletteType::line,   PaletteType::stroke,   PaletteType::font,
                                             PaletteType::position};
    return types;
}

QString rawValue(PaletteType type)
{
    return QString::fromLatin1(info(type).raw);
}

std::optional<PaletteType> fromRawValue(const QString &raw)
{
    // Built once from allCases(), so a new table row is found here without further work.
    static const QHash<QString, PaletteType> byName = [] {
        QHash<QString, PaletteType> map;
        for (PaletteType type : allCases())
            map.insert(rawValue(type), type);
        return map;
    }();
    const auto found = byName.constFind(raw);
    // Unknown text gives no value, whereas the text "none" is a real row and gives
    // PaletteType::none; callers have to tell the two apart.
    if (found == byName.constEnd())
        return std::nullopt;
    return *found;
}

const char *englishTitle(PaletteType type)
{
    return info(type).title;
}

QString title(PaletteType type)
{
    // The row's comment goes along as the second argument to the translation call, so changing
    // either string in the table can affect which translation is found.
    return PaletteStrings::tr(info(type).title, info(type).comment);
}

QString imageName(PaletteType type)
{
    return QString::fromLatin1(info(type).image);
}

PaletteImageSource imageSource(PaletteType type)
{
    return info(type).source;
}

std::optional<QIcon> platformImage(PaletteType type)
{
    const QString name = imageName(type);
    // Our own pictures come first, so that every palette looks alike whatever the desktop's theme.
    const QIcon own = InkedPicture::palettePicture(name);
    if (!own.isNull())
        return own;
    // Only system symbols get the theme and drawn fallbacks, so for them the result always has a
    // value. Both framework sources skip this branch and return nothing when there is no own
    // picture.
    if (imageSource(type) == PaletteImageSource::systemSymbol) {
        const QString themed = themeIconFor(name);
        // The theme is asked first because fromTheme() gives a null icon for a missing name, which
        // would show as blank instead of reaching the drawn glyph.
        if (!themed.isEmpty() && QIcon::hasThemeIcon(themed))
            return QIcon::fromTheme(themed);
        return drawnGlyph(type);
    }
    return std::nullopt;
}

// Turns the absent result of platformImage() into a drawn glyph, so callers need no missing-icon
// case.
QIcon image(PaletteType type)
{
    if (auto icon = platformImage(type))
        return *icon;
    return drawnGlyph(type);
}

double minimumWidth(PaletteType type)
{
    return info(type).minimumWidth;
}

PaletteEdges paddedEdges(PaletteType type)
{
    // A rule in code rather than a table column: selection alone is padded at the bottom only, and
    // a newly added kind gets all edges unless it is named here.
    return type == PaletteType::selection ? PaletteEdges::bottom : PaletteEdges::all;
}

bool hasMediumMode(PaletteType type)
{
    return info(type).medium;
}

} // namespace PaletteTypes
