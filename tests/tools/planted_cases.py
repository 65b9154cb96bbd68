"""The table of planted cases each source check runs with --self-test, so that its blind spots show as failures, and
the walk over the tree and the command line that the checks of one file at a time share."""
import os
import sys
import tempfile


def judge_trees(cases, problems, base=None):
    """Writes each case's files (with the base files) into a fresh tree, runs the check over it and compares its
    verdict with the case's; prints every case judged wrongly. Returns the exit code of the self-test."""
    wrong = []
    for files, refused in cases:
        with tempfile.TemporaryDirectory() as root:
            for path, text in {**(base or {}), **files}.items():
                os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                    f.write(text)
            if bool(problems(root)) != refused:
                wrong.append(files)
    return report(wrong, len(cases))


def judge_texts(cases, problems):
    """The same for a check that judges one text at a time."""
    return report([code for code, refused in cases if bool(problems(code)) != refused], len(cases))


def report(wrong, count):
    for case in wrong:
        print(f"wrongly judged: {case}")
    if wrong:
        return 1
    print(f"{count} cases judged as expected")
    return 0


def faults_in_tree(root, wanted, lines_in, what=""):
    """`path:line: what` for each line that lines_in(text) gives in the files below root that wanted(rel, name)
    picks; a line given as (line, why) names its own fault."""
    bad = []
    for folder, _, names in os.walk(root):
        for name in sorted(names):
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, root)
            if not wanted(rel, name):
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                for found in lines_in(f.read()):
                    n, why = found if isinstance(found, tuple) else (found, what)
                    bad.append(f"{rel}:{n}: {why}")
    return bad


def main(self_test, problems, default_root="src"):
    """A check's command line: --self-test runs its cases, else it prints what it refuses in the tree given (src by
    default) and fails when it refuses anything."""
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    bad = problems(os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else default_root))
    for line in bad:
        print(line)
    return 1 if bad else 0
