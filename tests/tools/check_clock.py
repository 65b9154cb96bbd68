#!/usr/bin/env python3
"""Fails when program code reads the date or time past the program's clock.

Every reading of today's date, of the current time and of the work date goes through `Clock`, so that date rules
can be tested on fixed dates; only the clock itself asks the system. A time measured between two moments takes a
monotonic timer (`QElapsedTimer`, `std::chrono::steady_clock`), which reads no date. Each offending line is printed.

With `--self-test` the checker runs its table of cases instead of a source tree.
"""
import os
import re
import sys

import cpp_text
import planted_cases

# A reading of the system's clock, called or named (its address handed on: `&QDateTime::currentDateTime`).
DIRECT = re.compile(
    r"\bQDate::currentDate\b"
    r"|\bQDateTime::current(?:DateTime|DateTimeUtc|MSecsSinceEpoch|SecsSinceEpoch)\b"
    r"|\bQTime::currentTime\b"
    r"|\b(?:system_clock|high_resolution_clock|utc_clock|file_clock)\s*::\s*now\b"
    r"|(?<![\w.>])(?:std::|::)?time\s*\(\s*(?:nullptr|NULL|0|&\s*\w+)?\s*\)"
    r"|(?<![\w.:>])(?:std::|::)?(?:gettimeofday|clock_gettime|localtime|localtime_r|gmtime|gmtime_r)\s*\("
    r"|(?<![\w.:>])(?:std::|::)(?:time|gettimeofday|clock_gettime|localtime|localtime_r|gmtime|gmtime_r)\b"
)
WORK_DATE = re.compile(r"DataPracy\.isValid\(\)\s*\?")
CLOCK = "U_Globals.cpp"


def offending_lines(text):
    """Numbers of the lines that read the date or time themselves (comments and string literals aside)."""
    code = cpp_text.Source(text).code
    return [n for n, line in enumerate(code.split("\n"), 1) if DIRECT.search(line) or WORK_DATE.search(line)]


# (code, whether the checker refuses it)
CASES = [
    ("QDate d = QDate::currentDate();", True),
    ("auto t = QDateTime::currentDateTime();", True),
    ("auto t = QDateTime::currentDateTimeUtc();", True),
    ("qint64 ms = QDateTime::currentMSecsSinceEpoch();", True),
    ("qint64 s = QDateTime::currentSecsSinceEpoch();", True),
    ("QTime t = QTime::currentTime();", True),
    ("auto n = std::chrono::system_clock::now();", True),
    ("auto n = std::chrono::high_resolution_clock :: now();", True),
    ("std::time_t t = std::time(nullptr);", True),
    ("time_t t = time(NULL);", True),
    ("struct tm* p = localtime(&t);", True),
    ("QDate d = g.DataPracy.isValid() ? g.DataPracy : x;", True),
    ("QDate d = Clock::today();", False),
    ("auto n = std::chrono::steady_clock::now();", False),
    ("QElapsedTimer t; t.start(); t.elapsed();", False),
    ("// QDate::currentDate() is never read here", False),
    ("/* QDateTime::currentDateTime()\n   was read here */ int x;", False),
    ('log("QTime::currentTime() is not used");', False),
    ("int lifetime(int x); int y = m.time(3); int z = run_time(2);", False),
    ("const QTime time(h, mi);", False),
    # The clock's reading handed on by its address is read all the same.
    ("std::function<QDateTime()> now = &QDateTime::currentDateTime;", True),
    ("QTimer::singleShot(0, [] { run(QDate::currentDate); });", True),
    ("auto read = &std::chrono::system_clock::now;", True),
    ("auto t = std::localtime;", True),
    ("struct tm* (*p)(const time_t*) = &::gmtime;", True),
    ("void setLine(const QString& time); const auto* p = &time; std::time_t t0 = 0;", False),
    # A quote in a character literal opens no string that would hide the reading.
    ("s = QLatin1Char('\"') + QDateTime::currentDateTime().toString() + QLatin1Char('\"');", True),
    ("s = QLatin1Char('\"') + Clock::now().toString() + QLatin1Char('\"');", False),
    ('log(R"(QDate::currentDate() is not read)");', False),
    ("bool b = m.currentDate() && d.currentTime; int n = 1'000;", False),
]


def self_test():
    return planted_cases.judge_texts(CASES, offending_lines)


def main(root):
    bad = []
    for folder, _, names in os.walk(root):
        for name in sorted(names):
            if not name.endswith((".cpp", ".h")) or name == CLOCK:
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            lines = text.split("\n")
            for n in offending_lines(text):
                bad.append(f"{os.path.relpath(path, root)}:{n}: {lines[n - 1].strip()}")
    for line in bad:
        print(line)
    return 1 if bad else 0


if __name__ == "__main__":
    if sys.argv[1:] == ["--self-test"]:
        sys.exit(self_test())
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "src"))
