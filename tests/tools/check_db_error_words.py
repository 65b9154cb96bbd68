#!/usr/bin/env python3
"""Fails when code that catches a database error shows the server's own words to the user.

The server words its failures in English and for a developer ("canceling statement due to statement timeout",
"duplicate key value violates unique constraint ..."). A block that catches `EDatabaseError` and tells the user, a
protocol or a console line why reads the program's words through `DbErrorText(e)`, which gives the error table's
text for the server's failures and keeps a routine's own refusal as the routine words it; a block that catches one
of its bases (`std::exception`, `std::runtime_error`) reads `ErrorText(e)`, which does the same for a database error
and gives any other error's own text. The raw text (`e.message()`, `e.what()`) may still be tested (`.contains(...)`,
`.startsWith(...)`, `.isEmpty()`) or written to the log or the trace; the units that implement the words are exempt.

With `--self-test` the checker runs its table of cases instead of a source tree.
"""
import re
import sys

import cpp_text
import planted_cases
from check_caught_errors import block_body

# A database error may be caught as itself or as any of its bases.
CATCH = re.compile(r"catch\s*\(\s*(?:const\s+)?(?:[\w:]*::)?(?:EDatabaseError|exception|runtime_error)\s*(?:const\s*)?&\s*(\w+)"
                   r"\s*\)\s*\{")
EXEMPT = {"U_SysExceptions.cpp", "U_DbError.cpp"}
# Reading the raw text only to decide something is not showing it, nor is writing it to the log or the trace.
TESTED = re.compile(r"\s*\.\s*(?:contains|startsWith|endsWith|isEmpty)\s*\(")
LOGGED = re.compile(r"\b(?:Log\w*|Trace|qWarning|qDebug|qCritical)\s*\(")


def raw_words_in(text):
    """Line numbers where a caught database error's raw text is used for more than a test."""
    code = cpp_text.Source(text).code
    lines = []
    for m in CATCH.finditer(code):
        body = block_body(code, m.end())
        for use in re.finditer(rf"\b{m.group(1)}\s*\.\s*(?:message|what)\s*\(\s*\)", body):
            statement = body[max(body.rfind(";", 0, use.start()), body.rfind("{", 0, use.start())) + 1 : use.start()]
            if not TESTED.match(body, use.end()) and not LOGGED.search(statement):
                lines.append(code.count("\n", 0, m.end() + use.start()) + 1)
    return lines


def problems(root):
    return planted_cases.faults_in_tree(root, lambda rel, name: name.endswith((".cpp", ".h")) and name not in EXEMPT,
                                        raw_words_in, "the server's words shown; use DbErrorText or ErrorText")


# Planted texts: (code, whether the checker refuses it).
CASES = [
    ("try { f(); } catch (const EDatabaseError& e) { ShowError(e.message()); }", True),
    ("try { f(); } catch (const kalvero::EDatabaseError &err) { ShowError(QString::fromUtf8(err.what())); }", True),
    ("try { f(); } catch (EDatabaseError const& e) { why = e . message(); return false; }", True),
    ("try { f(); } catch (const EDatabaseError& e) { if (x) { item->setToolTip(0, e.message()); } }", True),
    ("try { f(); } catch (const EDatabaseError& e) { b[i] = e.message().isEmpty() ? \"?\" : e.message(); }", True),
    ("try { f(); } catch (const EDatabaseError& e) { ShowError(DbErrorText(e)); }", False),
    ("try { f(); } catch (const EDatabaseError& e) { if (!e.message().contains(\"X\")) throw; }", False),
    ("try { f(); } catch (const EDatabaseError& e) { // e.message() was shown here\n ShowError(DbErrorText(e)); }",
     False),
    ("try { f(); } catch (const std::exception& e) { ShowError(QString::fromUtf8(e.what())); }", True),
    ("try { f(); } catch (const std::runtime_error& ex) { r.detail = QString::fromUtf8(ex.what()); }", True),
    ("try { f(); } catch (const std::exception& e) { r.detail = ErrorText(e); }", False),
    ("try { f(); } catch (const std::exception& e) {\n Log().LogLocalError(QStringLiteral(\"x\"),\n"
     " QString::fromUtf8(e.what())); }", False),
    # A quote in a character literal opens no string that would hide the words.
    ("try { f(); } catch (const EDatabaseError& e) { ShowError(QLatin1Char('\"') + e.message() + "
     "QLatin1Char('\"')); }",
     True),
    ("try { f(); } catch (const EDatabaseError& e) { ShowError(QLatin1Char('\"') + DbErrorText(e) + "
     "QLatin1Char('\"')); }",
     False),
    ("try { f(); } catch (const EDatabaseError& /* why */ e) { ShowError(e.message()); }", True),
]

# Planted trees: (files, whether the checker refuses the tree). A header's inline code shows words too.
TREE_CASES = [
    ({"sales/gui/U_Okno.h": "inline QString f() { try { g(); } catch (const EDatabaseError& e) { return e.message(); } "
                            "return {}; }\n"}, True),
    ({"sales/gui/U_Okno.h": "inline QString f() { try { g(); } catch (const EDatabaseError& e) { "
                            "return DbErrorText(e); } return {}; }\n"}, False),
    ({"core/base/U_DbError.cpp": "QString f() { try { g(); } catch (const EDatabaseError& e) { return e.message(); } "
                                 "return {}; }\n"}, False),
]


def self_test():
    texts = planted_cases.judge_texts(CASES, raw_words_in)
    return planted_cases.judge_trees(TREE_CASES, problems) or texts


def main():
    return planted_cases.main(self_test, problems)


if __name__ == "__main__":
    sys.exit(main())
