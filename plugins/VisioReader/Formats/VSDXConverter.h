#pragma once
// Converts a zipped drawing, stencil or template (vsdx, vssx, vstx and the macro-enabled
// forms) into an in-memory Visio 2003 XML document: document properties, colours, faces,
// style sheets, masters, pages with their shapes, text and connections, and windows.
// Themes and quick styles have no counterpart and are dropped; metafile images become
// empty placeholders with a warning.

#include "VdxBuilder.h"

#include <Vanta/Error.h>

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace VisioConversionErrors {
inline constexpr const char *Domain = "com.vantaworks.visio.conversion";
enum Code { NotADrawing = 1, Malformed = 2, LimitExceeded = 3, FileUnreadable = 4 };
}

class VSDXConverter
{
public:
    /// Shapes beyond this count are dropped with a warning.
    static constexpr int MaximumShapes = 200000;
    /// Groups nested deeper than this are dropped with a warning.
    static constexpr int MaximumGroupDepth = 64;

    XmlDocumentPtr convertFileAtPath(const QString &path, Error *error);
    XmlDocumentPtr convertData(const QByteArray &zipBytes, Error *error);

    /// What the last conversion left out or replaced.
    const QStringList &warnings() const { return m_warnings; }

private:
    QStringList m_warnings;
};
