#pragma once
// How the layout code reads and changes lines without depending on the line classes: the
// line classes install these functions once (at library start-up), tests install their own.
// Without them no graphic counts as a connecting line.

#include <TavloShapes/TavloShapesExport.h>

#include <QtCore/QList>
#include <QtCore/QPointF>

#include <functional>

class Graphic;

struct TAVLOSHAPES_EXPORT LayoutManagerLineAccess
{
    /// The graphic the line's tail (or head) is glued to, or null.
    std::function<Graphic *(const Graphic &line)> tail;
    std::function<Graphic *(const Graphic &line)> head;
    /// Glues the line's tail and head (either may be null). W
    std::function<void(Graphic &line, Graphic *tail, Graphic *head)> connect;
    /// Gives the line the route the layout found (canvas points, tail to head). W
    std::function<void(Graphic &line, const QList<QPointF> &points)> reroute;

    static const LayoutManagerLineAccess &current();
    static void install(LayoutManagerLineAccess access);
};
