#!/usr/bin/env python3
"""Checks that no hand-written source file of the tree is over 1000 lines.

Every *.cpp, *.h and *.inc under ROOT counts, except what is not written by hand: the
build folders (a top folder named build* or out*, as .gitignore has them, and any folder
that holds a CMakeCache.txt), hidden folders (.git) and the generated files of GENERATED.
Prints one line per file over the limit and exits 1 when there is any.

Usage: scripts/check-file-length.py [ROOT]
"""
import os
import pathlib
import sys

LIMIT = 1000
SUFFIXES = {".cpp", ".h", ".inc"}
# Written by a tool, not by hand (paths from ROOT).
GENERATED = {"data/tables/PartsRows.inc"}


def is_build_folder(rel_parts, names):
    if len(rel_parts) == 1 and rel_parts[0].startswith(("build", "out")):
        return True
    return "CMakeCache.txt" in names


def sources(root):
    for folder, dirs, files in os.walk(root):
        rel = pathlib.Path(folder).relative_to(root)
        kept = []
        for d in sorted(dirs):
            sub = rel / d
            if d.startswith(".") or is_build_folder(sub.parts, os.listdir(root / sub)):
                continue
            kept.append(d)
        dirs[:] = kept
        for f in sorted(files):
            path = rel / f
            if path.suffix in SUFFIXES and path.as_posix() not in GENERATED:
                yield path


def line_count(path):
    data = path.read_bytes()
    return data.count(b"\n") + (1 if data and not data.endswith(b"\n") else 0)


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    findings = []
    checked = 0
    for rel in sources(root):
        checked += 1
        n = line_count(root / rel)
        if n > LIMIT:
            findings.append(f"{rel.as_posix()}: {n} lines, more than {LIMIT}")
    for line in findings:
        print(line)
    print(f"{len(findings)} finding(s) in {checked} files")
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
