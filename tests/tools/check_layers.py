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

import planted_cases

# Quoted and angle-bracket includes alike: a program header reached through the include path is still a program header.
INCLUDE = re.compile(r'^\s*#\s*include\s+["<]([^">]+)[">]', re.MULTILINE)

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


# A few widget classes, for a machine whose Qt headers cannot be found; the full list is read from QtWidgets itself.
KNOWN_WIDGETS = {"QWidget", "QDialog", "QMainWindow", "QLabel", "QMessageBox", "QLineEdit", "QPushButton",
                 "QTableView", "QApplication", "QMdiSubWindow", "QComboBox", "QCheckBox", "QAbstractItemView"}


def widget_classes():
    """Every class name QtWidgets declares (one header a class, named as the class), or the short list above."""
    import glob
    names = set(KNOWN_WIDGETS)
    for folder in glob.glob("/usr/include/*/qt6/QtWidgets") + glob.glob("/usr/include/qt6/QtWidgets"):
        names |= {n for n in os.listdir(folder) if n.startswith("Q") and "." not in n and n != "QtWidgets"}
    return names


def widget_pattern(names):
    """A name of a widget class, the widgets module's own header (QtWidgets/...), or a window's unit (FU_...)."""
    alternatives = "|".join(sorted(names, key=len, reverse=True))
    return re.compile(rf"\b(?:{alternatives})\b|\bQtWidgets\b|\bFU_\w+\.h\b")


WIDGET = widget_pattern(widget_classes())


def widget_lines(text):
    """Numbers of the lines of a header that name a widget, leaving comments out."""
    code = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), text, flags=re.DOTALL)
    return [n for n, line in enumerate(code.split("\n"), 1) if WIDGET.search(line.split("//")[0])]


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
                    for number in widget_lines(f.read()):
                        found.append(f"{os.path.relpath(path, root)}:{number} names a widget in a widget-free folder")
    return found


def problems(root):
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
    return bad


# Planted trees: (files, whether the checker refuses the tree). Every tree also holds core/base/U_Core.h,
# stock/gui/FU_Doc.h and windows/FU_Small.h.
CASES = [
    ({"core/base/U_A.cpp": '#include "FU_Doc.h"\n'}, True),
    ({"core/base/U_A.cpp": "#include <FU_Doc.h>\n"}, True),
    ({"core/gui/U_A.cpp": "#include  <FU_Small.h>\n"}, True),
    ({"masterdata/gui/FU_M.cpp": '#include "FU_Small.h"\n'}, True),
    ({"stock/base/U_B.h": "class B { QLabel* label; };\n"}, True),
    ({"stock/base/U_B.h": "#include <QMessageBox>\n"}, True),
    ({"stock/base/U_B.h": "#include <QtWidgets/QTableView>\n"}, True),
    ({"stock/base/U_B.h": "std::function<void(QWidget*)>& Hook();\n"}, True),
    ({"stock/base/U_B.h": '#include "FU_Doc.h"\n'}, True),
    ({"stock/base/U_B.h": "/* a dialog\n   QDialog shows it */\nint f();\n"}, False),
    ({"stock/base/U_B.h": "#include <QDate>\n// opens a QWidget elsewhere\nQString Name(QDate d);\n"}, False),
    ({"stock/gui/FU_E.h": '#include <QLabel>\n#include "U_Core.h"\n#include "FU_Small.h"\n'}, False),
    ({"core/base/U_A.cpp": '#include "U_Core.h"\n#include <QObject>\n'}, False),
    ({"sales/base/U_Core.h": "int g();\n"}, True),
    ({"misc/U_X.cpp": "int x;\n"}, True),
]


def self_test():
    base = {"core/base/U_Core.h": "int f();\n", "stock/gui/FU_Doc.h": "class D;\n", "windows/FU_Small.h": "class S;\n"}
    return planted_cases.judge_trees(CASES, problems, base)


def main(root):
    bad = problems(root)
    for line in bad:
        print(line)
    return 1 if bad else 0


if __name__ == "__main__":
    if sys.argv[1:] == ["--self-test"]:
        sys.exit(self_test())
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "src"))
