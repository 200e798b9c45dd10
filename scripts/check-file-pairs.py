#!/usr/bin/env python3
"""Checks that the game's code lives in files named after it.

For the game's folders: every .cpp has a header of the same name beside it; every
class or free function a header declares has its out-of-line code in the .cpp of
that header's name (or nowhere: a header-only class); and a .cpp holds the code of
the class of its own name only (a table's row record `Class_<table>` goes with its
table). A class's code may also be cut into named parts beside its header,
`<Class>.<area>.cpp` (`Network.cache.cpp`), each held to the same rules as
`<Class>.cpp`. Classes are told apart by their qualified names, so that
`TorvanFW::Tool` and the game's `Tool` are two classes, each with its own pair.
Prints one line per finding and exits 1 when there is any.

Usage: scripts/check-file-pairs.py [ROOT]
"""
import bisect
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


SCOPE_CLASS_RE = re.compile(r"\b(?:class|struct|union)\s+(?:\[\[[^\]]*\]\]\s*)?(\w+)\s*(?:final\s*)?"
                            r"(?::[^;{}]*)?$")
SCOPE_NAMESPACE_RE = re.compile(r"\bnamespace\s+([\w:]*)\s*$")
USING_NAMESPACE_RE = re.compile(r"^\s*using\s+namespace\s+([\w:]+)\s*;", re.M)


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    text = re.sub(r"//[^\n]*", "", text)
    return re.sub(r'"(?:\\.|[^"\\])*"', '""', text)


class Scopes:
    """The namespaces and classes around each offset of a comment-free text."""

    def __init__(self, text):
        # Character literals are blanked (keeping every offset) so that '{' opens nothing.
        text = re.sub(r"'(?:\\.|[^'\\\n])'", lambda m: "'" + " " * (len(m.group(0)) - 2) + "'", text)
        self.offsets, self.stacks = [0], [()]
        stack, head = [], 0
        for i, ch in enumerate(text):
            if ch == ";":
                head = i + 1
            elif ch == "{":
                before = text[head:i]
                m = SCOPE_NAMESPACE_RE.search(before)
                c = SCOPE_CLASS_RE.search(before)
                if m:
                    stack.append(m.group(1))
                elif c and not re.search(r"\benum\b", before):
                    stack.append(c.group(1))
                else:
                    stack.append(None)
                head = i + 1
                self._mark(i + 1, stack)
            elif ch == "}":
                if stack:
                    stack.pop()
                head = i + 1
                self._mark(i + 1, stack)

    def _mark(self, offset, stack):
        self.offsets.append(offset)
        self.stacks.append(tuple(n for n in stack if n))

    def at(self, offset):
        """The named scopes that enclose `offset`, outermost first."""
        return self.stacks[bisect.bisect_right(self.offsets, offset) - 1]


def declared(header_text):
    text = strip_comments(header_text)
    scopes = Scopes(text)
    classes = {"::".join(scopes.at(m.start()) + (m.group(1),))
               for r in (CLASS_RE, ENUM_RE) for m in r.finditer(text)}
    frees = set()
    for m in FREE_DECL_RE.finditer(text):
        name = m.group(1)
        if name not in {"operator", "return"} and not m.group(0).lstrip().startswith(("typedef", "using", "friend")):
            frees.add(name)
    return classes, frees


def defined(cpp_text):
    """The classes whose members the file defines, each as (the namespaces around the
    definition, the qualifier as written), the namespaces of its using-directives, and
    the unqualified free functions it defines."""
    text = strip_comments(cpp_text)
    scopes = Scopes(text)
    usings = USING_NAMESPACE_RE.findall(text)
    classes, frees = set(), set()
    anon_depth = None
    depth = 0
    offset = 0
    for line in text.split("\n"):
        start, offset = offset, offset + len(line) + 1
        if depth == 0 and anon_depth is None and re.match(r"^namespace\s*\{", line):
            anon_depth = 0
        if line and not line[0].isspace() and line[0] not in "#}" and not line.startswith("using "):
            head = re.split(r"[(=;{]", line, maxsplit=1)[0].strip()
            last = head.split()[-1] if head.split() else ""
            last = last.lstrip("*&")
            parts = [p for p in last.split("::") if p]
            if len(parts) >= 2:
                quals = tuple(re.sub(r"<.*", "", p) for p in parts[:-1] if not p.startswith("operator"))
                if quals:
                    classes.add((scopes.at(start), quals))
            elif (len(parts) == 1 and "(" in line and anon_depth is None
                  and not head.startswith(("static ", "namespace", "using", "template", "return"))
                  and len(head.split()) >= 2 and not line.rstrip().endswith(";")):
                frees.add(parts[0])
        if anon_depth is not None and re.match(r"^}\s*(//.*)?$", line.strip() if not line[:1].isspace() else "x"):
            anon_depth = None
    return classes, usings, frees


def owner_of(context, quals, usings, known):
    """The declared class that a definition's qualifier names, looked up as the compiler
    does: the shortest qualifier that is a class, from the innermost namespace around
    the definition outwards, then in the namespaces of the using-directives."""
    scopes = ["::".join(context[:i]) for i in range(len(context), -1, -1)]
    scopes += list(usings) + ["::".join(context + (u,)) for u in usings]
    for i in range(1, len(quals) + 1):
        written = "::".join(quals[:i])
        for scope in scopes:
            name = f"{scope}::{written}" if scope else written
            if name in known:
                return name
    return None


def pair_of(stem, headers):
    """The header stem a .cpp belongs to: its own name, or for a named part
    `<Class>.<area>` the class's."""
    if stem in headers:
        return stem
    base, dot, area = stem.name.rpartition(".")
    if dot and base and re.fullmatch(r"\w+", area) and stem.with_name(base) in headers:
        return stem.with_name(base)
    return None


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
    for own_stem, cpp in sorted(cpps.items()):
        stem = pair_of(own_stem, headers)
        if stem is None:
            findings.append(f"{rel(cpp)}: no header of the same name")
            stem = own_stem
        classes, usings, frees = defined(cpp.read_text(encoding="utf-8"))
        owners = set()
        for context, quals in classes:
            owner = owner_of(context, quals, usings, owner_class)
            if owner is None:
                unknown = [q for q in quals if q not in NAMESPACES]
                if unknown:
                    owners.add((unknown[0], unknown[0]))
            else:
                owners.add((owner, owner.split("::")[-1]))
        for c, name in sorted(owners):
            home = owner_class.get(c)
            if home is not None and home != stem:
                findings.append(f"{rel(cpp)}: defines members of {c}, declared in {rel(headers[home])}")
            elif c not in NAMESPACES and name not in (stem.name, "Class_" + stem.name):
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
