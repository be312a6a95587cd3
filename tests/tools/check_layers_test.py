#!/usr/bin/env python3
"""The layering check on small trees with planted includes: each case is a tree and the faults
the check must report (by file and line), none for a tree that keeps the order."""
import pathlib
import re
import subprocess
import sys
import tempfile
import unittest

CHECK = pathlib.Path(__file__).resolve().parents[2] / "tools/check_layers.py"

# Two libraries, the upper one with three layers and one seam; core/top is a library above
# core although core is its folder's prefix.
LAYERS = """\
library low   core
library high  core/top main
layer high base   main/base core/top
layer high mid    main/mid
layer high top    main
seam main/mid/seam.h   # what base calls of mid
"""

BASE_TREE = {
    "core/c.h": "",
    "core/sub/d.h": "",
    "core/top/t.h": "",
    "main/base/b.h": "",
    "main/base/b.cpp": '#include "main/base/b.h"\n#include "core/c.h"\n',
    "main/mid/m.h": '#include "main/base/b.h"\n',
    "main/mid/seam.h": '#include "main/base/b.h"\n',
    "main/top.cpp": '#include "main/mid/m.h"\n#include <vector>\n',
}


def run_check(files, layers=LAYERS):
    with tempfile.TemporaryDirectory() as folder:
        root = pathlib.Path(folder)
        for name, text in {"cmake/layers.txt": layers, **files}.items():
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text(text)
        result = subprocess.run([sys.executable, str(CHECK), "--root", str(root)],
                                capture_output=True, text=True)
    faults = [m.group(1) for m in re.finditer(r"^([^:\s]+:\d+): ", result.stdout, re.M)]
    return result.returncode, faults, result.stdout


class CheckLayersTest(unittest.TestCase):
    def test_a_tree_in_order_passes(self):
        code, faults, out = run_check(BASE_TREE)
        self.assertEqual((code, faults), (0, []), out)

    def test_planted_includes(self):
        # (file, its text, the fault lines expected)
        cases = [
            ("core/x.cpp", '#include "main/base/b.h"\n', ["core/x.cpp:1"]),
            ("core/x.cpp", '#include "core/top/t.h"\n', ["core/x.cpp:1"]),
            # Beside the file first, as the compiler looks: "top/t.h" from core/ is core/top/t.h.
            ("core/x.cpp", '#include "top/t.h"\n', ["core/x.cpp:1"]),
            ("core/x.cpp", '#include "sub/d.h"\n', []),
            ("core/sub/x.cpp", '#include "../top/t.h"\n', ["core/sub/x.cpp:1"]),
            ("core/sub/x.cpp", '#include "../c.h"\n', []),
            ("main/base/x.cpp", '#include "../mid/m.h"\n', ["main/base/x.cpp:1"]),
            ("main/base/x.cpp", '#include <main/mid/m.h>\n', ["main/base/x.cpp:1"]),
            ("main/base/x.cpp", '#  include "main/mid/m.h"  // spaced\n', ["main/base/x.cpp:1"]),
            # An angle-bracket name is never looked up beside the file: this is a system header.
            ("main/base/x.cpp", '#include <m.h>\n', []),
            ("main/mid/x.cpp", '#include <m.h>\n', []),
            ("main/base/x.cpp", '#include <../mid/m.h>\n', []),
            ("main/mid/x.cpp", '#include "m.h"\n#include "../top.cpp"\n', ["main/mid/x.cpp:2"]),
            ("main/base/x.cpp", '#include "main/mid/seam.h"\n', []),
            ("main/base/x.h", '\n#include "main/top.cpp"\n', ["main/base/x.h:2"]),
        ]
        for name, text, expected in cases:
            with self.subTest(file=name, text=text):
                code, faults, out = run_check({**BASE_TREE, name: text})
                self.assertEqual(faults, expected, out)
                self.assertEqual(code, 1 if expected else 0, out)

    def test_a_seam_is_checked_with_the_includes_it_brings(self):
        tree = {**BASE_TREE, "main/mid/seam.h": '#include "main/mid/m.h"\n',
                "main/base/x.cpp": '\n#include "main/mid/seam.h"\n'}
        code, faults, out = run_check(tree)
        self.assertEqual(faults, ["main/base/x.cpp:2"], out)
        self.assertIn("through seam main/mid/seam.h", out)
        # The seam itself, in its own layer, may include its layer's headers.
        self.assertNotIn("main/mid/seam.h:", out)

    def test_faults_of_the_order_itself(self):
        cases = [
            (LAYERS + "layer high extra core/sub\n", "layer folder core/sub is not in high"),
            (LAYERS + "seam main/mid/none.h\n", "seam main/mid/none.h does not exist"),
            (LAYERS + "seam main/base/b.h\n", "not above a layer"),
            (LAYERS + "sideways core\n", "not a library, layer or seam line"),
            (LAYERS.replace("layer high top    main\n", ""), "main/top.cpp: its folder has no layer"),
        ]
        for layers, text in cases:
            with self.subTest(expected=text):
                code, _, out = run_check(BASE_TREE, layers)
                self.assertEqual(code, 1, out)
                self.assertIn(text, out)


if __name__ == "__main__":
    unittest.main()
