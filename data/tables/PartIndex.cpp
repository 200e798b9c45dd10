/*
 * Walks the part table once and derives runs, per-slot lists, slot order and an id lookup from it.
 * The queries share that one immutable index, built by whichever is called first, and range-check
 * their arguments before touching its arrays. It stores pointers to the table's own rows, which
 * works because the table outlives its fill unchanged.
 */
#include "data/tables/PartIndex.h"

#include <string>
#include <unordered_map>

namespace {

struct Index {
  std::vector<PartBlock> blocks;
  // Rows by owner (0 to 5) and slot (0 to 33), in table order.
  std::vector<const Class_parts*> rows[kCharacterCount + 1][kPartSpriteTypeCount];
  // Slots by first appearance, not by number.
  std::vector<PartSpriteType> slotOrder[kCharacterCount + 1];
  std::unordered_map<std::string, PartEntryLocation> byId;
};

bool InRange(int owner, int slot) {
  return owner >= 0 && owner <= kCharacterCount && slot >= 0 && slot < kPartSpriteTypeCount;
}

const Index& GetIndex() {
  static const Index index = [] {
    Index ix;
    for (const auto& [key, row] : parts::list()) {
      const int owner = static_cast<int>(row.character);
      const int slot = static_cast<int>(row.parts);
      // Keeps the array subscripts below within bounds.
      if (!InRange(owner, slot)) continue;  // the table holds no such rows
      const auto character = static_cast<CharcterType>(owner);
      const auto type = static_cast<PartSpriteType>(slot);
      // Only the last block is compared, so an owner and slot that return after another run start
      // a new block. Positions still continue: runs of 3 and 2 rows give positions 0 to 4.
      if (ix.blocks.empty() || ix.blocks.back().character != character ||
          ix.blocks.back().slot != type) {
        ix.blocks.push_back({character, type, static_cast<int>(row.id), 0});
      }
      ++ix.blocks.back().count;
      auto& list = ix.rows[owner][slot];
      if (list.empty()) ix.slotOrder[owner].push_back(type);
      // Must precede the push_back, while the list size still equals this row's 0-based position.
      // For a repeated id, emplace keeps the first location.
      ix.byId.emplace(row.cotentID,
                      PartEntryLocation{character, type, static_cast<int>(list.size()), &row});
      list.push_back(&row);
    }
    return ix;
  }();
  return index;
}

}  // namespace

const std::vector<PartBlock>& PartBlocks() { return GetIndex().blocks; }

std::vector<PartSpriteType> PartSlotsOf(CharcterType owner) {
  const int o = static_cast<int>(owner);
  // Slot 0 is always valid, so this tests the owner alone.
  if (!InRange(o, 0)) return {};
  return GetIndex().slotOrder[o];
}

std::optional<PartEntryLocation> LocatePartEntry(std::string_view id) {
  const auto& byId = GetIndex().byId;
  // The map's default hash takes only std::string, hence the temporary.
  auto it = byId.find(std::string(id));
  if (it == byId.end()) return std::nullopt;
  return it->second;
}

const Class_parts* PartEntryAt(CharcterType owner, PartSpriteType slot, int position) {
  const int o = static_cast<int>(owner);
  const int s = static_cast<int>(slot);
  if (!InRange(o, s) || position < 0) return nullptr;
  const auto& list = GetIndex().rows[o][s];
  return static_cast<std::size_t>(position) < list.size() ? list[position] : nullptr;
}

int PartEntryCount(CharcterType owner, PartSpriteType slot) {
  const int o = static_cast<int>(owner);
  const int s = static_cast<int>(slot);
  if (!InRange(o, s)) return 0;
  return static_cast<int>(GetIndex().rows[o][s].size());
}
