#!/usr/bin/env python3
"""Fails when the project's libraries or its top-level folders depend on each other in a circle.

Libraries: the link graph CMake writes with --graphviz (the project is configured once more in a
throw-away folder, without tests or benchmarks). Folders: the #include "folder/..." lines of
every source file, each file counted in the top-level folder it lives in. Each circle is named
with one link or include line per step, so it can be found and cut.

Usage: tools/check-cycles.py [--source DIR] [--cmake CMAKE] [--dot FILE] [--folders-only]
Exit status: 0 no circle, 1 a circle (each printed), 2 the check could not run.
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
DOT_NODE = re.compile(r'^\s*"(node\d+)"\s*\[\s*label\s*=\s*"([^"]*)"')
DOT_EDGE = re.compile(r'^\s*"(node\d+)"\s*->\s*"(node\d+)"')


def strongly_connected(graph):
    """The circles of `graph` (node -> {successor: why}): its components of two or more nodes,
    or of one node with an edge to itself. Iterative Tarjan, so deep graphs do not recurse."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    counter = 0
    for root in sorted(graph):
        if root in index:
            continue
        work = [(root, iter(sorted(graph.get(root, {}))))]
        index[root] = low[root] = counter
        counter += 1
        stack.append(root)
        on_stack.add(root)
        while work:
            node, successors = work[-1]
            advanced = False
            for nxt in successors:
                if nxt not in index:
                    index[nxt] = low[nxt] = counter
                    counter += 1
                    stack.append(nxt)
                    on_stack.add(nxt)
                    work.append((nxt, iter(sorted(graph.get(nxt, {})))))
                    advanced = True
                    break
                if nxt in on_stack:
                    low[node] = min(low[node], index[nxt])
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
                if len(component) > 1 or node in graph.get(node, {}):
                    found.append(sorted(component))
    return found


def one_circle(graph, component):
    """A path from the component's first node back to itself, through the component only."""
    members = set(component)
    start = component[0]
    previous = {start: None}
    queue = [start]
    while queue:
        node = queue.pop(0)
        for nxt in sorted(graph.get(node, {})):
            if nxt not in members:
                continue
            if nxt == start:
                path = [node]
                while previous[path[-1]] is not None:
                    path.append(previous[path[-1]])
                path.reverse()
                return path + [start]
            if nxt not in previous:
                previous[nxt] = node
                queue.append(nxt)
    return [start, start]


def report(kind, graph):
    circles = strongly_connected(graph)
    for component in circles:
        print(f"{kind} in a circle: {', '.join(component)}")
        path = one_circle(graph, component)
        for a, b in zip(path, path[1:]):
            print(f"  {a} -> {b}: {graph[a][b]}")
    return len(circles)


def folder_graph(source):
    """Top-level folder -> {included folder: the first include line that shows it}."""
    tops = {
        name
        for name in os.listdir(source)
        if os.path.isdir(os.path.join(source, name)) and not name.startswith(".")
    }
    graph = {}
    for top in sorted(tops):
        for folder, dirs, files in os.walk(os.path.join(source, top)):
            # A build folder inside the tree holds copies and generated files, not sources.
            dirs[:] = sorted(
                d for d in dirs
                if not d.startswith(".")
                and not os.path.exists(os.path.join(folder, d, "CMakeCache.txt"))
            )
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(folder, name)
                relative = os.path.relpath(path, source)
                try:
                    with open(path, encoding="utf-8", errors="replace") as f:
                        lines = f.readlines()
                except OSError as e:
                    print(f"cannot read {relative}: {e}", file=sys.stderr)
                    continue
                for number, line in enumerate(lines, 1):
                    m = INCLUDE.match(line)
                    if not m or "/" not in m.group(1):
                        continue
                    target = m.group(1).split("/", 1)[0]
                    if target in tops and target != top:
                        graph.setdefault(top, {}).setdefault(
                            target, f'{relative}:{number} includes "{m.group(1)}"')
    return graph


def library_graph(dot_path):
    """Target -> {target it links: "links"} from a CMake graphviz file."""
    labels, graph = {}, {}
    with open(dot_path, encoding="utf-8") as f:
        lines = f.readlines()
    for line in lines:
        m = DOT_NODE.match(line)
        if m:
            labels[m.group(1)] = m.group(2)
    for line in lines:
        m = DOT_EDGE.match(line)
        if m and m.group(1) in labels and m.group(2) in labels:
            a, b = labels[m.group(1)], labels[m.group(2)]
            graph.setdefault(a, {})[b] = f"{a} links {b}"
    return graph


def configure_for_graph(source, cmake, folder):
    dot = os.path.join(folder, "libraries.dot")
    command = [cmake, "-S", source, "-B", os.path.join(folder, "build"),
               "-DHEXFALL_BUILD_TESTS=OFF", "-DHEXFALL_BUILD_BENCH=OFF", f"--graphviz={dot}"]
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if done.returncode != 0 or not os.path.exists(dot):
        print(done.stdout, file=sys.stderr)
        print(f"configuring {source} for its library graph failed", file=sys.stderr)
        return None
    return dot


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source", default=os.path.join(os.path.dirname(__file__), ".."))
    parser.add_argument("--cmake", default="cmake")
    parser.add_argument("--dot", help="a graphviz file CMake wrote; else the project is configured")
    parser.add_argument("--folders-only", action="store_true")
    args = parser.parse_args()
    source = os.path.abspath(args.source)
    if not os.path.isdir(source):
        print(f"{source} is not a folder", file=sys.stderr)
        return 2

    circles = report("folders", folder_graph(source))
    if not args.folders_only:
        with tempfile.TemporaryDirectory(prefix="cycle-check-") as scratch:
            dot = args.dot or configure_for_graph(source, args.cmake, scratch)
            if dot is None:
                return 2
            circles += report("libraries", library_graph(dot))
    if circles:
        print(f"{circles} circle(s): each layer may use only the layers below it")
        return 1
    print("no circle between the libraries or the top-level folders")
    return 0


if __name__ == "__main__":
    sys.exit(main())
