"""The table of planted cases each source check runs with --self-test, so that its blind spots show as failures."""
import os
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
