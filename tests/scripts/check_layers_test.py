#!/usr/bin/env python3
"""The layer check over small trees: a tree that keeps the layers passes; each wrong-way
include is reported with its file, its line and the rule it breaks."""
import pathlib
import tempfile
import unittest

import script_tree

SCRIPT = "check-layers.py"

# A tree that keeps the layers: engine modules over the ones below them, a game folder
# over the engine, includes beside the file and from the top of the tree, and a system
# header.
GOOD = {
    "engine/core/log.h": "#pragma once\n#include <string>\n",
    "engine/core/log.cpp": '#include "log.h"\n',
    "engine/render/graphic.h": '#pragma once\n#include "engine/core/log.h"\n',
    "engine/ui/image.cpp": '#include "engine/render/graphic.h"\n#include "engine/core/log.h"\n',
    "data/tables/Shop.h": '#pragma once\n#include "engine/core/log.h"\n',
    "framework/Tool.cpp": '#include "data/tables/Shop.h"\n#include "engine/ui/image.cpp"\n',
    "tests/engine/log_test.cpp": '#include "engine/core/log.h"\n#include "framework/Tool.cpp"\n',
    "docs/notes.txt": "not a source\n",
}


write = script_tree.write


def run(root):
    return script_tree.run(SCRIPT, root)


class LayerCheck(unittest.TestCase):
    def test_a_tree_that_keeps_the_layers_passes(self):
        with tempfile.TemporaryDirectory() as d:
            write(pathlib.Path(d), GOOD)
            code, out = run(d)
            self.assertEqual(code, 0, out)
            self.assertEqual(out, ["0 finding(s) in 7 files"])

    def test_each_wrong_way_include_names_file_line_and_rule(self):
        cases = [
            # (file, text, the one finding)
            ("engine/core/utf8.cpp", '#include "engine/core/log.h"\n#include "framework/Tool.cpp"\n',
             'engine/core/utf8.cpp:2: includes "framework/Tool.cpp": engine/ may include only engine/'),
            ("engine/core/utf8.cpp", '#include "../../framework/Tool.cpp"\n',
             'engine/core/utf8.cpp:1: includes "../../framework/Tool.cpp": engine/ may include only '
             'engine/'),
            ("engine/core/utf8.cpp", '\n\n#include <framework/Tool.cpp>\n',
             'engine/core/utf8.cpp:3: includes "framework/Tool.cpp": engine/ may include only engine/'),
            ("engine/render/text.cpp", '#include "engine/ui/image.cpp"\n',
             'engine/render/text.cpp:1: includes "engine/ui/image.cpp": engine/render may include '
             'only engine/render, engine/bridge, engine/codec, engine/core'),
            ("data/player/Save.cpp", '#include "framework/Tool.cpp"\n',
             'data/player/Save.cpp:1: includes "framework/Tool.cpp": data/ may include only data/, '
             'engine/'),
            ("standins/sdk/sdk.cpp", '#include "data/tables/Shop.h"\n',
             'standins/sdk/sdk.cpp:1: includes "data/tables/Shop.h": standins/ may include only '
             'standins/, engine/'),
            ("extras/x.cpp", '#include "engine/core/log.h"\n',
             "extras/: holds sources but has no row in the layer table"),
            ("engine/video/x.cpp", '#include "engine/core/log.h"\n',
             "engine/video/: holds sources but has no row in the module table"),
        ]
        for rel, text, finding in cases:
            with self.subTest(rel=rel, finding=finding), tempfile.TemporaryDirectory() as d:
                write(pathlib.Path(d), GOOD)
                write(pathlib.Path(d), {rel: text})
                code, out = run(d)
                self.assertEqual(code, 1, out)
                self.assertEqual(out[:-1], [finding])

    def test_a_build_folder_is_not_checked(self):
        with tempfile.TemporaryDirectory() as d:
            write(pathlib.Path(d), GOOD)
            write(pathlib.Path(d), {"build/CMakeCache.txt": "",
                                    "build/gen/x.cpp": '#include "framework/Tool.cpp"\n'})
            code, out = run(d)
            self.assertEqual(code, 0, out)


if __name__ == "__main__":
    unittest.main()
