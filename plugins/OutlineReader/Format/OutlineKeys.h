#pragma once
// The keys of the outline dictionary: the plain tree of maps and lists that the outliner XML
// reader makes and the outline builder turns into shapes and lines. Items' column values are
// plain strings; the looks of their texts travel beside them, one style dictionary a value.

namespace OutlineKeys {

inline constexpr const char *TLOutlineVersionKey = "Version";
inline constexpr const char *TLOutlineColumnsKey = "Columns";
inline constexpr const char *TLOutlineOutlineColumnKey = "OutlineColumn";
inline constexpr const char *TLOutlineNoteColumnKey = "NoteColumn";
inline constexpr const char *TLOutlineRootItemKey = "Root Item";
inline constexpr const char *TLOutlineColumnIdentifierKey = "Identifier";
inline constexpr const char *TLOutlineColumnTitleKey = "Title";
inline constexpr const char *TLOutlineColumnTypeKey = "Type";
inline constexpr const char *TLOutlineStyleKey = "Style";
inline constexpr const char *TLItemChildrenKey = "Children";
inline constexpr const char *TLItemColumnsKey = "Cols";
inline constexpr const char *TLItemNameKey = "Name";
inline constexpr const char *TLOutlineBackgroundColorKey = "BackgroundColor";

// Keys without a constant of their own in the exported set.
inline constexpr const char *FormatterKey = "Formatter";
inline constexpr const char *SummaryKey = "summary";
inline constexpr const char *RankKey = "rank";
inline constexpr const char *ParentIdKey = "parent-id";
/// Beside "Cols": each value's style values (OutlineStyle::propertyList), in the same order.
inline constexpr const char *TLItemColumnStylesKey = "ColStyles";

} // namespace OutlineKeys
