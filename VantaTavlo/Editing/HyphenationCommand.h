#pragma once
// Allow Hyphenation and Disallow Hyphenation: one switch for the texts of the graphic being
// typed in, else of the selected graphics (members of groups included). When any of them does
// not allow hyphenation the switch allows it for all; otherwise it disallows it for all.

#include <VantaTavloApp/VantaTavloAppExport.h>

class CommandContext;
class EditingHost;
struct CommandState;

namespace HyphenationCommand {

/// -1 when there is no text to act on, 1 when at least one text does not allow hyphenation,
/// 0 when all do. With `apply`, every text then allows hyphenation when the answer is 1 and
/// disallows it when it is 0, as one undo step.
VANTATAVLOAPP_EXPORT int allowHyphenation(EditingHost &host, bool apply);
/// "Allow Hyphenation" or "Disallow Hyphenation"; disabled without text.
VANTATAVLOAPP_EXPORT void validate(EditingHost &host, CommandState &state);

VANTATAVLOAPP_EXPORT void install(CommandContext &context, EditingHost &host);

} // namespace HyphenationCommand
