#include "ScriptEngine.h"

#include "ScriptApplication.h"
#include "ScriptCanvas.h"
#include "ScriptDocument.h"
#include "ScriptExportSettings.h"
#include "ScriptGraphic.h"
#include "ScriptGroup.h"
#include "ScriptRichText.h"
#include "ScriptHost.h"
#include "ScriptStencil.h"
#include "ScriptUndoStep.h"
#include "ScriptWindow.h"

#include <TavloShapes/Model/ReadOnlyRule.h>
#include <TavloUI/Controls/ControlHelpers.h>

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtQml/QJSValueIterator>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <optional>
#include <mutex>
#include <thread>
#include <utility>

namespace {

using Scripting::tr;

/// The engine's own helpers: classes made from the tables, element lists and the settled copy
/// of arguments. Only they hold the bridge to the application's objects, and the built-ins they
/// use are taken before any script runs: a script that replaces one later changes nothing here.
/// So are the bridge's methods, which the engine would otherwise make anew at every lookup.
const char *const SupportSource = R"JS((function (bridge) {
    var apply = Reflect.apply, create = Object.create, defineProperty = Object.defineProperty, setPrototypeOf = Object.setPrototypeOf,
        isArray = Array.isArray, slice = Array.prototype.slice, forEach = Array.prototype.forEach,
        ArrayPrototype = Array.prototype, DateType = Date, getTime = Date.prototype.getTime;
    var get = bridge.get, set = bridge.set, call = bridge.call, matchesName = bridge.matchesName, isWrapper = bridge.isWrapper;
    function defineClass(proto, base, properties, writable, methods) {
        if (base)
            setPrototypeOf(proto, base);
        apply(forEach, properties, [function (name) {
            defineProperty(proto, name, {
                get: function () { return get(this, name); },
                set: function (value) { set(this, name, value); },
                enumerable: true
            });
        }]);
        apply(forEach, methods, [function (name) {
            defineProperty(proto, name, {
                value: function () { return call(this, name, apply(slice, arguments, [])); }
            });
        }]);
    }
    function elements(list) {
        defineProperty(list, 'byName', { value: function (name) {
            for (var i = 0; i < list.length; ++i)
                if (matchesName(list[i], String(name)))
                    return list[i];
            return null;
        } });
        defineProperty(list, 'byId', { value: function (id) {
            for (var i = 0; i < list.length; ++i)
                if (list[i].id === Number(id))
                    return list[i];
            return null;
        } });
        return list;
    }
    // A copy of a command's arguments made before the command runs: a getter or a trap in them
    // runs now, never while the command converts them. Wrappers and functions are kept as they are.
    // A value inside itself stands for its own copy; one seen twice elsewhere is copied twice,
    // up to a million values in all. (The engine's maps search their keys one by one: no help
    // for long lists.) Nothing inherits into a copy while it is filled, so a plain assignment
    // makes a property of its own and meets no setter of the script's; a copied array gets its
    // prototype back once it holds its elements.
    var MaximumValues = 1000000, tooLarge = {};
    function settled(value, walk) {
        if (value === null || typeof value !== 'object')
            return value;
        // No wrapper is an array: the bridge is asked about the others only.
        var array = isArray(value);
        if (!array && isWrapper(value))
            return value;
        if (++walk.values > MaximumValues)
            throw tooLarge;
        if (value instanceof DateType)
            return new DateType(apply(getTime, value, []));
        for (var j = 0; j < walk.depth; ++j)
            if (walk.originals[j] === value)
                return walk.copies[j];
        // A record's copy inherits nothing: what a command looks for and the record leaves out
        // is missing, never a getter on a built-in prototype.
        var copy = array ? setPrototypeOf([], null) : create(null);
        walk.originals[walk.depth] = value;
        walk.copies[walk.depth] = copy;
        ++walk.depth;
        if (array) {
            for (var i = 0; i < value.length; ++i)
                copy[i] = settled(value[i], walk);
            setPrototypeOf(copy, ArrayPrototype);
        } else {
            for (var key in value)
                copy[key] = settled(value[key], walk);
        }
        --walk.depth;
        return copy;
    }
    // Whatever a getter or a trap throws (an Error or any other value) is the script's error.
    function settle(value) {
        try {
            return { threw: false, tooLarge: false, value: settled(value, { values: 0, depth: 0, originals: create(null), copies: create(null) }) };
        } catch (error) {
            return { threw: true, tooLarge: error === tooLarge, value: error };
        }
    }
    return { defineClass: defineClass, elements: elements, settle: settle };
}))JS";

