#!/usr/bin/env python3
"""Fails when engine code includes a header of a library, or of a layer of its library, above
its own.

The order comes from cmake/layers.txt: libraries lowest first, then the layers inside a library,
then the seam headers, the only headers of a layer that lower code may include. A file belongs
to the library whose listed folder is the longest prefix of its folder, and inside a layered
library to the layer found the same way. Includes are resolved as the compiler resolves them:
a quoted name first beside the including file (so "x.h", "sub/x.h" and "../x.h" are found
where the compiler finds them), then from the project root, the one include path the code
writes its names against; an angle-bracket name only from the project root, and one found
nowhere in the project is a system header. A seam's own includes are checked against every
file that includes it, since the compiler reads them through that file's include root.
Tests, tools and benchmarks sit above everything and are not checked.

With --root DIR the check runs on another tree (the tests of this script plant faults in one).
"""
import argparse
import os
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
SOURCES = (".h", ".cpp", ".c", ".y")


class Order:
    """The libraries, their layers and the seams of cmake/layers.txt."""

    def __init__(self, text):
        self.libraries = {}  # folder -> (rank, library)
        self.layers = {}  # library -> {folder -> (rank, layer)}
        self.seams = set()
        self.faults = []
        for number, line in enumerate(text.splitlines(), 1):
            words = line.split("#", 1)[0].split()
            if not words:
                continue
            kind, args = words[0], words[1:]
            if kind == "library" and len(args) >= 2:
                rank = len({r for r, _ in self.libraries.values()})
                for folder in args[1:]:
                    self.libraries[folder] = (rank, args[0])
            elif kind == "layer" and len(args) >= 3:
                layers = self.layers.setdefault(args[0], {})
                rank = len({r for r, _ in layers.values()})
                for folder in args[2:]:
                    layers[folder] = (rank, args[1])
            elif kind == "seam" and len(args) == 1:
                self.seams.add(args[0])
            else:
                self.faults.append(f"cmake/layers.txt:{number}: not a library, layer or seam line")

    @staticmethod
    def _longest(folders, path):
        parts = pathlib.PurePosixPath(path).parent.parts
        for n in range(len(parts), 0, -1):
            key = "/".join(parts[:n])
            if key in folders:
                return folders[key]
        return None

    def unit(self, path):
        """(library rank, layer rank, name) of a file, or None outside the libraries."""
        library = self._longest(self.libraries, path)
        if library is None:
            return None
        layers = self.layers.get(library[1])
        if not layers:
            return (library[0], 0, library[1])
        layer = self._longest(layers, path)
        if layer is None:
            return (library[0], -1, f"{library[1]} (no layer)")
        return (library[0], layer[0], f"{library[1]} layer {layer[1]}")

    def check_self(self, root):
        """Faults of the file itself: layers outside their library, unknown seams."""
        faults = list(self.faults)
        for library, layers in self.layers.items():
            for folder in layers:
                owner = self._longest(self.libraries, folder + "/x")
                if owner is None or owner[1] != library:
                    faults.append(f"cmake/layers.txt: layer folder {folder} is not in {library}")
        for seam in sorted(self.seams):
            unit = self.unit(seam)
            if not (root / seam).is_file():
                faults.append(f"cmake/layers.txt: seam {seam} does not exist")
            elif unit is None or unit[1] <= 0:
                faults.append(f"cmake/layers.txt: seam {seam} is not above a layer of its library")
        return faults


def resolve(root, including, bracket, name):
    """The project file an include names, as a root-relative path, or None (a system header)."""
    places = [] if bracket == "<" else [(root / including).parent]
    places.append(root)
    for place in places:
        candidate = pathlib.Path(os.path.normpath(place / name))
        if candidate.is_file():
            try:
                return candidate.relative_to(root).as_posix()
            except ValueError:
                return None
    return None


class Includes:
    """Each file's resolved project includes, read once."""

    def __init__(self, root):
        self.root = root
        self.cache = {}

    def of(self, rel):
        if rel not in self.cache:
            found = []
            text = (self.root / rel).read_text(errors="replace")
            for number, line in enumerate(text.splitlines(), 1):
                match = INCLUDE.match(line)
                if match:
                    target = resolve(self.root, rel, match.group(1), match.group(2))
                    if target is not None:
                        found.append((number, match.group(2), target))
            self.cache[rel] = found
        return self.cache[rel]


def allowed(mine, theirs, target, order):
    if theirs is None or theirs[0] < mine[0]:
        return True
    if theirs[0] > mine[0]:
        return False
    return theirs[1] <= mine[1] or target in order.seams


def check_file(rel, order, includes):
    mine = order.unit(rel)
    if mine is None:
        return []
    if mine[1] < 0:
        return [f"{rel}: its folder has no layer of {mine[2].split()[0]} in cmake/layers.txt"]
    faults = []
    for number, name, target in includes.of(rel):
        faults += check_include(rel, number, name, target, mine, order, includes, [])
    return faults


def check_include(rel, number, name, target, mine, order, includes, through):
    theirs = order.unit(target)
    via = "".join(f" (through seam {seam})" for seam in through)
    if not allowed(mine, theirs, target, order):
        return [f"{rel}:{number}: {mine[2]} includes {name} of {theirs[2]}{via}"]
    # A seam of a higher layer is read with the includer's include root: so are its includes.
    if target not in order.seams or theirs[:2] <= mine[:2] or target in through:
        return []
    faults = []
    for _, inner_name, inner_target in includes.of(target):
        faults += check_include(rel, number, inner_name, inner_target, mine, order, includes,
                                through + [target])
    return faults


def sources(root):
    """Every source file of the tree, build folders and hidden folders left out."""
    found = []
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = [d for d in subfolders if d != "build" and not d.startswith(".")]
        found += [pathlib.Path(folder, f).relative_to(root).as_posix() for f in files
                  if f.endswith(SOURCES)]
    return sorted(found)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", type=pathlib.Path,
                        default=pathlib.Path(__file__).resolve().parent.parent)
    root = parser.parse_args().root.resolve()
    order = Order((root / "cmake/layers.txt").read_text())
    faults = order.check_self(root)
    includes = Includes(root)
    for rel in sources(root):
        faults += check_file(rel, order, includes)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} layering fault(s); the order is in cmake/layers.txt")
        return 1
    print("layering: every include stays at or below its own library and layer")
    return 0


if __name__ == "__main__":
    sys.exit(main())
