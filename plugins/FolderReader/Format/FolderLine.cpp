// The line half of FolderGraphics.h.
#include "FolderGraphics.h"

#include <ImportSupport/ImportLayout.h>

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Shapes/LineEnd.h>

namespace FolderLine {

namespace {

constexpr int HeadArrowType = 1;
constexpr int TailArrowType = 3;

// Arrows are set by name, so the type number is looked up first; a type without a line end gives
// an empty name.
QString arrowName(int type)
{
    const std::shared_ptr<LineEnd> end = LineEnd::lineEndForType(type);
    return end ? end->lineEndName() : QString();
}

} // namespace

GraphicPtr make(const GraphicPtr &folder, const GraphicPtr &entry)
{
    LineGraphicPtr line = LineGraphic::make();
    line->setLineType(VTLineType::Orthogonal);
    line->setHeadArrow(arrowName(HeadArrowType));
    line->setTailArrow(arrowName(TailArrowType));
    // The folder is passed before the entry because the line runs from one to the other.
    ImportLayout::glue(*line, folder, entry);
    return line;
}

} // namespace FolderLine
