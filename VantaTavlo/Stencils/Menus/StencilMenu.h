#pragma once
// The stencil palette's menus, built afresh each time one opens, with only the items that
// apply. Six sections make them up: information ("Get Info"), the commands on a stencil's
// sections (paste, undo and redo, new, rename and delete section, background), the display
// mode, favourites and the document's related stencils, the commands on a stencil file
// (rename, duplicate, move to the Trash, open in a palette of its own, edit as a document,
// show in the file manager) and the view options. The menus of the palette, of one stencil
// object and of one section assemble them; separators between sections are collapsed where a
// section adds nothing.
//
// Commands that destroy something ask first, through the StencilAlert of the palette area the
// menu was opened over. Every change of a stencil is a step of the stencil's own undo history
// and is saved at once.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include "StencilMenuEnvironment.h"

#include "Stencils/Library/StencilDomain.h"
#include "Stencils/Library/StencilSelection.h"

#include <TavloShapes/Document/StencilViewMode.h>

#include <QtCore/QStringList>

#include <optional>
#include <vector>

class Error;
class QMenu;
class QWidget;
class VTModel;

namespace StencilMenu {

inline const QString StencilViewModeKey = QStringLiteral("StencilViewMode");
inline const QString MatchingObjectsViewModeKey = QStringLiteral("MatchingObjectsStencilViewMode");
inline const QString ReferenceObjectsViewModeKey = QStringLiteral("ReferenceObjectsStencilViewMode");
inline const QString ReverseOrderKey = QStringLiteral("StencilListReversedOrder");
/// Posted on the default notification centre by the window's stencil data source (the
/// sender), with the stencil's path under "url"; that window's stencil outline shows it.
inline const QString ShowOriginalLocationNotification =
    QStringLiteral("com.vantaworks.VantaTavlo.StencilOutline.ShowOriginalLocation");

/// How a stencil command that failed says so: an alert made from the error, on the window of
/// `anchor` (the widget the command was chosen in).
VANTATAVLOAPP_EXPORT void showError(const Error &error, QWidget *anchor);

// What the sections read of the palette --------------------------------------------------------
/// The selected stencils (shared by every window).
VANTATAVLOAPP_EXPORT std::vector<StencilSelection> selectedStencils(const StencilMenuEnvironment &env);
VANTATAVLOAPP_EXPORT void setSelectedStencils(const StencilMenuEnvironment &env, const std::vector<StencilSelection> &stencils);
/// The files of the selected stencils, each once, in the selection's order.
VANTATAVLOAPP_EXPORT QStringList stencilURLs(const StencilMenuEnvironment &env);
/// The selected stencils that are loaded (their documents open).
VANTATAVLOAPP_EXPORT QStringList loadedStencils(const StencilMenuEnvironment &env);
VANTATAVLOAPP_EXPORT GraphicList selectedStencilGraphics(const StencilMenuEnvironment &env);
/// The source of the first selected stencil, `none` without one.
VANTATAVLOAPP_EXPORT StencilDomain selectedDomain(const StencilMenuEnvironment &env);
/// The view mode that applies to the selection: the search results' and the reference
/// objects' own, else the stencils'.
VANTATAVLOAPP_EXPORT VTStencilViewMode effectiveViewMode(const StencilMenuEnvironment &env);
VANTATAVLOAPP_EXPORT VTStencilViewMode stencilViewMode(const StencilMenuEnvironment &env);
VANTATAVLOAPP_EXPORT void setStencilViewMode(const StencilMenuEnvironment &env, VTStencilViewMode mode);

// The sections ---------------------------------------------------------------------------------
VANTATAVLOAPP_EXPORT void addInfoSection(QMenu &menu, const StencilMenuEnvironment &env);
VANTATAVLOAPP_EXPORT void addSectionCommands(QMenu &menu, const StencilMenuEnvironment &env, const QStringList &stencils,
                                             VTModel *model);
VANTATAVLOAPP_EXPORT void addDisplayModeSection(QMenu &menu, const StencilMenuEnvironment &env);
VANTATAVLOAPP_EXPORT void addMembershipSection(QMenu &menu, const StencilMenuEnvironment &env, const QStringList &stencils,
                                               const GraphicPtr &graphic);
VANTATAVLOAPP_EXPORT void addFileCommands(QMenu &menu, const StencilMenuEnvironment &env,
                                          const std::optional<QString> &stencil);
VANTATAVLOAPP_EXPORT void addViewOptions(QMenu &menu, const StencilMenuEnvironment &env);

// The menus ------------------------------------------------------------------------------------
/// The commands on the selected stencils as a whole (the palette's More menu, a stencil row).
VANTATAVLOAPP_EXPORT void addPaletteActions(QMenu &menu, const StencilMenuEnvironment &env, const QStringList &stencils);
/// The commands on one stencil object (and its canvas).
VANTATAVLOAPP_EXPORT void addObjectActions(QMenu &menu, const StencilMenuEnvironment &env, const QStringList &stencils,
                                           VTModel *model, const GraphicPtr &graphic);
/// The commands on one section of a stencil.
VANTATAVLOAPP_EXPORT void addModelActions(QMenu &menu, const StencilMenuEnvironment &env, const QStringList &stencils,
                                          VTModel *model, bool includeViewOptions);
/// "New Stencil" (beside `stencil`, else in the user's stencils folder) and "New Stencil Group".
VANTATAVLOAPP_EXPORT void addGroupActions(QMenu &menu, const StencilMenuEnvironment &env,
                                          const std::optional<QString> &stencil, bool disableNewStencilGroup);
/// The More menu: the object commands while stencil objects are selected, else the palette's.
VANTATAVLOAPP_EXPORT void fillMoreMenu(QMenu &menu, const StencilMenuEnvironment &env);

} // namespace StencilMenu
