// VTPortfolio::styleContext(): made on first use, with the portfolio's undo manager. Named
// styles may outlive the document (a copied graphic's text style cascades on them); the
// context takes their undo manager away as it goes.

#include "VSStyleContext.h"

#include <TavloShapes/Model/VTPortfolio.h>

VSStyleContext &VTPortfolio::styleContext() const
{
    if (!m_styleContext) {
        const VTPortfolio *portfolio = this;
        m_styleContext = std::make_shared<VSStyleContext>([portfolio] { return portfolio->undoManager(); });
    }
    return *m_styleContext;
}
