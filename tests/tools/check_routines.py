#!/usr/bin/env python3
"""Fails when a routine of the database resolves names by the caller's search path, or takes an advisory lock.

Every function and procedure in the `.sql` files sets `search_path` to `pg_catalog, public, pg_temp` (temporary
objects last), so that a login's temporary table, view or function never stands in for one of the program's; the
exception is a routine with a standard SQL body (`RETURN ...` or `BEGIN ATOMIC ... END`), whose names are bound when
it is created, whatever path is set when it is called, and which a query can fold into its own plan only while it
sets nothing. No routine takes, tries or releases an advisory lock (`pg_advisory_lock`, `pg_try_advisory_xact_lock`
and their kin), also through EXECUTE: such a lock is the server's own, which no login may take or hold, and the
engine queues its writers on rows of its own (`sp_ZajmijZamki`). Comments are not code.

With `--self-test` the checker runs its table of cases instead of a tree.
"""
import re
import sys

import planted_cases

CREATE = re.compile(r"\bCREATE\s+(?:OR\s+REPLACE\s+)?(?:FUNCTION|PROCEDURE)\s+([\w.\"]+)", re.IGNORECASE)
# Where the header ends: a dollar-quoted body, a quoted one, or a standard SQL body.
BODY = re.compile(r"\bAS\s+(\$\w*\$)|\bAS\s+'|\bRETURN\b|\bBEGIN\s+ATOMIC\b", re.IGNORECASE)
SEARCH_PATH = re.compile(r"\bSET\s+search_path\s*(?:=|\bTO\b)\s*pg_catalog\s*,\s*public\s*,\s*pg_temp\b(?!\s*,)",
                         re.IGNORECASE)
ADVISORY = re.compile(r"\bpg_(?:try_)?advisory_(?:xact_)?(?:un)?lock(?:_shared|_all)?\b", re.IGNORECASE)


