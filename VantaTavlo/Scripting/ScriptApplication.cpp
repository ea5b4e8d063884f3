#include "ScriptApplication.h"

#include "ScriptCanvas.h"
#include "ScriptDocument.h"
#include "ScriptEngine.h"
#include "ScriptExportSettings.h"
#include "ScriptGraphic.h"
#include "ScriptHost.h"
#include "ScriptMake.h"
#include "ScriptStencil.h"
#include "ScriptUndoStep.h"
#include "ScriptValues.h"
#include "ScriptWindow.h"

#include "Documents/VTAbstractDocument.h"
#include "Window/TavloWindowController.h"
#include "Window/VTWindow.h"

#include <TavloShapes/Import/VTImportFilter.h>
#include <Vanta/Error.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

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
    // The graphic whose action was activated last, in any window; a script it started finds it here.
    c.property<A>(
        QStringLiteral("clickedGraphic"), [](A &, ScriptEngine &e) {
            const GraphicPtr graphic = TavloWindowController::clickedGraphic();
            return e.wrap(graphic && graphic->model() ? ScriptGraphic::make(graphic) : nullptr);
        },
        [](A &, ScriptEngine &e, const QJSValue &v) {
            if (ScriptValues::isMissing(v)) {
                TavloWindowController::setClickedGraphic(nullptr);
                return;
            }
            auto *graphic = e.unwrapAs<ScriptGraphic>(v);
            if (!graphic)
                throw ScriptError::wrongType(QStringLiteral("clickedGraphic"), ScriptValues::typeName(v), QStringLiteral("graphic"));
            TavloWindowController::setClickedGraphic(graphic->target());
        },
        QString());
    // A new settings object with the defaults each time: change it and hand it to an export.
    for (const char *name : {"exportObject", "exportObjectSynonym"})
        c.property<A>(QString::fromLatin1(name), [](A &, ScriptEngine &e) {
            return e.wrap(std::make_unique<ScriptExportSettings>(
                std::make_shared<VTExportSettings>(VTExportSettings::defaultExportSettings())));
        });
    // Settings a script keeps for later (the very object it set); no export reads them unless given them.
    c.property<A>(
        QStringLiteral("exportSettings"), [](A &, ScriptEngine &e) -> QJSValue {
            const auto &settings = e.host().exportSettings();
            return settings ? e.wrap(std::make_unique<ScriptExportSettings>(settings)) : QJSValue(QJSValue::NullValue);
        },
        [](A &, ScriptEngine &e, const QJSValue &v) {
            if (ScriptValues::isMissing(v)) {
                e.host().setExportSettings(nullptr);
                return;
            }
            auto *settings = e.unwrapAs<ScriptExportSettings>(v);
            if (!settings)
                throw ScriptError::wrongType(QStringLiteral("exportSettings"), ScriptValues::typeName(v), QStringLiteral("export settings"));
            e.host().setExportSettings(settings->settings());
        },
        QString());
    // The stencil files on this device, new objects at each read.
    c.property<A>(QStringLiteral("stencils"), [](A &, ScriptEngine &e) {
        std::vector<std::unique_ptr<ScriptObject>> stencils;
        for (const QString &path : e.host().localStencils())
            stencils.push_back(std::make_unique<ScriptStencil>(path));
        return e.elements(std::move(stencils));
    });
    c.method<A>(QStringLiteral("open"), 1, [](A &, ScriptEngine &e, const QJSValueList &a) {
        const QString path = ScriptValues::requireText(a[0], QStringLiteral("path"));
        // An outliner, DOT or folder file asks for its settings unless the script says not to.
        const VTImportFilter::CommandSettingsScope settings(ScriptDocument::importSettings(a.value(1)));
        Error error;
        const auto document = e.host().openDocument(path, &error);
        if (!document)
            throw ScriptError(ScriptErrors::WrongType,
                              QStringLiteral("%1: %2").arg(path, error.localizedDescription()));
        return e.wrap(std::make_unique<ScriptDocument>(document));
    });
    // Closes every document window as its close button would (a changed document asks to be
    // saved); the windows are taken first, so closing one does not change which are closed.
    c.method<A>(QStringLiteral("closeAllMainWindows"), 0, [](A &, ScriptEngine &e, const QJSValueList &) {
        QList<QPointer<VTWindow>> windows;
        for (const auto &document : e.host().documents())
            for (TavloWindowController *controller : e.host().windows(*document))
                if (VTWindow *window = controller->window())
                    windows << window;
        for (const QPointer<VTWindow> &window : windows)
            if (window)
                window->close();
        return QJSValue();
    });
    // An alert on the front document window (or on its own without one), with an optional
    // second text below the first; the script goes on without waiting for it to be closed.
    c.method<A>(QStringLiteral("displayAlert"), 1, [](A &, ScriptEngine &e, const QJSValueList &a) {
        const QString message = ScriptValues::requireText(a[0], QStringLiteral("message"));
        const QString detail = a.size() > 1 && !a[1].isUndefined() ? ScriptValues::requireText(a[1], QStringLiteral("detail")) : QString();
        QWidget *front = nullptr;
        for (const auto &document : e.host().documents()) {
            const QList<TavloWindowController *> windows = e.host().windows(*document);
            if (!windows.isEmpty() && (front = windows.front()->window()))
                break;
        }
        // Headless (no display, no window), nobody would see it.
        const QString platform = QGuiApplication::platformName();
        if (!qobject_cast<QApplication *>(QCoreApplication::instance())
            || (!front && (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))))
            throw ScriptError(ScriptErrors::CannotHandle, Scripting::tr("An alert needs the application's windows."));
        auto *alert = new QMessageBox(QMessageBox::Information, QStringLiteral("VantaTavlo"), message, QMessageBox::Ok, front);
        alert->setObjectName(QStringLiteral("scriptAlert"));
        alert->setInformativeText(detail);
        alert->setAttribute(Qt::WA_DeleteOnClose);
        alert->open();
        return QJSValue();
    });
    c.method<A>(QStringLiteral("openURL"), 1, [](A &, ScriptEngine &e, const QJSValueList &a) {
        const QString text = ScriptValues::requireText(a[0], QStringLiteral("url"));
        const QUrl url(text, QUrl::StrictMode);
        if (VFPreference::preferenceForKey(QStringLiteral("DebugOpenURL"), false)->boolValue())
            qInfo("-[Application openURL]: urlString=[%s], url=[%s]", qPrintable(text),
                  qPrintable(url.toString()));
        if (text.isEmpty() || !url.isValid())
            throw ScriptError(ScriptErrors::WrongType,
                              Scripting::tr("Cannot build a URL from the string \"%1\"").arg(text));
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
        ScriptUndoStep step(undo, Scripting::tr("Layout"));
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
