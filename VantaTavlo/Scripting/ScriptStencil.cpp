/*
 * Gives scripts the Stencil class, whose properties have getters only and work on the file path
 * alone until `document` or `portfolio` is asked for. Both go through ScriptStencil::document,
 * which reads the file through the engine's host and keeps the result, so the wrappers they make
 * share one document.
 */
#include "ScriptStencil.h"

#include "ScriptDocument.h"
#include "ScriptEngine.h"
#include "ScriptHost.h"

#include "Documents/VTAbstractDocument.h"

#include <Vanta/Error.h>

#include <QtCore/QFileInfo>
#include <QtCore/QUrl>

namespace {

using S = ScriptStencil;

ScriptClass makeClass()
{
    ScriptClass c(QStringLiteral("Stencil"), nullptr);
    c.property<S>(QStringLiteral("path"), [](S &s, ScriptEngine &) { return QJSValue(s.path()); });
    c.property<S>(QStringLiteral("url"), [](S &s, ScriptEngine &) { return QJSValue(QUrl::fromLocalFile(s.path()).toString()); });
    c.property<S>(QStringLiteral("name"), [](S &s, ScriptEngine &) { return QJSValue(s.name()); });
    // The stencil as a document of its own (not among the open documents), or null when the
    // file cannot be read; the stencil object keeps it.
    c.property<S>(QStringLiteral("document"), [](S &s, ScriptEngine &e) -> QJSValue {
        const auto document = s.document(e);
        return document ? e.wrap(std::make_unique<ScriptDocument>(document)) : QJSValue(QJSValue::NullValue);
    });
    c.property<S>(QStringLiteral("portfolio"), [](S &s, ScriptEngine &e) -> QJSValue {
        const auto document = s.document(e);
        return document ? e.wrap(std::make_unique<ScriptPortfolio>(document)) : QJSValue(QJSValue::NullValue);
    });
    return c;
}

} // namespace

const ScriptClass &ScriptStencil::classInfo()
{
    // Built on the first call and then shared by all stencils, as the reference handed out has to
    // stay valid.
    static const ScriptClass scriptClass = makeClass();
    return scriptClass;
}

QJsonObject ScriptStencil::describe() const
{
    QJsonObject description = ScriptObject::describe();
    description.insert(QStringLiteral("name"), name());
    description.insert(QStringLiteral("path"), m_path);
    return description;
}

QString ScriptStencil::name() const
{
    return QFileInfo(m_path).completeBaseName();
}

std::shared_ptr<VTAbstractDocument> ScriptStencil::document(ScriptEngine &engine)
{
    if (!m_read) {
        // Set before reading, so that a file that could not be read is not tried again: later
        // calls on this object answer null even if the file has appeared since.
        m_read = true;
        Error error;
        m_document = engine.host().readDocument(m_path, &error);
        if (m_document)
            engine.keepAlive(m_document);
    }
    return m_document;
}
