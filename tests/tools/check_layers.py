#!/usr/bin/env python3
"""Fails when a lower layer of the source tree includes a header of a higher one.

The folders under src stand on floors in the order the program is built. A file may include the headers of its own
folder and of any folder on a lower floor; never one on its own floor beside it or above it. main.cpp, on top, may
include anything. Each offending include line is printed, as is a header name that two folders both hold (an
include of it would resolve by the include path's order, not by the floor). A header of a widget-free base/ folder
above core names no widget either: a hook that hands over or opens a window is declared in its subsystem's gui/.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)

# The floors, bottom first; folders on one floor are independent of each other.
FLOORS = [
    ["core"],
    ["controls"],
    ["masterdata", "windows"],
    ["stock"],
    ["sales", "printing"],
    ["exchange", "production"],
    ["orders", "statements"],
]

# Folders under src, each with the folders its files may include from (besides their own).
LAYERS = {
    folder: [lower for below in FLOORS[:floor] for lower in below]
    for floor, folders in enumerate(FLOORS)
    for folder in folders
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


WIDGET = re.compile(r"\bQ(Widget|Dialog|MainWindow)\b")


def widgets_in_base(root):
    """Lines of base/ headers above core that name a widget."""
    found = []
    for top in sorted(os.listdir(root)):
        base = os.path.join(root, top, "base")
        if top == "core" or not os.path.isdir(base):
            continue
        for folder, _, names in os.walk(base):
            for name in sorted(names):
                if not name.endswith(".h"):
                    continue
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        if WIDGET.search(line.split("//")[0]):
                            found.append(f"{os.path.relpath(path, root)}:{number} names a widget in a widget-free folder")
    return found


def main(root):
    owner = headers_by_folder(root)
    bad = [f"{name} stands in {', '.join(sorted(tops))}" for name, tops in sorted(owner.items()) if len(tops) > 1]
    unknown = [top for top in os.listdir(root) if os.path.isdir(os.path.join(root, top)) and top not in LAYERS]
    bad += [f"the folder {top} stands on no floor" for top in sorted(unknown)]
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
    bad += widgets_in_base(root)
    for line in bad:
        print(line)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "src"))
