// One scripted journey through the maker's menus on an empty data folder with the
// desktop SDK stand-in, then a restart on the same folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "engine/codec/base64.h"
#include "engine/codec/png.h"

namespace {

namespace fs = std::filesystem;

// The record strings of a slot file hold the display name first and the thumbnail's
// Base64 PNG text; both are read out by their tag (0x06, u32 length, bytes).
std::string StringAt(const std::string& file, std::size_t tagAt) {
  if (tagAt + 5 > file.size() || file[tagAt] != 0x06) return {};
  std::uint32_t n = 0;
  std::memcpy(&n, file.data() + tagAt + 1, 4);
  if (tagAt + 5 + n > file.size()) return {};
  return file.substr(tagAt + 5, n);
}
std::string ThumbnailText(const std::string& file) {
  auto at = file.find("iVBORw0KGgo");
  return at == std::string::npos || at < 5 ? std::string() : StringAt(file, at - 5);
}
// The display name: the first string after the record's type name "PlayerManager.Save".
std::string SaveName(const std::string& file) {
  const std::string type = "PlayerManager.Save";
  auto at = file.find(type);
  return at == std::string::npos ? std::string() : StringAt(file, at + type.size() + 4);
}
// The character: the int32 after the display name.
int SaveCharacter(const std::string& file) {
  const std::string type = "PlayerManager.Save";
  auto at = file.find(type);
  if (at == std::string::npos) return -1;
  std::size_t p = at + type.size() + 4;
  std::string name = StringAt(file, p);
  p += 5 + name.size();
  if (p + 5 > file.size() || file[p] != 0x02) return -1;
  std::int32_t v = 0;
  std::memcpy(&v, file.data() + p + 1, 4);
  return v;
}

engine::Image Crop(const engine::Image& img, int x0, int y0, int w, int h) {
  engine::Image out(w, h);
  for (int y = 0; y < h; ++y)
    std::memcpy(out.pixel(0, y), img.pixel(x0, y0 + y), static_cast<std::size_t>(w) * 4);
  return out;
}

int NonBlackPixels(const engine::Image& img) {
  int n = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const auto* p = img.pixel(x, y);
      n += (p[0] | p[1] | p[2]) != 0 ? 1 : 0;
    }
  return n;
}

