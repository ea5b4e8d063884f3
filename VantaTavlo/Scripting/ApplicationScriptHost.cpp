#include "ApplicationScriptHost.h"

#include "ScriptError.h"

#include "Documents/DocumentErrors.h"
#include "Documents/VTAbstractDocument.h"
#include "Documents/VTDocumentController.h"
#include "Shell/TemplatePicker.h"
#include "Shell/URLSchemeHandler.h"
#include "Stencils/Library/StencilResourceGroup.h"
#include "Stencils/Library/StencilResourceManager.h"
#include "Window/DocumentWindows.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>

#include <Vanta/Error.h>

namespace {

QString titleOf(const TemplateChoice &choice)
{
    return choice.group.isEmpty() ? choice.name : choice.group + QLatin1Char('/') + choice.name;
}

/// False with `error` set when `path` cannot hold a document: a device, a pipe, or a folder that is
/// no document package (none of its own type, and no document's contents in it). What does not
/// exist is left to the controller to report.
bool mayHoldDocument(const QString &path, Error *error)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isFile())
        return true;
    if (info.isDir() && (!info.suffix().isEmpty() || QFileInfo(QDir(path).filePath(QStringLiteral("data.plist"))).isFile()))
        return true;
    return setError(error, Error(DocumentErrors::Domain, DocumentErrors::FileReadUnknown,
                                 Scripting::tr("%1 is not a document.").arg(path)));
}

} // namespace

std::vector<std::shared_ptr<VTAbstractDocument>> ApplicationScriptHost::documents() const
{
    std::vector<std::shared_ptr<VTAbstractDocument>> result;
    const auto front = m_documents.topmostDocument();
    if (front)
        result.push_back(front);
    for (const auto &document : m_documents.documents())
        if (document != front)
            result.push_back(document);
    return result;
}

std::shared_ptr<VTAbstractDocument> ApplicationScriptHost::openDocument(const QString &path, Error *error)
{
    if (!mayHoldDocument(path, error))
        return nullptr;
    return m_documents.openDocument(path, m_windows != nullptr, error);
}

std::shared_ptr<VTAbstractDocument> ApplicationScriptHost::readDocument(const QString &path, Error *error)
{
    if (!mayHoldDocument(path, error))
        return nullptr;
    const QString type = m_documents.typeForContentsOfURL(path, error);
    return type.isEmpty() ? nullptr : m_documents.makeDocumentWithContentsOfURL(path, type, error);
}

std::shared_ptr<VTAbstractDocument> ApplicationScriptHost::newDocument(const QString &templatePath, Error *error)
{
    return m_documents.newDocumentFromTemplate(templatePath, error);
}

void ApplicationScriptHost::discardDocument(const std::shared_ptr<VTAbstractDocument> &document)
{
    m_documents.closeDocument(document);
}

bool ApplicationScriptHost::openURL(const QUrl &url, Error *error)
{
    return m_urls.openURL(url, Scripting::tr("a script"), error);
}

QList<TavloWindowController *> ApplicationScriptHost::windows(const VTAbstractDocument &document) const
{
    return m_windows ? m_windows->controllersFor(&document) : QList<TavloWindowController *>();
}

QStringList ApplicationScriptHost::availableTemplates() const
{
    QStringList titles;
    for (const TemplateChoice &choice : TemplatePickerSource().templates())
        titles << titleOf(choice);
    return titles;
}

QString ApplicationScriptHost::templatePath(const QString &title) const
{
    for (const TemplateChoice &choice : TemplatePickerSource().templates())
        if (titleOf(choice) == title || choice.name == title)
            return choice.path;
    return QString();
}

QStringList ApplicationScriptHost::localStencils() const
{
    QStringList paths;
    for (const auto &group : StencilResourceManager::shared().localStencils())
        for (const QString &url : group->allStencilURLs())
            paths << (url.contains(QLatin1String("://")) ? QUrl(url).toLocalFile() : url);
    return paths;
}
