#pragma once
// Turns the type registry into the desktop's formats: a shared-mime-info package and the
// value of a .desktop entry's MimeType key.

#include <QtCore/QByteArray>
#include <QtCore/QString>

class VFTypeRegistry;

namespace TypeDescriptionWriter {

/// The shared-mime-info XML for every type whose MIME type is ours to describe.
QByteArray mimeInfo(const VFTypeRegistry &types);

/// "type;type;...;" for every type the application opens, then the URL scheme handlers.
QString desktopMimeTypes(const VFTypeRegistry &types);

}
