// Character slots: the picker on a fresh installation, creations, the save dialog, the
// saved-creations list and the detail dialog's load, rename and delete.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <set>

#include "engine/codec/base64.h"
#include "engine/codec/file_io.h"
#include "engine/codec/png.h"
#include "engine/render/scene_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "menus/ArchiveItemController.h"
#include "menus/UIArchive.h"
#include "menus/UIArchiveChange.h"
#include "menus/UISave.h"
#include "menus_game.h"

namespace menus_test {
namespace {

TEST(RenameRule, TwoUtf16UnitsAndADifferentName) {
  struct Case {
    const char* typed;
    bool applied;
  };
  const Case cases[] = {
      {"", false}, {"A", false},   {"中", false},    {"AB", true},
      {"😀", true}, {"中文", true}, {"Name1", false},  // the name it already has: nothing to write
  };
  for (const auto& c : cases)
    EXPECT_EQ(UIArchiveChange::AcceptsName(c.typed, "Name1"), c.applied) << "'" << c.typed << "'";
  EXPECT_EQ(UIArchiveChange::Utf16Length("a中😀"), 4u);
  EXPECT_EQ(UIArchiveChange::Utf16Length("\xF0\x9F"), 2u);  // cut sequence: one unit a byte
}

std::string JavaText(const engine::bridge::JavaValue& v) {
  return v.kind() == engine::bridge::JavaKind::String ? v.asString() : std::string();
}

class Slots : public MenusGame {
 protected:
  UIArchive* Archive() { return Panel<UIArchive>(); }
  UIArchiveChange* Change() { return Panel<UIArchiveChange>(); }
  std::vector<ArchiveItemController*> Items() {
    std::vector<ArchiveItemController*> out;
    for (auto* child : Archive()->saveContent->children())
      if (auto* item = child->getComponent<ArchiveItemController>(); item && child->activeSelf())
        out.push_back(item);
    return out;
  }
  std::string Label(ArchiveItemController* item) { return item->txt_Name->text; }
  fs::path Slot(const std::string& name) { return dir / "data" / (name + ".txt"); }
  // The list's detail dialog of the n-th item, with a typed name.
  void OpenDetail(int n, const std::string& typed) {
    Items()[static_cast<std::size_t>(n)]->SaveButtonOnClick();
    Frames(1);
    ASSERT_TRUE(Change()->object()->activeSelf());
    Change()->btn_SetName->setText(typed);
  }
  // Writes `count` saves into the data folder before the start, save i with the
  // thumbnail paint(i).
  void WriteSaves(int count, const std::function<engine::Image(int)>& paint) {
    PlayerManager writer((dir / "data").string());
    for (int i = 0; i < count; ++i) {
      auto save = writer.CreateSave(CharcterType::Ridad);
      const auto png = engine::encodePng(paint(i));
      ASSERT_TRUE(png);
      save->charcterSpriteStr = engine::base64Encode(std::span<const std::uint8_t>(*png));
      ASSERT_TRUE(writer.CreateSaveFile(save));
    }
  }
  // Opens the list and steps frames until it shows (after any interstitial); false when
  // it does not.
  bool OpenList() {
    Archive()->EnterPanel();
    for (int i = 0; i < 600 && !Archive()->object()->activeSelf(); ++i) Frames(1);
    return Archive()->object()->activeSelf();
  }
  // The pixels of the frame under the object's rectangle (within the frame).
  static engine::Image Under(const engine::Image& frame, const engine::SceneObject* o) {
    engine::Vec3 c[4];
    o->worldCorners(c);
    auto within = [](float v, int most) {
      return static_cast<int>(std::clamp(std::lround(v), 0L, long{most}));
    };
    const int x0 = within(c[0].x, frame.width), x1 = within(c[2].x, frame.width);
    const int top = frame.height - within(c[2].y, frame.height);
    const int bottom = frame.height - within(c[0].y, frame.height);
    engine::Image out(std::max(0, x1 - x0), std::max(0, bottom - top));
    for (int y = 0; y < out.height; ++y)
      for (int x = 0; x < out.width; ++x)
        std::copy_n(frame.pixel(x0 + x, top + y), 4, out.pixel(x, y));
    return out;
  }
  // A fresh store over the same folder: what the files hold.
  std::string NameInFile(const std::string& pathName) {
    PlayerManager reread((dir / "data").string());
    for (auto& s : reread.saveList)
      if (s->pathName == pathName) return s->name;
    return "<missing>";
  }
};

TEST_F(Slots, FreshInstallPickerCannotBeClosedAndTheFirstCreationShowsItsClose) {
  Boot();
  auto* picker = Find("UICanvas/UICreate");
  ASSERT_NE(picker, nullptr);
  EXPECT_TRUE(picker->activeInHierarchy());
  EXPECT_FALSE(Find("UICanvas/UICreate/BG/CloseButton")->activeSelf());
  // Rerer's pack is not owned: on a fresh installation its button does nothing.
  Find("UICanvas/UICreate/BG/Scroll View/Viewport/Content/Rerer")
      ->getComponent<engine::Button>()
      ->onClick.invoke();
  Frames(2);
  EXPECT_TRUE(picker->activeSelf());
  EXPECT_FALSE(Find("UICanvas/UIShop")->activeSelf());
  EXPECT_TRUE(
      Find("UICanvas/UICreate/BG/Scroll View/Viewport/Content/Rerer/img_Lock")->activeSelf());
  Find("UICanvas/UICreate/BG/Scroll View/Viewport/Content/Zodo")
      ->getComponent<engine::Button>()
      ->onClick.invoke();
  Seconds(1);
  EXPECT_FALSE(picker->activeSelf());
  EXPECT_TRUE(Find("UICanvas/UICreate/BG/CloseButton")->activeSelf());
  ASSERT_NE(player->curSave, nullptr);
  EXPECT_EQ(player->curSave->charcter, 2);
  EXPECT_TRUE(fs::exists(Slot("Name1")));
  // Now a locked character leads to the store.
  picker->setActive(true);
  Find("UICanvas/UICreate/BG/Scroll View/Viewport/Content/Rerer")
      ->getComponent<engine::Button>()
      ->onClick.invoke();
  Seconds(2.5f);  // the store's entry may play an interstitial first
  EXPECT_FALSE(picker->activeSelf());
  EXPECT_TRUE(Find("UICanvas/UIShop")->activeSelf());
}

TEST_F(Slots, CreationsAreListedInOrderWithDecodableThumbnails) {
  Boot();
  CreateCharacter(1);
  CreateCharacter(4);
  auto items = Items();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(Label(items[0]), "Name1");
  EXPECT_EQ(Label(items[1]), "Name2");
  EXPECT_TRUE(fs::exists(Slot("Name1")));
  EXPECT_TRUE(fs::exists(Slot("Name2")));
  auto png = engine::base64Decode(player->saveList[1]->charcterSpriteStr);
  ASSERT_TRUE(png);
  auto image = engine::decodePng(*png);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 870);
  EXPECT_EQ(image->height, 811);
  // The list shows it at the size it is drawn; the detail dialog at full size.
  ASSERT_NE(items[1]->img_Character->sprite, nullptr);
  EXPECT_LT(items[1]->img_Character->sprite->width(), 870);
  items[1]->SaveButtonOnClick();
  Frames(1);
  ASSERT_NE(Change()->item->sprite, nullptr);
  EXPECT_EQ(Change()->item->sprite->width(), 870);
  EXPECT_EQ(Change()->item->sprite->height(), 811);
}

TEST_F(Slots, ListThumbnailsDecodeWhenDrawnAtTheirSizeAndGoWhenOffScreen) {
  // Saves written before the start, each with a thumbnail of one flat colour.
  constexpr int kSaves = 24;
  WriteSaves(kSaves, [](int i) {
    engine::Image picture(PlayerManager::kThumbnailWidth, PlayerManager::kThumbnailHeight);
    for (std::size_t k = 0; k < picture.rgba.size(); k += 4) {
      picture.rgba[k] = static_cast<std::uint8_t>(10 * i);
      picture.rgba[k + 1] = 200;
      picture.rgba[k + 2] = 90;
      picture.rgba[k + 3] = 255;
    }
    return picture;
  });
  Boot();
  auto items = Items();
  ASSERT_EQ(items.size(), static_cast<std::size_t>(kSaves));  // one item per save, at start
  auto decoded = [&] {
    int n = 0;
    for (auto* item : items) n += item->ThumbnailDecoded() ? 1 : 0;
    return n;
  };
  auto draw = [&] {
    Frames(1);
    engine::Image frame;
    engine::renderScene(*scene, frame);
  };
  draw();
  EXPECT_EQ(decoded(), 0);  // nothing decoded while the list is closed

  Archive()->EnterPanel();
  Seconds(2.5f);
  draw();
  const int shown = decoded();
  EXPECT_GT(shown, 0);
  EXPECT_LT(shown, kSaves);  // only what the viewport shows
  ASSERT_TRUE(items[0]->ThumbnailDecoded());
  EXPECT_FALSE(items[kSaves - 1]->ThumbnailDecoded());
  // Decoded at the size drawn: the item's picture on screen, not the full 870 x 811.
  const auto& sprite = items[0]->img_Character->sprite;
  engine::Vec3 c[4];
  items[0]->img_Character->object()->worldCorners(c);
  EXPECT_NEAR(sprite->texture->width(), c[3].x - c[0].x, 1.0);
  EXPECT_NEAR(sprite->texture->height(), c[1].y - c[0].y, 1.0);
  EXPECT_EQ(sprite->texture->width(), sprite->width());
  // Its pixels are the save's picture.
  const std::uint8_t* mid =
      sprite->texture->image().pixel(sprite->width() / 2, sprite->height() / 2);
  EXPECT_EQ(mid[1], 200);

  // Scrolled to the end: the first ones are dropped, the last ones drawn.
  auto* scroll = Find("UICanvas/UIArchive/BG/Scroll View")->getComponent<engine::ScrollRect>();
  ASSERT_NE(scroll, nullptr);
  scroll->setVerticalNormalizedPosition(0);
  draw();
  draw();
  EXPECT_FALSE(items[0]->ThumbnailDecoded());
  EXPECT_TRUE(items[kSaves - 1]->ThumbnailDecoded());
  EXPECT_LT(decoded(), kSaves);

  // The detail dialog decodes its own at full size; the closed list holds none.
  items[kSaves - 1]->SaveButtonOnClick();
  Frames(2);
  EXPECT_EQ(Change()->item->sprite->width(), 870);
  EXPECT_EQ(decoded(), 0);
}

// A thumbnail with detail: stripes a few pixels wide, in colours of their own per save.
engine::Image StripedPicture(int save) {
  engine::Image picture(PlayerManager::kThumbnailWidth, PlayerManager::kThumbnailHeight);
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      std::uint8_t* p = picture.pixel(x, y);
      const int stripe = (x / 12 + y / 40) % 3;
      p[0] = static_cast<std::uint8_t>(stripe == 0 ? 230 : 30 + 20 * save);
      p[1] = static_cast<std::uint8_t>(stripe == 1 ? 220 : 40);
      p[2] = static_cast<std::uint8_t>(x * 255 / picture.width);
      p[3] = 255;
    }
  return picture;
}