/// Stops a script that runs past its time, or that is cancelled, from a thread of its own.
class Watchdog
{
public:
    Watchdog(QJSEngine &engine, std::chrono::milliseconds limit, std::atomic<bool> &timedOut)
        : m_thread([this, &engine, limit, &timedOut] {
              std::unique_lock lock(m_mutex);
              if (!m_condition.wait_for(lock, limit, [this] { return m_done; })) {
                  timedOut = true;
                  engine.setInterrupted(true);
              }
          })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_condition.notify_all();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_condition;
    bool m_done = false;
    std::thread m_thread;
};

} // namespace

// ScriptBridge -------------------------------------------------------------------------------

/// What a wrapper holds: the script object itself, freed when the wrapper is collected.
struct ScriptObjectBox
{
    std::shared_ptr<ScriptObject> object;
};
Q_DECLARE_METATYPE(ScriptObjectBox)

namespace {

/// Runs `body`, making one undo step named `undoName` of what it changes, and turns every
/// failure into a script error. A change (`changes`) is refused while another command runs:
/// script code that a command meets (a getter, a trap, a replaced built-in) cannot remove or
/// change what the command has already checked. A change a read-only document refused is an
/// error too, though the model leaves the document as it was.
template<typename F>
QJSValue bridged(ScriptEngine &engine, ScriptObject &object, const QString &undoName, bool changes, F &&body)
{
    // The window and the style tray hold their redisplay while commands keep coming.
    ControlHelpers::noteScriptCommandStarted();
    try {
        if (changes && engine.isInCommand())
            throw ScriptError(ScriptErrors::CannotHandle, tr("Nothing can be changed while a command runs."));
        const ScriptEngine::CommandScope command(engine);
        object.checkValid();
        const ReadOnlyRule::RefusalWatch refusals;
        ScriptUndoStep step(undoName.isEmpty() ? nullptr : object.undoManager(), undoName);
        QJSValue result = body();
        if (changes && refusals.refused()) {
            // The step stays empty: not even the selection it would record makes one.
            step.discard();
            throw ScriptError(ScriptErrors::CannotHandle, ReadOnlyRule::refusalMessage());
        }
        return result;
    } catch (const ScriptError &error) {
        engine.raise(error);
    } catch (const std::exception &error) {
        engine.raise(ScriptError(ScriptErrors::ScriptFailed, QString::fromLocal8Bit(error.what())));
    } catch (...) {
        engine.raise(ScriptError(ScriptErrors::ScriptFailed, tr("The command failed.")));
    }
    return QJSValue();
}

} // namespace

ScriptObject *ScriptBridge::target(const QJSValue &self)
{
    ScriptObject *object = m_engine.objectOf(self);
    if (!object)
        m_engine.js().throwError(QJSValue::TypeError, tr("This is not an object of VantaTavlo."));
    return object;
}

bool ScriptBridge::isWrapper(const QJSValue &value) const
{
    return m_engine.objectOf(value) != nullptr;
}

QJSValue ScriptBridge::get(const QJSValue &self, const QString &name)
{
    ScriptObject *object = target(self);
    if (!object)
        return QJSValue();
    return bridged(m_engine, *object, QString(), false, [&]() -> QJSValue {
        if (name == QLatin1String("class"))
            return object->scriptClass().name();
        const ScriptProperty *property = object->scriptClass().findProperty(name);
        if (!property)
            throw ScriptError(ScriptErrors::CannotHandle, tr("%1 has no property %2.").arg(object->scriptClass().name(), name));
        return property->get(*object, m_engine);
    });
}

