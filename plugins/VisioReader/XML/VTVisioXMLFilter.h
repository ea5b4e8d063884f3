#pragma once
// Import filter for Visio 2003 XML drawings, stencils and templates (vdx, vsx, vtx). The
// pages become canvases of the target document; a stencil gives one canvas of its masters.
// No settings panel. A QObject so the plug-in's factory can hand it out.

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
    /// What the last read passed over or replaced.
    const QStringList &warnings() const { return m_warnings; }
    /// Whether an embedded picture could not be read (the graphic shows grey instead).
    bool imageReadError() const { return m_imageReadError; }
    /// The print settings of the last read; none when its file had none (nothing is kept
    /// from an earlier read).
    const std::optional<VisioPrintInfo> &printInfo() const { return m_printInfo; }

    /// Reads an already parsed document (the converted form of the other Visio formats)
    /// into the filter's document; `stencil` decides the stencil handling.
    bool readDocument(xmlDoc *document, bool stencil, Error *error);

protected:
    bool settingsAreComplete() override;
    bool loadNib() override { return false; }
    bool readFromFileWithError(Error *error) override;

protected:
    QStringList m_warnings;

private:
    bool m_imageReadError = false;
    std::optional<VisioPrintInfo> m_printInfo;
};
