/*
 * Flattens a document's graphics into an ordered list of texts, then searches and replaces over
 * that list. allText or textOfGraphics builds the list, find walks it once round from a starting
 * position, and a match can then go to canvasForText for display or to replace for the edit. find
 * reads each text through liveText, so it sees the contents of an open editor. The canvas search
 * is separate: it tests top-level graphics and changes selections, not text.
 */
#include "DocumentTextSearch.h"

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Graphics/TextArea.h>
#include <TavloShapes/TextStyles/VSStyledTextView.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTLayerClone.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>

#include <TavloUI/ViewModel/TavloViewModel.h>

#include <Vanta/Plist.h>
#include <Vanta/UndoManager.h>

#include <QtCore/QCoreApplication>

#include <algorithm>
#include <set>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("UndoStrings", text);
}

/// The texts of `graphic` and, for a group, of its members, depth first.
void addText(Graphic &graphic, bool onlyEditable, std::vector<TextArea *> &texts)
{
    // A group adds no text of its own. With onlyEditable each member is judged by itself, so one
    // group can give some of its texts and hold back others.
    if (auto *group = dynamic_cast<Group *>(&graphic)) {
        for (const GraphicPtr &member : group->graphics())
            if (member)
                addText(*member, onlyEditable, texts);
        return;
    }
    if (auto *solid = dynamic_cast<SolidGraphic *>(&graphic)) {
        if (onlyEditable && !solid->isEditable())
            return;
        texts.push_back(solid->textArea());
    }
}

bool modelShowsLayer(const VTModel &model, const VTLayer *masterLayer)
{
    for (const auto &clone : model.layerClones())
        if (clone && clone->masterLayer().get() == masterLayer)
            return true;
    return false;
}

} // namespace

// Patterns --------------------------------------------------------------------------------------

std::optional<std::pair<int, int>> FindPattern::findIn(const QString &string, int from, int to) const
{
    if (text.isEmpty())
        return std::nullopt;
    from = std::max(from, 0);
    to = std::min<int>(to, int(string.size()));
    const Qt::CaseSensitivity sensitivity = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const qsizetype found = string.indexOf(text, from, sensitivity);
    // The first hit ends earliest, so if it runs past `to` no later one can fit: "ab" in "xxab"
    // with `to` 3 is found at 2, ends at 4 and is refused.
    if (found < 0 || found + text.size() > to)
        return std::nullopt;
    return std::pair {int(found), int(text.size())};
}

std::optional<std::pair<int, int>> FindPattern::findLastIn(const QString &string, int from, int to) const
{
    if (text.isEmpty())
        return std::nullopt;
    to = std::min<int>(to, int(string.size()));
    // A match may start no later than its own length before `to`: for "ab" in "abab" with `to` 3
    // that is 1, so the match at 0 is found and the one at 2, ending at 4, is not. With `from` at
    // 0 or more, the test below also stops a negative lastStart, which lastIndexOf would count
    // from the end of the string.
    const int lastStart = to - int(text.size());
    if (lastStart < from)
        return std::nullopt;
    const Qt::CaseSensitivity sensitivity = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const qsizetype found = string.lastIndexOf(text, lastStart, sensitivity);
    if (found < from)
        return std::nullopt;
    return std::pair {int(found), int(text.size())};
}

