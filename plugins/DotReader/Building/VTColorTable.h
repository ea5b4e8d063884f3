#pragma once
// The colour names a DOT file may use: Graphviz's X11 scheme, 652 names sorted in byte order.

#include <TavloShapes/Color/VTColor.h>

#include <QtCore/QString>

#include <optional>

class VTColorTable
{
public:
    static constexpr int EntryCount = 652;

    /// The opaque colour of `name` (exact case), or nothing for an unknown name.
    static std::optional<VTColor> colorForName(const QString &name);
};
