#!/usr/bin/env python3
"""Fails when a catch block in the source tree swallows an error without a trace.

A catch-all block (`catch (...)`) must pass the error on (`throw`), show it (`HandleException`), write it to the
exception handler's log (`LogCaughtError`, or `RunOptional` in place of the block), or keep it for later
(`std::current_exception()`). A block that catches a named type must at least do something with it: an empty one
is a swallow too, and so is one that catches a broad type (`std::exception`, a database error: anything the server
may raise) and only returns a value in its place without touching the error: `catch (const std::exception&)
{ return 0; }` tells the caller "none" when the database failed. The handler's own unit is exempt: its catch-alls
feed the record it writes.

With `--self-test` the checker runs its table of cases instead of a source tree.
"""
import os
import re
import sys

CATCH = re.compile(r"catch\s*\(([^()]*)\)\s*\{")
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.DOTALL)
ACCEPTED = ("throw", "HandleException(", "LogCaughtError(", "current_exception()")
EXEMPT = {"U_SysExceptions.cpp"}
# Types that stand for any failure, a database error among them.
BROAD = {"std::exception", "std::runtime_error", "EDatabaseError"}
DECLARATION = re.compile(r"^(?:const\s+)?([\w:]+)\s*[&*]?\s*(\w*)$")
ONLY_RETURN = re.compile(r"^return\b[^;]*;$")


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


def swallows(declaration, body):
    """Why the catch block swallows the error, or None when it leaves a trace."""
    code = " ".join(COMMENT.sub("", body).split())
    if declaration == "...":
        return None if any(word in body for word in ACCEPTED) else "catch (...) without a trace"
    if not code:
        return f"empty catch ({declaration})"
    parsed = DECLARATION.match(declaration)
    if parsed and parsed.group(1) in BROAD and ONLY_RETURN.match(code):
        name = parsed.group(2)
        if not name or not re.search(rf"\b{name}\b", code):
            return f"catch ({declaration}) returns a value in place of the error"
    return None


def check_text(text):
    """(line, reason) of every catch block of the text that swallows an error."""
    found = []
    for match in CATCH.finditer(text):
        reason = swallows(match.group(1).strip(), block_body(text, match.end()))
        if reason:
            found.append((text.count("\n", 0, match.start()) + 1, reason))
    return found


# (code, whether the checker refuses it)
CASES = [
    ("try { f(); } catch (const std::exception&) { return 0; }", True),
    ("try { f(); } catch (const EDatabaseError& e) { return {}; }", True),
    ("try { f(); } catch (std::exception&) { /* none */ return false; }", True),
    ("try { f(); } catch (...) { return 0; }", True),
    ("try { f(); } catch (const EConvertError&) { }", True),
    ("try { f(); } catch (const EDatabaseError& e) { return e.message(); }", False),
    ("try { f(); } catch (const std::exception&) { LogCaughtError(s, std::current_exception()); return 0; }", False),
    ("try { f(); } catch (const std::exception&) { ShowError(t); ok = false; }", False),
    ("try { f(); } catch (const EConvertError&) { return defaultValue; }", False),
    ("try { f(); } catch (...) { throw; }", False),
]


def self_test():
    wrong = [code for code, refused in CASES if bool(check_text(code)) != refused]
    for code in wrong:
        print(f"wrongly judged: {code}")
    if wrong:
        return 1
    print(f"{len(CASES)} cases judged as expected")
    return 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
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
            for line, reason in check_text(text):
                faults.append(f"{os.path.relpath(path, root)}:{line}: {reason}")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} catch block(s) swallow errors in {root}")
        return 1
    print(f"every catch block in {root} leaves a trace")
    return 0


if __name__ == "__main__":
    sys.exit(main())
