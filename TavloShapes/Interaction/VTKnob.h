#pragma once
// A handle of a selected graphic that the pointer can grab.

#include <TavloShapes/TavloShapesExport.h>

/// Frame handles are type 0, numbered 1-8 counter-clockwise from the top-left (1 top-left,
/// 2 left middle, 3 bottom-left, 4 bottom middle, 5 bottom-right, 6 right middle, 7 top-right,
/// 8 top middle); path points use types 1-3 (a point, its incoming and outgoing control
/// handle) numbered by the point's index; 105 is the rotation handle.
struct TAVLOSHAPES_EXPORT VTKnob
{
    enum Type { Frame = 0, PathPoint = 1, ControlIn = 2, ControlOut = 3, Move = 104, Rotation = 105 };
    static VTKnob knobWithNumber(int number, int type) { return {number, type}; }
    int knobNumber = 0;
    int knobType = 0;
    bool operator==(const VTKnob &) const = default;
};
