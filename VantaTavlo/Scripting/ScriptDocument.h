#pragma once
// A document and its portfolio as scripts see them: canvases and shared canvases, view flags,
// windows, and the document's commands.

#include "ScriptClass.h"

#include <VantaTavloApp/VantaTavloAppExport.h>

class VTAbstractDocument;
class VTModel;
class VTPortfolio;

#include <Vanta/Plist.h>

#include <QtQml/QJSValue>

#include <vector>

class VANTATAVLOAPP_EXPORT ScriptDocument : public ScriptHandle<VTAbstractDocument>
{
public:
    using ScriptHandle::ScriptHandle;
    static const ScriptClass &classInfo();
    const ScriptClass &scriptClass() const override { return classInfo(); }
    UndoManager *undoManager() const override;
    QJsonObject describe() const override;
    bool matchesName(const QString &name) const override;

    /// Reads the file at `path` (never opening it) and adds copies of its canvases at the end
    /// of `document`'s canvases; error 6 when the file cannot be read.
    /// `options` (a record, may be undefined) gives the import settings: its
    /// "interactionAllowed" false reads the file without showing a settings panel.
    static std::vector<VTModel *> importCanvases(ScriptEngine &engine, VTAbstractDocument &document, const QJSValue &path,
                                                 const QJSValue &options = {});
    /// The import settings of a command's options record: "interactionAllowed" (a truth
    /// value) says whether the import may show its settings panel. Nothing for no record.
    static PlistDictionary importSettings(const QJSValue &options);
};

/// A document's portfolio: it reaches the document back.
class VANTATAVLOAPP_EXPORT ScriptPortfolio : public ScriptHandle<VTAbstractDocument>
{
public:
    using ScriptHandle::ScriptHandle;
    static const ScriptClass &classInfo();
    const ScriptClass &scriptClass() const override { return classInfo(); }
};
