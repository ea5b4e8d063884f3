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

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtQml/QJSValueIterator>

#include <condition_variable>
#include <optional>
#include <mutex>
#include <thread>

namespace {

using Scripting::tr;

/// The engine's own helpers: classes made from the tables, wrappers and element lists.
const char *const SupportSource = R"JS((function () {
    // The built-ins used are taken now, before any script could replace them.
    var apply = Reflect.apply, create = Object.create, define = Object.defineProperty;
    var ownProperty = Object.getOwnPropertyDescriptor;
    // The prototype of each class, by its name.
    var protos = create(null);
    function defineClass(name, proto, base, properties, writable, methods) {
        if (base)
            Object.setPrototypeOf(proto, base);
        protos[name] = proto;
        properties.forEach(function (name, i) {
            define(proto, name, {
                get: function () { return this.__n.get(name); },
                set: function (value) { this.__n.set(name, value); },
                enumerable: true
            });
        });
        methods.forEach(function (name) {
            define(proto, name, {
                value: function () { return this.__n.call(name, apply(Array.prototype.slice, arguments, [])); }
            });
        });
    }
    function instance(proto, native) {
        var object = create(proto);
        define(object, '__n', { value: native });
        return object;
    }
    function elements(list) {
        define(list, 'byName', { value: function (name) {
            for (var i = 0; i < list.length; ++i)
                if (list[i].__n.matchesName(String(name)))
                    return list[i];
            return null;
        } });
        define(list, 'byId', { value: function (id) {
            for (var i = 0; i < list.length; ++i)
                if (list[i].id === Number(id))
                    return list[i];
            return null;
        } });
        return list;
    }
    // A copy of a command's arguments made before the command runs: a getter in them runs now,
    // never while the command converts them. An object holding a native object (a wrapper, or
    // anything standing for one) becomes a plain wrapper of that object, whose reading runs no
    // code; dates and functions are kept as they are.
    function settled(value, copies) {
        if (value === null || typeof value !== 'object' || value instanceof Date)
            return value;
        var held = ownProperty(value, '__n');
        if (held !== undefined && 'value' in held && held.value !== null && typeof held.value === 'object') {
            var proto = protos[held.value.get('class')];
            return instance(proto === undefined ? null : proto, held.value);
        }
        if (copies.has(value))
            return copies.get(value);
        var copy = Array.isArray(value) ? [] : {};
        copies.set(value, copy);
        if (Array.isArray(value)) {
            for (var i = 0; i < value.length; ++i)
                copy[i] = settled(value[i], copies);
        } else {
            for (var key in value)
                define(copy, key, { value: settled(value[key], copies), enumerable: true, writable: true, configurable: true });
        }
        return copy;
    }
    function settle(value) { return settled(value, new Map()); }
    return { defineClass: defineClass, instance: instance, elements: elements, settle: settle };
})())JS";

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

// ScriptNative -------------------------------------------------------------------------------

ScriptNative::ScriptNative(ScriptEngine &engine, std::unique_ptr<ScriptObject> object)
    : m_engine(engine), m_object(std::move(object))
{
}

ScriptNative::~ScriptNative() = default;

