#pragma once
// The small sheets of the colour lists: naming a new list, renaming a list, renaming a colour,
// and the confirmation before a list is deleted. Each is a window-modal dialog over the window
// the palette belongs to; it ends by itself, and a name that is empty or taken is refused with
// a message, keeping the sheet open for another. A sheet that has made a list says so, so the
// swatch lists can show it.

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QPoint>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>

class ColorInspectorViewModel;
class ColorList;
class Error;
class QDialog;
class QWidget;

namespace ColorListSheets {
/// Posted (default centre) when a sheet has made, renamed or deleted a list: the sender is
/// the list, the user info's "name" its name.
inline constexpr const char *ColorListChangesNotification = "ColorListChanges";

/// What runs when a sheet has ended, whatever its answer.
using Done = std::function<void()>;

/// "Provide a Name for this List": "Create" makes and saves an empty list of the typed name.
TAVLOUI_EXPORT QDialog *newList(QWidget *from, std::shared_ptr<ColorInspectorViewModel> model, Done done = {});
/// "Rename List": the list's colours go under the new name; the old file goes only once the new
/// one is written.
TAVLOUI_EXPORT QDialog *renameList(QWidget *from, std::shared_ptr<ColorList> list,
                                   std::shared_ptr<ColorInspectorViewModel> model, Done done = {});
/// "Rename Color": the colour keeps its place under the new name; a name another colour of the
/// list has is refused.
TAVLOUI_EXPORT QDialog *renameColor(QWidget *from, std::shared_ptr<ColorList> list, const QString &key,
                                    std::shared_ptr<ColorInspectorViewModel> model, Done done = {});
/// Tells the person a change to a list could not be saved: a tool tip at `where` (global;
/// the centre of `at` when none) with what failed and why.
TAVLOUI_EXPORT void reportNotSaved(QWidget *at, const Error &error, std::optional<QPoint> where = std::nullopt);
/// "Delete “name”?": "Delete" removes the list and its file.
TAVLOUI_EXPORT QDialog *confirmDeleteList(QWidget *from, std::shared_ptr<ColorList> list, Done done = {});
} // namespace ColorListSheets
