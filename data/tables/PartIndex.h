#pragma once
// Lookups over the part entry table: its blocks (runs of one owner and one slot), the
// slot order of each owner, and the position of an entry within its owner and slot.
// Built once from the table on first use; the player state keeps its own copies.
#include <optional>
#include <string_view>
#include <vector>

#include "data/tables/PartTypes.h"
#include "data/tables/Tables.h"

// A run of consecutive table rows of one owner and one slot.
struct PartBlock {
  CharcterType character = CharcterType::Null;  // owner in the table (0: shared)
  PartSpriteType slot = PartSpriteType::Null;
  int firstId = 0;  // table id of the run's first row
  int count = 0;    // rows in the run
};

// Every block of the table, in table order.
const std::vector<PartBlock>& PartBlocks();

// The slots that an owner has rows for, in the order of their first row (character 0
// gives the shared slots 31 and 32); empty for an owner without rows.
std::vector<PartSpriteType> PartSlotsOf(CharcterType owner);

// Where a part entry sits: its owner, its slot and its 0-based position among the
// owner's entries of that slot in table order.
struct PartEntryLocation {
  CharcterType character = CharcterType::Null;
  PartSpriteType slot = PartSpriteType::Null;
  int position = -1;
  const Class_parts* row = nullptr;
};

// The location of a part entry id; nothing for an id the table does not hold.
std::optional<PartEntryLocation> LocatePartEntry(std::string_view id);

// The row at `position` among the entries of `owner` and `slot` (the owner as the table
// has it: 0 for slots 31 and 32, see PartSlotOwner); null when there is none.
const Class_parts* PartEntryAt(CharcterType owner, PartSpriteType slot, int position);

// The number of entries of `owner` and `slot`; 0 when there are none.
int PartEntryCount(CharcterType owner, PartSpriteType slot);
