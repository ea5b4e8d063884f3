#!/usr/bin/env python3
"""generate.py OUT NODES: writes a random DAG (fixed seed) of NODES nodes, each with one to
three edges to later nodes, as DOT."""
import random
import sys

out, count = sys.argv[1], int(sys.argv[2])
rng = random.Random(count)
with open(out, "w") as f:
    f.write("digraph dag%d {\n" % count)
    for i in range(count - 1):
        for _ in range(rng.randint(1, 3)):
            j = rng.randint(i + 1, min(count - 1, i + 40))
            f.write("  n%d -> n%d;\n" % (i, j))
    f.write("}\n")
