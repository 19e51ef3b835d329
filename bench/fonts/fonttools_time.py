#!/usr/bin/python3
"""Times fontTools reading the names and code page ranges of the given fonts; prints the total."""

import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "fontinstaller", "tools"))
from fonttools_names import describe  # noqa: E402

start = time.perf_counter()
for path in sys.argv[1:]:
    describe(path)
print(f"{len(sys.argv) - 1} fonts in {time.perf_counter() - start:.3f} s")