std::size_t DistinctColours(const engine::Image& img) {
  std::set<std::uint32_t> seen;
  for (std::size_t i = 0; i + 3 < img.rgba.size(); i += 4)
    seen.insert(static_cast<std::uint32_t>(img.rgba[i]) << 16 | img.rgba[i + 1] << 8 |
                img.rgba[i + 2]);
  return seen.size();
}

// The opening animation scales the dialog up from nothing; a frame drawn while it is
// small must not leave the list with pictures decoded at that size.
TEST_F(Slots, ListPicturesAreTheSameWhetherOrNotAFrameWasDrawnDuringTheOpening) {
  WriteSaves(2, StripedPicture);
  auto pictures = [&](bool drawWhileOpening) {
    std::vector<engine::Image> out;
    Boot();
    EXPECT_TRUE(OpenList());
    Frames(1);  // the items' first frame in the small dialog
    EXPECT_LT(Find("UICanvas/UIArchive/BG")->localScale().x, 0.5f) << "not opening any more";
    engine::Image frame;
    if (drawWhileOpening) engine::renderScene(*scene, frame);
    Seconds(1);
    engine::renderScene(*scene, frame);
    for (auto* item : Items()) out.push_back(Under(frame, item->img_Character->object()));
    CloseScene();
    return out;
  };
  const auto plain = pictures(false);
  const auto drawnEarly = pictures(true);
  ASSERT_EQ(plain.size(), 2u);
  ASSERT_EQ(drawnEarly.size(), plain.size());
  for (std::size_t i = 0; i < plain.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_GT(plain[i].width, 200);
    EXPECT_GT(DistinctColours(plain[i]), 100u) << "the picture's detail is gone";
    EXPECT_TRUE(drawnEarly[i] == plain[i]);
  }
}

