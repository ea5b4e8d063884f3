#pragma once
// Finding the user's custom theme documents: every theme file or package, at any depth, in
// the given folders (hidden items skipped), then the user's themes file (or, when that cannot
// be used, the file of the same name with the extension "tavlo").

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Document/GraphDocument.h>

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>
#include <vector>

struct VANTATAVLOAPP_EXPORT CustomThemeScan
{
    std::vector<std::unique_ptr<GraphDocument>> folderDocuments;
    std::unique_ptr<GraphDocument> userDocument;
    /// The files read, in the order of the documents (the user's file last).
    QStringList paths;
};

/// Whether `path` or a folder between it and `folder` is hidden (its name starts with ".").
VANTATAVLOAPP_EXPORT bool isHiddenInside(const QString &folder, const QString &path);

/// Unreadable files are skipped without a message.
VANTATAVLOAPP_EXPORT CustomThemeScan scanCustomThemes(const QStringList &folders, const QString &themesURL);
