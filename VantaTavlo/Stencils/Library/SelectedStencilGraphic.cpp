#include "SelectedStencilGraphic.h"

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

SelectedStencilGraphic SelectedStencilGraphic::of(const Graphic &graphic)
{
    SelectedStencilGraphic record;
    record.graphicID = graphic.uniqueID();
    const VTModel *canvas = graphic.model();
    if (canvas)
        record.canvasID = canvas->uniqueID();
    const VTPortfolio *portfolio = canvas ? canvas->portfolio() : nullptr;
    const GraphDocument *document = portfolio ? portfolio->document() : nullptr;
    if (document && !document->fileURL().isEmpty())
        record.stencilURL = document->fileURL();
    return record;
}