TEST_F(Slots, AListPictureDrawnLargerThanItWasDecodedIsDecodedAgain) {
  WriteSaves(1, StripedPicture);
  Boot();
  ASSERT_TRUE(OpenList());
  Seconds(1);
  engine::Image frame;
  engine::renderScene(*scene, frame);
  auto* item = Items().at(0);
  ASSERT_TRUE(item->ThumbnailDecoded());
  const int before = item->img_Character->sprite->texture->width();
  // A window twice as large: the canvas scales everything up two times.
  scene->setScreenSize(2160, 3840);
  Frames(2);
  engine::Image large;  // rendered at the new size
  engine::renderScene(*scene, large);
  ASSERT_TRUE(item->ThumbnailDecoded());
  EXPECT_NEAR(item->img_Character->sprite->texture->width(), 2 * before, 2);
  engine::Vec3 c[4];
  item->img_Character->object()->worldCorners(c);
  EXPECT_NEAR(item->img_Character->sprite->texture->width(), c[3].x - c[0].x, 1.0);
}

TEST_F(Slots, ConfirmedSaveReplacesTheItemOfItsSlotAndCountsTheSave) {
  Boot();
  CreateCharacter(1);
  player->isAppReviewed = true;
  sdk->clearJournal();
  auto* save = Panel<UISave>();
  save->EnterPanel();
  Seconds(2.5f);
  ASSERT_TRUE(save->object()->activeSelf());
  save->ConfirmButtonOnClick();
  Frames(2);
  EXPECT_FALSE(save->object()->activeSelf());
  EXPECT_EQ(Items().size(), 1u);
  EXPECT_EQ(player->saveNum, 1);
  // The level-pass event carries the save count "1".
  bool sent = false;
  for (const auto& call : sdk->calls("Event"))
    sent = sent || (call.args.size() >= 3 && JavaText(call.args[0]) == "LEVEL" &&
                    JavaText(call.args[1]) == "1" && JavaText(call.args[2]) == "PASS");
  EXPECT_TRUE(sent);
  EXPECT_FALSE(Find("UICanvas/UIRate")->activeSelf());
}

