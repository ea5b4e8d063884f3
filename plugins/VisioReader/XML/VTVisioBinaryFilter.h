#pragma once
// Import filter for binary Visio files (vsd, vss, vst) and zipped Visio XML packages (vsdx,
// vssx, vstx, vsdm ...): the file is converted to a Visio 2003 XML document in memory and
// read by the Visio XML reader. Templates are read as drawings. No settings panel.

#include "VTVisioXMLFilter.h"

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
};
