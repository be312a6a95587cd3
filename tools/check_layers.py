#!/usr/bin/env python3
"""Fails when engine code includes a header of a library above its own.

The library order comes from cmake/layers.txt. Each source folder belongs to the library whose
listed folder is its longest prefix; an include of "a/b/c.h" belongs the same way. Tests, tools
and benchmarks sit above everything and are not checked.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def read_layers():
    folders = {}
    for rank, line in enumerate(l for l in (ROOT / "cmake/layers.txt").read_text().splitlines()
                                if l.strip() and not l.startswith("#")):
        name, *dirs = line.split()
        for d in dirs:
            folders[d] = (rank, name)
    return folders


def owner(path, folders):
    parts = pathlib.PurePosixPath(path).parent.parts
    for n in range(len(parts), 0, -1):
        key = "/".join(parts[:n])
        if key in folders:
            return folders[key]
    return None


def main():
    folders = read_layers()
    faults = []
    for source in sorted(ROOT.rglob("*")):
        if source.suffix not in (".h", ".cpp", ".c", ".y") or "build" in source.parts:
            continue
        rel = source.relative_to(ROOT).as_posix()
        mine = owner(rel, folders)
        if mine is None:
            continue
        for number, line in enumerate(source.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            theirs = owner(match.group(1), folders)
            if theirs is not None and theirs[0] > mine[0]:
                faults.append(f"{rel}:{number}: {mine[1]} includes {match.group(1)} of {theirs[1]}")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} upward include(s); the order is in cmake/layers.txt")
        return 1
    print("layering: every include stays at or below its own library")
    return 0


if __name__ == "__main__":
    sys.exit(main())
