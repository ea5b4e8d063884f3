#pragma once
// The document of the user's shared styles file, kept open for the life of the application by
// the styles loader. It is a drawing document in every respect but one: while it follows its
// file, a change of that file on disk (made by another process) posts StylesDidChange with the
// document as sender, so that its observers can reload.

#include "VTTavloDocument.h"

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QString>

#include <memory>

class Error;
class QFileSystemWatcher;

class VANTATAVLOAPP_EXPORT VTStylesDocument : public VTTavloDocument
{
public:
    VTStylesDocument();
    ~VTStylesDocument() override;

    /// The file read without giving its canvases a theme; null with `error` set on failure.
    static std::shared_ptr<VTStylesDocument> themelessDocumentWithContentsOfURL(const QString &path,
                                                                               const QString &type, Error *error);

    /// Starts following the document's file (a flat file or a package folder) on disk; a
    /// document without a file follows nothing. Calling it again follows the current file.
    void registerAsFilePresenter();
    void unregisterAsFilePresenter();
    bool isFilePresenter() const { return m_watcher != nullptr; }

    /// The presented file changed on disk: posts StylesDidChange with the document as sender.
    virtual void presentedItemDidChange();

private:
    void watchCurrentFile();

    std::unique_ptr<QFileSystemWatcher> m_watcher;
};
