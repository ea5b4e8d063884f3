#pragma once
// Adding, renaming and removing the user's colour lists, on the lists of ColorList.

#include "ColorList.h"

#include <TavloUI/TavloUIExport.h>

namespace ColorListServices {
/// Whether a new or renamed list may not take `name`: a list has it, or it is the name of
/// the favourites or of a shipped purpose list (lists are told apart by name).
TAVLOUI_EXPORT bool isNameTaken(const QString &name);
/// A new, empty, saved list under the first free name of "Unnamed", "Unnamed 1", "Unnamed 2"...
TAVLOUI_EXPORT ColorListPtr newList(Error *error = nullptr);
/// Renames and saves `list`; refuses (null) a blank name, a taken name (its own included)
/// and a list that is not editable.
TAVLOUI_EXPORT ColorListPtr rename(const ColorListPtr &list, const QString &name, Error *error = nullptr);
/// Whether the list of that name is one of the user's (editable) lists.
TAVLOUI_EXPORT bool isEditable(const QString &name);
/// Removes the user's list of that name and its file; false when there is none.
TAVLOUI_EXPORT bool deleteList(const QString &name);
/// Removes the list's file and posts "ColorListChanges" for it.
TAVLOUI_EXPORT void deleteList(const ColorListPtr &list);
/// Posts "ColorListChanges" (default centre) for a list made, renamed or deleted.
TAVLOUI_EXPORT void announceChange(const ColorListPtr &list);
} // namespace ColorListServices
