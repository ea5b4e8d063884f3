#pragma once
// Where stencils, templates and diagram styles are saved: only into the user's resource
// folders (and their sub-folders) and the linked folders. This is the logic of the
// save-location panel; the panel itself shows its labels and folders and calls `save`.
//
// A save writes the new file completely before anything is replaced or removed; the original
// of a move goes to the trash only after the new file was written.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QList>
#include <QtCore/QString>

class Error;
class VTAbstractDocument;

class VANTATAVLOAPP_EXPORT SaveLocation
{
public:
    /// The user default listing linked resource folders (paths).
    static inline const QString LinkedFoldersKey = QStringLiteral("ResourceFolders");

    struct Labels
    {
        QString title;       ///< "Save as: " or "Move as: "
        QString saveButton;  ///< "Save" or "Move and Edit"
        QString abortButton; ///< "Don't Save" or "Edit Original"
        QString cancelButton;///< "Cancel" or "Edit in Place"
        bool showsPaneLabel = false;
        bool showsAbortButton = true;
        bool isMove = false;
    };

    struct Folder
    {
        QString title;
        QString path;
        int indentation = 0;
        bool linked = false;
    };

    /// Whether the document is a stencil, template or diagram style.
    static bool isResourceDocument(const VTAbstractDocument &document);
    /// The user's folder for the document's kind, created when missing; empty (without error)
    /// for other documents, empty with `error` when it cannot be created.
    static QString saveDirectory(const VTAbstractDocument &document, Error *error);
    static Labels labelsFor(const VTAbstractDocument &document, bool isOpening);
    /// The save folder, its sub-folders (resource packages skipped) and the linked folders.
    static QList<Folder> foldersFor(const VTAbstractDocument &document);
    /// The native type a move writes for the document's type (foreign stencils and templates
    /// become native ones).
    static QString typeForMove(const QString &type);

    /// Saves the document as `name` into `folder`. An existing item there fails with
    /// VantaErrors::FileExists unless `replace`. A move puts the original in the trash
    /// once the new file is written.
    static bool save(VTAbstractDocument &document, const QString &folder, const QString &name, bool replace,
                     Error *error);
    /// "Edit in Place": a document whose file is no native kind becomes untitled.
    static void cancel(VTAbstractDocument &document);
};