def without_comments(text, strings=False):
    """The text with its comments blanked (line breaks kept), and with `strings` its quoted strings too."""
    out = list(text)
    i, n = 0, len(text)
    while i < n:
        if text.startswith("--", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
        elif text[i] == "'":
            end = i + 1
            while end < n and not (text[end] == "'" and not text.startswith("''", end)):
                end += 2 if text.startswith("''", end) else 1
            end = min(end + 1, n)
            if strings:
                # The quotes stay: a quoted body still shows where it starts.
                for k in range(i + 1, end - 1):
                    if out[k] != "\n":
                        out[k] = " "
            i = end
            continue
        else:
            i += 1
            continue
        for k in range(i, end):
            if out[k] != "\n":
                out[k] = " "
        i = end
    return "".join(out)


def routines(text):
    """(line, name, header, body, standard) of each routine the text creates."""
    # Routines are found in the code outside strings; a body is read with its strings, which EXECUTE may run.
    code, bare = without_comments(text), without_comments(text, strings=True)
    found = []
    for m in CREATE.finditer(bare):
        b = BODY.search(bare, m.end())
        if not b:
            continue
        header = bare[m.end() : b.start()]
        if b.group(1):
            end = code.find(b.group(1), b.end())
            body = code[b.end() : end if end >= 0 else len(code)]
        else:
            atomic = b.group(0).upper().startswith("BEGIN")
            end = code.find("END;", b.end()) if atomic else code.find(";\n", b.end())
            body = code[b.start() : end if end >= 0 else len(code)]
        standard = not b.group(0).upper().startswith("AS")
        found.append((code.count("\n", 0, m.start()) + 1, m.group(1), header, body, standard))
    return found


def faults(text):
    """(line, why) of each routine of the text that resolves names by the caller's path or takes an advisory lock."""
    bad = []
    for line, name, header, body, standard in routines(text):
        if not standard and not SEARCH_PATH.search(header):
            bad.append((line, f"{name} sets no search_path of pg_catalog, public, pg_temp"))
        if ADVISORY.search(body):
            bad.append((line, f"{name} takes an advisory lock"))
    return bad


def problems(root):
    return planted_cases.faults_in_tree(root, lambda rel, name: name.endswith(".sql"), faults)


PLPGSQL = ("CREATE OR REPLACE FUNCTION f(p integer)\nRETURNS void\nLANGUAGE plpgsql\n{setting}"
           "AS $$\nBEGIN\n{body}\nEND;\n$$;\n")
FIXED = "SET search_path = pg_catalog, public, pg_temp\n"

# Planted texts: (SQL, whether the checker refuses it).
CASES = [
    (PLPGSQL.format(setting=FIXED, body="    PERFORM 1;"), False),
    (PLPGSQL.format(setting="", body="    PERFORM 1;"), True),
    (PLPGSQL.format(setting="SET search_path = public, pg_catalog\n", body="    PERFORM 1;"), True),
    (PLPGSQL.format(setting="SET search_path = pg_catalog, public, pg_temp, x\n", body="    PERFORM 1;"), True),
    (PLPGSQL.format(setting="-- SET search_path = pg_catalog, public, pg_temp\n", body="    PERFORM 1;"), True),
    (PLPGSQL.format(setting="SECURITY DEFINER\nSET search_path TO pg_catalog, public, pg_temp\n",
                    body="    PERFORM 1;"), False),
    ("CREATE PROCEDURE p()\nLANGUAGE plpgsql\nAS $body$\nBEGIN\n    COMMIT;\nEND;\n$body$;\n", True),
    ("CREATE FUNCTION f(a numeric)\nRETURNS numeric\nLANGUAGE sql IMMUTABLE\nAS 'SELECT a';\n", True),
    # A standard SQL body is bound when it is created.
    ("CREATE OR REPLACE FUNCTION f(a numeric)\nRETURNS numeric\nLANGUAGE sql IMMUTABLE\n"
     "RETURN pg_catalog.round(a, 2);\n", False),
    ("CREATE FUNCTION f(a integer)\nRETURNS integer\nLANGUAGE sql\nBEGIN ATOMIC\n    SELECT a;\nEND;\n", False),
    # Advisory locks, taken, tried, released or built into EXECUTE, in any routine.
    (PLPGSQL.format(setting=FIXED, body="    PERFORM pg_advisory_xact_lock(hashtext('x'), p);"), True),
    (PLPGSQL.format(setting=FIXED, body="    IF NOT pg_try_advisory_xact_lock(1, p) THEN RETURN; END IF;"), True),
    (PLPGSQL.format(setting=FIXED, body="    PERFORM PG_ADVISORY_LOCK(p);\n    PERFORM pg_advisory_unlock(p);"), True),
    (PLPGSQL.format(setting=FIXED, body="    EXECUTE 'SELECT pg_advisory_lock_shared(' || p || ')';"), True),
    ("CREATE FUNCTION f(a bigint)\nRETURNS void\nLANGUAGE sql\nBEGIN ATOMIC\n"
     "    SELECT pg_advisory_xact_lock(a);\nEND;\n", True),
    (PLPGSQL.format(setting=FIXED, body="    -- once pg_advisory_xact_lock(p); now the rows of sp_ZajmijZamki\n"
                                         "    PERFORM sp_ZajmijZamki(ARRAY[p::bigint]);"), False),
    ("-- REVOKE EXECUTE ON FUNCTION pg_advisory_lock(bigint) FROM PUBLIC;\n"
     "REVOKE EXECUTE ON FUNCTION pg_advisory_lock(bigint) FROM PUBLIC;\n", False),
    # Comments and strings are not code: a routine named in them is none.
    ("-- CREATE FUNCTION f() AS $$ SELECT 1 $$\nCOMMENT ON TABLE t IS 'CREATE FUNCTION g() AS $$';\n", False),
]


def self_test():
    return planted_cases.judge_texts(CASES, faults)


if __name__ == "__main__":
    sys.exit(planted_cases.main(self_test, problems, "database"))