void ScriptBridge::set(const QJSValue &self, const QString &name, const QJSValue &given)
{
    ScriptObject *object = target(self);
    if (!object)
        return;
    const ScriptProperty *property = object->scriptClass().findProperty(name);
    const std::optional<QJSValue> value = m_engine.settle(given);
    if (!value)
        return;
    bridged(m_engine, *object, property ? property->undoName : QString(), true, [&]() -> QJSValue {
        if (!property || !property->set)
            throw ScriptError(ScriptErrors::CannotHandle, tr("The property %1 of %2 cannot be set.")
                                                              .arg(name, object->scriptClass().name()));
        property->set(*object, m_engine, *value);
        return QJSValue();
    });
}

QJSValue ScriptBridge::call(const QJSValue &self, const QString &name, const QJSValue &given)
{
    ScriptObject *object = target(self);
    if (!object)
        return QJSValue();
    const ScriptMethod *method = object->scriptClass().findMethod(name);
    // The helpers pass the arguments as an array; no command takes more than a few.
    constexpr quint32 MaximumArguments = 16;
    if (!given.isArray() || given.property(QStringLiteral("length")).toNumber() > MaximumArguments) {
        m_engine.raise(ScriptError(ScriptErrors::WrongType, tr("%1 takes a list of at most %2 arguments.").arg(name).arg(MaximumArguments)));
        return QJSValue();
    }
    const std::optional<QJSValue> settled = m_engine.settle(given);
    if (!settled)
        return QJSValue();
    const QJSValue &arguments = *settled;
    QJSValueList list;
    const quint32 count = arguments.property(QStringLiteral("length")).toUInt();
    for (quint32 i = 0; i < count; ++i)
        list << arguments.property(i);
    // Trailing missing values count as not given.
    while (!list.isEmpty() && list.last().isUndefined())
        list.removeLast();
    if (method && list.size() < method->minimumArguments) {
        QJSValue error = m_engine.js().newErrorObject(
            QJSValue::TypeError,
            method->minimumArguments == 1
                ? tr("missing argument: %1 takes 1 argument").arg(name)
                : tr("missing argument: %1 takes %2 arguments").arg(name, QString::number(method->minimumArguments)));
        error.setProperty(QStringLiteral("number"), int(ScriptErrors::MissingValue));
        m_engine.js().throwError(error);
        return QJSValue();
    }
    return bridged(m_engine, *object, method ? method->undoName : QString(), true, [&]() -> QJSValue {
        if (!method)
            throw ScriptError(ScriptErrors::CannotHandle, tr("%1 has no command %2.").arg(object->scriptClass().name(), name));
        return method->call(*object, m_engine, list);
    });
}

bool ScriptBridge::matchesName(const QJSValue &self, const QString &name)
{
    ScriptObject *object = target(self);
    return object && object->isValid() && object->matchesName(name);
}

// ScriptEngine -------------------------------------------------------------------------------

QString ScriptEngine::readScriptFile(const QString &path)
{
    // A device or a pipe has no size and may never end (or even open): only a regular file is read.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        throw ScriptError(ScriptErrors::WrongType, tr("%1: the script is not a file").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ScriptError(ScriptErrors::CannotEvaluate, tr("%1: %2").arg(path, file.errorString()));
    const QByteArray bytes = file.read(MaximumScriptSize + 1);
    if (bytes.size() > MaximumScriptSize)
        throw ScriptError(ScriptErrors::WrongType, tr("%1: the script is larger than 16 MB").arg(path));
    return QString::fromUtf8(bytes);
}

ScriptEngine::ScriptEngine(ScriptHost &host, const std::shared_ptr<VTAbstractDocument> &document, QObject *parent)
    : QObject(parent), m_host(host), m_document(document)
{
    installModule();
}

ScriptEngine::~ScriptEngine() = default;

std::vector<const ScriptClass *> ScriptEngine::allClasses()
{
    return {&ScriptApplication::classInfo(), &ScriptDocument::classInfo(), &ScriptPortfolio::classInfo(),
            &ScriptWindow::classInfo(),      &ScriptGraphicView::classInfo(), &ScriptActionSelection::classInfo(),
            &ScriptCanvas::classInfo(),      &ScriptGrid::classInfo(),     &ScriptLayoutSettings::classInfo(),     &ScriptLayer::classInfo(),    &ScriptGraphic::classInfo(),
            &ScriptSolid::classInfo(),       &ScriptShape::classInfo(),    &ScriptLine::classInfo(),
            &ScriptGroup::classInfo(),       &ScriptSubgraph::classInfo(), &ScriptTable::classInfo(),
            &ScriptTableSlice::classInfo(), &ScriptExportSettings::classInfo(), &ScriptStencil::classInfo(),
            &ScriptRichText::classInfo(),    &ScriptTextRun::classInfo()};
}

