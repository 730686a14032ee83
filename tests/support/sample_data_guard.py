#!/usr/bin/env python3
"""Guards the sample data folder during a test run.

  sample_data_guard.py snapshot DATA_DIR RECORD   writes a digest of every file
  sample_data_guard.py compare DATA_DIR RECORD    fails if any file changed,
                                                  appeared or disappeared
"""

import hashlib
import os
import sys


def digest(folder):
    lines = []
    for root, dirs, files in os.walk(folder):
        dirs.sort()
        for name in sorted(files):
            path = os.path.join(root, name)
            with open(path, "rb") as f:
                lines.append(f"{hashlib.sha256(f.read()).hexdigest()}  {os.path.relpath(path, folder)}")
    return lines


def main(argv):
    if len(argv) != 4 or argv[1] not in ("snapshot", "compare"):
        print(__doc__)
        return 2
    mode, folder, record = argv[1:]
    now = digest(folder)
    if mode == "snapshot":
        with open(record, "w", encoding="utf-8") as f:
            f.write("\n".join(now) + "\n")
        return 0
    with open(record, encoding="utf-8") as f:
        before = f.read().splitlines()
    changed = sorted({line.split("  ", 1)[1] for line in set(before) ^ set(now)})
    for name in changed:
        print("changed during the tests: " + name)
    return 1 if changed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
