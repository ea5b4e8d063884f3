#pragma once
// The application's resources (templates and stencils): the user's folders for them, the
// folders of the installation, the type identifiers of each resource type, unique names in a
// folder and the import of a stencil into the user's folder.
//
// Folders follow the XDG base directories: the user's own under the writable application data
// folder ("Templates", "Stencils", "Scripts"), the installation's under every XDG data folder and the
// "share/vantatavlo" folder beside the executable. Moving the resources of older versions out
// of another platform's application containers has no counterpart here and is not done.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QString>
#include <QtCore/QStringList>

class Error;

/// The resource types of the resource manager.
enum class ResourceType { Templates = 1, Stencils = 2 };

class VANTATAVLOAPP_EXPORT ResourceFolders
{
public:
    static inline const QString ApplicationTemplatesName = QStringLiteral("Templates");
    static inline const QString ApplicationStencilsName = QStringLiteral("InternalStencils");

    /// Replaces the user's resource root (tests); empty returns to the XDG data folder.
    static void setUserRootForTesting(const QString &folder);
    /// Replaces the installation's data folders (tests); empty returns to the defaults.
    static void setInstalledRootsForTesting(const QStringList &folders);

    /// The user's application data folder the resource folders live in.
    static QString userRoot();
    static QString templatesURL();
    static QString stencilsURL();
    /// The user's scripts folder, whose scripts are the automation plug-ins.
    static QString scriptsURL();
    /// The user's folder of a type, or empty for an unknown type (as an int from outside).
    static QString URLForResourceType(int type);

    /// The installation's data folders, in search order.
    static QStringList installedRoots();
    /// Every existing installation folder named `name` ("Templates", "Shapes" ...).
    static QStringList installedFolders(const QString &name);
    static QStringList internalStencilsURLs() { return installedFolders(ApplicationStencilsName); }

    static QStringList nativeTemplateUTIs();
    static QStringList nativeStencilUTIs();
    static QStringList templateUTIs();
    static QStringList stencilUTIs();
    /// The six native stencil, template and diagram-style identifiers.
    static QStringList supportedUTIs();
    /// By type; empty for other types.
    static QStringList UTIsForResourceType(int type);
    static QStringList nativeUTIsForResourceType(int type);
    static QString defaultDocumentUTI();
    static bool utiConformsToTemplateUTI(const QString &identifier);

    /// Whether `path` lies in the user's template or stencil folder or an installed folder.
    static bool isResourceInKnownResourceLocation(const QString &path);

    /// `folder` joined with `name`, numbered "Name (2).ext" (or "Name (2)" for folders) until free.
    static QString uniqueURLInResourceFolder(const QString &folder, const QString &sourcePath, bool directory);

    /// A file name a downloaded or foreign name may be stored under: the last component,
    /// without separators; empty for ".", ".." or a name that has nothing left.
    static QString sanitizedFileName(const QString &name);

    /// Copies the stencil at `path` into the user's stencil folder under a free name. Answers
    /// the new path, or empty with `error` set when the copy failed.
    static QString moveStencilToContainer(const QString &path, Error *error);
};
