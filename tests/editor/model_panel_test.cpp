// The model panel on the real templates and generated content, the game running headless.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "editor/ModelEyesController.h"
#include "editor/ModelTextController.h"
#include "engine/res/atlas.h"
#include "framework/factories/FactoryManager.h"
#include "tests/editor/editor_fixture.h"

namespace editor_test {
namespace {

using P = PartSpriteType;

// A null image, or one without a material, gives a default Color instead of a crash, so it is the
// colour comparison that reports the mismatch.
engine::Color ColorOf(const engine::UIImage* image) {
  return image && image->material ? image->material->getColor("_Color") : engine::Color{};
}

// Alpha is left out of the comparison, and the 1e-4 margin takes up the float rounding of the HSV
// conversion.
void ExpectColorNear(engine::Color a, engine::Color b) {
  EXPECT_NEAR(a.r, b.r, 1e-4f);
  EXPECT_NEAR(a.g, b.g, 1e-4f);
  EXPECT_NEAR(a.b, b.b, 1e-4f);
}

using ModelPanelTest = EditorGame;

// A record with spriteIndex -1 is an empty slot, and a layer must be active exactly when its
// record is not empty. The names are compared only for being empty or not.
TEST_F(ModelPanelTest, EveryBuiltLayerDressesTheCharacterAfterCreate) {
  for (P slot : facade->GetCharcterAllPartType(0)) {
    ModelItemController* layer = Layer(slot);
    ASSERT_NE(layer, nullptr) << static_cast<int>(slot);
    auto record = Record(slot);
    EXPECT_EQ(layer->object()->activeSelf(), record->spriteIndex != -1) << static_cast<int>(slot);
    EXPECT_EQ(layer->spriteName.empty(), record->spriteName.empty());
  }
  EXPECT_EQ(model->GetAllModel().size(), 33u);
}

// UpdatePanel has to work from the record alone, so the test edits the record directly and never
// calls ShowModel. The first rebuild hides the layer, and the second must bring it back with every
// stored value applied.
TEST_F(ModelPanelTest, RebuildHidesAnEmptyRecordAndRestoresAFullOne) {
  const P slot = P::头饰;
  auto record = Record(slot);
  record->spriteName = "";
  record->spriteIndex = -1;
  model->UpdatePanel();
  ModelItemController* layer = Layer(slot);
  ASSERT_NE(layer, nullptr);
  EXPECT_FALSE(layer->object()->activeSelf());

  const std::string id = Entries(slot).at(2);
  *record = ModelData{};
  record->spriteName = id;
  record->spriteIndex = 2;
  record->colorH = 0.3f;
  record->colorS = 0.5f;
  record->colorV = 0.8f;
  record->v3X = 12;
  record->v3Y = -7;
  record->rotationZ = 45;
  record->rotationY = 180;
  record->normalV3X = 3;
  record->normalV3Y = 4;
  model->UpdatePanel();
  // Fetched again so that the checks read the layer the panel holds after the rebuild, not a
  // pointer taken before it.
  layer = Layer(slot);
  EXPECT_TRUE(layer->object()->activeSelf());
  ASSERT_NE(layer->image, nullptr);
  ASSERT_NE(layer->image->sprite, nullptr);
  EXPECT_EQ(layer->image->sprite, facade->GetSpriteByAtlas(id, SpriteFactory::AtlasType::MODEL));
  EXPECT_EQ(layer->spriteName, id);
  EXPECT_EQ(layer->spriteIndx, 2);
  ExpectColorNear(ColorOf(layer->image), engine::Color::fromHSV(0.3f, 0.5f, 0.8f));
  EXPECT_EQ(layer->object()->anchoredPosition(), (engine::Vec2{12, -7}));
  // The same rotation can also be written as (180, 0, 225), so all three angles are checked to pin
  // the form with x at 0, the mirror in y and the turn in z.
  const engine::Vec3 e = layer->object()->localEulerAngles();
  EXPECT_NEAR(e.x, 0, 1e-3f);
  EXPECT_NEAR(e.y, 180, 1e-3f);
  EXPECT_NEAR(e.z, 45, 1e-3f);
  EXPECT_FLOAT_EQ(layer->rotationZ, 45);
  EXPECT_FLOAT_EQ(layer->curRotationZ, 45);
  EXPECT_FLOAT_EQ(layer->rotationY, 180);
  EXPECT_FLOAT_EQ(layer->normalV3X, 3);
  EXPECT_FLOAT_EQ(layer->normalV3Y, 4);
}

// Both passes must change the layer in the same way; only the pass with isTry false may write the
// record. The try-on runs first, so the record is still untouched when the second pass starts.
TEST_F(ModelPanelTest, ShowModelChangesTheLayerAndStoresOnlyWhenNotTrying) {
  for (bool isTry : {true, false}) {
    SCOPED_TRACE(isTry ? "try-on" : "choice");
    const P slot = P::衣服;
    // A copy by value, since a pointer to the record would follow any change and the comparison
    // below would prove nothing.
    const ModelData before = *Record(slot);
    // Picks an entry the record does not already hold: 3 becomes 4, anything else becomes 3.
    // Otherwise a call that stored nothing could pass.
    const int index = before.spriteIndex == 3 ? 4 : 3;
    const std::string id = Entries(slot).at(index);
    model->ShowModel(slot, index, isTry);
    ModelItemController* layer = Layer(slot);
    EXPECT_TRUE(layer->object()->activeSelf());
    EXPECT_EQ(layer->spriteName, id);
    EXPECT_EQ(layer->spriteIndx, index);
    EXPECT_EQ(layer->image->sprite, facade->GetSpriteByAtlas(id, SpriteFactory::AtlasType::MODEL));
    if (isTry) {
      EXPECT_EQ(*Record(slot), before);
    } else {
      EXPECT_EQ(Record(slot)->spriteName, id);
      EXPECT_EQ(Record(slot)->spriteIndex, index);
    }
  }
}

// The rebuild at the end shows that the hiding lasts: UpdatePanel reads the emptied record and
// must not bring the clothes back.
TEST_F(ModelPanelTest, CloseModelHidesTheLayerAndEmptiesTheRecord) {
  model->CloseModel(P::衣服);
  EXPECT_FALSE(Layer(P::衣服)->object()->activeSelf());
  EXPECT_EQ(Record(P::衣服)->spriteName, "");
  EXPECT_EQ(Record(P::衣服)->spriteIndex, -1);
  model->UpdatePanel();
  EXPECT_FALSE(Layer(P::衣服)->object()->activeSelf());
}

// A model atlas that has the left twins' pictures of item 1 but none of the right ones.
class LeftTwinTest : public EditorGame {
 protected:
  // The names in `present` are the only pictures the new atlas holds, each a 4 x 4 square of
  // opaque white. It replaces the sprite factory's model atlas, so later lookups through the
  // facade see only these names. The function returns void because the ASSERT macros need that.
  void UseAtlasWithout(const std::vector<std::string>& present) {
    engine::AtlasBuilder builder(256);
    for (const auto& name : present) {
      engine::Image picture(4, 4);
      for (std::size_t i = 0; i < picture.rgba.size(); ++i) picture.rgba[i] = 255;
      ASSERT_TRUE(builder.add(name, picture));
    }
    auto payload = builder.build();
    ASSERT_TRUE(payload);
    auto atlas = engine::SpriteAtlas::load(std::move(*payload), "fixture");
    ASSERT_NE(atlas, nullptr);
    gm->factoryManager->spriteFactory->modelAtlas = atlas;
  }
};

// A right entry's twin has the same character and item numbers with the left slot's number in the
// middle. Only the picture is borrowed: the record must keep the right id, or a later rebuild
// would start from the wrong entry.
TEST_F(LeftTwinTest, RightSideEntryShowsItsLeftTwinAndKeepsItsOwnIdThroughARebuild) {
  struct Case {
    P right, left;
  };
  for (Case c : {Case{P::右高光, P::左高光}, Case{P::右发, P::左发}, Case{P::右刘海, P::左刘海}}) {
    SCOPED_TRACE(static_cast<int>(c.right));
    const std::vector<std::string> rights = Entries(c.right);
    ASSERT_GT(rights.size(), 1u);
    const std::string rightId = rights[1];
    auto numbers = SplitPartEntryId(rightId);
    ASSERT_TRUE(numbers);
    const std::string leftId =
        MakePartEntryId(numbers->character, static_cast<int>(c.left), numbers->item);
    UseAtlasWithout({leftId});
    const auto leftPicture = facade->GetSpriteByAtlas(leftId, SpriteFactory::AtlasType::MODEL);
    ASSERT_NE(leftPicture, nullptr);
    // Proves that the plain lookup finds nothing for the right id, so the picture seen below can
    // only come from the twin.
    ASSERT_EQ(facade->GetSpriteByAtlas(rightId, SpriteFactory::AtlasType::MODEL), nullptr);

    model->ShowModel(c.right, 1, false);
    EXPECT_EQ(Layer(c.right)->image->sprite, leftPicture);
    EXPECT_EQ(Record(c.right)->spriteName, rightId);

    // The rebuild starts from the stored right id, so the twin has to be found a second time on
    // this path.
    model->UpdatePanel();
    EXPECT_TRUE(Layer(c.right)->object()->activeSelf());
    EXPECT_EQ(Layer(c.right)->image->sprite, leftPicture);
    EXPECT_TRUE(Layer(c.right)->image->enabled());
    EXPECT_EQ(Record(c.right)->spriteName, rightId);
  }
}

TEST_F(LeftTwinTest, OtherSlotsAndMissingEyePicturesStayMissing) {
  const std::string hat = Entries(P::头饰).at(1);
  const std::string eye = Entries(P::左眼睛).at(1);
  // Only the picture with the suffix -1 exists for this eye. It must land on 眼球, while 眼白, left
  // without a picture, is switched off instead of borrowing one.
  UseAtlasWithout({eye + "-1"});
  model->ShowModel(P::头饰, 1, false);
  EXPECT_EQ(Layer(P::头饰)->image->sprite, nullptr);
  EXPECT_FALSE(Layer(P::头饰)->image->enabled());

  model->ShowModel(P::左眼睛, 1, false);
  auto* eyes = dynamic_cast<ModelEyesController*>(Layer(P::左眼睛));
  ASSERT_NE(eyes, nullptr);
  EXPECT_FALSE(eyes->眼白->object()->activeSelf());
  EXPECT_TRUE(eyes->眼球->object()->activeSelf());
  EXPECT_NE(eyes->眼球->sprite, nullptr);
}

// Slots in `untouched` must keep their whole record through every draw. The remaining slots may
// never wear an id found in the lock set, and both eyes must share one index.
TEST_F(ModelPanelTest, RandomOutfitKeepsFixedSlotsPairsTheEyesAndSkipsLockedEntries) {
  player->showADS = false;  // lock value 4 entries stay in the lock set and stay excluded
  const std::set<P> untouched{P::眼罩,     P::装饰图1,  P::装饰图2,
                              P::对话框大, P::对话框小, P::光影效果};
  std::map<P, ModelData> before;
  for (P slot : untouched) before[slot] = *Record(slot);
  bool sawLockValue4Excluded = false;
  // A fixed seed makes the 1000 draws the same on each run, so a failure can be repeated.
  model->rangeRandom.seed(20240601u);
  for (int draw = 0; draw < 1000; ++draw) {
    model->ChangeAllModelByRange(0);
    for (P slot : untouched) ASSERT_EQ(*Record(slot), before[slot]) << static_cast<int>(slot);
    ASSERT_EQ(Record(P::左眼睛)->spriteIndex, Record(P::右眼睛)->spriteIndex);
    for (P slot : facade->GetCharcterAllPartType(0)) {
      if (untouched.count(slot)) continue;
      const std::string& id = Record(slot)->spriteName;
      ASSERT_FALSE(player->curPartAllLockDic.contains(id)) << id;
    }
  }
  // Guards against an empty proof: at least one entry with lock value 4 must really be in the lock
  // set, or the exclusion checked above would say nothing about that value.
  for (P slot : facade->GetCharcterAllPartType(0))
    for (const auto& id : Entries(slot))
      if (player->GetPartIsLock(id) == 4 && player->curPartAllLockDic.contains(id))
        sawLockValue4Excluded = true;
  EXPECT_TRUE(sawLockValue4Excluded);
}

// Positions count through the full entry list, so a locked entry leaves a gap: with entry 2 of 5
// locked, the expected set is {0, 1, 3, 4}. Comparing whole sets fails both when a free position
// is never drawn and when a locked one or -1 is.
TEST_F(ModelPanelTest, RandomOutfitReachesEveryFreePositionOfASlot) {
  const P slot = P::衣服;
  std::set<int> expected;
  auto ids = Entries(slot);
  for (int i = 0; i < static_cast<int>(ids.size()); ++i)
    if (!player->curPartAllLockDic.contains(ids[i])) expected.insert(i);
  std::set<int> seen;
  model->rangeRandom.seed(7u);
  for (int draw = 0; draw < 400; ++draw) {
    model->ChangeAllModelByRange(0);
    seen.insert(Record(slot)->spriteIndex);
  }
  EXPECT_EQ(seen, expected);
}

// Each bubble shape is its own object in spriteGoDic, named by its entry id. The tint is set while
// shape 0 is worn, so finding it on shape 2 shows that it belongs to the layer and is carried
// over.
TEST_F(ModelPanelTest, BubbleShapeChangeKeepsTheLayersTintAndTheTextButtonOpensOnce) {
  auto* bubble = dynamic_cast<ModelTextController*>(Layer(P::对话框大));
  ASSERT_NE(bubble, nullptr);
  const auto ids = Entries(P::对话框大);
  model->ShowModel(P::对话框大, 0, false);
  bubble->SetColor(0.6f, 0.4f, 0.9f);
  model->ShowModel(P::对话框大, 2, false);
  ASSERT_NE(bubble->curGo, nullptr);
  EXPECT_EQ(bubble->curGo->name(), ids[2]);
  ExpectColorNear(ColorOf(bubble->curGo->getComponent<engine::UIImage>()),
                  engine::Color::fromHSV(0.6f, 0.4f, 0.9f));
  int shown = 0;
  // Counts the active shapes, since a change that forgot to hide the old one would leave two.
  for (auto& [name, go] : bubble->spriteGoDic) shown += go->activeSelf() ? 1 : 0;
  EXPECT_EQ(shown, 1);

  // However often the layer is initialised, one tap reaches the panel once.
  model->UpdatePanel();
  model->UpdatePanel();
  // Cleared first, so a value left from earlier cannot pass for the result of the tap.
  model->当前气泡 = 0;
  ASSERT_EQ(bubble->btn_Text->onClick.listenerCount(), 1u);
  bubble->btn_Text->onClick.invoke();
  EXPECT_EQ(model->当前气泡, static_cast<int>(P::对话框大));
}

// ToUIText chooses the bubble that ChangeText writes to, so it has to come first.
TEST_F(ModelPanelTest, ChangeTextReachesOnlyTheBubbleOpenedLast) {
  auto* big = dynamic_cast<ModelTextController*>(Layer(P::对话框大));
  auto* small = dynamic_cast<ModelTextController*>(Layer(P::对话框小));
  ASSERT_TRUE(big && small);
  const std::string smallBefore = small->GetText();
  model->ToUIText(P::对话框大);
  model->ChangeText("你好");
  EXPECT_EQ(big->GetText(), "你好");
  EXPECT_EQ(small->GetText(), smallBefore);
}

// With y at 180 and z at 30 the quaternion has x and y of about 0.259 and 0.966 in size (sine and
// cosine of 15 degrees), while z and w are 0. The squares of x and y alone therefore add up to 1.
TEST_F(ModelPanelTest, MirrorRuleKeepsAHalfTurnAndSkipsAWholeTurn) {
  ModelItemController* layer = Layer(P::衣服);
  layer->SetRotationY(180);
  layer->SetRotationZ(30);
  engine::Quat q = layer->object()->localRotation();
  EXPECT_NEAR(q.z, 0, 1e-6f);
  EXPECT_NEAR(q.w, 0, 1e-6f);
  EXPECT_NEAR(q.x * q.x + q.y * q.y, 1, 1e-5f);
  EXPECT_NEAR(layer->object()->localEulerAngles().z, 30, 1e-3f);

  layer->SetRotationY(360);  // no x or y part to keep: the rotation is left as written
  q = layer->object()->localRotation();
  // After a whole turn the length sits in z and w instead, so all four parts are summed here.
  EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1, 1e-5f);
  EXPECT_NEAR(layer->object()->localEulerAngles().z, 30, 1e-3f);
}

}  // namespace
}  // namespace editor_test
