#!/usr/bin/env python3
"""Writes data/tables/PartsRows.inc, the rows of the part entry table.

Run by hand when the content changes; its output is committed and compiled into the
game, which never runs this script. Ids, slots, picture ids and flags follow from the
block layout and the flag rules below. The lock value of each entry is drawn once with
a fixed seed under the content rules (counts per character, pinned entries, limits per
block, free entries for the random outfit), so the same script always writes the same
file.

    python3 tools/tables/gen_parts_rows.py [output path]
"""

import os
import random
import sys

SEED = 2316

# Entries per slot for each character (1 Ridad, 2 Zodo, 3 Rerer, 4 Zaza, 5 Vevedu) and
# for the shared owner 0; a missing slot means the character has none.
COUNTS = {
    1: {1: 20, 2: 20, 3: 21, 4: 20, 5: 21, 6: 20, 7: 20, 8: 25, 9: 15, 10: 15, 11: 20,
        12: 20, 13: 31, 14: 20, 15: 10, 16: 10, 17: 20, 18: 26, 19: 15, 20: 16, 21: 16,
        22: 20, 23: 20, 24: 10, 25: 15, 26: 21, 27: 22, 28: 10, 33: 10},
    2: {1: 20, 2: 20, 3: 20, 4: 20, 5: 20, 6: 20, 7: 10, 8: 20, 9: 10, 10: 10, 11: 10,
        12: 10, 13: 30, 14: 20, 15: 10, 16: 10, 17: 10, 18: 20, 19: 10, 20: 10, 21: 10,
        22: 9, 23: 10, 24: 10, 25: 10, 26: 21, 27: 22, 28: 10, 29: 10, 30: 10, 33: 10},
    3: {1: 20, 2: 20, 3: 20, 4: 20, 5: 20, 6: 20, 7: 10, 8: 20, 9: 10, 10: 10, 11: 10,
        12: 10, 13: 30, 14: 20, 15: 10, 16: 10, 17: 10, 18: 20, 19: 10, 20: 10, 21: 10,
        22: 10, 23: 10, 24: 10, 25: 10, 26: 21, 27: 22, 28: 10, 29: 10, 30: 10, 33: 10},
    4: {1: 20, 2: 20, 3: 22, 4: 20, 5: 20, 6: 20, 7: 10, 8: 20, 9: 10, 10: 10, 11: 10,
        12: 10, 13: 30, 14: 20, 15: 10, 16: 10, 17: 10, 18: 20, 19: 10, 20: 10, 21: 10,
        22: 10, 23: 10, 24: 10, 25: 10, 26: 21, 27: 22, 28: 10, 33: 10},
    5: {1: 20, 2: 20, 3: 20, 4: 20, 5: 20, 6: 20, 7: 10, 8: 20, 9: 10, 10: 10,
        12: 10, 13: 30, 14: 20, 15: 10, 16: 10, 17: 10, 18: 20, 19: 10, 20: 10, 21: 10,
        23: 10, 24: 10, 25: 24, 26: 21, 27: 22, 28: 10, 29: 10, 30: 10, 33: 10},
    0: {31: 20, 32: 20},
}

# Table order: blocks of one character and one slot.
BLOCKS = (
    [(1, s) for s in range(1, 29)] + [(1, 33)]
    + [(2, s) for s in range(1, 29)] + [(2, 33), (2, 29)]
    + [(3, 29), (2, 30), (3, 30)]
    + [(0, 31), (0, 32)]
    + [(3, s) for s in range(1, 29)] + [(3, 33)]
    + [(4, s) for s in range(1, 29)] + [(4, 33)]
    + [(5, s) for s in list(range(1, 11)) + list(range(12, 22)) + list(range(23, 31))] + [(5, 33)]
)

# Rows per character with lock value 0 / 1 / 4.
LOCK_COUNTS = {
    1: (337, 47, 145),
    2: (305, 39, 98),
    3: (314, 38, 91),
    4: (270, 37, 118),
    5: (267, 44, 126),
    0: (29, 4, 7),
}

# Entries whose lock value is fixed.
PINNED = {
    "1.1.1": 0, "1.1.3": 4, "1.1.9": 1, "5.33.10": 0,
    # ad bundle members: a few also carry a part lock, the rest are free
    "1.19.14": 1, "1.8.14": 4, "2.3.3": 4,
}
AD_BUNDLES = [
    "1.21.3&1.4.2&1.19.12&1.20.13&1.8.5",
    "1.3.4&1.8.14&1.19.14&1.21.14&1.24.10",
    "2.3.3&2.4.4&2.8.8&2.21.3&2.24.9",
    "2.24.8&2.21.8&2.20.9&2.2.2&2.1.4",
    "4.3.3&4.4.8&4.8.8&4.19.7&4.20.3",
    "4.21.6&4.24.7&4.13.3&4.7.8&4.2.2",
]
for bundle in AD_BUNDLES:
    for member in bundle.split("&"):
        PINNED.setdefault(member, 0)

# Blocks that must hold at least one locked entry: Rerer's first slot (so that the
# lock lookups list Rerer before the shared entries) and both shared slots.
NEED_LOCK = {(3, 29), (0, 31), (0, 32)}

