#pragma once
// The make command: new documents (from a template by title or path), canvases, layers,
// shapes and lines, placed `at` a document, canvas, layer or before a graphic.

#include <QtCore/QString>
#include <QtQml/QJSValue>

class ScriptEngine;

namespace ScriptMake {
/// `kind` is "document", "canvas", "layer", "shape" (also "solid", "polygon") or "line";
/// `options` holds `at`, `properties` and, for documents, `template`.
QJSValue make(ScriptEngine &engine, const QString &kind, const QJSValue &options);
/// The assemble command: the graphics (a list, all on one canvas) become a group, a subgraph
/// (`subgraph: true`) or a table (`tableShape: [rows, columns]`, or [rows]); one graphic is
/// itself the result. A table shape that does not fit the graphics is error 6.
QJSValue assemble(ScriptEngine &engine, const QJSValue &graphics, const QJSValue &options);
}
