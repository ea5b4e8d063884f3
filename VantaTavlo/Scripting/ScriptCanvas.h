#pragma once
// Canvases and layers as scripts see them: their graphics as element lists (by index, name
// and id, and by class: "shapes", "lines", "solids", "polygons", "groups", "subgraphs",
// "graphics"), sizes, pages and layers.

#include "ScriptClass.h"

#include <TavloShapes/Graphics/Graphic.h>

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <memory>
#include <vector>

class VTLayer;
class VTModel;

class VANTATAVLOAPP_EXPORT ScriptCanvas : public ScriptHandle<VTModel>
{
public:
    using ScriptHandle::ScriptHandle;
    static const ScriptClass &classInfo();
    const ScriptClass &scriptClass() const override { return classInfo(); }
    UndoManager *undoManager() const override;
    QJsonObject describe() const override;
    bool matchesName(const QString &name) const override;

    /// The graphics of `key`'s class ("shapes"…), in the canvas's order; error 6 for a key
    /// that names no class.
    static GraphicList graphicsOfKey(const GraphicList &graphics, const QString &key);
    /// Whether `graphic` belongs to the elements of `key`.
    static bool isOfKey(const Graphic &graphic, const QString &key);
    /// The element keys that name classes of graphics.
    static const QStringList &classKeys();
    /// The name of the scripting class of `key`'s graphics ("Shape" for "shapes"); error 6 for a
    /// key that names no class.
    static QString classNameOfKey(const QString &key);
    /// A whole number from 0 to below `count` indexing the list `key`; error -1728 for another
    /// number, 6 for a value that is no number.
    static size_t elementIndex(const QJSValue &index, size_t count, const QString &key);
    /// Lays out `graphics` of `canvas` now, as its layout settings say; error 6 when it fails.
    static void layout(ScriptEngine &engine, VTModel &canvas, const GraphicList &graphics);
    /// The owning pointer of a canvas of a document (its canvases and shared canvases); null
    /// for a canvas in no document.
    static std::shared_ptr<VTModel> sharedCanvas(VTModel *canvas);

protected:
    bool isAttached(const VTModel &canvas) const override;
};

/// A canvas's grid settings; each change is one undo step.
class VANTATAVLOAPP_EXPORT ScriptGrid : public ScriptCanvas
{
public:
    using ScriptCanvas::ScriptCanvas;
    static const ScriptClass &classInfo();
    const ScriptClass &scriptClass() const override { return classInfo(); }
    QJsonObject describe() const override { return ScriptObject::describe(); }
};

/// A canvas's automatic layout settings; each change is one undo step.
class VANTATAVLOAPP_EXPORT ScriptLayoutSettings : public ScriptCanvas
{
public:
    using ScriptCanvas::ScriptCanvas;
    static const ScriptClass &classInfo();
    const ScriptClass &scriptClass() const override { return classInfo(); }
    QJsonObject describe() const override { return ScriptObject::describe(); }
};

class VANTATAVLOAPP_EXPORT ScriptLayer : public ScriptHandle<VTLayer>
{
public:
    using ScriptHandle::ScriptHandle;
    static const ScriptClass &classInfo();
    const ScriptClass &scriptClass() const override { return classInfo(); }
    UndoManager *undoManager() const override;
    QJsonObject describe() const override;
    bool matchesName(const QString &name) const override;

protected:
    bool isAttached(const VTLayer &layer) const override;
};
