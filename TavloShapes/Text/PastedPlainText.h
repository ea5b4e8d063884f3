#pragma once
// Plain text read from the clipboard, as every paste takes it.

#include <TavloShapes/TavloShapesExport.h>

#include <QtCore/QString>

namespace PastedPlainText {

/// `text` with its Windows line ends ("\r\n") made single line breaks, so that each line
/// stays one paragraph.
TAVLOSHAPES_EXPORT QString withUnixLineBreaks(QString text);

} // namespace PastedPlainText
