#!/usr/bin/env python3
"""The file-pair check over small trees: named parts of a class and classes of one name
in two namespaces pass; code in the wrong file is reported."""
import pathlib
import tempfile
import unittest

import script_tree

SCRIPT = "check-file-pairs.py"

# The game's Tool and the framework's TorvanFW::Tool, each with its own pair, and a
# class whose code is cut into two named parts beside its own file.
GOOD = {
    "framework/Tool.h": "#pragma once\nclass Tool {\n public:\n  static int Count();\n};\n",
    "framework/Tool.cpp": '#include "framework/Tool.h"\n\nint Tool::Count() { return 1; }\n',
    "server/Tool.h": ("#pragma once\nnamespace TorvanFW {\nclass Tool {\n public:\n"
                      "  static int Watch();\n  static int Clone();\n};\n}  // namespace TorvanFW\n"),
    "server/Tool.cpp": ('#include "server/Tool.h"\n\nnamespace TorvanFW {\n\n'
                        "int Tool::Watch() { return 2; }\n\n}  // namespace TorvanFW\n\n"
                        "int TorvanFW::Tool::Clone() { return 3; }\n"),
    "server/Network.h": ("#pragma once\nclass Network {\n public:\n  struct Form {\n"
                         "    void add();\n  };\n  void Post();\n  void Cache();\n  void Log();\n};\n"),
    "server/Network.cpp": '#include "server/Network.h"\n\nvoid Network::Log() {}\n',
    "server/Network.requests.cpp": ('#include "server/Network.h"\n\nvoid Network::Post() {}\n'
                                    "void Network::Form::add() {}\n"),
    "server/Network.cache.cpp": '#include "server/Network.h"\n\nvoid Network::Cache() {}\n',
}


write = script_tree.write


def run(root):
    return script_tree.run(SCRIPT, root)


class FilePairCheck(unittest.TestCase):
    def test_named_parts_and_qualified_names_pass(self):
        with tempfile.TemporaryDirectory() as d:
            write(pathlib.Path(d), GOOD)
            code, out = run(d)
            self.assertEqual(code, 0, out)
            self.assertEqual(out, ["0 finding(s) in 5 .cpp and 3 headers"])

    def test_code_in_the_wrong_file_is_reported(self):
        cases = [
            # (file, text, the one finding)
            ("server/Network.cache.cpp",
             '#include "server/Network.h"\n#include "server/Tool.h"\n\n'
             "int TorvanFW::Tool::Clone() { return 3; }\n",
             "server/Network.cache.cpp: defines members of TorvanFW::Tool, declared in "
             "server/Tool.h"),
            ("server/Tool.cpp", '#include "framework/Tool.h"\n\nint Tool::Count() { return 1; }\n',
             "server/Tool.cpp: defines members of Tool, declared in framework/Tool.h"),
            ("framework/Tool.cpp",
             '#include "server/Tool.h"\n\nnamespace TorvanFW {\nint Tool::Watch() { return 2; }\n}\n',
             "framework/Tool.cpp: defines members of TorvanFW::Tool, declared in server/Tool.h"),
            ("server/Network.more.cpp", "void Network::Post() {}\nvoid Helper::Run() {}\n",
             "server/Network.more.cpp: defines members of Helper, a class of another name"),
            ("server/Config.cache.cpp", "void Config::Load() {}\n",
             "server/Config.cache.cpp: no header of the same name"),
        ]
        for rel, text, finding in cases:
            with self.subTest(rel=rel, finding=finding), tempfile.TemporaryDirectory() as d:
                write(pathlib.Path(d), GOOD)
                write(pathlib.Path(d), {rel: text})
                code, out = run(d)
                self.assertEqual(code, 1, out)
                self.assertIn(finding, out)


if __name__ == "__main__":
    unittest.main()
