// A character's first creation wears its packaged template's outfit, on the model panel
// and in the save written for it.
#include <gtest/gtest.h>

#include <cmath>

#include "data/player/PlayerRecords.h"
#include "engine/codec/json.h"
#include "engine/res/resources.h"
#include "framework/factories/FactoryManager.h"
#include "tests/editor/editor_fixture.h"

namespace editor_test {
namespace {

using P = PartSpriteType;
using StartingOutfitTest = EditorGame;

// Gives nullopt when the resource is absent, when its text is not valid JSON, or when JsonSave
// refuses the parsed value. The caller asserts on the result before using it.
std::optional<JsonSave> PackagedTemplate(CharcterType c) {
  auto text = engine::Resources::loadText("Json/" + std::string(CharcterTypeName(c)));
  if (!text) return std::nullopt;
  auto json = engine::parseJson(*text);
  return json ? JsonSave::FromJson(*json) : std::nullopt;
}

// The template's numbers are narrowed to float before comparing, because the record keeps floats.
// `where` names the character, the slot and which copy failed, as this runs for two copies of each
// record.
void ExpectRecord(const ModelData& r, const JsonModelData& t, const std::string& where) {
  EXPECT_EQ(r.spriteName, t.spriteName) << where;
  EXPECT_EQ(r.spriteIndex, t.spriteIndex) << where;
  EXPECT_FLOAT_EQ(r.v3X, static_cast<float>(t.v3X)) << where;
  EXPECT_FLOAT_EQ(r.v3Y, static_cast<float>(t.v3Y)) << where;
  EXPECT_FLOAT_EQ(r.rotationZ, static_cast<float>(t.rotationZ)) << where;
  EXPECT_EQ(r.rotationY, t.rotationY) << where;
  EXPECT_FLOAT_EQ(r.colorH, static_cast<float>(t.colorH)) << where;
  EXPECT_FLOAT_EQ(r.colorS, static_cast<float>(t.colorS)) << where;
  EXPECT_FLOAT_EQ(r.colorV, static_cast<float>(t.colorV)) << where;
  EXPECT_FLOAT_EQ(r.normalV3X, static_cast<float>(t.normalV3X)) << where;
}

// Each template is held against three places: the current save, the copy read back from the slot
// file, and the layer on the panel. An error in writing the file thus shows apart from one in
// dressing the panel.
TEST_F(StartingOutfitTest, EachCharactersFirstCreationWearsItsTemplate) {
  // The fixture's start made the first Ridad; the others are made here.
  for (CharcterType c : {CharcterType::Ridad, CharcterType::Zodo, CharcterType::Rerer,
                         CharcterType::Zaza, CharcterType::Vevedu}) {
    const std::string who(CharcterTypeName(c));
    SCOPED_TRACE(who);
    if (c != CharcterType::Ridad) {
      facade->Create(static_cast<int>(c));
      Frames(2);
    }
    const auto tpl = PackagedTemplate(c);
    ASSERT_TRUE(tpl);
    ASSERT_NE(player->curSave, nullptr);
    ASSERT_EQ(player->curSave->charcter, static_cast<int>(c));
    const auto written = player->LoadSaveFile(player->curSave);  // the slot file's copy
    // A different object is required here; if loading handed back the current save, the slot file
    // checks would only compare that save with itself.
    ASSERT_NE(written, player->curSave);
    // The type list and the data list run in parallel, so entry i of one describes entry i of the
    // other. Equal sizes keep the indexing in the loop below within range.
    ASSERT_EQ(written->modelDataList.size(), tpl->jsonmodelDataList.size());
    EXPECT_EQ(written->modelDataTypeList, tpl->modelDataTypeList);

    int shown = 0;
    for (std::size_t i = 0; i < tpl->modelDataTypeList.size(); ++i) {
      const JsonModelData& t = tpl->jsonmodelDataList[i];
      const auto slot = ParsePartSpriteType(tpl->modelDataTypeList[i]);
      ASSERT_TRUE(slot);
      const std::string where = who + " " + tpl->modelDataTypeList[i];
      ExpectRecord(*Record(*slot), t, where + " (current save)");
      ExpectRecord(*written->modelDataList[i], t, where + " (slot file)");

      ModelItemController* layer = Layer(*slot);
      ASSERT_NE(layer, nullptr) << where;
      EXPECT_EQ(layer->object()->activeSelf(), t.spriteIndex >= 0) << where;
      // A negative index is an empty slot. Its layer is hidden, so its name, place and picture are
      // not compared.
      if (t.spriteIndex < 0) continue;
      ++shown;
      EXPECT_EQ(layer->spriteName, t.spriteName) << where;
      EXPECT_EQ(layer->object()->anchoredPosition(),
                (engine::Vec2{static_cast<float>(t.v3X), static_cast<float>(t.v3Y)}))
          << where;
      const engine::Vec3 e = layer->object()->localEulerAngles();
      // Both angles are brought into 0 to 360 first, so a template angle of -30 and a layer angle
      // of 330 count as equal.
      EXPECT_NEAR(std::fmod(e.z + 360.f, 360.f), std::fmod(t.rotationZ + 360.0, 360.0), 1e-2)
          << where;
      // Only mirrored or not is compared, not the exact angle.
      EXPECT_EQ(layer->rotationY != 0, t.rotationY != 0) << where;
      // The eye layers are left out because they draw separate parts, 眼白 and 眼球, instead of one
      // picture under the entry's id.
      if (layer->image && *slot != P::左眼睛 && *slot != P::右眼睛) {
        EXPECT_EQ(layer->image->sprite,
                  facade->GetSpriteByAtlas(t.spriteName, SpriteFactory::AtlasType::MODEL))
            << where;
      }
    }
    // Keeps the loop from passing by skipping: at least 13 slots must really be worn.
    EXPECT_GT(shown, 12);
  }
}

}  // namespace
}  // namespace editor_test
