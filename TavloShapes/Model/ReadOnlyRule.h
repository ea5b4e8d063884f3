#pragma once
// A read-only document refuses every change, whoever asks for it (a palette, a sidebar row, a
// menu, a drop, a script): the document stays as it was and no undo step is left.
//
// The rule stands where every change passes. Each change registers its undo with the
// document's undo manager right after it is made (the registrations of Graphic, VTModel, the
// canvas settings and the text styles): there takeBack() undoes a refused change on the spot
// and registers nothing, also while registration is off for the live preview of a gesture
// (beginPreview()), but not for the application's own changes (loading, upkeep); what knows
// only the undo manager it registers with (a text style) finds its document by that manager. What changes the structure (graphics, layers and
// canvases added, removed or moved), the document's canvas styles and page setup, and the
// commands (CommandSupport::runCommand) ask refuses() before they start, so they never begin.
// Each refusal is counted and announced (RefusedChangeNotification, sender the portfolio): a
// window says why nothing happened, a script fails with refusalMessage().

#include <TavloShapes/TavloShapesExport.h>

#include <QtCore/QString>

#include <functional>

class UndoManager;
class VTPortfolio;

namespace ReadOnlyRule {

/// Posted by the portfolio of a read-only document for each refused change. No user info.
inline constexpr const char *RefusedChangeNotification = "DocumentRefusedChangeNotification";
/// Posted by the portfolio when its document became read-only or writable (saved under a new
/// name); its windows follow. No user info.
inline constexpr const char *ReadOnlyDidChangeNotification = "DocumentReadOnlyDidChangeNotification";

/// Whether `portfolio` (null: a graphic or canvas outside any document) takes no change now.
/// A refusal is counted and announced: ask only for a change about to be made.
[[nodiscard]] TAVLOSHAPES_EXPORT bool refuses(const VTPortfolio *portfolio);

/// When `portfolio` refuses, runs `undo` at once (with the rule and undo registration
/// suspended), so the change it reverses does not stay, and answers true: the caller then
/// registers nothing. Otherwise answers false; also while the document's undo registration is
/// off other than for a preview.
TAVLOSHAPES_EXPORT bool takeBack(const VTPortfolio *portfolio, const std::function<void()> &undo);

/// The same for a change that registers its undo with `manager`: refused when `manager` is
/// the undo manager of a read-only document.
TAVLOSHAPES_EXPORT bool takeBack(const UndoManager *manager, const std::function<void()> &undo);

/// Turns undo registration of `manager` off (and on again) for the live preview of a gesture,
/// whose end records one step: the changes made meanwhile are a person's edits still, which a
/// read-only document refuses, unlike those made with registration plainly off (loading, the
/// application's own upkeep). Main thread only.
TAVLOSHAPES_EXPORT void beginPreview(UndoManager *manager);
TAVLOSHAPES_EXPORT void endPreview(UndoManager *manager);

/// Kept by VTPortfolio (made and destroyed): the documents takeBack() by undo manager looks in.
TAVLOSHAPES_EXPORT void documentComes(const VTPortfolio *portfolio);
TAVLOSHAPES_EXPORT void documentGoes(const VTPortfolio *portfolio);

/// The text a refusal is shown with.
TAVLOSHAPES_EXPORT QString refusalMessage();

/// How many changes were refused so far in this process.
TAVLOSHAPES_EXPORT quint64 refusalCount();

/// Tells whether a change was refused while it lived (a script's call, a gesture).
class RefusalWatch
{
public:
    RefusalWatch() : m_start(refusalCount()) {}
    bool refused() const { return refusalCount() != m_start; }

private:
    quint64 m_start;
};

} // namespace ReadOnlyRule