void ScriptEngine::installModule()
{
    // The bridge belongs to the engine: a script never reaches it to destroy it.
    QJSEngine::setObjectOwnership(&m_bridge, QJSEngine::CppOwnership);
    m_support = m_js.evaluate(QString::fromLatin1(SupportSource)).call({m_js.newQObject(&m_bridge)});
    Q_ASSERT(!m_support.isError());
    m_settle = m_support.property(QStringLiteral("settle"));
    m_elements = m_support.property(QStringLiteral("elements"));
    QJSValue module = m_js.newObject();
    module.setProperty(QStringLiteral("name"), QStringLiteral("VantaTavlo"));
    module.setProperty(QStringLiteral("bundleIdentifier"), QStringLiteral("com.vantaworks.VantaTavlo8"));
    QJSValue classes = m_js.newObject();
    const QJSValue defineClass = m_support.property(QStringLiteral("defineClass"));
    for (const ScriptClass *scriptClass : allClasses()) {
        QJSValue proto = m_js.newObject();
        QJSValue base;
        for (const auto &[known, knownProto] : m_prototypes)
            if (known == scriptClass->base())
                base = knownProto;
        QJSValue properties = m_js.newArray();
        quint32 index = 0;
        properties.setProperty(index++, QStringLiteral("class"));
        for (const ScriptProperty &property : scriptClass->properties())
            properties.setProperty(index++, property.name);
        QJSValue methods = m_js.newArray();
        index = 0;
        for (const ScriptMethod &method : scriptClass->methods())
            methods.setProperty(index++, method.name);
        defineClass.call({proto, base.isUndefined() ? QJSValue(QJSValue::NullValue) : base, properties, QJSValue(), methods});
        m_prototypes.emplace_back(scriptClass, proto);
        classes.setProperty(scriptClass->name(), proto);
    }
    module.setProperty(QStringLiteral("classes"), classes);
    QJSValue global = m_js.globalObject();
    global.setProperty(QStringLiteral("VantaTavlo"), module);
    installGlobals();
}

void ScriptEngine::installGlobals()
{
    QJSValue global = m_js.globalObject();
    global.setProperty(QStringLiteral("app"), wrap(std::make_unique<ScriptApplication>()));
    if (const auto document = m_document.lock()) {
        global.setProperty(QStringLiteral("document"), wrap(std::make_unique<ScriptDocument>(document)));
        global.setProperty(QStringLiteral("portfolio"), wrap(std::make_unique<ScriptPortfolio>(document)));
    }
}

void ScriptEngine::cancel()
{
    m_js.setInterrupted(true);
}

namespace {
/// The engine whose script runs on this thread now (the innermost, when one runs another).
thread_local ScriptEngine *runningEngine = nullptr;
} // namespace

/// Makes an engine the one running on this thread while it runs a script.
class ScriptEngine::Running
{
public:
    explicit Running(ScriptEngine &engine) : m_previous(std::exchange(runningEngine, &engine)) {}
    ~Running() { runningEngine = m_previous; }
    Running(const Running &) = delete;
    Running &operator=(const Running &) = delete;

private:
    ScriptEngine *m_previous;
};

std::chrono::milliseconds ScriptEngine::timeLimitOf(double seconds)
{
    // Clamped before the conversion: a number of seconds too large for milliseconds is no limit to overflow.
    const double milliseconds = std::clamp(seconds * 1000.0, 1.0, double(MaximumTimeLimit.count()));
    return std::chrono::milliseconds(std::isfinite(milliseconds) ? qint64(milliseconds) : MaximumTimeLimit.count());
}

ScriptEngine *ScriptEngine::running()
{
    return runningEngine;
}

