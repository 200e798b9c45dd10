/*
 * Computes a starting outfit for each character from the part tables and saves it as JSON.
 * characterTemplate walks the character's own slots and then the shared owner's, takes an entry
 * from the positions FreePositions allows, and turns it into a record coloured by the character's
 * Look. The choice depends on the character and slot numbers and not on chance, so the same tables
 * give the same outfit. The bundle ids are collected on first use and kept for the rest of the
 * run, so the tables must be ready by then.
 */
#include "tools/content/characters.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/tables/PartIndex.h"
#include "data/tables/Tables.h"
#include "engine/codec/file_io.h"
#include "engine/core/log.h"

namespace content {

namespace {

using P = PartSpriteType;

// The entry ids of every ad bundle: their entries are not free.
const std::set<std::string>& BundleMembers() {
  static const std::set<std::string> members = [] {
    std::set<std::string> out;
    for (const auto& [id, row] : adsgroup::list()) {
      std::size_t start = 0;
      // Splits at '&' and skips empty pieces: "a&&b" yields a and b. At the last piece find()
      // returns npos, which min() cuts to the length, so start then passes the end and the loop
      // stops.
      while (start <= row.parts.size()) {
        const std::size_t end = std::min(row.parts.find('&', start), row.parts.size());
        if (end > start) out.insert(row.parts.substr(start, end - start));
        start = end + 1;
      }
    }
    return out;
  }();
  return members;
}

// A bundle may name an entry by either of its two ids, so both are looked up.
bool IsFree(const Class_parts& row) {
  return row.unlock == 0 && !BundleMembers().contains(row.modelID) &&
         !BundleMembers().contains(row.cotentID);
}

// The owner of a slot's entries: the shared owner for the speech bubbles.
CharcterType OwnerOf(CharcterType character, P slot) {
  // Decided by count: a slot without entries under the character is looked up under the shared
  // owner.
  return PartEntryCount(character, slot) > 0 ? character : CharcterType::公共;
}

// The positions of a slot whose entries are free (and free in the twin slot too).
std::vector<int> FreePositions(CharcterType character, P slot, P twin = P::Null) {
  std::vector<int> out;
  const CharcterType owner = OwnerOf(character, slot);
  for (int i = 0; i < PartEntryCount(owner, slot); ++i) {
    // The same index in both twins is taken as the matching pair, so a position drops out when its
    // partner is absent or not free.
    const Class_parts* row = PartEntryAt(owner, slot, i);
    if (!row || !IsFree(*row)) continue;
    if (twin != P::Null) {
      const Class_parts* other = PartEntryAt(owner, twin, i);
      if (!other || !IsFree(*other)) continue;
    }
    out.push_back(i);
  }
  return out;
}

// The default values are what slots outside hair, clothes and background colour get in their
// records.
struct Tint {
  double h = 0, s = 0, v = 1;
};

// The shifted and mirrored slots take effect only when worn, so each look also lists both among
// its extras.
struct Look {
  Tint hair, clothes, background;
  std::set<P> extras;  // accessories worn besides the figure itself
  P shifted;           // worn at an offset, slightly tilted
  P mirrored;          // worn mirrored
};

// One look per character: tints and accessories differ, so the five read apart.
Look LookOf(CharcterType character) {
  switch (character) {
    case CharcterType::Ridad:
      return {{0.08, 0.45, 0.85},
              {0.58, 0.35, 1},
              {0.55, 0.25, 1},
              {P::头饰, P::耳钉, P::项链, P::脸饰},
              P::头饰,
              P::脸饰};
    case CharcterType::Zodo:
      return {{0.62, 0.40, 0.80},
              {0.02, 0.30, 1},
              {0.12, 0.22, 1},
              {P::眼镜, P::领带, P::头饰, P::耳钉},
              P::头饰,
              P::耳钉};
    case CharcterType::Rerer:
      return {{0.92, 0.35, 0.95},
              {0.80, 0.30, 1},
              {0.90, 0.18, 1},
              {P::头饰, P::项链, P::脸饰, P::背饰},
              P::背饰,
              P::脸饰};
    case CharcterType::Zaza:
      return {{0.14, 0.50, 0.95},
              {0.33, 0.35, 1},
              {0.30, 0.20, 1},
              {P::耳钉, P::项链, P::眼镜, P::头饰},
              P::头饰,
              P::耳钉};
    // Covers Vevedu, the one character written below without a case of its own, and any other
    // value.
    default:
      return {{0.75, 0.30, 0.75},
              {0.50, 0.35, 1},
              {0.65, 0.22, 1},
              {P::头饰, P::领带, P::脸饰, P::耳钉},
              P::头饰,
              P::脸饰};
  }
}

// The slots of the figure itself, worn by every character when it has them.
const std::set<P>& FigureSlots() {
  static const std::set<P> slots{P::身体, P::衣服,   P::后发,   P::前发,     P::左发,
                                 P::右发, P::左刘海, P::右刘海, P::鼻子,     P::嘴巴,
                                 P::眉毛, P::左眼睛, P::右眼睛, P::背景颜色, P::背景渐变};
  return slots;
}

// The eyebrows count as hair so that they take the same tint.
bool IsHair(P slot) {
  return slot == P::后发 || slot == P::前发 || slot == P::左发 || slot == P::右发 ||
         slot == P::左刘海 || slot == P::右刘海 || slot == P::眉毛;
}

// The twin whose position a slot shares (the pair is worn alike).
P TwinOf(P slot) {
  switch (slot) {
    case P::左眼睛:
      return P::右眼睛;
    case P::右眼睛:
      return P::左眼睛;
    case P::左发:
      return P::右发;
    case P::右发:
      return P::左发;
    case P::左刘海:
      return P::右刘海;
    case P::右刘海:
      return P::左刘海;
    default:
      return P::Null;
  }
}

// A null row means the slot is left empty: the name is "" and the index -1, whatever position was
// passed.
engine::Json Record(const Class_parts* row, int position, int canClose, Tint tint) {
  engine::Json r = engine::Json::object();
  r["v3X"] = 0.0;
  r["v3Y"] = 0.0;
  r["rotationZ"] = 0.0;
  r["colorH"] = tint.h;
  r["colorS"] = tint.s;
  r["colorV"] = tint.v;
  r["spriteName"] = row ? row->modelID : std::string();
  r["spriteIndex"] = row ? position : -1;
  r["isClose"] = canClose;
  r["normalV3X"] = 0.0;
  r["normalV3Y"] = 0.0;
  r["rotationY"] = 0;
  return r;
}

}  // namespace

engine::Json characterTemplate(CharcterType character) {
  const Look look = LookOf(character);
  // A copy, because the shared owner's slots are appended to it; the records come out in this
  // order.
  std::vector<P> slots = PartSlotsOf(character);
  for (P shared : PartSlotsOf(CharcterType::公共)) slots.push_back(shared);

  engine::Json records = engine::Json::array();
  engine::Json names = engine::Json::array();
  const int c = static_cast<int>(character);
  for (P slot : slots) {
    const CharcterType owner = OwnerOf(character, slot);
    const Class_parts* first = PartEntryAt(owner, slot, 0);
    // The slot's setting is read from its first entry. A slot with no entries counts as 1, so it
    // is not forced on.
    const int canClose = first ? static_cast<int>(first->canClose) : 1;
    // A canClose of 0 makes the slot worn even if neither set names it.
    const bool wear = FigureSlots().contains(slot) || look.extras.contains(slot) || canClose == 0;

    const Class_parts* row = nullptr;
    int position = -1;
    if (wear) {
      // A pair takes its position from the left side so both halves match.
      const P twin = TwinOf(slot);
      const bool right = slot == P::右眼睛 || slot == P::右发 || slot == P::右刘海;
      // Both halves of a pair use the left slot as key and the same argument order, so they get
      // the same list and the same index from it.
      const P key = right ? twin : slot;
      const std::vector<int> free = FreePositions(character, key, right ? slot : twin);
      // With nothing free the slot keeps the null row and is recorded as empty.
      if (!free.empty()) {
        // Spreads the choice over the free entries: c = 2 and key number 5 give 14 + 15 = 29, and
        // with four free positions 29 % 4 = 1 picks the second.
        position = free[(c * 7 + static_cast<int>(key) * 3) % free.size()];
        row = PartEntryAt(owner, slot, position);
      }
    }
    Tint tint;
    if (IsHair(slot)) tint = look.hair;
    if (slot == P::衣服) tint = look.clothes;
    if (slot == P::背景颜色) tint = look.background;
    engine::Json r = Record(row, position, canClose, tint);
    // Testing row keeps an empty slot at zero offset. For c = 1 the part moves by 22 and 10 and
    // turns by 7, and the normal values must match the current ones.
    if (row && slot == look.shifted) {
      r["v3X"] = r["normalV3X"] = 18.0 + 4 * c;
      r["v3Y"] = r["normalV3Y"] = 10.0;
      r["rotationZ"] = 6.0 + c;
    }
    if (row && slot == look.mirrored) r["rotationY"] = 180;
    // Both arrays grow together, so index i in the names describes record i.
    records.push_back(std::move(r));
    names.push_back(std::string(PartSpriteTypeName(slot)));
  }
  engine::Json out = engine::Json::object();
  out["jsonmodelDataList"] = std::move(records);
  out["modelDataTypeList"] = std::move(names);
  out["smallStr"] = "";
  out["bigStr"] = "";
  return out;
}

bool writeCharacterTemplates(const std::filesystem::path& resources) {
  std::error_code ec;
  std::filesystem::create_directories(resources / "Json", ec);
  for (CharcterType character : {CharcterType::Ridad, CharcterType::Zodo, CharcterType::Rerer,
                                 CharcterType::Zaza, CharcterType::Vevedu}) {
    const std::filesystem::path file =
        resources / "Json" / (std::string(CharcterTypeName(character)) + ".json");
    std::string err;
    if (!engine::writeFileAtomic(file.string(), characterTemplate(character).dump(1, ' '), &err)) {
      engine::logError("content: cannot write " + file.string() + ": " + err);
      // Stops at the first failure; templates already written stay on disk.
      return false;
    }
  }
  return true;
}

}  // namespace content
