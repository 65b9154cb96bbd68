#!/usr/bin/env python3
"""Fails when units of the source tree include each other, directly or through other units.

A unit is a header and its source file (U_WinManager.h with U_WinManager.cpp). Unit A depends on unit B when
any file of A includes B's header with quotes. Every circle of such dependencies is printed with the include
lines that close it.
"""
import os
import re
import sys

import planted_cases

# Quoted and angle-bracket includes alike: a program header reached through the include path closes a circle too.
INCLUDE = re.compile(r'^\s*#\s*include\s+["<]([^">]+)[">]', re.MULTILINE)


def collect(root):
    headers = {}
    files = []
    for folder, _, names in os.walk(root):
        for name in names:
            if name.endswith((".h", ".cpp")):
                path = os.path.join(folder, name)
                files.append(path)
                if name.endswith(".h"):
                    headers[name] = path
    return headers, files


def unit_of(path):
    return os.path.splitext(os.path.basename(path))[0]


def graph(root):
    headers, files = collect(root)
    edges = {}
    where = {}
    for path in files:
        unit = unit_of(path)
        edges.setdefault(unit, set())
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        for included in INCLUDE.findall(text):
            name = os.path.basename(included)
            if name not in headers:
                continue
            target = unit_of(name)
            if target == unit:
                continue
            edges[unit].add(target)
            where.setdefault((unit, target), os.path.relpath(path, root) + ' includes "' + included + '"')
    return edges, where


def strongly_connected(edges):
    index = {}
    low = {}
    stack = []
    on_stack = set()
    found = []
    counter = [0]

    def visit(start):
        # Iterative Tarjan, so deep include chains cannot exhaust Python's recursion limit.
        work = [(start, iter(sorted(edges.get(start, ()))))]
        index[start] = low[start] = counter[0]
        counter[0] += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            advanced = False
            for child in children:
                if child not in index:
                    index[child] = low[child] = counter[0]
                    counter[0] += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(edges.get(child, ())))))
                    advanced = True
                    break
                if child in on_stack:
                    low[node] = min(low[node], index[child])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                if len(component) > 1:
                    found.append(sorted(component))

    for node in sorted(edges):
        if node not in index:
            visit(node)
    return found


def circle_in(component, edges):
    """One closed path through the component, for the message."""
    members = set(component)
    start = component[0]
    previous = {start: None}
    queue = [start]
    while queue:
        node = queue.pop(0)
        for child in sorted(edges.get(node, ())):
            if child not in members:
                continue
            if child == start:
                path = [node]
                while previous[path[-1]] is not None:
                    path.append(previous[path[-1]])
                path.reverse()
                return path + [start]
            if child not in previous:
                previous[child] = node
                queue.append(child)
    return component


# Planted trees: (files, whether the checker refuses the tree).
CASES = [
    ({"a/U_A.h": '#include "U_B.h"\n', "b/U_B.cpp": '#include "U_A.h"\n', "b/U_B.h": ""}, True),
    ({"a/U_A.h": "#include <U_B.h>\n", "b/U_B.h": "#include <U_A.h>\n"}, True),
    ({"a/U_A.cpp": '#include "U_B.h"\n', "a/U_A.h": "", "b/U_B.h": '#include "U_C.h"\n', "c/U_C.cpp": '#include "U_A.h"\n', "c/U_C.h": ""}, True),
    ({"a/U_A.cpp": '#include "U_A.h"\n#include "U_B.h"\n', "a/U_A.h": "", "b/U_B.h": "#include <QString>\n"}, False),
    ({"a/U_A.h": '// #include "U_B.h" once\n', "b/U_B.h": '#include "U_A.h"\n'}, False),
]


def problems(root):
    return strongly_connected(graph(root)[0])


def main():
    if sys.argv[1:] == ["--self-test"]:
        return planted_cases.judge_trees(CASES, problems)
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "src")
    root = os.path.abspath(root)
    edges, where = graph(root)
    components = strongly_connected(edges)
    for component in components:
        path = circle_in(component, edges)
        print("include circle among: " + ", ".join(component))
        for a, b in zip(path, path[1:]):
            print("    " + where[(a, b)])
    if components:
        print(f"{len(components)} include circle(s) in {root}")
        return 1
    print(f"no include circle in {root}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
