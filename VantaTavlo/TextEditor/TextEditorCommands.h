#pragma once
// The commands the canvas's text editor answers while a graphic's text is typed: inserting a
// text tag, raising, lowering or resetting the baseline of the selected characters, and
// handing them to the find bars.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <functional>

class CommandContext;
class GraphTextView;

namespace TextEditorCommands {

/// The editor typing the text of one of `graphics`, or null.
VANTATAVLOAPP_EXPORT GraphTextView *editorOf(const GraphicList &graphics);

/// Whether the tag named `tagString` can go into the text `editor` types.
VANTATAVLOAPP_EXPORT bool tagApplies(const GraphTextView &editor, const QString &tagString);
/// Inserts the tag named `tagString` at the editor's selection.
VANTATAVLOAPP_EXPORT void insertTag(GraphTextView &editor, const QString &tagString);
/// Adds the commands to `context`; `graphics` answers the front window's selected graphics.
VANTATAVLOAPP_EXPORT void install(CommandContext &context, std::function<GraphicList()> graphics);

} // namespace TextEditorCommands
