#pragma once
// Searching the text of a document window's document: the flat list of the document's texts
// (canvas after canvas, the texts of shared layers where a canvas first shows them), finding
// the next match of a pattern from the text being looked at, replacing every match with one
// undo step, and the toolbar's canvas search that selects the graphics whose text, notes,
// data or name contain a term.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QString>

#include <optional>
#include <vector>

class TextArea;
class TavloViewModel;
class UndoManager;
class VTModel;
class VTPortfolio;

/// What the find bar looks for; the replacement is used by Replace and Replace All.
struct VANTATAVLOAPP_EXPORT FindPattern
{
    QString text;
    QString replacement;
    bool caseSensitive = false;

    /// The first match in `string` within [from, to), or none (an empty pattern finds nothing).
    std::optional<std::pair<int, int>> findIn(const QString &string, int from, int to) const;
    /// The last match in `string` that ends at or before `to` and starts at or after `from`.
    std::optional<std::pair<int, int>> findLastIn(const QString &string, int from, int to) const;
};

/// One match: the text it is in, and where (start, length).
struct VANTATAVLOAPP_EXPORT TextMatch
{
    TextArea *text = nullptr;
    int location = 0;
    int length = 0;
};

/// Where a search starts: a text and the selection in it, or (without text) the first text of
/// the current canvas.
struct VANTATAVLOAPP_EXPORT TextPosition
{
    TextArea *text = nullptr;
    int selectionStart = 0;
    int selectionLength = 0;
};

namespace DocumentTextSearch {

/// The text as the person sees it: the editor's while it is being edited.
VANTATAVLOAPP_EXPORT QString liveText(const TextArea &text);

/// Every text of the document, canvas after canvas; `onlyEditable` leaves out the texts of
/// graphics that cannot be edited (locked, on a locked layer). Texts of a shared layer come
/// once, where the first canvas shows the layer.
VANTATAVLOAPP_EXPORT std::vector<TextArea *> allText(VTPortfolio &portfolio, bool onlyEditable);

/// The texts of `graphics` (groups looked into), in order; `onlyEditable` as for allText.
VANTATAVLOAPP_EXPORT std::vector<TextArea *> textOfGraphics(const GraphicList &graphics, bool onlyEditable);

/// The canvas to show a match in `text` on: its own canvas, or for a text on a shared layer
/// `current` when that shows the layer, else the first canvas that does.
VANTATAVLOAPP_EXPORT VTModel *canvasForText(VTPortfolio &portfolio, const TextArea &text, VTModel *current);

/// Where a walk through `texts` starts: the text looked at (none when it is not among them),
/// else the first text on `currentCanvas`, else the first text.
VANTATAVLOAPP_EXPORT std::optional<int> startIndex(const std::vector<TextArea *> &texts, const TextPosition &from,
                                                   VTModel *currentCanvas);

/// The next match after `from` (before it, backwards), going round the document's texts once;
/// within the text being looked at, the part before the selection comes last.
VANTATAVLOAPP_EXPORT std::optional<TextMatch> find(const std::vector<TextArea *> &texts, const FindPattern &pattern,
                                                   bool backwards, const TextPosition &from, VTModel *currentCanvas);

/// Replaces every match in `texts`: one undo step named "Replace All" (named so even when
/// nothing matched). Answers how many were replaced. The replacement is never searched again.
VANTATAVLOAPP_EXPORT int replaceAll(const std::vector<TextArea *> &texts, const FindPattern &pattern, UndoManager *undo);

/// Replaces one match (the one found last) and names the undo step "Replace".
VANTATAVLOAPP_EXPORT bool replace(const TextMatch &match, const QString &replacement, UndoManager *undo);

/// What the toolbar's canvas search looks in.
struct VANTATAVLOAPP_EXPORT SearchScopes
{
    bool name = true;
    bool notes = true;
    bool data = true;
    bool text = true;
    /// Flips the scope of a search option (1 name, 2 notes, 3 data, 4 text); false for another tag.
    bool toggle(int tag);
    bool isOn(int tag) const;
};

/// Whether a top-level graphic matches `term` in the scopes (case-insensitive; a group by the
/// texts of its members).
VANTATAVLOAPP_EXPORT bool graphicMatches(const Graphic &graphic, const QString &term, const SearchScopes &scopes);

/// On every selected canvas of `viewModel`: selects exactly the top-level graphics that match
/// (an empty term selects none); then shows the first selected canvas with a selection when
/// the current one has none.
VANTATAVLOAPP_EXPORT void searchCanvases(TavloViewModel &viewModel, const QString &term, const SearchScopes &scopes);

} // namespace DocumentTextSearch
