#pragma once
// The stencils a drawing document lists as its own (its related stencils), as the stencil
// palette shows them: the list stored in the front document, each entry found in the stencil
// library by its path or else by its file name (so a document made on another machine, or with
// a library that has moved since, still finds its stencils). Writing stores a list back into
// the front document, as a change of it that can be undone. Views follow the list through
// observeFrontDocumentStencils().
//
// Also the question asked before the document's symbols (its reference objects) are deleted
// from the palette: one sheet per symbol over the front window, saying whether placed copies of
// it will be detached.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <Vanta/NotificationToken.h>

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <map>
#include <vector>

class Graphic;
class StencilResourceManager;
class VTModel;
class VTPortfolio;

namespace DocumentStencils {

/// Stencil name (file name without extension) to the library's file of that name, and every
/// stencil file of the library.
struct LibraryNames
{
    std::map<QString, QString> byName;
    QStringList files;
    /// Refills both from the manager's groups: this device, built in, connected folders; a
    /// name met later wins.
    void rebuild(const StencilResourceManager &manager);
};

/// `stored` resolved against the library: by path, else by name (the names rebuilt at most once,
/// only for an entry not known); entries found nowhere are left out.
VANTATAVLOAPP_EXPORT QStringList resolve(const QStringList &stored, LibraryNames &names, const StencilResourceManager &manager);
/// The related stencils of `portfolio`, resolved against the application's library.
VANTATAVLOAPP_EXPORT QStringList read(const VTPortfolio &portfolio);
/// The front drawing document's portfolio, or null.
VANTATAVLOAPP_EXPORT VTPortfolio *frontPortfolio();
/// Stores `stencils` as the front document's related stencils (nothing without one).
VANTATAVLOAPP_EXPORT void write(const QStringList &stencils);
/// Calls `changed` whenever the front document's related stencils read otherwise: its list
/// changed (by any command, undo and redo included), or another document with another list came
/// to the front.
[[nodiscard]] VANTATAVLOAPP_EXPORT NotificationToken observeFrontDocumentStencils(std::function<void()> changed);

/// Asks, one sheet per symbol over the front window, before taking each of `symbols` out of
/// the reference-objects canvas `canvas`; each answer applies to its own symbol.
VANTATAVLOAPP_EXPORT void confirmDeleteReferenceSymbols(const std::vector<Graphic *> &symbols, VTModel &canvas);
/// The question's informative text for `symbol`.
VANTATAVLOAPP_EXPORT QString symbolDeletionMessage(const Graphic &symbol);
/// Takes the symbol with `uniqueID` out of the reference-objects canvas `canvas` as one undoable
/// step, its instances detached first (each keeps the look it shows). False when it is gone.
VANTATAVLOAPP_EXPORT bool deleteSymbol(VTModel &canvas, int uniqueID);

} // namespace DocumentStencils
