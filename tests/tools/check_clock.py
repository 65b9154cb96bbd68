#!/usr/bin/env python3
"""Fails when program code reads the date or time past the program's clock.

Every reading of today's date, of the current time and of the work date goes through `Clock`, so that date rules
can be tested on fixed dates; only the clock itself asks the system. Each offending line is printed.
"""
import os
import re
import sys

DIRECT = re.compile(r"QDate::currentDate\s*\(|QDateTime::currentDateTime\s*\(|QTime::currentTime\s*\(")
WORK_DATE = re.compile(r"DataPracy\.isValid\(\)\s*\?")
CLOCK = "U_Globals.cpp"


def main(root):
    bad = []
    for folder, _, names in os.walk(root):
        for name in names:
            if not name.endswith((".cpp", ".h")) or name == CLOCK:
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8", errors="replace") as f:
                for n, line in enumerate(f, 1):
                    if DIRECT.search(line) or WORK_DATE.search(line):
                        bad.append(f"{os.path.relpath(path, root)}:{n}: {line.strip()}")
    for line in bad:
        print(line)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "src"))
