#pragma once
// What scripts reach of the running application: its documents, opening files and URLs, and
// the windows of a document. The shell gives the engine one over the document controller and
// the document windows; the headless runner gives one without windows.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <memory>
#include <vector>

class Error;
class TavloWindowController;
class VTAbstractDocument;
class VTExportSettings;

class VANTATAVLOAPP_EXPORT ScriptHost
{
public:
    virtual ~ScriptHost() = default;

    /// The open documents, front-most first.
    virtual std::vector<std::shared_ptr<VTAbstractDocument>> documents() const = 0;
    /// Opens (or finds open) the document at `path`; null with `error` on failure.
    virtual std::shared_ptr<VTAbstractDocument> openDocument(const QString &path, Error *error) = 0;
    /// Reads the file at `path` (a native document, or any type an import filter reads) into a
    /// document that is not opened; null with `error` on failure.
    virtual std::shared_ptr<VTAbstractDocument> readDocument(const QString &path, Error *error)
    {
        (void)path;
        (void)error;
        return nullptr;
    }
    /// Makes a new document, from the template at `templatePath` when one is given.
    virtual std::shared_ptr<VTAbstractDocument> newDocument(const QString &templatePath, Error *error) = 0;
    /// Closes a document a script made and must not keep (its properties failed), unsaved.
    virtual void discardDocument(const std::shared_ptr<VTAbstractDocument> &document) { (void)document; }
    /// Opens one of the application's URLs; false with `error` when it is not understood or
    /// not allowed.
    virtual bool openURL(const QUrl &url, Error *error) = 0;
    /// The document windows of `document`, front-most first (none without a display).
    virtual QList<TavloWindowController *> windows(const VTAbstractDocument &document) const
    {
        (void)document;
        return {};
    }
    /// The titles of the templates a new document can be made from.
    virtual QStringList availableTemplates() const { return {}; }
    /// The path of the template with `title`; empty when there is none.
    virtual QString templatePath(const QString &title) const { (void)title; return {}; }
    /// The stencil files on this device.
    virtual QStringList localStencils() const { return {}; }

    /// The export settings scripts keep in the application, across documents: none until a
    /// script sets them.
    const std::shared_ptr<VTExportSettings> &exportSettings() const { return m_exportSettings; }
    void setExportSettings(std::shared_ptr<VTExportSettings> settings) { m_exportSettings = std::move(settings); }

private:
    std::shared_ptr<VTExportSettings> m_exportSettings;
};