namespace {

/// Runs `body`, making one undo step named `undoName` of what it changes, and turns every
/// failure into a script error.
template<typename F>
QJSValue bridged(ScriptEngine &engine, ScriptObject &object, const QString &undoName, F &&body)
{
    try {
        object.checkValid();
        ScriptUndoStep step(undoName.isEmpty() ? nullptr : object.undoManager(), undoName);
        return body();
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

QJSValue ScriptNative::get(const QString &name)
{
    return bridged(m_engine, *m_object, QString(), [&]() -> QJSValue {
        if (name == QLatin1String("class"))
            return m_object->scriptClass().name();
        const ScriptProperty *property = m_object->scriptClass().findProperty(name);
        if (!property)
            throw ScriptError(ScriptErrors::CannotHandle, tr("%1 has no property %2.").arg(m_object->scriptClass().name(), name));
        return property->get(*m_object, m_engine);
    });
}

void ScriptNative::set(const QString &name, const QJSValue &given)
{
    const ScriptProperty *property = m_object->scriptClass().findProperty(name);
    const std::optional<QJSValue> value = m_engine.settle(given);
    if (!value)
        return;
    bridged(m_engine, *m_object, property ? property->undoName : QString(), [&]() -> QJSValue {
        if (!property || !property->set)
            throw ScriptError(ScriptErrors::CannotHandle, tr("The property %1 of %2 cannot be set.")
                                                              .arg(name, m_object->scriptClass().name()));
        property->set(*m_object, m_engine, *value);
        return QJSValue();
    });
}

QJSValue ScriptNative::call(const QString &name, const QJSValue &given)
{
    const ScriptMethod *method = m_object->scriptClass().findMethod(name);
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
            QJSValue::TypeError, tr("missing argument: %1 takes %n argument(s)", nullptr, method->minimumArguments).arg(name));
        error.setProperty(QStringLiteral("number"), int(ScriptErrors::MissingValue));
        m_engine.js().throwError(error);
        return QJSValue();
    }
    return bridged(m_engine, *m_object, method ? method->undoName : QString(), [&]() -> QJSValue {
        if (!method)
            throw ScriptError(ScriptErrors::CannotHandle, tr("%1 has no command %2.").arg(m_object->scriptClass().name(), name));
        return method->call(*m_object, m_engine, list);
    });
}

bool ScriptNative::matchesName(const QString &name)
{
    return m_object->isValid() && m_object->matchesName(name);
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
    m_support = m_js.evaluate(QString::fromLatin1(SupportSource));
    Q_ASSERT(!m_support.isError());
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
        defineClass.call({scriptClass->name(), proto, base.isUndefined() ? QJSValue(QJSValue::NullValue) : base, properties,
                          QJSValue(), methods});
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

ScriptResult ScriptEngine::run(const QString &source, const QStringList &arguments, const QString &fileName)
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
    // Each run starts from fresh `app`, `document` and `portfolio`: whatever an earlier script
    // of the context did to them (replaced them, or destroyed what is behind them) stays its own.
    installGlobals();
    m_js.setInterrupted(false);
    std::atomic<bool> timedOut {false};
    QJSValue value;
    std::optional<ScriptError> conversionError;
    {
        Watchdog watchdog(m_js, m_timeLimit, timedOut);
        value = m_js.evaluate(source, fileName.isEmpty() ? QStringLiteral("script") : fileName);
        // The result is read while the time limit holds: its getters are the script's own code.
        if (!m_js.isInterrupted() && !value.isError()) {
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
                                        .arg(double(m_timeLimit.count()) / 1000.0)
                                  : tr("The script was cancelled.");
        return result;
    }
    if (value.isError()) {
        const QJSValue number = value.property(QStringLiteral("number"));
        result.number = number.isNumber() ? number.toInt() : int(ScriptErrors::ScriptFailed);
        result.message = value.property(QStringLiteral("message")).toString();
        const QJSValue line = value.property(QStringLiteral("lineNumber"));
        if (!number.isNumber() && line.isNumber())
            result.message = tr("%1 (line %2)").arg(value.toString()).arg(line.toInt());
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
    auto *native = new ScriptNative(*this, std::move(object));
    return m_support.property(QStringLiteral("instance")).call({proto, m_js.newQObject(native)});
}

QJSValue ScriptEngine::elements(std::vector<std::unique_ptr<ScriptObject>> objects)
{
    QJSValue list = m_js.newArray(quint32(objects.size()));
    quint32 index = 0;
    for (auto &object : objects)
        list.setProperty(index++, wrap(std::move(object)));
    return m_support.property(QStringLiteral("elements")).call({list});
}

ScriptObject *ScriptEngine::nativeOf(const QJSValue &value) const
{
    if (!value.isObject())
        return nullptr;
    auto *native = qobject_cast<ScriptNative *>(value.property(QStringLiteral("__n")).toQObject());
    return native ? &native->object() : nullptr;
}

ScriptObject *ScriptEngine::unwrap(const QJSValue &value) const
{
    // Commands unwrap each item of the lists they take: a script that ran out of time stops
    // here, however long its list.
    if (m_js.isInterrupted())
        throw ScriptError(ScriptErrors::Stopped, QString());
    ScriptObject *object = nativeOf(value);
    if (object)
        object->checkValid();
    return object;
}

std::optional<QJSValue> ScriptEngine::settle(const QJSValue &value)
{
    if (!value.isObject() || nativeOf(value))
        return value;
    const QJSValue settled = m_support.property(QStringLiteral("settle")).call({value});
    if (m_js.isInterrupted())
        return std::nullopt;
    if (settled.isError()) {
        // A getter in the arguments threw: the script gets its error back.
        m_js.throwError(settled);
        return std::nullopt;
    }
    return settled;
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
    if (ScriptObject *object = nativeOf(value)) {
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
