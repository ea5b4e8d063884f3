#include "ScriptApplication.h"

#include "ScriptCanvas.h"
#include "ScriptDocument.h"
#include "ScriptEngine.h"
#include "ScriptGraphic.h"
#include "ScriptHost.h"
#include "ScriptMake.h"
#include "ScriptUndoStep.h"
#include "ScriptValues.h"
#include "ScriptWindow.h"

#include "Documents/VTAbstractDocument.h"

#include <Vanta/Error.h>

#include <QtCore/QCoreApplication>

namespace {

QJSValue documentList(ScriptEngine &engine)
{
    std::vector<std::unique_ptr<ScriptObject>> objects;
    for (const auto &document : engine.host().documents())
        objects.push_back(std::make_unique<ScriptDocument>(document));
    return engine.elements(std::move(objects));
}

QJSValue texts(ScriptEngine &engine, const QStringList &list)
{
    QJSValue array = engine.js().newArray(quint32(list.size()));
    for (qsizetype i = 0; i < list.size(); ++i)
        array.setProperty(quint32(i), list[i]);
    return array;
}

ScriptClass makeClass()
{
    using A = ScriptApplication;
    ScriptClass c(QStringLiteral("Application"), nullptr);
    c.property<A>(QStringLiteral("name"), [](A &, ScriptEngine &) { return QJSValue(QStringLiteral("VantaTavlo")); });
    c.property<A>(QStringLiteral("version"), [](A &, ScriptEngine &) { return QJSValue(QStringLiteral(VT_APP_VERSION)); });
    c.property<A>(QStringLiteral("documents"), [](A &, ScriptEngine &e) { return documentList(e); });
    c.property<A>(QStringLiteral("windows"), [](A &, ScriptEngine &e) {
        std::vector<std::unique_ptr<ScriptObject>> objects;
        for (const auto &document : e.host().documents())
            for (TavloWindowController *controller : e.host().windows(*document))
                objects.push_back(std::make_unique<ScriptWindow>(controller));
        return e.elements(std::move(objects));
    });
    c.property<A>(QStringLiteral("availableTemplates"), [](A &, ScriptEngine &e) {
        return texts(e, e.host().availableTemplates());
    });
    c.property<A>(QStringLiteral("stencils"), [](A &, ScriptEngine &e) { return texts(e, e.host().localStencils()); });
    c.method<A>(QStringLiteral("open"), 1, [](A &, ScriptEngine &e, const QJSValueList &a) {
        const QString path = ScriptValues::requireText(a[0], QStringLiteral("path"));
        Error error;
        const auto document = e.host().openDocument(path, &error);
        if (!document)
            throw ScriptError(ScriptErrors::WrongType,
                              QStringLiteral("%1: %2").arg(path, error.localizedDescription()));
        return e.wrap(std::make_unique<ScriptDocument>(document));
    });
    c.method<A>(QStringLiteral("openURL"), 1, [](A &, ScriptEngine &e, const QJSValueList &a) {
        const QUrl url(ScriptValues::requireText(a[0], QStringLiteral("url")));
        Error error;
        if (!e.host().openURL(url, &error))
            throw ScriptError(ScriptErrors::CannotHandle, error.localizedDescription());
        return QJSValue();
    });
    c.method<A>(QStringLiteral("make"), 1, [](A &, ScriptEngine &e, const QJSValueList &a) {
        return ScriptMake::make(e, ScriptValues::requireText(a[0], QStringLiteral("new")),
                                a.size() > 1 ? a[1] : QJSValue());
    });
    c.method<A>(QStringLiteral("layout"), 1, [](A &, ScriptEngine &e, const QJSValueList &a) {
        // A list of graphics of one canvas.
        const GraphicList graphics = ScriptGraphic::listOf(e, a[0]);
        if (graphics.empty())
            return QJSValue();
        UndoManager *undo = graphics.front()->undoManager();
        ScriptUndoStep step(undo, QCoreApplication::translate("Scripting", "Layout"));
        ScriptCanvas::layout(e, *graphics.front()->model(), graphics);
        return QJSValue();
    });
    c.method<A>(QStringLiteral("assemble"), 1, [](A &, ScriptEngine &e, const QJSValueList &a) {
        return ScriptMake::assemble(e, a[0], a.size() > 1 ? a[1] : QJSValue());
    });
    return c;
}

} // namespace

const ScriptClass &ScriptApplication::classInfo()
{
    static const ScriptClass scriptClass = makeClass();
    return scriptClass;
}
