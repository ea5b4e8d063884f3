#pragma once
// The application's help, opened at a topic anchor ("anchor:palette-units-scale") by the help
// buttons of the palettes. The application hands in its viewer as it starts; without one, the
// help says which topic was asked for and that no help book is installed.

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QString>

#include <functional>

class HelpButton;
class QWidget;

namespace ApplicationHelp {

using Presenter = std::function<void(const QString &anchor, QWidget *from)>;

/// Replaces the viewer; an empty presenter brings the built-in note back.
TAVLOUI_EXPORT void setPresenter(Presenter presenter);
/// Says that no help book is installed, and which topic was asked for, over `from`'s window.
TAVLOUI_EXPORT void showMissingHelp(const QString &anchor, QWidget *from);
/// Shows the help at `anchor`, over `from`'s window.
TAVLOUI_EXPORT void show(const QString &anchor, QWidget *from);
/// A round help button that shows the help at `anchor`.
TAVLOUI_EXPORT HelpButton *button(const QString &anchor, QWidget *parent);

} // namespace ApplicationHelp
