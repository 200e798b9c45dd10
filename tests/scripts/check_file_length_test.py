#!/usr/bin/env python3
"""The length check over small trees: sources of at most 1000 lines pass, and so do long
files that are not hand-written sources; each hand-written source over 1000 lines is
reported with its length."""
import pathlib
import tempfile
import unittest

import script_tree

SCRIPT = "check-file-length.py"


def lines(n, last_newline=True):
    text = "".join(f"int v{i} = {i};\n" for i in range(n))
    return text if last_newline else text[:-1]


# Sources at the limit, and long files that are not hand-written sources: build folders
# (by their top name or by their CMakeCache.txt), hidden folders, the generated rows, and
# files of other kinds.
GOOD = {
    "engine/core/log.cpp": lines(1000),
    "engine/core/log.h": lines(1000, last_newline=False),
    "tools/content/art.inc": lines(10),
    "build/game/gen.cpp": lines(1001),
    "build-asan/gen.h": lines(1001),
    "out/gen.cpp": lines(1001),
    "tmp/cmake-tree/CMakeCache.txt": "",
    "tmp/cmake-tree/gen.cpp": lines(1001),
    ".git/objects/x.h": lines(1001),
    "data/tables/PartsRows.inc": lines(2400),
    "docs/ARCHITECTURE.md": lines(1500),
    "scripts/long.py": lines(1500),
}


write = script_tree.write


def run(root):
    return script_tree.run(SCRIPT, root)


class FileLengthCheck(unittest.TestCase):
    def test_sources_at_the_limit_and_files_not_written_by_hand_pass(self):
        with tempfile.TemporaryDirectory() as d:
            write(pathlib.Path(d), GOOD)
            code, out = run(d)
            self.assertEqual(code, 0, out)
            self.assertEqual(out, ["0 finding(s) in 3 files"])

    def test_each_source_over_the_limit_is_reported(self):
        cases = [
            # (file, text, the one finding)
            ("server/Network.cpp", lines(1001),
             "server/Network.cpp: 1001 lines, more than 1000"),
            ("data/player/PlayerManager.h", lines(1000) + "int last;",
             "data/player/PlayerManager.h: 1001 lines, more than 1000"),
            ("tools/content/art.inc", lines(1200),
             "tools/content/art.inc: 1200 lines, more than 1000"),
            # Only a top folder is a build folder by its name.
            ("engine/build/step.cpp", lines(1001),
             "engine/build/step.cpp: 1001 lines, more than 1000"),
        ]
        for rel, text, finding in cases:
            with self.subTest(rel=rel), tempfile.TemporaryDirectory() as d:
                write(pathlib.Path(d), GOOD)
                write(pathlib.Path(d), {rel: text})
                code, out = run(d)
                self.assertEqual(code, 1, out)
                self.assertEqual(out[:-1], [finding])


if __name__ == "__main__":
    unittest.main()
