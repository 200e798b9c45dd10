#!/usr/bin/env python3
"""Checks that the game's code lives in files named after it.

For the game's folders: every .cpp has a header of the same name beside it; every
class or free function a header declares has its out-of-line code in the .cpp of
that header's name (or nowhere: a header-only class); and a .cpp holds the code of
the class of its own name only (a table's row record `Class_<table>` goes with its
table). Prints one line per finding and exits 1 when there is any.

Usage: scripts/check-file-pairs.py [ROOT]
"""
import pathlib
import re
import sys

FOLDERS = ["framework", "data", "editor", "menus", "sdk", "server", "testscenes", "game", "minigames"]
# Qualifiers that are namespaces, not classes of the game.
NAMESPACES = {"engine", "std", "nlohmann", "detail"}

CLASS_RE = re.compile(r"^\s*(?:class|struct)\s+(?:\[\[[^\]]*\]\]\s*)?(\w+)\b(?:\s+final)?\s*(?::[^;{]*)?\{",
                      re.M)
ENUM_RE = re.compile(r"^\s*enum\s+(?:class\s+|struct\s+)?(\w+)\b[^;]*\{", re.M)
# A free function declared at namespace scope in a header: unindented, ends in ");".
FREE_DECL_RE = re.compile(r"^(?![#/ }])[\w:<>,\s\*&]*?\b(\w+)\s*\([^;{]*\)\s*(?:noexcept\s*)?;", re.M)


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    text = re.sub(r"//[^\n]*", "", text)
    return re.sub(r'"(?:\\.|[^"\\])*"', '""', text)


def declared(header_text):
    text = strip_comments(header_text)
    classes = set(CLASS_RE.findall(text)) | set(ENUM_RE.findall(text))
    frees = set()
    for m in FREE_DECL_RE.finditer(text):
        name = m.group(1)
        if name not in {"operator", "return"} and not m.group(0).lstrip().startswith(("typedef", "using", "friend")):
            frees.add(name)
    return classes, frees


def defined(cpp_text):
    """Classes whose members the file defines, and unqualified free functions it defines."""
    text = strip_comments(cpp_text)
    classes, frees = set(), set()
    anon_depth = None
    depth = 0
    for line in text.split("\n"):
        if depth == 0 and anon_depth is None and re.match(r"^namespace\s*\{", line):
            anon_depth = 0
        if line and not line[0].isspace() and line[0] not in "#}" and not line.startswith("using "):
            head = re.split(r"[(=;{]", line, maxsplit=1)[0].strip()
            last = head.split()[-1] if head.split() else ""
            last = last.lstrip("*&")
            parts = [p for p in last.split("::") if p]
            if len(parts) >= 2:
                owners = [p for p in parts[:-1] if p not in NAMESPACES and not p.startswith("operator")]
                if owners:
                    classes.add(re.sub(r"<.*", "", owners[0]))
            elif (len(parts) == 1 and "(" in line and anon_depth is None
                  and not head.startswith(("static ", "namespace", "using", "template", "return"))
                  and len(head.split()) >= 2 and not line.rstrip().endswith(";")):
                frees.add(parts[0])
        if anon_depth is not None and re.match(r"^}\s*(//.*)?$", line.strip() if not line[:1].isspace() else "x"):
            anon_depth = None
    return classes, frees


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    headers, cpps = {}, {}
    for folder in FOLDERS:
        base = root / folder
        if not base.is_dir():
            continue
        for p in base.rglob("*.h"):
            headers[p.with_suffix("")] = p
        for p in base.rglob("*.cpp"):
            cpps[p.with_suffix("")] = p
    owner_class, owner_free = {}, {}
    for stem, h in headers.items():
        classes, frees = declared(h.read_text(encoding="utf-8"))
        for c in classes:
            owner_class.setdefault(c, stem)
        for f in frees:
            owner_free.setdefault(f, stem)
    # Qualifiers that are the game's own namespaces, not classes.
    for p in list(headers.values()) + list(cpps.values()):
        NAMESPACES.update(re.findall(r"^\s*namespace\s+([\w:]+)\s*\{", p.read_text(encoding="utf-8"), re.M))
    NAMESPACES.update(part for n in list(NAMESPACES) for part in n.split("::"))
    findings = []
    rel = lambda p: p.relative_to(root).as_posix()
    for stem, cpp in sorted(cpps.items()):
        if stem not in headers:
            findings.append(f"{rel(cpp)}: no header of the same name")
        classes, frees = defined(cpp.read_text(encoding="utf-8"))
        for c in sorted(classes):
            home = owner_class.get(c)
            if home is not None and home != stem:
                findings.append(f"{rel(cpp)}: defines members of {c}, declared in {rel(headers[home])}")
            elif c not in NAMESPACES and c not in (stem.name, "Class_" + stem.name):
                findings.append(f"{rel(cpp)}: defines members of {c}, a class of another name")
        for f in sorted(frees):
            home = owner_free.get(f)
            if home is not None and home != stem:
                findings.append(f"{rel(cpp)}: defines {f}(), declared in {rel(headers[home])}")
    for line in findings:
        print(line)
    print(f"{len(findings)} finding(s) in {len(cpps)} .cpp and {len(headers)} headers")
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
