#pragma once
// Graphics as scripts see them: the properties every graphic has (geometry, stroke, shadow,
// names, notes, links, user data) and its commands (slide, flip, connect, remove); solids add
// text and fill, shapes their shape, lines their ends and points, groups their members.

#include "ScriptClass.h"

#include <TavloShapes/Graphics/Graphic.h>

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <memory>

class VANTATAVLOAPP_EXPORT ScriptGraphic : public ScriptHandle<Graphic>
{
public:
    using ScriptHandle::ScriptHandle;
    /// The script object of the graphic's own class.
    static std::unique_ptr<ScriptObject> make(const GraphicPtr &graphic);
    static std::vector<std::unique_ptr<ScriptObject>> makeAll(const GraphicList &graphics);

    static const ScriptClass &classInfo();
    const ScriptClass &scriptClass() const override { return classInfo(); }
    UndoManager *undoManager() const override;
    QJsonObject describe() const override;
    /// The graphic's name, or one of its texts.
    bool matchesName(const QString &name) const override;

    /// The graphics of a list of script graphics; error -10001 for a value that is not a list
    /// or an item that is not a graphic.
    static GraphicList listOf(ScriptEngine &engine, const QJSValue &list);

    /// Replaces every `find` (matched exactly) in the texts of `graphics` and their members by
    /// `replacement`, keeping the texts' styles; answers how many were replaced.
    static int replaceText(const GraphicList &graphics, const QString &find, const QString &replacement);

    /// Applies a record of properties (as `make` and `connect` take them), each through its setter.
    static void applyProperties(ScriptObject &object, ScriptEngine &engine, const QJSValue &properties);

protected:
    bool isAttached(const Graphic &graphic) const override { return graphic.model() != nullptr; }
};

class VANTATAVLOAPP_EXPORT ScriptSolid : public ScriptGraphic
{
public:
    using ScriptGraphic::ScriptGraphic;
    static const ScriptClass &classInfo();
    const ScriptClass &scriptClass() const override { return classInfo(); }
};

class VANTATAVLOAPP_EXPORT ScriptShape : public ScriptSolid
{
public:
    using ScriptSolid::ScriptSolid;
    static const ScriptClass &classInfo();
    const ScriptClass &scriptClass() const override { return classInfo(); }
};

class VANTATAVLOAPP_EXPORT ScriptLine : public ScriptGraphic
{
public:
    using ScriptGraphic::ScriptGraphic;
    static const ScriptClass &classInfo();
    const ScriptClass &scriptClass() const override { return classInfo(); }
};
