#!/usr/bin/env python3
"""Writes the benchmark diagram as Dia's XML, the same diagram diagram.js makes in VantaTavlo:
boxes in a grid of COLUMNS columns, each with the text "Shape N", and a line from box 2N to
box 2N+1 glued to the facing sides of both.

Usage: generate-dia.py [--scale S] SHAPES COLUMNS CELL_W CELL_H BOX_W BOX_H FONT_PT OUT.dia
Lengths are in points. Dia measures in centimetres, and its PNG export draws 20 pixels to the
centimetre whatever it is asked (its --size serves another filter): the diagram is written at
0.05 cm to the point, so that Dia's PNG has a pixel for each point, as ours at 1x; with --scale,
at S times that, so that its PNG has S pixels to the point, as ours exported at that scale."""

import sys
from xml.sax.saxutils import escape

CM_PER_POINT = 0.05
LINE_WIDTH_PT = 1.0


scale = 1.0


def cm(points):
    return "%.4f" % (points * CM_PER_POINT * scale)


def box(out, index, x, y, width, height, font_pt):
    text = escape("Shape %d" % index)
    out.write(
        '<dia:object type="Flowchart - Box" version="0" id="O%d">'
        '<dia:attribute name="obj_pos"><dia:point val="%s,%s"/></dia:attribute>'
        '<dia:attribute name="elem_corner"><dia:point val="%s,%s"/></dia:attribute>'
        '<dia:attribute name="elem_width"><dia:real val="%s"/></dia:attribute>'
        '<dia:attribute name="elem_height"><dia:real val="%s"/></dia:attribute>'
        '<dia:attribute name="border_width"><dia:real val="%s"/></dia:attribute>'
        '<dia:attribute name="show_background"><dia:boolean val="true"/></dia:attribute>'
        '<dia:attribute name="padding"><dia:real val="0.05"/></dia:attribute>'
        '<dia:attribute name="text"><dia:composite type="text">'
        '<dia:attribute name="string"><dia:string>#%s#</dia:string></dia:attribute>'
        '<dia:attribute name="font"><dia:font family="sans" style="0" name="Helvetica"/></dia:attribute>'
        '<dia:attribute name="height"><dia:real val="%s"/></dia:attribute>'
        '<dia:attribute name="pos"><dia:point val="%s,%s"/></dia:attribute>'
        '<dia:attribute name="color"><dia:color val="#000000"/></dia:attribute>'
        '<dia:attribute name="alignment"><dia:enum val="1"/></dia:attribute>'
        '</dia:composite></dia:attribute>'
        '</dia:object>\n'
        % (index, cm(x), cm(y), cm(x), cm(y), cm(width), cm(height), cm(LINE_WIDTH_PT), text, cm(font_pt),
           cm(x + width / 2), cm(y + height / 2 + font_pt / 3)))


def line(out, ident, start, end, tail, head):
    # Connection points 8 and 7 of a flowchart box are the middles of its right and left sides.
    out.write(
        '<dia:object type="Standard - Line" version="0" id="O%d">'
        '<dia:attribute name="obj_pos"><dia:point val="%s,%s"/></dia:attribute>'
        '<dia:attribute name="conn_endpoints"><dia:point val="%s,%s"/><dia:point val="%s,%s"/></dia:attribute>'
        '<dia:attribute name="line_width"><dia:real val="%s"/></dia:attribute>'
        '<dia:connections><dia:connection handle="0" to="O%d" connection="8"/>'
        '<dia:connection handle="1" to="O%d" connection="7"/></dia:connections>'
        '</dia:object>\n'
        % (ident, cm(start[0]), cm(start[1]), cm(start[0]), cm(start[1]), cm(end[0]), cm(end[1]),
           cm(LINE_WIDTH_PT), tail, head))


def main():
    global scale
    argv = sys.argv[1:]
    if len(argv) > 1 and argv[0] == "--scale":
        scale = float(argv[1])
        argv = argv[2:]
    if len(argv) != 8:
        sys.exit(__doc__)
    shapes, columns = int(argv[0]), int(argv[1])
    cell_w, cell_h, box_w, box_h, font_pt = (float(v) for v in argv[2:7])
    corners = []
    with open(argv[7], "w", encoding="utf-8") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n'
                  '<dia:diagram xmlns:dia="http://www.lysator.liu.se/~alla/dia/">\n'
                  '<dia:layer name="Background" visible="true" active="true">\n')
        for i in range(shapes):
            x = (i % columns) * cell_w + (cell_w - box_w) / 2
            y = (i // columns) * cell_h + (cell_h - box_h) / 2
            corners.append((x, y))
            box(out, i, x, y, box_w, box_h, font_pt)
        for n in range(shapes // 2):
            (x0, y0), (x1, y1) = corners[2 * n], corners[2 * n + 1]
            line(out, shapes + n, (x0 + box_w, y0 + box_h / 2), (x1, y1 + box_h / 2), 2 * n, 2 * n + 1)
        out.write('</dia:layer>\n</dia:diagram>\n')


if __name__ == "__main__":
    main()
