#pragma once
// What scripts reach of the running application: the document controller's documents, the
// document windows (none when headless), the application's URLs through its URL handler (which
// asks before running or installing anything), the templates and the local stencils.

#include "ScriptHost.h"

#include <VantaTavloApp/VantaTavloAppExport.h>

class DocumentWindows;
class URLSchemeHandler;
class VTDocumentController;

class VANTATAVLOAPP_EXPORT ApplicationScriptHost : public ScriptHost
{
public:
    ApplicationScriptHost(VTDocumentController &documents, URLSchemeHandler &urls, DocumentWindows *windows = nullptr)
        : m_documents(documents), m_urls(urls), m_windows(windows) {}

    std::vector<std::shared_ptr<VTAbstractDocument>> documents() const override;
    std::shared_ptr<VTAbstractDocument> openDocument(const QString &path, Error *error) override;
    std::shared_ptr<VTAbstractDocument> readDocument(const QString &path, Error *error) override;
    std::shared_ptr<VTAbstractDocument> newDocument(const QString &templatePath, Error *error) override;
    void discardDocument(const std::shared_ptr<VTAbstractDocument> &document) override;
    bool openURL(const QUrl &url, Error *error) override;
    QList<TavloWindowController *> windows(const VTAbstractDocument &document) const override;
    QStringList availableTemplates() const override;
    QString templatePath(const QString &title) const override;
    QStringList localStencils() const override;

private:
    VTDocumentController &m_documents;
    URLSchemeHandler &m_urls;
    DocumentWindows *m_windows;
};
