// The packaged character templates: for each character a complete starting outfit of
// free entries with a background, an offset layer and a mirrored layer.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "data/tables/PartIndex.h"
#include "data/tables/PartTypes.h"
#include "data/tables/Tables.h"
#include "engine/codec/file_io.h"
#include "engine/codec/json.h"
#include "tools/content/characters.h"
#include "tools/package_paths.h"

namespace content {
namespace {

using P = PartSpriteType;

std::set<std::string> BundleIds() {
  std::set<std::string> out;
  for (const auto& [id, row] : adsgroup::list()) {
    std::string part;
    for (char ch : row.parts + "&") {
      if (ch != '&') {
        part += ch;
      } else if (!part.empty()) {
        out.insert(part);
        part.clear();
      }
    }
  }
  return out;
}

engine::Json Packaged(CharcterType c) {
  const auto file = builtResourcesDir() / "Json" / (std::string(CharcterTypeName(c)) + ".json");
  std::string err;
  auto bytes = engine::readFile(file.string(), 1u << 20, &err);
  if (!bytes) return {};
  auto json = engine::parseJson(
      std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), &err);
  return json ? *json : engine::Json{};
}

TEST(CharacterTemplates, EachCharacterStartsInACompleteFreeOutfit) {
  const std::set<std::string> bundles = BundleIds();
  for (CharcterType c : {CharcterType::Ridad, CharcterType::Zodo, CharcterType::Rerer,
                         CharcterType::Zaza, CharcterType::Vevedu}) {
    SCOPED_TRACE(std::string(CharcterTypeName(c)));
    const engine::Json t = Packaged(c);
    ASSERT_TRUE(t.is_object());
    EXPECT_EQ(t, characterTemplate(c));  // the package holds what the generator makes
    const auto& records = t["jsonmodelDataList"];
    const auto& names = t["modelDataTypeList"];
    ASSERT_EQ(records.size(), names.size());

    // Every slot of the character, then the shared ones, once each and in that order.
    std::vector<P> slots = PartSlotsOf(c);
    for (P s : PartSlotsOf(CharcterType::公共)) slots.push_back(s);
    ASSERT_EQ(names.size(), slots.size());
    std::map<P, engine::Json> bySlot;
    for (std::size_t i = 0; i < slots.size(); ++i) {
      EXPECT_EQ(names[i].get<std::string>(), PartSpriteTypeName(slots[i]));
      bySlot[slots[i]] = records[i];
    }

    bool offset = false, mirrored = false;
    for (P slot : slots) {
      const engine::Json& r = bySlot[slot];
      const CharcterType owner = PartEntryCount(c, slot) > 0 ? c : CharcterType::公共;
      const Class_parts* first = PartEntryAt(owner, slot, 0);
      ASSERT_NE(first, nullptr);
      const int index = r["spriteIndex"].get<int>();
      EXPECT_EQ(r["isClose"].get<int>(), static_cast<int>(first->canClose));
      if (index < 0) {
        EXPECT_EQ(r["spriteName"], "");
        EXPECT_NE(first->canClose, 0)
            << "a slot that cannot be emptied is empty: " << PartSpriteTypeName(slot);
        continue;
      }
      const Class_parts* row = PartEntryAt(owner, slot, index);
      ASSERT_NE(row, nullptr) << PartSpriteTypeName(slot);
      EXPECT_EQ(r["spriteName"].get<std::string>(), row->modelID);
      EXPECT_EQ(row->unlock, 0) << row->modelID;
      EXPECT_FALSE(bundles.contains(row->modelID) || bundles.contains(row->cotentID))
          << row->modelID;
      offset = offset || r["v3X"].get<double>() != 0 || r["v3Y"].get<double>() != 0;
      mirrored = mirrored || r["rotationY"].get<int>() != 0;
    }
    EXPECT_TRUE(offset);
    EXPECT_TRUE(mirrored);
    for (P figure : {P::身体, P::衣服, P::后发, P::前发, P::嘴巴, P::眉毛, P::背景颜色})
      EXPECT_GE(bySlot[figure]["spriteIndex"].get<int>(), 0) << PartSpriteTypeName(figure);
    // The two eyes and the hair halves match.
    for (auto [l, r] : {std::pair{P::左眼睛, P::右眼睛}, std::pair{P::左发, P::右发},
                        std::pair{P::左刘海, P::右刘海}})
      EXPECT_EQ(bySlot[l]["spriteIndex"], bySlot[r]["spriteIndex"]) << PartSpriteTypeName(l);
  }
}

}  // namespace
}  // namespace content
