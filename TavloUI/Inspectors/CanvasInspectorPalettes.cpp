/*
 * Gathers the registration of six canvas and document palettes in one call, so that start-up code
 * need not know them singly; each palette registers its own maker.
 */
#include "CanvasInspectorPalettes.h"

#include "CanvasSize/CanvasSizePalette.h"
#include "DocumentData/DocumentDataPalette.h"
#include "Grid/GridPalette.h"
#include "Layout/LayoutPalette.h"
#include "Margins/MarginsPalette.h"
#include "Units/UnitsPalette.h"

void CanvasInspectorPalettes::registerContent()
{
    CanvasSizePalette::registerContent();
    DocumentDataPalette::registerContent();
    GridPalette::registerContent();
    LayoutPalette::registerContent();
    MarginsPalette::registerContent();
    UnitsPalette::registerContent();
}
