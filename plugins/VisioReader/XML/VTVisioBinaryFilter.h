#pragma once
// Import filter for binary Visio files (vsd, vss, vst) and zipped Visio XML packages (vsdx,
// vssx, vstx, vsdm ...): the file is converted to a Visio 2003 XML document in memory and
// read by the Visio XML reader. Templates are read as drawings; the masters of a stencil are
// arranged in rows on its canvas. No settings panel.

#include "VTVisioXMLFilter.h"

class VTModel;

class VTVisioBinaryFilter : public VTVisioXMLFilter
{
    Q_OBJECT

public:
    VTVisioBinaryFilter();
    ~VTVisioBinaryFilter() override;

    /// The Visio XML type matching the type to be opened: template, else stencil, else drawing.
    QString xmlTypeForBinaryType() const;

protected:
    bool readFromFileWithError(Error *error) override;

private:
    /// Arranges the graphics of a stencil's canvas in rows and fits its pages to them.
    void layOutStencil(VTModel *canvas, const QSizeF &paper);
};
