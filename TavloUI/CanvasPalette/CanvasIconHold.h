#pragma once
// A hold on the pictures of one canvas (and of its layers) while a run of changes goes on, as
// arrow-key nudges one after another: the canvas's icons collect the changes as ever and draw
// them a batch after the last hold on the canvas is let go. Main thread only.

#include <TavloUI/TavloUIExport.h>

class VTModel;

class TAVLOUI_EXPORT CanvasIconHold
{
public:
    /// Holds nothing.
    CanvasIconHold() = default;
    explicit CanvasIconHold(const VTModel &canvas);
    ~CanvasIconHold();
    CanvasIconHold(CanvasIconHold &&other) noexcept;
    CanvasIconHold &operator=(CanvasIconHold &&other) noexcept;
    CanvasIconHold(const CanvasIconHold &) = delete;
    CanvasIconHold &operator=(const CanvasIconHold &) = delete;

    bool isHolding() const { return m_canvas != nullptr; }
    /// Whether any hold is on `canvas`.
    static bool isHeld(const VTModel *canvas);

private:
    void release();

    const VTModel *m_canvas = nullptr;
};