namespace DocumentTextSearch {

QString liveText(const TextArea &text)
{
    if (const VSStyledTextView *editor = text.personalEditor())
        return editor->contents().text();
    return text.contents().text();
}

std::vector<TextArea *> allText(VTPortfolio &portfolio, bool onlyEditable)
{
    std::vector<TextArea *> texts;
    // Several canvases can hold clones of one master layer; recording the master rather than the
    // clone is what lets its texts in once.
    std::set<const VTLayer *> sharedLayersSeen;
    for (const VTModelPtr &model : portfolio.models()) {
        if (!model)
            continue;
        for (const VTLayerPtr &layer : model->combinedLayers()) {
            if (!layer)
                continue;
            GraphicList graphics = layer->graphics();
            if (const auto *clone = dynamic_cast<const VTLayerClone *>(layer.get())) {
                const VTLayerPtr master = clone->masterLayer();
                if (!master || !sharedLayersSeen.insert(master.get()).second)
                    continue;
                graphics = clone->masterGraphics();
            }
            for (const GraphicPtr &graphic : graphics)
                if (graphic)
                    addText(*graphic, onlyEditable, texts);
        }
    }
    return texts;
}

std::vector<TextArea *> textOfGraphics(const GraphicList &graphics, bool onlyEditable)
{
    std::vector<TextArea *> texts;
    for (const GraphicPtr &graphic : graphics)
        if (graphic)
            addText(*graphic, onlyEditable, texts);
    return texts;
}

VTModel *canvasForText(VTPortfolio &portfolio, const TextArea &text, VTModel *current)
{
    const SolidGraphic *graphic = text.solidGraphic();
    const VTLayer *layer = graphic ? graphic->layer() : nullptr;
    VTModel *canvas = layer ? layer->model() : nullptr;
    // A text on an ordinary canvas is answered at once, as is one with no graphic, layer or model,
    // for which the answer is null. Only a text on a master model needs the search below for a
    // canvas with a clone of its layer.
    if (!canvas || !canvas->isMasterModel())
        return canvas;
    if (current && modelShowsLayer(*current, layer))
        return current;
    for (const VTModelPtr &model : portfolio.models())
        if (model && modelShowsLayer(*model, layer))
            return model.get();
    return current;
}

std::optional<int> startIndex(const std::vector<TextArea *> &texts, const TextPosition &from, VTModel *currentCanvas)
{
    if (from.text) {
        const auto found = std::find(texts.begin(), texts.end(), from.text);
        if (found == texts.end())
            return std::nullopt;
        return int(found - texts.begin());
    }
    // A text counts for the canvas only through its layer's own model, so texts on a shared layer
    // are passed over when that model is the master.
    for (size_t index = 0; index < texts.size(); ++index) {
        const SolidGraphic *graphic = texts[index]->solidGraphic();
        if (graphic && graphic->layer() && graphic->layer()->model() == currentCanvas)
            return int(index);
    }
    return 0;
}

std::optional<TextMatch> find(const std::vector<TextArea *> &texts, const FindPattern &pattern, bool backwards,
                              const TextPosition &from, VTModel *currentCanvas)
{
    const int n = int(texts.size());
    if (n == 0 || pattern.text.isEmpty())
        return std::nullopt;
    const std::optional<int> found = startIndex(texts, from, currentCanvas);
    if (!found)
        return std::nullopt; // the text looked at is not the document's: nothing to go on
    const int start = *found;
    auto search = [&](TextArea *text, int lower, int upper) -> std::optional<TextMatch> {
        const QString string = liveText(*text);
        const auto range = backwards ? pattern.findLastIn(string, lower, upper) : pattern.findIn(string, lower, upper);
        if (!range)
            return std::nullopt;
        return TextMatch {text, range->first, range->second};
    };
    TextArea *first = texts[size_t(start)];
    const int length = int(liveText(*first).size());
    // The round later closes with the range up to this end, selection included, so a selected
    // match that is the only one is found again: in "ab" with "ab" selected, the forward search
    // covers 2 to 2 first and 0 to 2 last.
    const int selectionEnd = from.selectionStart + from.selectionLength;
    // The text looked at: after (or before) its selection first.
    std::optional<TextMatch> match;
    if (from.text)
        match = backwards ? search(first, 0, from.selectionStart) : search(first, selectionEnd, length);
    else
        match = search(first, 0, length);
    if (match)
        return match;
    for (int step = 1; step < n; ++step) {
        // The added n keeps the index in range going backwards, since % keeps the sign in C++:
        // with n 3, start 0 and step 1, -1 % 3 is -1, plus 3 is 2, the last text. Steps 1 to n - 1
        // visit every other text once.
        const int index = ((backwards ? start - step : start + step) % n + n) % n;
        TextArea *text = texts[size_t(index)];
        if ((match = search(text, 0, int(liveText(*text).size()))))
            return match;
    }
    // Round the document: the rest of the text looked at.
    if (from.text)
        return backwards ? search(first, from.selectionStart, length) : search(first, 0, selectionEnd);
    return std::nullopt;
}

int replaceAll(const std::vector<TextArea *> &texts, const FindPattern &pattern, UndoManager *undo)
{
    if (undo)
        undo->beginUndoGrouping();
    int replaced = 0;
    for (TextArea *text : texts) {
        AttributedString contents = text->contents();
        const auto first = pattern.findIn(contents.text(), 0, contents.length());
        if (!first || first->second == 0)
            continue;
        std::optional<std::pair<int, int>> range = first;
        while (range && range->second > 0) {
            contents.replace(range->first, range->second, pattern.replacement);
            ++replaced;
            // Go on after what was put in, so it is not searched again.
            const int next = range->first + int(pattern.replacement.size());
            // Replacing "a" by "aa" in "aa": the first leaves "aaa" and goes on at 2, the second
            // leaves "aaaa" and would go on at 4, the length, so the loop ends with 2 replaced.
            if (next >= contents.length())
                break;
            range = pattern.findIn(contents.text(), next, contents.length());
        }
        text->setContents(contents);
    }
    if (undo) {
        undo->setActionName(tr("Replace All"));
        undo->endUndoGrouping();
    }
    return replaced;
}

bool replace(const TextMatch &match, const QString &replacement, UndoManager *undo)
{
    // The text may have changed since the match was found, so the range is checked against the
    // contents as they are now: a match at 4 of length 2 is refused in a text of length 5.
    if (!match.text || match.location < 0 || match.location + match.length > match.text->contents().length())
        return false;
    AttributedString contents = match.text->contents();
    contents.replace(match.location, match.length, replacement);
    if (undo)
        undo->beginUndoGrouping();
    match.text->setContents(contents);
    if (undo) {
        undo->setActionName(tr("Replace"));
        undo->endUndoGrouping();
    }
    return true;
}

// Canvas search -----------------------------------------------------------------------------------

bool SearchScopes::toggle(int tag)
{
    // The answer tells whether the tag was known, not whether the scope is now on, which isOn
    // gives.
    switch (tag) {
    case 1: name = !name; return true;
    case 2: notes = !notes; return true;
    case 3: data = !data; return true;
    case 4: text = !text; return true;
    default: return false;
    }
}

bool SearchScopes::isOn(int tag) const
{
    switch (tag) {
    case 1: return name;
    case 2: return notes;
    case 3: return data;
    case 4: return text;
    default: return false;
    }
}

bool graphicMatches(const Graphic &graphic, const QString &term, const SearchScopes &scopes)
{
    if (term.isEmpty())
        return false;
    auto contains = [&](const QString &string) { return !string.isEmpty() && string.contains(term, Qt::CaseInsensitive); };
    if (scopes.text) {
        std::vector<TextArea *> texts;
        // addText takes a mutable graphic, but the texts are only read here. Passing false brings
        // in locked texts as well, since selecting does not change them.
        addText(const_cast<Graphic &>(graphic), false, texts);
        for (TextArea *text : texts)
            if (contains(text->contents().text()))
                return true;
    }
    if (scopes.notes && contains(graphic.notes().plainText()))
        return true;
    // The user data is written out as one ASCII property list and searched as a string, so a term
    // can match keys and punctuation as well as values.
    if (scopes.data && !graphic.userData().isEmpty() && contains(QString::fromUtf8(PlistIO::write(Plist(graphic.userData()), PlistIO::Format::ASCII))))
        return true;
    return scopes.name && contains(graphic.graphicName());
}

void searchCanvases(TavloViewModel &viewModel, const QString &term, const SearchScopes &scopes)
{
    std::vector<VTModelPtr> canvases = viewModel.selectedCanvases();
    if (canvases.empty() && viewModel.currentModel())
        canvases.push_back(viewModel.currentModel()->shared_from_this());
    for (const VTModelPtr &canvas : canvases) {
        if (!canvas)
            continue;
        const VTSelectionPtr selection = viewModel.selectionForModel(canvas.get());
        if (!selection)
            continue;
        // Clearing and selecting are bracketed as one selection change. An empty term matches
        // nothing, so the canvas ends with nothing selected.
        selection->beginSelectionChange();
        selection->clearSelection();
        for (const GraphicPtr &graphic : canvas->graphics())
            if (graphic && graphicMatches(*graphic, term, scopes))
                selection->selectGraphic(graphic);
        selection->endSelectionChange();
    }
    // Show a canvas with something found when the current one has nothing.
    VTSelection *current = viewModel.currentSelection();
    // This looks at the selection, not at whether the current canvas was among those searched, so
    // an earlier selection there also keeps it in front.
    if (current && !current->selectedGraphics().empty())
        return;
    for (const VTModelPtr &canvas : canvases) {
        const VTSelectionPtr selection = canvas ? viewModel.selectionForModel(canvas.get()) : nullptr;
        if (selection && !selection->selectedGraphics().empty()) {
            viewModel.setCurrentModel(canvas.get());
            return;
        }
    }
}

} // namespace DocumentTextSearch
