#pragma once
// The Open panel of the File menu. Documents stored as folders (packages such as a document
// holding its images, or the foreign folder formats an importer reads) are chosen like files:
// double-clicking one opens it instead of going into it. A plain folder is looked into with a
// double-click and chosen with Open, for the importers that read whole folders.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloUI/Controls/FileOrFolderDialog.h>

class TavloAppDelegate;

class VANTATAVLOAPP_EXPORT OpenPanel : public FileOrFolderDialog
{
    Q_OBJECT

public:
    explicit OpenPanel(QWidget *parent = nullptr);

    /// Shows the panel for File > Open: what is chosen opens through `delegate`, and the
    /// delegate knows the panel is up until it closes.
    static OpenPanel *begin(TavloAppDelegate &delegate);

    /// Whether `path` is a folder that is a document of its own (its extension names a
    /// package type), not a folder to look into.
    static bool isPackage(const QString &path);

private:
    void directoryWasEntered(const QString &directory);
};
