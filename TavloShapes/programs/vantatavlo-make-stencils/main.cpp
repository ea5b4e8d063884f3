// Writes the stencils the program ships: basic shapes, flowchart, arrows, software, network and
// callouts, each one canvas of named graphics with notes, laid out in rows; and the empty
// stencil that New Stencil copies.

#include "ThemeStyles.h"

#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/Document/DocumentTypes.h>
#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Styles/StyleEnums.h>
#include <TavloShapes/Text/AttributedString.h>

#include <Vanta/Error.h>
#include <Vanta/UndoManager.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QTextStream>

#include <vector>

namespace {

using namespace ThemeStyles;

/// One stencil item: a shape (or a line when `shape` is empty), its name, text and notes.
struct Item
{
    const char *name;
    const char *shape;      ///< a built-in shape name; empty for a line
    const char *text;       ///< shown inside the shape; empty for none
    const char *notes;
    // Lists that stop after the notes get this size, so "Rectangle" becomes 72 by 48. Line entries
    // write 0, 0 here only to reach the arrow fields, since makeItem reads no size for a line.
    double width = 72;
    double height = 48;
    // Empty leaves that end of the line as LineGraphic::make set it up, because makeItem then
    // skips the setter. The pointer itself must not be null: makeItem reads its first character.
    const char *headArrow = "";
    const char *tailArrow = "";
    // Read for lines only. The lists are positional, so an entry that sets it must spell out both
    // arrows first, as "Curved Arrow" does with an empty tail.
    VTLineType lineType = VTLineType::Straight;
};

// One stencil file with a single canvas. The file name is given without its extension, which main
// adds, and the order of the items decides their cells, filled row by row.
struct Stencil
{
    const char *fileName;
    const char *title;
    std::vector<Item> items;
};

// The grid all stencils share: a margin around the whole canvas, none between cells. Any gap
// between neighbours comes from makeItem keeping its graphic inside the cell.
constexpr double Margin = 18;
constexpr double CellWidth = 108;
constexpr double CellHeight = 84;
constexpr int Columns = 4;

// Builds the graphic for one cell without adding it to a canvas. `cellOrigin` is the cell's corner
// with the smallest x and y, margin included; an empty shape name selects the line branch, where
// width, height and text are ignored.
GraphicPtr makeItem(const Item &item, const QPointF &cellOrigin)
{
    const QString name = QString::fromUtf8(item.name);
    GraphicPtr graphic;
    if (QByteArray(item.shape).isEmpty()) {
        const double y = cellOrigin.y() + CellHeight / 2;
        // The line runs at half the cell's height, from 8 to 88 across the cell, so it is 80 long.
        // In the first cell, whose origin is (18, 18), it goes from (26, 60) to (106, 60).
        auto line = LineGraphic::make({QPointF(cellOrigin.x() + 8, y), QPointF(cellOrigin.x() + CellWidth - 20, y)});
        line->setLineType(item.lineType);
        if (*item.headArrow)
            line->setHeadArrow(QString::fromLatin1(item.headArrow));
        if (*item.tailArrow)
            line->setTailArrow(QString::fromLatin1(item.tailArrow));
        line->setStrokeStyle(stroke(VTColor::blackColor(), 1.5));
        graphic = line;
    } else {
        // Centres the shape in the cell less a 12-wide strip on the right, the same centre as the
        // lines have. A 72 by 48 shape is offset by (108 - 12 - 72) / 2 = 12 and (84 - 48) / 2 =
        // 18, so in the first cell it starts at (30, 36). An item wider than 96 or higher than 84
        // would reach out of its cell.
        const QRectF bounds(cellOrigin.x() + (CellWidth - 12 - item.width) / 2,
                            cellOrigin.y() + (CellHeight - item.height) / 2, item.width, item.height);
        auto shape = ShapedGraphic::make(bounds, QString::fromLatin1(item.shape));
        // Fill, stroke and shadow are all set, so the look of a shipped shape does not depend on
        // what ShapedGraphic::make gives it.
        shape->setFillStyle(solidFill(VTColor::whiteColor()));
        shape->setStrokeStyle(stroke(VTColor::blackColor(), 1.0));
        shape->setShadowStyle(shadow(false));
        // Text is decoded as UTF-8 because an entry may go beyond ASCII, as "«interface»" does;
        // the shape and arrow names are plain ASCII, for which Latin-1 is enough.
        if (*item.text)
            shape->setTextContents(AttributedString(QString::fromUtf8(item.text)));
        graphic = shape;
    }
    graphic->setGraphicName(name);
    graphic->setNotes(AttributedString(QString::fromUtf8(item.notes)));
    return graphic;
}

// Sizes the canvas from the number of items, then places each item by its index, so adding an
// entry to a list needs no change here.
void addStencilCanvas(VTPortfolio &portfolio, const Stencil &stencil)
{
    VTModel *canvas = portfolio.addModel();
    canvas->setSheetTitle(QString::fromUtf8(stencil.title));
    // Rounds up, so that a last row that is not full still counts: 9 items give (9 + 3) / 4 = 3
    // rows, 8 give 2, and an empty list gives 0.
    const int rows = int((stencil.items.size() + Columns - 1) / Columns);
    // The width is always 36 + 4 * 108 = 468; with three rows the height is 36 + 3 * 84 = 288.
    canvas->setCanvasSize(QSizeF(2 * Margin + Columns * CellWidth, 2 * Margin + rows * CellHeight));
    for (size_t i = 0; i < stencil.items.size(); ++i) {
        // The remainder picks the column and the whole-number division the row, so the division
        // has to happen before the conversion to double. Item 5 lands in column 1 of row 1, at
        // (126, 102).
        const QPointF origin(Margin + double(i % Columns) * CellWidth, Margin + double(i / Columns) * CellHeight);
        canvas->addGraphic(makeItem(stencil.items[i], origin));
    }
}

// The entries are filled by position, so a field added in the middle of Item or Stencil would
// shift the values after it; new fields belong at the end, with a default. The items hold pointers
// to string literals, which stay valid after the vector is returned.
std::vector<Stencil> shippedStencils()
{
    return {
        {"Basic Shapes", "Basic Shapes",
         {
             {"Rectangle", "Rectangle", "", "A plain rectangle."},
             {"Rounded Rectangle", "RoundRect", "", "A rectangle with rounded corners."},
             {"Circle", "Circle", "", "A circle; stretch it into an ellipse.", 56, 56},
             {"Diamond", "Diamond", "", "A square standing on one corner.", 64, 56},
             {"Triangle", "VerticalTriangle", "", "A triangle pointing up.", 60, 52},
             {"Pentagon", "Pentagon", "", "A regular pentagon.", 56, 54},
             {"Hexagon", "Hexagon", "", "A hexagon with flat top and bottom.", 64, 52},
             {"Octagon", "Octagon", "", "A regular octagon.", 56, 56},
             {"Star", "AdjustableStar", "", "A star whose points can be adjusted.", 56, 56},
             {"Parallelogram", "Parallelogram", "", "A slanted rectangle."},
             {"Trapezoid", "Trapazoid", "", "A trapezoid, wide at the bottom."},
             {"Text", "Rectangle", "Text", "A text box; type to replace the word.", 72, 24},
         }},
        {"Flowchart", "Flowchart",
         {
             {"Process", "Rectangle", "Process", "A step of the process."},
             {"Decision", "Diamond", "Decision?", "A question with more than one way out.", 80, 56},
             {"Start or End", "RoundRect", "Start", "Where the flow begins or ends.", 80, 36},
             {"Data", "Parallelogram", "Data", "Input or output of data."},
             {"Document", "Rectangle", "Document", "A printed report or a document."},
             {"Database", "Cylinder", "Database", "Data kept in a database.", 56, 60},
             {"Manual Operation", "Trapazoid", "Manual", "A step done by hand."},
             {"Connector", "Circle", "A", "Joins the flow at another place of the chart.", 32, 32},
             {"Flow Line", "", "", "Connects the steps; the arrow shows the direction.", 0, 0, "FilledArrow"},
         }},
        {"Arrows", "Arrows",
         {
             {"Right Arrow", "HorizontalArrow", "", "A block arrow pointing right.", 72, 40},
             {"Up Arrow", "VerticalArrow", "", "A block arrow pointing up.", 40, 64},
             {"Adjustable Arrow", "AdjustableArrow", "", "A block arrow with adjustable head and shaft.", 72, 40},
             {"Arrow Line", "", "", "A line with a filled arrowhead.", 0, 0, "FilledArrow"},
             {"Double Arrow Line", "", "", "A line with arrowheads at both ends.", 0, 0, "FilledArrow", "FilledArrow"},
             {"Open Arrow Line", "", "", "A line with an open arrowhead.", 0, 0, "StickArrow"},
             {"Curved Arrow", "", "", "A curved line with an arrowhead.", 0, 0, "FilledArrow", "", VTLineType::Curved},
             {"Elbow Arrow", "", "", "A line with right-angle bends and an arrowhead.", 0, 0, "FilledArrow", "",
              VTLineType::Orthogonal},
         }},
        {"Software", "Software",
         {
             {"Class", "Rectangle", "ClassName", "A class of an object model.", 88, 48},
             {"Interface", "RoundRect", "«interface»", "An interface that classes implement.", 88, 40},
             {"Component", "Rectangle", "Component", "A deployable part of the system.", 88, 44},
             {"Package", "House", "package", "A group of related elements.", 80, 52},
             {"Actor", "Circle", "User", "Someone or something using the system.", 40, 40},
             {"Use Case", "Circle", "Use Case", "Something the system does for an actor.", 88, 40},
             {"Storage", "Cylinder", "Store", "Where data are kept.", 52, 60},
             {"Inheritance", "", "", "Points from a subclass to its superclass.", 0, 0, "UMLInheritance"},
             {"Dependency", "", "", "One element depends on another.", 0, 0, "StickArrow"},
             {"Composition", "", "", "The part belongs to the whole.", 0, 0, "FilledDiamond"},
         }},
        {"Network", "Network",
         {
             {"Server", "Rectangle", "Server", "A computer serving others.", 48, 64},
             {"Workstation", "Rectangle", "PC", "A desktop computer.", 64, 44},
             {"Router", "Circle", "Router", "Forwards traffic between networks.", 56, 56},
             {"Switch", "RoundRect", "Switch", "Connects the machines of one network.", 80, 28},
             {"Firewall", "Rectangle", "Firewall", "Filters the traffic in and out.", 72, 40},
             {"Cloud", "Circle", "Internet", "A network outside, such as the internet.", 88, 52},
             {"Database Server", "Cylinder", "DB", "A server of databases.", 52, 60},
             {"Cable", "", "", "A wired connection.", 0, 0},
             {"Wireless Link", "", "", "A radio connection.", 0, 0, "", "", VTLineType::Curved},
         }},
        {"Callouts", "Callouts",
         {
             {"Note", "Rectangle", "Note", "A note to pin beside something.", 80, 48},
             {"Rounded Callout", "RoundRect", "Callout", "A rounded box for a remark.", 80, 44},
             {"Speech Bubble", "Circle", "Hello!", "Something said.", 80, 48},
             {"Label", "RoundRect", "Label", "A short label.", 64, 24},
             {"Number Marker", "Circle", "1", "Numbers the places a text refers to.", 28, 28},
             {"Pointer", "", "", "Points from a callout to what it describes.", 0, 0, "Ball"},
             {"Wedge", "AdjustableWedge", "", "A pointer that widens toward the callout.", 56, 56},
         }},
    };
}

// Saves the document as a stencil. On failure it prints the path with the reason and returns
// false, leaving the exit status to main.
bool write(GraphDocument &document, const QString &path, QTextStream &err)
{
    Error error;
    if (!document.writeSafelyToURL(path, DocumentTypes::Stencil, SaveOperation::SaveTo, &error)) {
        err << "vantatavlo-make-stencils: " << path << ": " << error.localizedDescription() << '\n';
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: vantatavlo-make-stencils OUTPUT-FOLDER\n";
        // Wrong usage ends with 2, a folder or file that cannot be written with 1.
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // mkpath also makes the missing parent folders. It is called on a plain QDir with the whole
    // path, so a relative folder is taken from the working directory.
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        err << "vantatavlo-make-stencils: cannot make " << folder.path() << '\n';
        return 1;
    }
    // Has to come before the first save, so that the styles set by makeItem have a coder when the
    // graphics are written.
    registerStyleCoder();
    // Stops at the first file that fails; the files saved before it stay in the folder.
    for (const Stencil &stencil : shippedStencils()) {
        // A new document for each round keeps every file to the one canvas of its own stencil.
        GraphDocument document;
        // The lambda captures by reference and the save below needs the canvas filled, so it
        // relies on the lambda having run when VFWithoutUndo returns.
        VFWithoutUndo(document.undoManager(), [&] { addStencilCanvas(*document.portfolio(), stencil); });
        if (!write(document, folder.filePath(QString::fromUtf8(stencil.fileName) + QStringLiteral(".tstencil")), err))
            return 1;
    }
    // The template has one titled canvas with no graphics on it, and keeps the canvas size that
    // addModel gives.
    GraphDocument empty;
    VFWithoutUndo(empty.undoManager(), [&] {
        VTModel *canvas = empty.portfolio()->addModel();
        canvas->setSheetTitle(QStringLiteral("Stencil"));
    });
    return write(empty, folder.filePath(QStringLiteral("StencilTemplate.tstencil")), err) ? 0 : 1;
}
