#pragma once
// Documents for file-format tests: a sample with several canvases, layers, groups, user data
// and notes, and helpers to read, write and list files.

#include "TestGraphic.h"

#include <Vanta/Plist.h>

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>

class GraphDocument;

namespace DocumentTestSupport {

/// Makes sure the test graphic class has a coder ("TestGraphic", base keys only).
void registerTestGraphicCoder();

/// A document with two canvases (three layers on the first, a nested group, user data and
/// notes) and one master canvas; about `extraGraphics` more graphics on the second canvas.
std::unique_ptr<GraphDocument> makeSampleDocument(int extraGraphics = 0);

/// The document's property list as written now.
PlistDictionary propertyList(GraphDocument &document);
/// The same without the keys that legitimately differ between a document and its re-read
/// form (save options follow the file that was read).
PlistDictionary comparableContent(GraphDocument &document);

QByteArray readAll(const QString &path);
bool writeAll(const QString &path, const QByteArray &bytes);
/// Every entry below `folder` (relative paths, sorted), hidden ones included.
QStringList listTree(const QString &folder);

} // namespace DocumentTestSupport
