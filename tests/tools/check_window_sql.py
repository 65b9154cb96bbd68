#!/usr/bin/env python3
"""Fails when window code holds SQL text.

Windows reach the database through their subsystem's typed unit (`U_<Subsystem>Db`), whose functions bind every
value and hand a window's statements out as text or `TBoundSql`; a window only passes them on. Window code is every
file of a `gui/` or `ui/` folder and of `src/windows`. A string literal that starts a statement (SELECT, INSERT,
UPDATE ... SET, DELETE FROM, WITH ... AS, CALL) is printed with its line; comments are not code.

With `--self-test` the checker runs its table of cases instead of a source tree.
"""
import os
import re
import sys

import planted_cases

LITERAL = re.compile(r'//[^\n]*|/\*.*?\*/|"((?:\\.|[^"\\\n])*)"', re.DOTALL)
STATEMENT = re.compile(
    r"^\s*(?:SELECT\s|INSERT\s+INTO\s|UPDATE\s+\w+\s+SET\s|DELETE\s+FROM\s|WITH\s+\w+\s+AS\s*\(|CALL\s+\w+\s*\()",
    re.IGNORECASE)


def window_file(relpath):
    parts = relpath.split(os.sep)
    return parts[0] == "windows" or "gui" in parts[:-1] or "ui" in parts[:-1]


def statements_in(text):
    """Numbers of the lines whose string literals start an SQL statement."""
    return [text.count("\n", 0, m.start()) + 1 for m in LITERAL.finditer(text)
            if m.group(1) is not None and STATEMENT.match(m.group(1))]


def problems(root):
    bad = []
    for folder, _, names in os.walk(root):
        for name in sorted(names):
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, root)
            if not name.endswith((".cpp", ".h")) or not window_file(rel):
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                bad += [f"{rel}:{n}: SQL text in a window" for n in statements_in(f.read())]
    return bad


# Planted trees: (files, whether the checker refuses the tree).
CASES = [
    ({"masterdata/gui/FU_A.cpp": 'ds->setSQL(QStringLiteral("select * from tslNormy"));\n'}, True),
    ({"windows/FU_B.cpp": 'c.exec(QStringLiteral("UPDATE tslMagazyn SET Nazwa = ?"), {n});\n'}, True),
    ({"stock/gui/FU_C.cpp": 'c.exec("  DELETE FROM tblDokTrans WHERE UID = ?");\n'}, True),
    ({"printing/ui/FU_D.cpp": 'q.setSQL(QStringLiteral("WITH x AS (SELECT 1) SELECT * FROM x"));\n'}, True),
    ({"statements/stock/gui/FU_E.cpp": 'c.exec(QStringLiteral("Insert into toolNotes VALUES (?)"));\n'}, True),
    ({"masterdata/base/U_MasterDataDb.cpp": 'return QStringLiteral("SELECT Nr_Mag FROM tslMagazyn");\n'}, False),
    ({"masterdata/gui/FU_A.cpp": '// "SELECT * FROM x" was read here once\nds->setSQL(NormyListaSql());\n'}, False),
    ({"masterdata/gui/FU_A.cpp": 'label->setText(QStringLiteral("Wybierz magazyn"));\nf(QStringLiteral("Select"));\n'}, False),
    ({"stock/gui/FU_C.cpp": 'caption(QStringLiteral("Aktualizacja cen"));\n'}, False),
]


def main():
    if sys.argv[1:] == ["--self-test"]:
        return planted_cases.judge_trees(CASES, problems)
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "src")
    bad = problems(root)
    for line in bad:
        print(line)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
