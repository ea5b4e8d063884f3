#!/usr/bin/env python3
"""generate.py OUT [SHAPES]: writes a Visio XML drawing with SHAPES boxes (default 30000) on
one page, each with a line of text, and a glued connector between each pair of neighbours."""
import sys

out, count = sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 30000
columns = 150
with open(out, "w", encoding="utf-8") as f:
    f.write('<?xml version="1.0" encoding="utf-8"?>\n<VisioDocument version="2003">\n')
    f.write('<Pages><Page ID="0" Name="Generated"><PageSheet><PageProps>'
            f'<PageWidth>{columns * 2}</PageWidth><PageHeight>{(count // columns + 1) * 2}</PageHeight>'
            '</PageProps></PageSheet><Shapes>\n')
    connects = []
    next_id = count + 1
    for i in range(count):
        x, y = (i % columns) * 2 + 1, (i // columns) * 2 + 1
        f.write(f'<Shape ID="{i + 1}" Type="Shape"><XForm><PinX>{x}</PinX><PinY>{y}</PinY><Width>1</Width>'
                '<Height>0.5</Height><LocPinX>0.5</LocPinX><LocPinY>0.25</LocPinY></XForm>'
                '<Fill><FillForegnd>#dde8ff</FillForegnd></Fill>'
                '<Geom><MoveTo><X>0</X><Y>0</Y></MoveTo><LineTo><X>1</X><Y>0</Y></LineTo><LineTo><X>1</X><Y>0.5</Y>'
                '</LineTo><LineTo><X>0</X><Y>0.5</Y></LineTo><LineTo><X>0</X><Y>0</Y></LineTo></Geom>'
                f'<Text>box {i}</Text></Shape>\n')
        if i % columns != columns - 1 and i + 1 < count and i % 3 == 0:
            c = next_id
            next_id += 1
            f.write(f'<Shape ID="{c}" Type="Shape"><XForm><PinX>{x + 1}</PinX><PinY>{y}</PinY><Width>1</Width>'
                    '<Height>0</Height><LocPinX>0.5</LocPinX><LocPinY>0</LocPinY></XForm><XForm1D>'
                    f'<BeginX>{x + 0.5}</BeginX><BeginY>{y}</BeginY><EndX>{x + 1.5}</EndX><EndY>{y}</EndY></XForm1D>'
                    '<Line><EndArrow>4</EndArrow></Line><Geom><MoveTo><X>0</X><Y>0</Y></MoveTo>'
                    '<LineTo><X>1</X><Y>0</Y></LineTo></Geom></Shape>\n')
            connects.append(f'<Connect FromSheet="{c}" FromCell="BeginX" ToSheet="{i + 1}" ToPart="3"/>'
                            f'<Connect FromSheet="{c}" FromCell="EndX" ToSheet="{i + 2}" ToPart="3"/>\n')
    f.write('</Shapes><Connects>\n')
    f.writelines(connects)
    f.write('</Connects></Page></Pages></VisioDocument>\n')
