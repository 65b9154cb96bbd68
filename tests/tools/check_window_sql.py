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
    return planted_cases.faults_in_tree(root, lambda rel, name: name.endswith((".cpp", ".h")) and window_file(rel),
                                        statements_in, "SQL text in a window")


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
    return planted_cases.main(lambda: planted_cases.judge_trees(CASES, problems), problems)


if __name__ == "__main__":
    sys.exit(main())
