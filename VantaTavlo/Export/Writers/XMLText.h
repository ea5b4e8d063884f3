#pragma once
// Text that XML 1.0 can hold: characters the format forbids (control characters other than
// tab, line feed and carriage return, unpaired surrogates, U+FFFE and U+FFFF) are dropped.
// Escaping itself is the XML writer's; texts go to it raw, once.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QString>

namespace XMLText {
VANTATAVLOAPP_EXPORT QString legal(const QString &text);
/// `text` inside a double-quoted HTML or XML attribute.
VANTATAVLOAPP_EXPORT QString attributeEscaped(const QString &text);
} // namespace XMLText