MAX_ONES = 3
MAX_FOURS = 11
MIN_FREE = 5
MIN_FREE_EYE_PAIRS = 4

NO_MOVE_SLOTS = {21, 25, 26, 27, 28, 33}  # characters 1 to 4 only
NO_CLOSE_SLOTS = {6, 7, 13, 14, 15, 16, 21, 23, 28}


def block_ids(character, slot):
    n = COUNTS[character][slot]
    if character == 0:
        half = n // 2
        return ([f"2.{slot}.{i}" for i in range(1, half + 1)]
                + [f"3.{slot}.{i}" for i in range(1, n - half + 1)])
    return [f"{character}.{slot}.{i}" for i in range(1, n + 1)]


def draw_locks(rng, character, blocks):
    """Lock values for every block of one character, or None when the draw breaks a rule."""
    values = {}
    for b in blocks:
        ids = block_ids(*b)
        values[b] = [PINNED.get(i) for i in ids]
        values[b][0] = 0
    _, ones, fours = LOCK_COUNTS[character]
    ones -= sum(v.count(1) for v in values.values())
    fours -= sum(v.count(4) for v in values.values())

    def locked(b):
        return sum(1 for v in values[b] if v in (1, 4))

    def room(b):
        return len(values[b]) - MIN_FREE - locked(b)

    def open_positions(b):
        return [i for i, v in enumerate(values[b]) if v is None]

    def place(b, value):
        values[b][rng.choice(open_positions(b))] = value

    for b in blocks:
        if b in NEED_LOCK and locked(b) == 0:
            if fours > 0:
                place(b, 4)
                fours -= 1
            else:
                place(b, 1)
                ones -= 1
    for value, left, limit in ((1, ones, MAX_ONES), (4, fours, MAX_FOURS)):
        for _ in range(left):
            eligible = [b for b in blocks
                        if values[b].count(value) < limit and room(b) > 0 and open_positions(b)]
            if not eligible:
                return None
            b = rng.choices(eligible, weights=[room(e) for e in eligible])[0]
            place(b, value)
    for b in blocks:
        values[b] = [0 if v is None else v for v in values[b]]
    if character != 0:
        left_eye, right_eye = values[(character, 15)], values[(character, 16)]
        pairs = sum(1 for a, r in zip(left_eye, right_eye) if a == 0 and r == 0)
        if pairs < MIN_FREE_EYE_PAIRS:
            return None
    return values


def build_rows():
    rng = random.Random(SEED)
    locks = {}
    for character in (1, 2, 3, 4, 5, 0):
        blocks = [b for b in BLOCKS if b[0] == character]
        for _ in range(1000):
            drawn = draw_locks(rng, character, blocks)
            if drawn is not None:
                locks.update(drawn)
                break
        else:
            sys.exit(f"no lock layout found for character {character}")

    rows = []
    for character, slot in BLOCKS:
        for position, entry_id in enumerate(block_ids(character, slot)):
            can_move = 0 if (1 <= character <= 4 and slot in NO_MOVE_SLOTS) else 1
            can_close = 0 if slot in NO_CLOSE_SLOTS else 1
            rows.append((len(rows) + 1, character, slot, entry_id,
                         locks[(character, slot)][position], 1, can_move, can_close))
    return rows


def check(rows):
    assert len(BLOCKS) == len(set(BLOCKS)), "a block is listed twice"
    for character, slots in COUNTS.items():
        assert set(slots) == {s for c, s in BLOCKS if c == character}, character
    ids = [r[3] for r in rows]
    assert len(ids) == len(set(ids)), "duplicate part entry id"
    for character, (free, ones, fours) in LOCK_COUNTS.items():
        mine = [r[4] for r in rows if r[1] == character]
        assert (mine.count(0), mine.count(1), mine.count(4)) == (free, ones, fours), character
        assert len(mine) == free + ones + fours, character
    by_id = {r[3]: r for r in rows}
    for entry_id, value in PINNED.items():
        assert by_id[entry_id][4] == value, entry_id
    for b in BLOCKS:
        values = [r[4] for r in rows if (r[1], r[2]) == b]
        assert values[0] == 0, b
        assert values.count(1) <= MAX_ONES and values.count(4) <= MAX_FOURS, b
        assert values.count(0) >= MIN_FREE, b
        if b in NEED_LOCK:
            assert values.count(0) < len(values), b


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default = os.path.join(here, "..", "..", "data", "tables", "PartsRows.inc")
    out = os.path.normpath(sys.argv[1] if len(sys.argv) > 1 else default)
    rows = build_rows()
    check(rows)
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        f.write("// Rows of the part entry table: id, character, slot, modelID, cotentID, unlock,\n")
        f.write("// canColor, canMove, canClose. Written by tools/tables/gen_parts_rows.py\n")
        f.write(f"// (seed {SEED}); do not edit by hand.\n")
        for r in rows:
            f.write(f'{{{r[0]}, {r[1]}, {r[2]}, "{r[3]}", "{r[3]}", {r[4]}, {r[5]}, {r[6]}, {r[7]}}},\n')
    locked = sum(1 for r in rows if r[4] != 0)
    print(f"{out}: {len(rows)} rows, {locked} locked")


if __name__ == "__main__":
    main()
