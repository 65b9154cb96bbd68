#!/usr/bin/env python3
"""Fails when a catch block in the source tree swallows an error without a trace.

A catch-all block (`catch (...)`) must pass the error on (`throw`), show it (`HandleException`), write it to the
exception handler's log (`LogCaughtError`, or `RunOptional` in place of the block), or keep it for later
(`std::current_exception()`). A block that catches a named type must at least do something with it: an empty one
is a swallow too. The handler's own unit is exempt: its catch-alls feed the record it writes.
"""
import os
import re
import sys

CATCH = re.compile(r"catch\s*\(([^()]*)\)\s*\{")
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.DOTALL)
ACCEPTED = ("throw", "HandleException(", "LogCaughtError(", "current_exception()")
EXEMPT = {"U_SysExceptions.cpp"}


def block_body(text, start):
    depth = 1
    i = start
    while depth and i < len(text):
        if text[i] == "{":
            depth += 1
        elif text[i] == "}":
            depth -= 1
        i += 1
    return text[start : i - 1]


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "src")
    root = os.path.abspath(root)
    faults = []
    for folder, _, names in os.walk(root):
        for name in sorted(names):
            if not name.endswith((".h", ".cpp")) or name in EXEMPT:
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            for match in CATCH.finditer(text):
                body = block_body(text, match.end())
                line = text.count("\n", 0, match.start()) + 1
                where = f"{os.path.relpath(path, root)}:{line}"
                if match.group(1).strip() == "...":
                    if not any(word in body for word in ACCEPTED):
                        faults.append(f"{where}: catch (...) without a trace")
                elif not COMMENT.sub("", body).strip():
                    faults.append(f"{where}: empty catch ({match.group(1).strip()})")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} catch block(s) swallow errors in {root}")
        return 1
    print(f"every catch block in {root} leaves a trace")
    return 0


if __name__ == "__main__":
    sys.exit(main())
