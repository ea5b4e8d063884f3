// Writes the theme document the program ships: one canvas per theme, each holding the style
// graphics of the five roles, the canvas background and a few variants of the shape style.

#include "ThemeStyles.h"

#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Themes/ThemeManager.h>
#include <TavloShapes/Themes/ThemeStyle.h>

#include <Vanta/Error.h>
#include <Vanta/UndoManager.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QTextStream>

#include <vector>

namespace {

// Filled by position in main, so the order of the fields matters. `stroke` colours the shape, the
// connection and the line alike, and `background` fills both the canvas and the labels.
struct ThemeColors
{
    const char *title;
    VTColor shapeFill;
    VTColor stroke;
    VTColor background;
    double lineWidth;
    bool shadow;
    // The index of a fill becomes its variant number; an empty list gives a theme without
    // variants.
    std::vector<VTColor> variantFills;
};

using namespace ThemeStyles;

// Adds one canvas marked as a theme and puts a sample graphic on it for each role. The role is the
// second argument of addThemeGraphic; the positions only keep the samples apart.
void addTheme(VTPortfolio &portfolio, const ThemeColors &colors)
{
    VTModel *theme = portfolio.addModel();
    theme->setSheetTitle(QString::fromUtf8(colors.title));
    theme->setIsTheme(true);

    auto shape = ShapedGraphic::make(QRectF(0, 0, 72, 36));
    shape->setFillStyle(solidFill(colors.shapeFill));
    shape->setStrokeStyle(stroke(colors.stroke, colors.lineWidth));
    shape->setShadowStyle(shadow(colors.shadow));
    theme->addThemeGraphic(shape, ThemeStyle::shape());

    // Has the same stroke as the plain line below; only the role and the height on the canvas tell
    // the two apart.
    auto connection = LineGraphic::make({QPointF(0, 60), QPointF(72, 60)});
    connection->setStrokeStyle(stroke(colors.stroke, colors.lineWidth));
    theme->addThemeGraphic(connection, ThemeStyle::connection());

    auto line = LineGraphic::make({QPointF(0, 80), QPointF(72, 80)});
    line->setStrokeStyle(stroke(colors.stroke, colors.lineWidth));
    theme->addThemeGraphic(line, ThemeStyle::line());

    auto text = ShapedGraphic::make(QRectF(0, 100, 72, 24));
    text->setFillStyle(noFill());
    text->setStrokeStyle(noStroke());
    text->setShadowStyle(shadow(false));
    theme->addThemeGraphic(text, ThemeStyle::text());

    // Filled with the background colour, so a label lying across a line covers it and blends into
    // a canvas of that colour.
    auto label = ShapedGraphic::make(QRectF(0, 130, 48, 18));
    label->setFillStyle(solidFill(colors.background));
    label->setStrokeStyle(noStroke());
    label->setShadowStyle(shadow(false));
    theme->addThemeGraphic(label, ThemeStyle::label());

    // Takes the size the canvas has at this moment, so a canvas size set later would not be
    // followed.
    auto background = ShapedGraphic::make(QRectF(QPointF(), theme->canvasSize()));
    background->setFillStyle(solidFill(colors.background));
    background->setStrokeStyle(noStroke());
    background->setShadowStyle(shadow(false));
    PlistDictionary data;
    // The background goes in through addGraphic and has no role, so this entry in its user data is
    // what marks it.
    data.insert(VTModel::themeMetadataKey(), QStringLiteral("background"));
    background->setUserData(data);
    theme->addGraphic(background);

    // Variants change the fill of the shape style and inherit the rest.
    for (size_t i = 0; i < colors.variantFills.size(); ++i) {
        // Variants stand in a column to the right of the samples, 40 apart and 36 high: the third,
        // i = 2, covers y from 80 to 116.
        auto variant = ShapedGraphic::make(QRectF(100, 40.0 * double(i), 72, 36));
        // Added first and filled afterwards, the reverse of the samples above, so the fill set
        // here holds whatever addThemeGraphic does to the graphic.
        theme->addThemeGraphic(variant, ThemeStyle::variant(int(i)));
        variant->setFillStyle(solidFill(colors.variantFills[i]));
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: vantatavlo-make-themes OUTPUT.ttheme\n";
        return 2;
    }
    // After the title come the shape fill, stroke and background colours, the line width, the
    // shadow and the variant fills. Harbour, for one, has strokes 1.5 wide, a shadow and three
    // variants.
    const std::vector<ThemeColors> themes = {
        {"Plain", VTColor::whiteColor(), VTColor::blackColor(), VTColor::whiteColor(), 1.0, false,
         {VTColor::srgb(0.85, 0.85, 0.85), VTColor::srgb(0.55, 0.55, 0.55)}},
        {"Harbour", VTColor::srgb(0.84, 0.92, 0.98), VTColor::srgb(0.12, 0.33, 0.55), VTColor::srgb(0.97, 0.99, 1.0),
         1.5, true, {VTColor::srgb(0.99, 0.88, 0.70), VTColor::srgb(0.80, 0.93, 0.82), VTColor::srgb(0.96, 0.80, 0.80)}},
        {"Graphite", VTColor::srgb(0.30, 0.32, 0.35), VTColor::srgb(0.85, 0.86, 0.88), VTColor::srgb(0.16, 0.17, 0.19),
         2.0, false, {VTColor::srgb(0.20, 0.45, 0.70), VTColor::srgb(0.70, 0.35, 0.20)}},
    };

    registerStyleCoder();
    GraphDocument document;
    // All themes go into the same document, one canvas each, in the order of the list.
    VFWithoutUndo(document.undoManager(), [&] {
        for (const ThemeColors &theme : themes)
            addTheme(*document.portfolio(), theme);
    });
    Error error;
    if (!document.writeSafelyToURL(QString::fromLocal8Bit(argv[1]), QString(), SaveOperation::SaveTo, &error)) {
        err << "vantatavlo-make-themes: " << error.localizedDescription() << '\n';
        return 1;
    }
    return 0;
}
