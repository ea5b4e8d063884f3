#!/usr/bin/env python3
"""generate.py OUT [MEGABYTES]: writes an XML property list of about MEGABYTES (default 50) MB
shaped like a large drawing: many records with strings, numbers, dates, data and nesting.
The seed is fixed, so every run produces the same file."""
import datetime
import plistlib
import random
import sys

out = sys.argv[1]
target = int(sys.argv[2]) if len(sys.argv) > 2 else 50
rng = random.Random(20260102)
words = ["Shape", "Line", "Group", "Table", "fill", "stroke", "Bounds", "Text", "Notes", "layer",
         "Größe", "名前", "<tag>", "a&b", "Canvas", "Magnet", "Head", "Tail", "Class", "ID"]


def text(n):
    return " ".join(rng.choice(words) for _ in range(n))


def record(i):
    return {
        "Class": rng.choice(["ShapedGraphic", "LineGraphic", "Group", "TableGraphic"]),
        "ID": i,
        "Bounds": "{{%d, %d}, {%d, %d}}" % (rng.randint(0, 5000), rng.randint(0, 5000), rng.randint(1, 500), rng.randint(1, 500)),
        "Rotation": rng.uniform(-180, 180),
        "Text": {"Text": text(rng.randint(1, 12)), "Size": rng.randint(6, 72)},
        "Style": {"fill": {"Color": {"r": rng.random(), "g": rng.random(), "b": rng.random()}, "Draws": rng.random() < 0.5},
                  "stroke": {"Width": rng.choice([0.5, 1.0, 2.0]), "Pattern": rng.randint(0, 20)}},
        "Points": ["{%d, %d}" % (rng.randint(0, 9999), rng.randint(0, 9999)) for _ in range(rng.randint(0, 6))],
        "Modified": datetime.datetime(2020, 1, 1) + datetime.timedelta(seconds=rng.randint(0, 10**8)),
        "Big": rng.randint(-2**63, 2**63 - 1),
        "Thumb": bytes(rng.getrandbits(8) for _ in range(rng.randint(0, 48))),
    }


records = []
size = 0
i = 0
while size < target * 1024 * 1024:
    batch = [record(i + k) for k in range(2000)]
    i += 2000
    records.extend(batch)
    # The records sit three levels deeper in the document than in this estimate: more tabs.
    size += len(plistlib.dumps(batch)) * 10 // 9
with open(out, "wb") as f:
    plistlib.dump({"GraphDocumentVersion": 8, "Sheets": [{"SheetTitle": "Canvas 1", "GraphicsList": records}]}, f)
