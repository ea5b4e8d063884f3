#pragma once
// Import filter for Visio 2003 XML drawings, stencils and templates (vdx, vsx, vtx). The
// pages become canvases of the target document; a stencil gives one canvas of its masters.
// No settings panel. A QObject so the plug-in's factory can hand it out.

#include <TavloShapes/Document/PrintInfo.h>
#include <TavloShapes/Import/VTImportFilter.h>

#include "TPVisioXMLImporter.h"

#include <QtCore/QObject>
#include <QtCore/QStringList>

typedef struct _xmlDoc xmlDoc;

class VTVisioXMLFilter : public QObject, public VTImportFilter
{
    Q_OBJECT

public:
    static constexpr const char *TemplateType = "com.vantaworks.foreign-types.ms-visio.template";
    static constexpr const char *StencilType = "com.vantaworks.foreign-types.ms-visio.stencil";
    static constexpr const char *XMLType = "com.vantaworks.foreign-types.ms-visio.xml";
    static constexpr const char *XMLTemplateType = "com.vantaworks.foreign-types.ms-visio.xml.template";
    static constexpr const char *XMLStencilType = "com.vantaworks.foreign-types.ms-visio.xml.stencil";

    VTVisioXMLFilter();
    ~VTVisioXMLFilter() override;

    /// Whether `type` conforms to a Visio stencil type (XML or binary).
    static bool isStencilType(const QString &type);
    /// Whether an embedded picture could not be read (the graphic shows grey instead).
    bool imageReadError() const { return m_imageReadError; }
    /// The print settings of the last read; none when its file had none (nothing is kept
    /// from an earlier read).
    const std::optional<VisioPrintInfo> &printInfo() const { return m_printInfo; }

    /// Reads an already parsed document (the converted form of the other Visio formats)
    /// into the filter's document; `stencil` decides the stencil handling, `rebuildsGlue`
    /// whether line ends are glued where they meet shapes (TPVisioXMLImporter::setRebuildsGlue).
    bool readDocument(xmlDoc *document, bool stencil, Error *error, bool rebuildsGlue = false);

    /// The document's page setup with the drawing's paper, orientation, margins and centring.
    static PrintInfo documentPrintInfo(const VisioPrintInfo &visio, const PrintInfo &current);

protected:
    bool settingsAreComplete() override;
    bool loadNib() override { return false; }
    bool readFromFileWithError(Error *error) override;

private:
    /// Keeps the reader's picture flag and print settings, passes its warnings to the load
    /// warnings and the print settings to the document.
    void takeResultsOf(const TPVisioXMLImporter &importer);

    bool m_imageReadError = false;
    std::optional<VisioPrintInfo> m_printInfo;
};
