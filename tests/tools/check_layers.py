#!/usr/bin/env python3
"""Fails when a lower layer of the source tree includes a header of a higher one.

The core (src/core) is the bottom layer: its files may include only the core's own headers, never the controls
library, the windows built on it or any subsystem. Each offending include line is printed.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)

# Folders under src, each with the folders its files may include from (besides their own).
LAYERS = {
    "core": [],
}


def headers_by_folder(root):
    owner = {}
    for top in os.listdir(root):
        base = os.path.join(root, top)
        if not os.path.isdir(base):
            continue
        for folder, _, names in os.walk(base):
            for name in names:
                if name.endswith(".h"):
                    owner.setdefault(name, set()).add(top)
    return owner


def main(root):
    owner = headers_by_folder(root)
    bad = []
    for layer, allowed in LAYERS.items():
        permitted = set(allowed) | {layer}
        for folder, _, names in os.walk(os.path.join(root, layer)):
            for name in names:
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for included in INCLUDE.findall(text):
                    tops = owner.get(os.path.basename(included))
                    if tops and not tops & permitted:
                        bad.append(f'{os.path.relpath(path, root)} includes "{included}" of {", ".join(sorted(tops))}')
    for line in bad:
        print(line)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "src"))
