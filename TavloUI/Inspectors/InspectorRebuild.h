#pragma once
// How a palette makes its rows again when what decides them changed: on a later turn of the
// event loop (the control that wrote the value must not be deleted inside its own commit), at
// most once however often it is asked meanwhile, and starting from an empty widget.

#include <TavloUI/TavloUIExport.h>

#include <functional>

class QWidget;

class TAVLOUI_EXPORT InspectorRebuild
{
public:
    /// Runs `rebuild` on `owner`'s next turn, unless a run is already waiting.
    void request(QWidget *owner, std::function<void()> rebuild);
    /// Deletes `owner`'s layout and child widgets.
    static void clear(QWidget &owner);

private:
    bool m_queued = false;
};
