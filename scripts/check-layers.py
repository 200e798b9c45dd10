#!/usr/bin/env python3
"""Checks that every include follows the layers.

Each `#include "..."` (and `#include <...>` of a file of the tree) in the sources of
the top folders is resolved as the compiler resolves it: beside the including file,
then from the top of the tree. The included file must lie in the including file's own
top folder or in one that its row of LAYERS names; inside engine/, a module may
include only its own files and those of the modules it builds on (ENGINE_MODULES,
followed down). Includes that resolve to no file of the tree (system and library
headers) are not checked. A top folder that holds sources but has no row is a
finding too. Prints one line per finding (file, line, the include and the rule it
breaks) and exits 1 when there is any.

Usage: scripts/check-layers.py [ROOT]
"""
import pathlib
import re
import sys

# The engine's modules and the modules each one builds on directly; a module may
# include any module it reaches through them.
ENGINE_MODULES = {
    "core": [],
    "codec": ["core"],
    "bridge": ["core"],
    "render": ["codec", "bridge"],
    "anim": ["render"],
    "res": ["render"],
    "ui": ["res", "anim", "bridge"],
    "tween": ["ui"],
    "audio": ["res"],
    "physics": ["core"],
    "platform": ["tween", "audio", "bridge", "physics"],
    "net": ["core"],
}

# Edges that the code has but whose reason is not written down yet are marked
# "undecided"; they hold the code as it is until that is settled.
LAYERS = {
    "engine": [],
    "data": ["engine"],
    "framework": [
        "engine",
        "editor",  # the facade reaches the panels
        "menus",  # the facade reaches the panels; GameManager forwards to CameraCapture
        "data",  # undecided: GameManager and UIFacade own the player manager; Tool reads tables
        "sdk",  # undecided: GameManager asks the SDK's state; UIFacade goes to the ad policy
        "server",  # undecided: GameManager starts the server framework
    ],
    "editor": [
        "engine",
        "framework",  # the panels' base and the facade
        "data",  # undecided: the editor's panels read part types and player records
        "menus",  # undecided: ChosePanel and ModelPanel open dialogs by their class
    ],
    "menus": [
        "engine",
        "framework",  # the panels' base and the facade
        "data",  # undecided: the dialogs read the tables and the player manager
        "editor",  # undecided: dialogs reach ChosePanel, ModelPanel and their items by class
        "sdk",  # undecided: ItemBrainCoin, UICollection, UIRate and UISave call the bridge
    ],
    "server": [
        "engine",
        "data",  # undecided: TorvanFW::Tool includes data/player/ProfileUtils.h
        "framework",  # undecided: Network includes framework/ActionLog.h
    ],
    "sdk": [
        "engine",
        "data",  # undecided: GameAdsHost and ShowAdsEvent read the player manager and tables
        "framework",  # undecided: GameAdsHost and ShowAdsEvent reach the game manager and facade
        "server",  # undecided: ShowAdsEvent reads the server framework's counter
    ],
    "minigames": [
        "engine",
        "framework",  # undecided: PuzzleContent uses Tool and TweenExt
    ],
    "testscenes": ["engine", "framework", "minigames", "sdk", "server"],
    "game": ["engine", "framework", "data", "editor", "menus", "server", "sdk", "minigames",
             "testscenes"],
    "standins": ["engine"],
    "tools": ["engine", "data", "game"],
    "app": ["engine", "framework", "game", "server", "standins", "testscenes"],
    "tests": ["engine", "framework", "data", "editor", "menus", "server", "sdk", "minigames",
              "testscenes", "game", "standins", "tools"],
    "bench": [
        "engine",
        "framework",
        "data",
        "editor",
        "menus",
        "server",
        "game",
        "standins",
        "tests",  # undecided: bench_frame and bench_capture boot tests/support's headless game
    ],
    "fuzz": ["engine", "data", "server"],
}

SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".c", ".inc"}
INCLUDE_RE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')


def module_closure(module):
    seen, todo = set(), [module]
    while todo:
        m = todo.pop()
        if m not in seen:
            seen.add(m)
            todo.extend(ENGINE_MODULES.get(m, []))
    return seen


def resolve(root, including, quoted, angled):
    """The included file as a path relative to root, or None outside the tree."""
    candidates = []
    if quoted is not None:
        candidates = [including.parent / quoted, root / quoted]
    elif angled is not None:
        candidates = [root / angled]
    for c in candidates:
        if c.is_file():
            try:
                return c.resolve().relative_to(root)
            except ValueError:
                return None
    return None


def is_build_folder(folder):
    return (folder / "CMakeCache.txt").exists()


def sources(folder):
    for p in sorted(folder.rglob("*")):
        if p.suffix in SOURCE_SUFFIXES and p.is_file():
            yield p


def check_file(root, path, findings):
    rel = path.relative_to(root)
    top = rel.parts[0]
    module = rel.parts[1] if top == "engine" and len(rel.parts) > 2 else None
    text = path.read_text(encoding="utf-8", errors="replace")
    for number, line in enumerate(text.split("\n"), 1):
        m = INCLUDE_RE.match(line)
        if not m:
            continue
        target = resolve(root, path, m.group(1), m.group(2))
        if target is None:
            continue
        written = m.group(1) if m.group(1) is not None else m.group(2)
        where = f"{rel.as_posix()}:{number}: includes \"{written}\""
        to_top = target.parts[0]
        if to_top != top and to_top not in LAYERS[top]:
            allowed = "".join(f", {f}/" for f in sorted(LAYERS[top]))
            findings.append(f"{where}: {top}/ may include only {top}/{allowed}")
            continue
        if module in ENGINE_MODULES and to_top == "engine" and len(target.parts) > 2:
            to_module = target.parts[1]
            allowed = module_closure(module)
            if to_module not in allowed:
                below = "".join(f", engine/{m}" for m in sorted(allowed - {module}))
                findings.append(f"{where}: engine/{module} may include only engine/{module}{below}")


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else
                        pathlib.Path(__file__).resolve().parent.parent).resolve()
    findings = []
    checked = 0
    for folder in sorted(p for p in root.iterdir() if p.is_dir() and not p.name.startswith(".")):
        if is_build_folder(folder):
            continue
        files = list(sources(folder))
        if not files:
            continue
        if folder.name not in LAYERS:
            findings.append(f"{folder.name}/: holds sources but has no row in the layer table")
            continue
        if folder.name == "engine":
            modules = {p.relative_to(folder).parts[0] for p in files if p.parent != folder}
            for m in sorted(modules - ENGINE_MODULES.keys()):
                findings.append(f"engine/{m}/: holds sources but has no row in the module table")
        for p in files:
            check_file(root, p, findings)
            checked += 1
    for line in findings:
        print(line)
    print(f"{len(findings)} finding(s) in {checked} files")
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
