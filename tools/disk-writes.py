#!/usr/bin/env python3
"""What a game writes into its data folder, counted from the system calls.

    tools/disk-writes.py [--games N] [--seed S] [--binary PATH] [--keep DIR]

Runs `hexfall --headless --fast --report-turns` under `strace -f` in a fresh data folder and
prints, per file name (numbered copies counted under one name), the bytes written, the writes
and the renames onto it, then the fsyncs and turns of the whole run and the figures per game
and per turn. Needs strace.
"""

import argparse
import collections
import os
import re
import shutil
import subprocess
import sys
import tempfile

CALL = re.compile(r"^(\d+)\s+(?:<\.\.\. (\w+) resumed>|(\w+)\()(.*)$")
RESULT = re.compile(r"=\s+(-?\d+)(?:\s+\w+.*)?$")


def family(name: str) -> str:
    """A file's name without what makes each save of it unique (temporary suffixes, numbers)."""
    name = re.sub(r"\.tmp(-\w+)?$", "", name)
    return re.sub(r"\.corrupt-\d+$", ".corrupt-N", name)


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[1])
    parser.add_argument("--games", type=int, default=5)
    parser.add_argument("--seed", type=int, default=4)
    parser.add_argument("--binary", default="build/bin/hexfall")
    parser.add_argument("--keep", help="keep the trace and data folder under this folder")
    args = parser.parse_args()
    if not shutil.which("strace"):
        print("disk-writes: strace is not installed", file=sys.stderr)
        return 2

    work = args.keep or tempfile.mkdtemp(prefix="hexfall-disk-")
    os.makedirs(work, exist_ok=True)
    data = os.path.join(work, "data")
    shutil.rmtree(data, ignore_errors=True)
    trace = os.path.join(work, "trace.txt")
    run = subprocess.run(
        ["strace", "-f", "-qq", "-o", trace, "-e", "trace=openat,write,pwrite64,writev,close,"
         "rename,renameat,renameat2,fsync,fdatasync,dup,dup2,dup3",
         args.binary, "--headless", "--fast", "--report-turns", "--games", str(args.games),
         "--seed", str(args.seed), "--data-dir", data],
        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, check=False)
    if run.returncode != 0:
        print(run.stderr, file=sys.stderr)
        return 1
    turns = sum(1 for line in run.stdout.splitlines() if line.startswith("turn"))

    open_files = {}  # (pid, fd) -> path
    written = collections.Counter()
    writes = collections.Counter()
    renames = collections.Counter()
    fsyncs = 0
    pending = {}  # pid -> (call, args) of an unfinished call
    root = os.path.realpath(data)
    with open(trace, encoding="utf-8", errors="replace") as lines:
        for line in lines:
            m = CALL.match(line.rstrip("\n"))
            if not m:
                continue
            pid, resumed, call, rest = m.group(1), m.group(2), m.group(3), m.group(4)
            if call and rest.endswith("<unfinished ...>"):
                pending[pid] = (call, rest)
                continue
            if resumed:
                call, first = pending.pop(pid, (resumed, ""))
                rest = first.replace("<unfinished ...>", "") + rest
            r = RESULT.search(rest)
            result = int(r.group(1)) if r else -1
            if result < 0:
                continue
            if call == "openat":
                path = re.search(r'"((?:[^"\\]|\\.)*)"', rest).group(1)
                open_files[(pid, result)] = path
            elif call in ("dup", "dup2", "dup3"):
                fd = int(re.match(r"\s*(\d+)", rest).group(1))
                if (pid, fd) in open_files:
                    open_files[(pid, result)] = open_files[(pid, fd)]
            elif call == "close":
                fd = int(re.match(r"\s*(\d+)", rest).group(1))
                open_files.pop((pid, fd), None)
            elif call in ("write", "pwrite64", "writev"):
                fd = int(re.match(r"\s*(\d+)", rest).group(1))
                path = open_files.get((pid, fd))
                if path and os.path.realpath(path).startswith(root + os.sep):
                    name = family(os.path.relpath(os.path.realpath(path), root))
                    written[name] += result
                    writes[name] += 1
            elif call in ("fsync", "fdatasync"):
                fsyncs += 1
            elif call.startswith("rename"):
                paths = re.findall(r'"((?:[^"\\]|\\.)*)"', rest)
                if paths:
                    renames[family(os.path.basename(paths[-1]))] += 1

    games = max(1, args.games)
    total = sum(written.values())
    print(f"{'file':<28}{'bytes':>12}{'per game':>12}{'writes':>9}{'renames':>9}")
    for name in sorted(set(written) | set(renames), key=lambda n: -written[n]):
        print(f"{name:<28}{written[name]:>12,}{written[name] // games:>12,}"
              f"{writes[name]:>9}{renames[name]:>9}")
    print(f"{'all':<28}{total:>12,}{total // games:>12,}{sum(writes.values()):>9}"
          f"{sum(renames.values()):>9}")
    print(f"games {games}, turns {turns}, fsyncs {fsyncs} "
          f"({fsyncs / max(1, turns):.2f} per turn, {fsyncs / games:.1f} per game), "
          f"bytes per game {total / games / 1000:.1f} KB")
    if not args.keep:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