void ScriptEngine::throwIfStopped()
{
    if (runningEngine && runningEngine->m_js.isInterrupted())
        throw ScriptError(ScriptErrors::Stopped, tr("The script was stopped."));
}

ScriptResult ScriptEngine::run(const QString &source, const QStringList &arguments, const QString &fileName,
                               std::optional<std::chrono::milliseconds> limit)
{
    ScriptResult result;
    if (m_running.exchange(true)) {
        result.number = ScriptErrors::CannotHandle;
        result.message = tr("Another script runs in this context.");
        return result;
    }
    QJSValue args = m_js.newArray(quint32(arguments.size()));
    for (qsizetype i = 0; i < arguments.size(); ++i)
        args.setProperty(quint32(i), arguments[i]);
    m_js.globalObject().setProperty(QStringLiteral("args"), args);
    // Each run starts from whole `app`, `document` and `portfolio`: whatever an earlier script of
    // the context put in their place stays its own.
    installGlobals();
    m_js.setInterrupted(false);
    std::atomic<bool> timedOut {false};
    QJSValue value;
    std::optional<ScriptError> conversionError;
    std::optional<ScriptError> thrown;
    {
        const Running running(*this);
        Watchdog watchdog(m_js, limit.value_or(m_timeLimit), timedOut);
        QStringList trace;
        value = m_js.evaluate(source, fileName.isEmpty() ? QStringLiteral("script") : fileName, 1, &trace);
        // The result, or what the script threw, is read while the time limit holds: its
        // getters are the script's own code.
        if (!trace.isEmpty() || value.isError()) {
            // An Error, or any other value thrown.
            const QJSValue number = value.property(QStringLiteral("number"));
            const QJSValue message = value.property(QStringLiteral("message"));
            const QJSValue line = value.property(QStringLiteral("lineNumber"));
            thrown = ScriptError(number.isNumber() ? number.toInt() : int(ScriptErrors::ScriptFailed),
                                 !number.isNumber() && line.isNumber() ? tr("%1 (line %2)").arg(value.toString()).arg(line.toInt())
                                 : message.isString()                  ? message.toString()
                                                                       : value.toString());
        } else if (!m_js.isInterrupted()) {
            try {
                result.json = toJSON(value);
            } catch (const ScriptError &error) {
                conversionError = error;
            }
        }
    }
    const bool interrupted = m_js.isInterrupted();
    m_js.setInterrupted(false);
    m_running = false;
    if (interrupted) {
        result.number = ScriptErrors::Stopped;
        result.message = timedOut ? tr("The script ran longer than %1 seconds and was stopped.")
                                        .arg(double(limit.value_or(m_timeLimit).count()) / 1000.0)
                                  : tr("The script was cancelled.");
        return result;
    }
    if (thrown) {
        result.number = thrown->number();
        result.message = thrown->message();
        return result;
    }
    if (conversionError) {
        result.json.clear();
        result.number = conversionError->number();
        result.message = conversionError->message();
        return result;
    }
    result.ok = true;
    return result;
}

QJSValue ScriptEngine::wrap(std::unique_ptr<ScriptObject> object)
{
    if (!object)
        return QJSValue(QJSValue::NullValue);
    QJSValue proto;
    for (const auto &[known, knownProto] : m_prototypes)
        if (known == &object->scriptClass())
            proto = knownProto;
    // A variant object: it has no properties of its own, and nothing a script does with it
    // (a proxy, a getter, a prototype of its own) makes another value pass for it.
    QJSValue wrapper = m_js.toScriptValue(QVariant::fromValue(ScriptObjectBox {std::shared_ptr<ScriptObject>(std::move(object))}));
    wrapper.setPrototype(proto);
    return wrapper;
}

QJSValue ScriptEngine::elements(std::vector<std::unique_ptr<ScriptObject>> objects)
{
    QJSValue list = m_js.newArray(quint32(objects.size()));
    quint32 index = 0;
    for (auto &object : objects)
        list.setProperty(index++, wrap(std::move(object)));
    return m_elements.call({list});
}

