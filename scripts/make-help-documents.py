#!/usr/bin/env python3
"""Writes the Tutorial and Keyboard Shortcuts documents of resources/documents.

Both are plain native documents (XML property lists) of text boxes; run this script again
after changing the texts below, and commit what it writes.
"""
import os
import uuid
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "resources", "documents")

TUTORIAL = [
    ("Welcome to VantaTavlo", [
        "VantaTavlo draws diagrams: a document holds canvases, a canvas holds layers of graphics.",
        "File > New makes a document from your default template, or lets you pick a template.",
        "View > New Canvas adds a canvas to the front document.",
    ]),
    ("Saving your work", [
        "File > Save (Ctrl+S) writes the document; a new document asks where first.",
        "File > Save As (Ctrl+Shift+S) writes it somewhere else and goes on there.",
        "File > Duplicate (Ctrl+Alt+Shift+S) makes an untitled copy; File > Export (Ctrl+Shift+E) writes PDF, SVG, PNG and more.",
        "Changes are kept safe as you work: if VantaTavlo ends without saving, the next start offers to recover them.",
    ]),
    ("Folders and links", [
        "File > Connected Folders keeps the folders of your templates, stencils and linked documents.",
        "Links to documents in a connected folder still work after the folder moved to another computer.",
    ]),
]

SHORTCUTS = [
    ("File", [("New", "Ctrl+N"), ("Open", "Ctrl+O"), ("Save", "Ctrl+S"), ("Save As", "Ctrl+Shift+S"),
              ("Duplicate", "Ctrl+Alt+Shift+S"), ("Export", "Ctrl+Shift+E"), ("Print", "Ctrl+P"),
              ("Close", "Ctrl+W"), ("Quit", "Ctrl+Q")]),
    ("Edit", [("Undo", "Ctrl+Z"), ("Redo", "Ctrl+Shift+Z")]),
]


def rtf(text, size):
    body = text.replace("\\", "\\\\").replace("{", "\\{").replace("}", "\\}").replace("\n", "\\par\n")
    return "{\\rtf1\\ansi\\ansicpg1252\n{\\fonttbl\\f0\\fswiss\\fcharset0 Helvetica;}\n\\f0\\fs%d %s}" % (size * 2, body)


def box(identifier, x, y, width, height, text, size):
    return f"""				<dict>
					<key>Class</key>
					<string>ShapedGraphic</string>
					<key>ID</key>
					<integer>{identifier}</integer>
					<key>Bounds</key>
					<string>{{{{{x}, {y}}}, {{{width}, {height}}}}}</string>
					<key>Shape</key>
					<string>Rectangle</string>
					<key>Text</key>
					<dict>
						<key>Text</key>
						<string>{escape(rtf(text, size))}</string>
						<key>Alignment</key>
						<integer>0</integer>
					</dict>
				</dict>
"""


def sheet(number, title, boxes):
    return f"""		<dict>
			<key>SheetTitle</key>
			<string>{escape(title)}</string>
			<key>UniqueID</key>
			<integer>{number}</integer>
			<key>CanvasUUID</key>
			<string>{uuid.uuid5(uuid.NAMESPACE_URL, 'vantatavlo-help/' + title)}</string>
			<key>CanvasSize</key>
			<string>{{576, 733}}</string>
			<key>Layers</key>
			<array>
				<dict>
					<key>Name</key>
					<string>Layer 1</string>
					<key>LayerID</key>
					<integer>1</integer>
					<key>View</key>
					<true/>
					<key>Print</key>
					<true/>
				</dict>
			</array>
			<key>GraphicsList</key>
			<array>
{''.join(boxes)}			</array>
		</dict>
"""


def document(name, sheets):
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>DocumentVersion</key>
	<integer>18</integer>
	<key>Creator</key>
	<string>VantaTavlo</string>
	<key>UUID</key>
	<string>{str(uuid.uuid5(uuid.NAMESPACE_URL, 'vantatavlo-help/' + name)).upper()}</string>
	<key>Sheets</key>
	<array>
{''.join(sheets)}	</array>
</dict>
</plist>
"""


def text_sheets(pages, boxes_of):
    sheets = []
    for number, (title, lines) in enumerate(pages, start=1):
        sheets.append(sheet(number, title, boxes_of(title, lines)))
    return sheets


def tutorial_boxes(title, lines):
    boxes = [box(1, 36, 36, 504, 48, title, 24)]
    for index, line in enumerate(lines):
        boxes.append(box(index + 2, 36, 108 + index * 84, 504, 66, line, 14))
    return boxes


def shortcut_boxes(title, rows):
    boxes = [box(1, 36, 36, 504, 48, title, 24)]
    for index, (command, keys) in enumerate(rows):
        boxes.append(box(2 * index + 2, 36, 100 + index * 40, 300, 32, command, 14))
        boxes.append(box(2 * index + 3, 348, 100 + index * 40, 192, 32, keys, 14))
    return boxes


os.makedirs(OUT, exist_ok=True)
with open(os.path.join(OUT, "Tutorial.tavlo"), "w", encoding="utf-8") as out:
    out.write(document("Tutorial", text_sheets(TUTORIAL, tutorial_boxes)))
with open(os.path.join(OUT, "Keyboard Shortcuts.tavlo"), "w", encoding="utf-8") as out:
    out.write(document("Keyboard Shortcuts", text_sheets(SHORTCUTS, shortcut_boxes)))
