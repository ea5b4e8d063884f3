#pragma once
// The string table of the DOT reader and the texts it reports; the English text is the key.

#include <Vanta/VFLocalization.h>

#include <QtCore/QString>
#include <QtCore/QStringList>

VF_STRING_TABLE(DotReader);

namespace DotMessages {
inline constexpr const char *ImportFailure = "Dot import failure";
inline constexpr const char *FailureDetails = "%@\n\nLine %lu: %@";
inline constexpr const char *ExpectingAttributeName = "Malformed attribute dictionary: expecting an attribute name.";
inline constexpr const char *ExpectingAttributeValue = "Malformed attribute dictionary: expecting an attribute value.";
inline constexpr const char *ExpectingAttachmentPoint = "Expecting attachment point after nodename and colon.";
inline constexpr const char *ExpectingSubgraph = "Expecting a subgraph after \"subgraph\" keyword.";
inline constexpr const char *BadBodyStart = "Graph nodes didn't start as expected.";
inline constexpr const char *BracketAfterSubgraph = "Unexpected left square bracket after subgraph definition.";
inline constexpr const char *ExpectingValueForKey = "Expecting value for key \"%@\".";
inline constexpr const char *UnexpectedToken = "Unexpected token while expecting statement.";
inline constexpr const char *BadGraphType =
    "Couldn't read graph type; found \"%@\" when expecting \"graph\" or \"digraph\".";
// Limits that keep hostile files from exhausting the stack or the memory.
inline constexpr const char *TooDeep = "The graph nests subgraphs more than %lu deep.";
inline constexpr const char *TooLarge = "The graph has more than %lu nodes, lines or subgraph members.";
inline constexpr const char *TooManyAttributeLists = "Node \"%@\" has more than %lu attribute lists.";
inline constexpr const char *TooLong = "The file is longer than %lu characters.";
// The layout step, which the user may cancel.
inline constexpr const char *LayingOut = "Laying out the graph…";
inline constexpr const char *Cancelled = "The import was cancelled.";
} // namespace DotMessages

/// Fills the "%@" and "%lu" placeholders of `format` with `arguments`, in order.
QString dotFormat(const QString &format, const QStringList &arguments);