TEST_F(Slots, RenameOnCloseWritesTheLabelAndTheSameFile) {
  Boot();
  CreateCharacter(1);
  CreateCharacter(2);
  for (const char* typed : {"A", "中", ""}) {
    OpenDetail(0, typed);
    Change()->CloseButtonOnClick();
    EXPECT_EQ(Label(Items()[0]), "Name1") << typed;
  }
  OpenDetail(0, "AB");
  Change()->CloseButtonOnClick();
  EXPECT_EQ(Label(Items()[0]), "AB");
  EXPECT_EQ(NameInFile("Name1"), "AB");
  EXPECT_EQ(NameInFile("Name2"), "Name2");
  EXPECT_FALSE(fs::exists(Slot("Name3")));
}

TEST_F(Slots, RenameAndLoadInOneVisitReachTheWorkingCopy) {
  Boot();
  CreateCharacter(1);
  CreateCharacter(2);
  OpenDetail(0, "Lily");
  Change()->SetButtonOnClick();
  Frames(1);
  ASSERT_EQ(player->curSave->pathName, "Name1");
  EXPECT_EQ(player->curSave->name, "Lily");
  // A later confirmed save keeps the new name.
  facade->Save(player->curSave);
  EXPECT_EQ(NameInFile("Name1"), "Lily");
  EXPECT_EQ(Items().size(), 2u);
  EXPECT_EQ(Label(Items()[0]), "Lily");
}

