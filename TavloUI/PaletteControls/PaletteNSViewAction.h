#pragma once
// The keyboard commands palette views and fields hand to their owners. The raw values are
// shared with the canvas view, which asks a focused palette view about Delete (3), Cut (8),
// Copy (9) and Paste (10).

#include <QtCore/QtGlobal>

#include <optional>

class QKeyEvent;

enum class PaletteNSViewAction : int {
    Tab = 0,
    Backtab = 1,
    Newline = 2,
    Delete = 3,
    MoveUp = 4,
    MoveDown = 5,
    MoveRight = 6,
    MoveLeft = 7,
    Cut = 8,
    Copy = 9,
    Paste = 10,
    Cancel = 11,
};

/// The action with the raw value, or nothing outside 0 to 11.
inline std::optional<PaletteNSViewAction> paletteNSViewActionFromRawValue(qint64 raw)
{
    if (raw < 0 || raw > 11)
        return std::nullopt;
    return static_cast<PaletteNSViewAction>(raw);
}

/// The editing command a key press stands for: Tab (also the indent command), Shift-Tab,
/// Return and Enter, Backspace, the four plain arrows and Escape. Other keys give nothing.
std::optional<PaletteNSViewAction> paletteNSViewActionForKey(const QKeyEvent &event);