// The text shown by the first object named `name` after the line of `after` in a tree
// dump ("" when there is none).
std::string TextAfter(const std::string& tree, const std::string& after, const std::string& name) {
  auto at = tree.find(after);
  if (at == std::string::npos) return {};
  at = tree.find(" " + name + " [", at);
  if (at == std::string::npos) return {};
  auto line = tree.substr(at, tree.find('\n', at) - at);
  auto q = line.find("text=\"");
  if (q == std::string::npos) return {};
  return line.substr(q + 6, line.rfind('"') - q - 6);
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

const char* kCreate = "UICanvas/UICreate/BG/Scroll View/Viewport/Content/";
// Paths with "Scroll View" can be tapped; texts under them are read from tree dumps.
// Paths with "Scroll View" can be tapped; texts under them are read from tree dumps.
const char* kList = "UICanvas/UIArchive/BG/Scroll View/Viewport/Content/";
const char* kShop = "UICanvas/UIShop/BG/Scroll View/Viewport/Content/";

TEST(MenusJourney, SlotsPhotoStoreAndNoAdsSurviveARestart) {
  e2e::TempDir dir("menus_journey");
  const std::string data = dir.file("data");
  const std::string pictures = dir.file("pictures");
  fs::create_directories(pictures);
  setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
  const std::string d = dir.path().string() + "/";

  std::ostringstream s;
  s << "frames 10\n"
    // The new-creation picker is the first screen and cannot be closed.
    << "expect-active UICanvas/UICreate\n"
    << "expect-inactive UICanvas/UICreate/BG/CloseButton\n"
    << "tap " << kCreate << "Ridad\n"
    << "wait 2.5\n"
    << "expect-inactive UICanvas/UICreate\n"
    << "expect-active ModelCanvas/ModelPanel\n"
    // A part chosen and tinted.
    << "tap ChoseCanvas/ChosePanel/BG/ContentScroll/Viewport/Content/ContentItem[3]\n"
    << "frames 5\n"
    << "tap ChoseCanvas/ChosePanel/BG/ColorButton\n"
    << "frames 5\n"
    << "drag ChoseCanvas/ChosePanel/BG/ColorPage/H 200 0\n"
    << "frames 5\n"
    << "tap ChoseCanvas/ChosePanel/BG/ColorPage/Save\n"
    << "frames 5\n"
    // Save, Confirm: Name1.txt with its thumbnail.
    << "tap UICanvas/UIPanel/RightPage/SaveButton\n"
    << "wait 2.5\n"
    << "expect-active UICanvas/UISave\n"
    << "tap UICanvas/UISave/BG/ConfirmButton\n"
    << "wait 2.5\n"
    << "tap UICanvas/UIRate/BG/CloseButton\n"
    << "frames 5\n"
    // The photo mode: the screen's model window, then a Recolor photo in the gallery.
    << "tap UICanvas/UIPanel/RightPage/CaptureButton\n"
    << "wait 2.5\n"
    << "expect-active UICanvas/UICapture\n"
    << "expect-inactive UICanvas/UIPanel\n"
    << "screenshot " << d << "photo_mode.png\n"
    << "tap UICanvas/UICapture/BG/Shader0\n"
    << "tap UICanvas/UICapture/BG/CaptureButton\n"
    << "wait 1\n"
    << "tap UICanvas/UICapture/BG/CancelButton\n"
    << "frames 5\n"
    << "expect-active UICanvas/UIPanel\n"
    // The saved-creations list and a rename.
    << "tap UICanvas/UIPanel/RightPage/ArchiveButton\n"
    << "wait 2.5\n"
    << "dump-tree " << d << "tree_list.txt\n"
    << "tap " << kList << "ArchiveItem\n"
    << "frames 5\n"
    << "expect-active UICanvas/UIArchiveChange\n"
    << "tap UICanvas/UIArchiveChange/BG/txt_Name/btn_SetName\n"
    // The field holds "Name1": clear it, then type the new name.
    << "key backspace\nkey backspace\nkey backspace\nkey backspace\nkey backspace\n"
    << "type AB\n"
    << "tap UICanvas/UIArchiveChange/BG/CloseButton\n"
    << "frames 5\n"
    << "dump-tree " << d
    << "tree_renamed.txt\n"
    // A second creation, deleted again.
    << "tap UICanvas/UIPanel/RightPage/CreateButton\n"
    << "wait 2.5\n"
    << "tap " << kCreate << "Zodo\n"
    << "wait 2.5\n"
    << "dump-tree " << d << "tree_two.txt\n"
    << "tap UICanvas/UIPanel/RightPage/ArchiveButton\n"
    << "wait 2.5\n"
    << "tap " << kList << "ArchiveItem[1]\n"
    << "frames 5\n"
    << "tap UICanvas/UIArchiveChange/BG/btn_De\n"
    << "frames 5\n"
    << "dump-tree " << d
    << "tree_deleted.txt\n"
    // The store sells Rerer's pack through the stand-in; then Rerer can be created.
    << "tap UICanvas/UIPanel/RightPage/StoreButton\n"
    << "wait 2.5\n"
    << "dump-tree " << d << "tree_shop.txt\n"
    << "tap " << kShop << "ShopItem_Rerer/ButPage/btn_Buy\n"
    << "wait 2.5\n"
    << "dump-tree " << d << "tree_bought.txt\n"
    << "tap UICanvas/UIShop/BG/CloseButton\n"
    << "frames 5\n"
    << "tap UICanvas/UIPanel/RightPage/CreateButton\n"
    << "wait 2.5\n"
    << "expect-inactive " << kCreate << "Rerer/img_Lock\n"
    << "tap " << kCreate << "Rerer\n"
    << "wait 2.5\n"
    << "expect-inactive UICanvas/UICreate\n"
    // No ads: the banner goes and the button hides.
    << "expect-active UICanvas/UIPanel/LeftPage/NullADVButton\n"
    << "tap UICanvas/UIPanel/LeftPage/NullADVButton\n"
    << "wait 2.5\n"
    << "tap UICanvas/UINoADV/BG/Panel/USDButton\n"
    << "wait 2.5\n"
    << "expect-inactive UICanvas/UIPanel/LeftPage/NullADVButton\n"
    << "dump-tree " << d << "tree_noads.txt\n"
    << "screenshot " << d << "before_restart.png\n"
    << "quit\n";
  e2e::writeText(dir.file("journey.txt"), s.str());
  // The stand-in behaves as on the desktop and writes its journal of calls at exit.
  e2e::writeText(dir.file("sdk1.json"), "{\"journal\": \"" + d + "journal1.txt\"}");
  e2e::writeText(dir.file("sdk2.json"), "{\"journal\": \"" + d + "journal2.txt\"}");
  auto run =
      e2e::runGame({"--headless", "--data-dir", data, "--sdk", "scripted:" + dir.file("sdk1.json"),
                    "--script", dir.file("journey.txt")});
  ASSERT_EQ(run.status, 0) << run.output;

  // Name1.txt: renamed, with a thumbnail of 870 x 811 that is the screen's model window.
  const std::string name1 = e2e::readText(data + "/Name1.txt");
  ASSERT_FALSE(name1.empty());
  EXPECT_EQ(SaveName(name1), "AB");
  auto png = engine::base64Decode(ThumbnailText(name1));
  ASSERT_TRUE(png);
  auto thumbnail = engine::decodePng(*png);
  ASSERT_TRUE(thumbnail);
  ASSERT_EQ(thumbnail->width, 870);
  ASSERT_EQ(thumbnail->height, 811);
  auto screen = e2e::readPng(d + "photo_mode.png");
  ASSERT_TRUE(screen);
  ASSERT_EQ(screen->width, 1080);
  EXPECT_TRUE(Crop(*screen, 105, 229, 870, 811) == *thumbnail);
  // An empty model canvas photographs as black: this one shows a character.
  EXPECT_GT(NonBlackPixels(*thumbnail), 870 * 811 / 20);

  // The photo: a PNG of the crop under the album "Test", named by the clock.
  std::vector<fs::path> photos;
  if (fs::exists(fs::path(pictures) / "Test"))
    for (auto& e : fs::directory_iterator(fs::path(pictures) / "Test")) photos.push_back(e.path());
  ASSERT_EQ(photos.size(), 1u);
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const std::string photoName = photos[0].filename().string();
  EXPECT_EQ(photoName.rfind("image" + std::to_string(local.tm_year + 1900), 0), 0u) << photoName;
  EXPECT_EQ(photos[0].extension(), ".png");
  auto photo = e2e::readPng(photos[0].string());
  ASSERT_TRUE(photo);
  EXPECT_EQ(photo->width, 870);
  EXPECT_EQ(photo->height, 811);
  EXPECT_FALSE(*photo == *thumbnail);  // the Recolor filter acts on the photo

  // The list's labels, the rename, and the store's price before and after.
  EXPECT_EQ(TextAfter(e2e::readText(d + "tree_list.txt"), " ArchiveItem [", "Name"), "Name1");
  EXPECT_EQ(TextAfter(e2e::readText(d + "tree_renamed.txt"), " ArchiveItem [", "Name"), "AB");
  EXPECT_EQ(TextAfter(e2e::readText(d + "tree_shop.txt"), "ShopItem_Rerer", "Money"), "$4.99");
  EXPECT_EQ(TextAfter(e2e::readText(d + "tree_bought.txt"), "ShopItem_Rerer", "Money"), "Owned");

  // The second creation was Name2 and left with its item; Rerer took the free name.
  const std::string two = e2e::readText(d + "tree_two.txt");
  const std::string deleted = e2e::readText(d + "tree_deleted.txt");
  EXPECT_EQ(Count(two, " ArchiveItem ["), 2) << two;
  EXPECT_EQ(Count(deleted, " ArchiveItem ["), 1) << deleted;
  const std::string name2 = e2e::readText(data + "/Name2.txt");
  EXPECT_EQ(SaveCharacter(name2), 3);  // Rerer, created after the purchase
  EXPECT_FALSE(fs::exists(data + "/Name3.txt"));

  // No ads: the banner overlay is gone.
  const std::string noads = e2e::readText(d + "tree_noads.txt");
  EXPECT_EQ(noads.find("overlay sdk.banner [visible]"), std::string::npos) << noads;
  const std::string journal1 = e2e::readText(d + "journal1.txt");
  EXPECT_NE(journal1.find("CreateBanner"), std::string::npos) << journal1;
  EXPECT_NE(journal1.find("ClearBanner"), std::string::npos) << journal1;
  // Every line ends with the game time and the thread; the purchase's listener by role.
  const std::regex line(R"(^[A-Za-z]+( .*)? @[0-9]+\.[0-9]{3} (main|sdk-worker)$)");
  std::istringstream lines(journal1);
  int counted = 0;
  for (std::string l; std::getline(lines, l); ++counted)
    EXPECT_TRUE(std::regex_match(l, line)) << l;
  EXPECT_GT(counted, 3);
  EXPECT_TRUE(std::regex_search(journal1, std::regex(R"(\nPay \{"productId":.*\}, listener @)")))
      << journal1;
  EXPECT_EQ(journal1.find("null"), std::string::npos) << journal1;

  // A restart on the same folder.
  std::ostringstream s2;
  s2 << "frames 30\n"
     << "expect-inactive UICanvas/UICreate\n"
     << "expect-inactive UICanvas/UIPanel/LeftPage/NullADVButton\n"
     << "dump-tree " << d << "tree_restart.txt\n"
     << "screenshot " << d << "after_restart.png\n"
     << "quit\n";
  e2e::writeText(dir.file("restart.txt"), s2.str());
  auto again =
      e2e::runGame({"--headless", "--data-dir", data, "--sdk", "scripted:" + dir.file("sdk2.json"),
                    "--script", dir.file("restart.txt")});
  ASSERT_EQ(again.status, 0) << again.output;
  const std::string restart = e2e::readText(d + "tree_restart.txt");
  EXPECT_EQ(Count(restart, " ArchiveItem ["), 2) << restart;
  // The same saved creations: the list's labels, in any order.
  std::vector<std::string> labels;
  for (auto at = restart.find(" ArchiveItem ["); at != std::string::npos;
       at = restart.find(" ArchiveItem [", at + 1))
    labels.push_back(TextAfter(restart.substr(at), " ArchiveItem [", "Name"));
  std::sort(labels.begin(), labels.end());
  EXPECT_EQ(labels, (std::vector<std::string>{"AB", "Name2"})) << restart;
  EXPECT_EQ(restart.find("overlay sdk.banner [visible]"), std::string::npos) << restart;
  const std::string journal2 = e2e::readText(d + "journal2.txt");
  EXPECT_NE(journal2.find("GetInitState"), std::string::npos) << journal2;
  EXPECT_EQ(journal2.find("CreateBanner"), std::string::npos) << journal2;
  auto before = e2e::readPng(d + "before_restart.png");
  auto after = e2e::readPng(d + "after_restart.png");
  ASSERT_TRUE(before && after);
  EXPECT_TRUE(Crop(*before, 105, 229, 870, 811) == Crop(*after, 105, 229, 870, 811));
  unsetenv("XDG_PICTURES_DIR");
}

}  // namespace
