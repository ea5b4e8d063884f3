#pragma once
// What the template and stencil lists tell about a resource: of its first canvas, whether it
// lays itself out, its size in its paper units (or "Auto"), its units, whether it snaps to the
// grid, and the notes of its background on one line.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QString>

#include <optional>

struct VANTATAVLOAPP_EXPORT ResourceDetails
{
    QString autolayout; ///< "On" or "Off"
    QString size;       ///< "8.5 x 11", or "Auto" for a canvas that sizes itself
    QString units;      ///< the name of the display units
    QString snapToGrid; ///< "On" or "Off"
    std::optional<QString> notes;

    /// One line of the details, for a list's caption.
    QString summary() const;
};

namespace ResourceDetailsReader {

/// The details of the native document, stencil, template or diagram style at `path`; none for
/// another kind of file, one that cannot be read, or one without canvases.
VANTATAVLOAPP_EXPORT std::optional<ResourceDetails> inspect(const QString &path);

} // namespace ResourceDetailsReader
