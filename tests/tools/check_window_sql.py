#!/usr/bin/env python3
"""Fails when window code holds SQL text.

Windows reach the database through their subsystem's typed unit (`U_<Subsystem>Db`), whose functions bind every
value and hand a window's statements out as text or `TBoundSql`; a window only passes them on. Window code is every
file of a `gui/` or `ui/` folder and of `src/windows`, and elsewhere a window's own unit (`FU_...`) and any file that
includes a widget (a class of Qt's widgets module, that module's headers or a window's unit), headers as well as
sources. A string literal's text that starts a statement is printed with its line: SELECT, INSERT INTO, UPDATE ...
SET (the table's name qualified, aliased or a placeholder), DELETE FROM, WITH [RECURSIVE] ... AS (, CALL, TRUNCATE,
MERGE INTO, VALUES (, LOCK, and CREATE, ALTER or DROP of a table, view, index, function, procedure, trigger, sequence
or type. Raw strings count, and so do literals written side by side or joined by `+` between their wrappers, read as
the one text they make; comments are not code.

With `--self-test` the checker runs its table of cases instead of a source tree.
"""
import os
import re
import sys

import cpp_text
import planted_cases
from check_layers import INCLUDE, WIDGET

OBJECT = r"(?:TABLE|VIEW|INDEX|FUNCTION|PROCEDURE|TRIGGER|SEQUENCE|TYPE)"
STATEMENT = re.compile(
    r"^\s*(?:SELECT\s|INSERT\s+INTO\s|UPDATE\s+(?:ONLY\s+)?[\w.\"%]+(?:\s+(?:AS\s+)?\w+)?\s+SET\s|DELETE\s+FROM\s"
    r"|WITH\s+(?:RECURSIVE\s+)?\w+\s*(?:\([^)]*\)\s*)?AS\s*(?:NOT\s+)?(?:MATERIALIZED\s*)?\(|CALL\s+[\w.]+\s*\("
    r"|TRUNCATE\s|MERGE\s+INTO\s|VALUES\s*\(|LOCK\s+(?:TABLE\s)?\w"
    r"|CREATE\s+(?:OR\s+REPLACE\s+)?(?:(?:TEMP|TEMPORARY|UNLOGGED|UNIQUE)\s+)?" + OBJECT + r"\s"
    r"|(?:ALTER|DROP)\s+" + OBJECT + r"\s)",
    re.IGNORECASE)


def window_file(relpath, text):
    parts = relpath.split(os.sep)
    if parts[0] == "windows" or "gui" in parts[:-1] or "ui" in parts[:-1] or parts[-1].startswith("FU_"):
        return True
    return any(WIDGET.search(included) for included in INCLUDE.findall(text))


def statements_in(text):
    """Numbers of the lines whose string literals start an SQL statement."""
    source = cpp_text.Source(text)
    return [source.line_of(start) for start, _, value in source.literals if STATEMENT.match(value)]


def problems(root):
    bad = []
    for folder, _, names in os.walk(root):
        for name in sorted(names):
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, root)
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            if window_file(rel, text):
                bad += [f"{rel}:{n}: SQL text in a window" for n in statements_in(text)]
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
    # A quote in a character literal opens no string that would swallow the statement's.
    ({"stock/gui/FU_C.cpp": "s += QLatin1Char('\"'); "
                            "ds->setSQL(QStringLiteral(\"SELECT * FROM tblKartOp\"));\n"}, True),
    # Raw strings, recursive queries, literals side by side or joined by +, qualified and aliased tables.
    ({"stock/gui/FU_C.cpp": 'c.execScript(QStringLiteral(R"(\n    SELECT 1;\n)"));\n'}, True),
    ({"stock/gui/FU_C.cpp": 'q(QStringLiteral(R"sql(UPDATE tslMagazyn SET Nazwa = ?)sql"));\n'}, True),
    ({"stock/gui/FU_C.cpp": 'q(QStringLiteral("WITH RECURSIVE g(n) AS (SELECT 1) SELECT n FROM g"));\n'}, True),
    ({"stock/gui/FU_C.cpp": 'q(QStringLiteral("UPDATE tslMagazyn "\n                 "SET Nazwa = ?"));\n'}, True),
    ({"stock/gui/FU_C.cpp": 'q(QStringLiteral("DELETE ") + QStringLiteral("FROM tslMagazyn"));\n'}, True),
    ({"stock/gui/FU_C.cpp": 'q(QStringLiteral("UPDATE public.tslMagazyn m SET Nazwa = ?"));\n'}, True),
    ({"stock/gui/FU_C.cpp": 'q(QStringLiteral("CREATE TEMP TABLE x (a int)"));\n'}, True),
    ({"stock/gui/FU_C.cpp": 'q(QStringLiteral("UPDATE %1 SET Nazwa = ?").arg(tabela));\n'}, True),
    ({"stock/gui/FU_C.cpp": 'label(QStringLiteral("Wybierz ") + nazwa + QStringLiteral(" SET"));\n'}, False),
    # A header of a window holds code too; so do the windows outside gui/ folders and the units that build them.
    ({"stock/gui/FU_C.h": 'inline QString Sql() { return QStringLiteral("SELECT 1"); }\n'}, True),
    ({"exchange/fk/FU_TranFK.cpp": 'c.exec(QStringLiteral("SELECT * FROM tblTransmisjaFK"));\n'}, True),
    ({"exchange/edi/U_EdiWindows.cpp": '#include <QLabel>\nc.exec(QStringLiteral("SELECT 1"));\n'}, True),
    ({"exchange/fk/U_FkWindows.cpp": '#include "FU_TranFK.h"\nc.exec(QStringLiteral("SELECT 1"));\n'}, True),
    ({"exchange/fk/U_TranFKDb.cpp": '#include <QDate>\nc.exec(QStringLiteral("SELECT 1"));\n'}, False),
]


def main():
    return planted_cases.main(lambda: planted_cases.judge_trees(CASES, problems), problems)


if __name__ == "__main__":
    sys.exit(main())
