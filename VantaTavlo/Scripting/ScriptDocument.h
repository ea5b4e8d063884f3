#pragma once
// A document and its portfolio as scripts see them: canvases and shared canvases, view flags,
// windows, and the document's commands.

#include "ScriptClass.h"

#include <VantaTavloApp/VantaTavloAppExport.h>

class VTAbstractDocument;
class VTPortfolio;

class VANTATAVLOAPP_EXPORT ScriptDocument : public ScriptHandle<VTAbstractDocument>
{
public:
    using ScriptHandle::ScriptHandle;
    static const ScriptClass &classInfo();
    const ScriptClass &scriptClass() const override { return classInfo(); }
    UndoManager *undoManager() const override;
    QJsonObject describe() const override;
    bool matchesName(const QString &name) const override;
};

/// A document's portfolio: it reaches the document back.
class VANTATAVLOAPP_EXPORT ScriptPortfolio : public ScriptHandle<VTAbstractDocument>
{
public:
    using ScriptHandle::ScriptHandle;
    static const ScriptClass &classInfo();
    const ScriptClass &scriptClass() const override { return classInfo(); }
};
