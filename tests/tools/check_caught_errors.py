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

import cpp_text
import planted_cases

CATCH = re.compile(r"catch\s*\(([^()]*)\)\s*\{")
# An attribute of the caught name ([[maybe_unused]]) says nothing of what the block does with the error.
ATTRIBUTE = re.compile(r"\[\[[^\]]*\]\]")
ACCEPTED = re.compile(r"\bthrow\b|\bHandleException\s*\(|\bLogCaughtError\s*\(|\bcurrent_exception\s*\(\s*\)")
EXEMPT = {"U_SysExceptions.cpp"}
# Types that stand for any failure, a database error among them, by their own name whatever namespace names them.
BROAD = {"exception", "runtime_error", "EDatabaseError"}
DECLARATION = re.compile(r"^([\w:]+)\s*[&*]*\s*(\w*)$")
ONLY_RETURN = re.compile(r"^return\b[^;]*;$")
# Statements that only silence a compiler about the error: they touch its name without doing anything with it.
SILENCING = re.compile(r"\bQ_UNUSED\s*\(\s*\w+\s*\)\s*;|\(\s*void\s*\)\s*\w+\s*;|\bstd::ignore\s*=\s*\w+\s*;")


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
    """Why the catch block swallows the error, or None when it leaves a trace. Both are code with comments and
    literals blanked (cpp_text): they say nothing of what a block does with the error."""
    declaration = " ".join(ATTRIBUTE.sub(" ", declaration).split())
    code = " ".join(body.split())
    if declaration == "...":
        return None if ACCEPTED.search(code) else "catch (...) without a trace"
    if not code:
        return f"empty catch ({declaration})"
    # "const T&", "T const&" and "volatile" say the same of the type.
    bare = " ".join(w for w in re.split(r"\s+", declaration.replace("&", " & ").replace("*", " * "))
                    if w not in ("const", "volatile"))
    parsed = DECLARATION.match(bare.replace(" & ", "&").replace(" &", "&").replace(" * ", "*").strip())
    code = " ".join(SILENCING.sub(" ", code).split())
    if parsed and parsed.group(1).split("::")[-1] in BROAD and ONLY_RETURN.match(code):
        name = parsed.group(2)
        if not name or not re.search(rf"\b{name}\b", code):
            return f"catch ({declaration}) returns a value in place of the error"
    return None


def check_text(text):
    """(line, reason) of every catch block of the text that swallows an error."""
    code = cpp_text.Source(text).code
    found = []
    for match in CATCH.finditer(code):
        reason = swallows(match.group(1).strip(), block_body(code, match.end()))
        if reason:
            found.append((code.count("\n", 0, match.start()) + 1, reason))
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
    ("try { f(); } catch (const db::EDatabaseError& e) { return 0; }", True),
    ("try { f(); } catch (const ::std::exception&) { return -1; }", True),
    ("try { f(); } catch (std::exception const& e) { return 0; }", True),
    ("try { f(); } catch (const std::exception& e) { Q_UNUSED(e); return 0; }", True),
    ("try { f(); } catch (const std::exception& e) { (void)e; return {}; }", True),
    ("try { f(); } catch (...) { // throw it away\n return 0; }", True),
    ("try { f(); } catch (...) { /* no throw here */ return false; }", True),
    ('try { f(); } catch (...) { log("throw"); }', True),
    ("try { f(); } catch (std::runtime_error const& e) { return e.what(); }", False),
    ("try { f(); } catch (const db::EDatabaseError& e) { Q_UNUSED(e); LogCaughtError(s, std::current_exception()); return 0; }", False),
    ("try { f(); } catch (...) { rethrowLater = std::current_exception(); }", False),
    # The name left out in a comment, or marked unused, is still a catch that only returns.
    ("try { f(); } catch (const std::exception& /*e*/) { return 0; }", True),
    ("try { f(); } catch (const EDatabaseError& /* e */) { return {}; }", True),
    ("try { f(); } catch ([[maybe_unused]] const std::exception& e) { return false; }", True),
    ("try { f(); } catch ([[maybe_unused]] const EDatabaseError& e) { LogCaughtError(s, std::current_exception()); "
     "return 0; }", False),
    # A quote or a brace in a character literal neither opens a string nor a block.
    ("try { f(); } catch (...) { s += QLatin1Char('\"'); log(\"throw\"); }", True),
    ("try { f(); } catch (...) { s += QLatin1Char('}'); throw; }", False),
    ("try { f(); } catch (...) { s += QLatin1Char('{'); return 0; }", True),
    ('try { f(); } catch (...) { log(R"(throw it)"); }', True),
]


def self_test():
    return planted_cases.judge_texts(CASES, check_text)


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