ScriptObject *ScriptEngine::objectOf(const QJSValue &value) const
{
    if (!value.isVariant())
        return nullptr;
    const QVariant variant = value.toVariant();
    if (variant.metaType() != QMetaType::fromType<ScriptObjectBox>())
        return nullptr;
    // The wrapper keeps the object as long as the caller holds `value`.
    return variant.value<ScriptObjectBox>().object.get();
}

ScriptObject *ScriptEngine::unwrap(const QJSValue &value) const
{
    throwIfStopped();
    ScriptObject *object = objectOf(value);
    if (object)
        object->checkValid();
    return object;
}

std::optional<QJSValue> ScriptEngine::settle(const QJSValue &value)
{
    if (!value.isObject() || objectOf(value))
        return value;
    const QJSValue settled = m_settle.call({value});
    if (m_js.isInterrupted())
        return std::nullopt;
    if (settled.isError()) {
        m_js.throwError(settled);
        return std::nullopt;
    }
    if (settled.property(QStringLiteral("tooLarge")).toBool()) {
        raise(ScriptError(ScriptErrors::WrongType, tr("The value is too large.")));
        return std::nullopt;
    }
    if (settled.property(QStringLiteral("threw")).toBool()) {
        // A getter or a trap in the arguments threw: the script gets its error back.
        m_js.throwError(settled.property(QStringLiteral("value")));
        return std::nullopt;
    }
    return settled.property(QStringLiteral("value"));
}

void ScriptEngine::raise(const ScriptError &error)
{
    QJSValue object = m_js.newErrorObject(QJSValue::GenericError, error.message());
    object.setProperty(QStringLiteral("number"), error.number());
    m_js.throwError(object);
}

/// What the conversion of a result may still take: values converted, and the arrays and
/// objects it is inside (a value that holds itself is written as null).
struct ScriptEngine::JsonBudget
{
    static constexpr int MaximumValues = 1000000;
    int values = 0;
    QList<QJSValue> enclosing;
};

QJsonValue ScriptEngine::jsonOf(const QJSValue &value, int depth, JsonBudget &budget) const
{
    // Reading a result can run the script's own getters: the time limit still holds.
    if (m_js.isInterrupted())
        throw ScriptError(ScriptErrors::Stopped, QString());
    if (++budget.values > JsonBudget::MaximumValues)
        throw ScriptError(ScriptErrors::WrongType, tr("The result is too large."));
    if (depth > 32 || value.isUndefined() || value.isNull() || value.isCallable())
        return QJsonValue::Null;
    if (value.isBool())
        return value.toBool();
    if (value.isNumber()) {
        const double number = value.toNumber();
        return std::isfinite(number) ? QJsonValue(number) : QJsonValue(QJsonValue::Null);
    }
    if (value.isString())
        return value.toString();
    if (ScriptObject *object = objectOf(value)) {
        if (!object->isValid())
            return QJsonValue::Null;
        const std::optional<QString> text = object->textValue();
        return text ? QJsonValue(*text) : QJsonValue(object->describe());
    }
    if (value.isDate())
        return value.toDateTime().toString(Qt::ISODateWithMs);
    for (const QJSValue &outer : std::as_const(budget.enclosing))
        if (outer.strictlyEquals(value))
            return QJsonValue::Null;
    budget.enclosing.append(value);
    QJsonValue converted;
    if (value.isArray()) {
        QJsonArray array;
        const double count = value.property(QStringLiteral("length")).toNumber();
        for (quint32 i = 0; i < count; ++i)
            array.append(jsonOf(value.property(i), depth + 1, budget));
        converted = array;
    } else {
        QJsonObject object;
        QJSValueIterator it(value);
        while (it.hasNext()) {
            it.next();
            const QJSValue member = it.value();
            if (!member.isCallable())
                object.insert(it.name(), jsonOf(member, depth + 1, budget));
        }
        converted = object;
    }
    budget.enclosing.removeLast();
    return converted;
}

QString ScriptEngine::toJSON(const QJSValue &value) const
{
    JsonBudget budget;
    // QJsonDocument holds arrays and objects only: a single value goes into an array first.
    const QByteArray text = QJsonDocument(QJsonArray {jsonOf(value, 0, budget)}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(text.mid(1, text.size() - 2));
}