TEST_F(Slots, DeleteRemovesFileAndItemAndWritesNoRename) {
  Boot();
  CreateCharacter(1);
  CreateCharacter(2);
  OpenDetail(1, "Edited");
  Change()->DeButtonOnClick();
  Frames(2);
  EXPECT_FALSE(fs::exists(Slot("Name2")));
  ASSERT_EQ(Items().size(), 1u);
  EXPECT_EQ(Label(Items()[0]), "Name1");
  EXPECT_EQ(Archive()->archiveItemDic.size(), 1u);
  EXPECT_FALSE(Change()->object()->activeSelf());
}

// A full disk or a read-only folder: every write that fails tells the player and leaves
// the game's memory as the files are.
class FailingSlots : public Slots {
 protected:
  void TearDown() override {
    engine::clearFileFaultsForTest();
    Slots::TearDown();
  }
  std::string Tip() {
    auto* text = Find("UICanvas/UITips/tipBg/txtTips");
    return text && Find("UICanvas/UITips")->activeSelf() ? text->getComponent<engine::Text>()->text
                                                         : std::string();
  }
};

TEST_F(FailingSlots, AFailedSaveSaysSoCountsNothingAndAsksForNoRating) {
  Boot();
  CreateCharacter(1);
  const std::string thumbnail = player->curSave->charcterSpriteStr;
  auto* save = Panel<UISave>();
  save->EnterPanel();
  Seconds(2.5f);
  ASSERT_TRUE(save->object()->activeSelf());
  engine::setFileFaultForTest(engine::FileFault::Write, ENOSPC);
  save->ConfirmButtonOnClick();
  Frames(2);
  EXPECT_EQ(Tip(), "Save failed");
  EXPECT_EQ(player->saveNum, 0);
  EXPECT_FALSE(Find("UICanvas/UIRate")->activeSelf());
  EXPECT_TRUE(save->object()->activeSelf());  // the player may try again or close it
  EXPECT_EQ(player->curSave->charcterSpriteStr, thumbnail);
}

TEST_F(FailingSlots, AFailedDeleteKeepsTheSaveListed) {
  Boot();
  CreateCharacter(1);
  CreateCharacter(2);
  OpenDetail(1, "Name2");
  engine::setFileFaultForTest(engine::FileFault::Remove, EROFS);
  Change()->DeButtonOnClick();
  Frames(2);
  EXPECT_EQ(Tip(), "Delete failed");
  EXPECT_TRUE(fs::exists(Slot("Name2")));
  EXPECT_EQ(Items().size(), 2u);
  EXPECT_EQ(player->saveList.size(), 2u);
}

TEST_F(FailingSlots, AFailedRenameKeepsTheOldNameEverywhere) {
  Boot();
  CreateCharacter(1);
  OpenDetail(0, "Lily");
  engine::setFileFaultForTest(engine::FileFault::Rename, EACCES);
  Change()->CloseButtonOnClick();
  Frames(2);
  EXPECT_EQ(Tip(), "Save failed");
  EXPECT_EQ(Label(Items()[0]), "Name1");
  EXPECT_EQ(player->saveList[0]->name, "Name1");
  EXPECT_EQ(player->curSave->name, "Name1");
  engine::clearFileFaultsForTest();
  EXPECT_EQ(NameInFile("Name1"), "Name1");
}

TEST_F(FailingSlots, AFailedCreationAddsNothingAndKeepsThePicker) {
  Boot();
  engine::setFileFaultForTest(engine::FileFault::Write, EROFS);
  Find("UICanvas/UICreate/BG/Scroll View/Viewport/Content/Zodo")
      ->getComponent<engine::Button>()
      ->onClick.invoke();
  Seconds(1);
  EXPECT_EQ(Tip(), "Save failed");
  EXPECT_TRUE(Find("UICanvas/UICreate")->activeSelf());
  EXPECT_EQ(player->curSave, nullptr);
  EXPECT_TRUE(player->saveList.empty());
  EXPECT_TRUE(Items().empty());
  EXPECT_FALSE(fs::exists(Slot("Name1")));
}

TEST_F(Slots, ListIsBuiltFromTheSavesOfTheFolderAtStart) {
  Boot();
  CreateCharacter(1);
  CreateCharacter(2);
  player->SavePlayerByBin();
  scene.reset();
  Boot();
  auto items = Items();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_FALSE(Find("UICanvas/UICreate")->activeSelf());
  EXPECT_TRUE(Find("UICanvas/UICreate/BG/CloseButton")->activeSelf());
}

}  // namespace
}  // namespace menus_test
