#pragma once
// Entry point of the conversion of binary and zipped Visio files into one in-memory Visio
// 2003 XML document, which the Visio XML reader then reads. The zipped forms are chosen by
// extension (vsdx, vssx, vstx, vsdm, vssm, vstm, any case); everything else is taken as a
// binary compound file.

#include "VdxBuilder.h"

#include <Vanta/Error.h>

#include <QtCore/QString>
#include <QtCore/QStringList>

class TPVisioConverter
{
public:
    /// The converted document (owned by the caller), or null with `error` set. `warnings`
    /// receives what the conversion left out or replaced.
    static XmlDocumentPtr converVisioFile(const QString &path, Error *error, QStringList *warnings = nullptr);

    /// Converts a binary drawing: its "VisioDocument" stream and its summary properties.
    static XmlDocumentPtr LoadVsd(const QString &path, Error *error, QStringList *warnings = nullptr);
    /// The same, saved as UTF-8 XML at `outputPath`; 0 on success, else the error's code.
    static int LoadVsdToOutputFile(const QString &path, const QString &outputPath, Error *error);

    /// Whether the extension names a zipped package.
    static bool isZippedPackage(const QString &path);
};
