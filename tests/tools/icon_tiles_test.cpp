// The chooser's tiles as the built package shows them: every tab icon on the tab's two
// looks and every part icon, and the remove item's icon, on the item frame. Each picture
// must read against its tile (enough of it visibly different from the bare tile) and stay
// inside the tile's border. The layout of a tile comes from its template.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "data/tables/Tables.h"
#include "engine/codec/json.h"
#include "engine/res/atlas.h"
#include "engine/res/bundle.h"
#include "engine/res/resources.h"
#include "engine/res/settings.h"
#include "tests/tools/sprite_pixels.h"
#include "tools/content/parts_art.h"
#include "tools/content/ui_sprites.h"
#include "tools/package_paths.h"

namespace content {
namespace {

using Json = nlohmann::ordered_json;

Json readTemplate(const std::string& path) {
  std::ifstream in(builtResourcesDir() / (path + ".json"));
  Json j = Json::parse(in, nullptr, false);
  EXPECT_FALSE(j.is_discarded()) << path;
  return j;
}

const Json* childAt(const Json& node, const std::string& path) {
  const Json* at = &node;
  std::size_t from = 0;
  while (from <= path.size()) {
    const std::size_t to = std::min(path.find('/', from), path.size());
    const std::string name = path.substr(from, to - from);
    const Json* next = nullptr;
    if (at->contains("children"))
      for (const Json& c : (*at)["children"])
        if (c.value("name", "") == name) next = &c;
    if (!next) return nullptr;
    at = next;
    from = to + 1;
  }
  return at;
}

float member(const Json& rect, const char* key, int axis, float fallback) {
  if (!rect.contains(key)) return fallback;
  return rect[key][static_cast<std::size_t>(axis)].get<float>();
}

// A child's rectangle in its parent of w x h, in pixels from the parent's top left.
struct Box {
  int x, y, w, h;
};
Box placeIn(const Json& node, int parentW, int parentH) {
  const Json rect = node.value("rect", Json::object());
  float out[2][2];  // [axis] = {low edge, size}, y up
  for (int axis = 0; axis < 2; ++axis) {
    const float parent = static_cast<float>(axis == 0 ? parentW : parentH);
    const float amin = member(rect, "anchorMin", axis, 0.5f);
    const float amax = member(rect, "anchorMax", axis, 0.5f);
    const float pivot = member(rect, "pivot", axis, 0.5f);
    const float size = parent * (amax - amin) + member(rect, "size", axis, 100);
    const float ref = parent * (amin + (amax - amin) * pivot) + member(rect, "pos", axis, 0);
    out[axis][0] = ref - size * pivot;
    out[axis][1] = size;
  }
  const int w = static_cast<int>(std::lround(out[0][1])),
            h = static_cast<int>(std::lround(out[1][1]));
  return {static_cast<int>(std::lround(out[0][0])),
          parentH - static_cast<int>(std::lround(out[1][0])) - h, w, h};
}

std::string spriteOf(const Json& node) {
  for (const Json& c : node.value("components", Json::array()))
    if (c.value("type", "") == "Image" && c.contains("sprite") && c["sprite"].is_object()) {
      std::string s = c["sprite"].value("$asset", "");
      return s.rfind("atlas:", 0) == 0 ? s.substr(6) : s;
    }
  return {};
}

// One look of a tile: its picture at the tile's size, where the icon goes, and the
// tile's inside (the connected area of the centre's colour, within the border).
struct Tile {
  std::string name;
  engine::Image picture;  // premultiplied
  Box icon;
  std::vector<char> inside;
};

std::vector<char> insideOf(const engine::Image& img) {
  std::vector<char> in(static_cast<std::size_t>(img.width) * img.height, 0);
  const std::uint8_t* c = img.pixel(img.width / 2, img.height / 2);
  auto like = [&](int x, int y) {
    const std::uint8_t* p = img.pixel(x, y);
    for (int k = 0; k < 4; ++k)
      if (std::abs(int(p[k]) - int(c[k])) > 6) return false;
    return true;
  };
  std::vector<std::pair<int, int>> todo{{img.width / 2, img.height / 2}};
  while (!todo.empty()) {
    auto [x, y] = todo.back();
    todo.pop_back();
    if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
    char& mark = in[static_cast<std::size_t>(y) * img.width + x];
    if (mark || !like(x, y)) continue;
    mark = 1;
    todo.insert(todo.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
  }
  return in;
}

class IconTiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    useBuiltPackage();
    auto key = engine::Settings::get("bundleKey");
    ASSERT_TRUE(key);
    auto b = engine::Bundle::openFile(builtStreamingAssetsDir() / "chosepanelicon", *key);
    ASSERT_TRUE(b);
    const std::string asset = "Assets/Atlas/Content.spriteatlas";
    auto bytes = b->bytes(asset);
    ASSERT_TRUE(bytes);
    icons = engine::SpriteAtlas::load(std::move(*bytes), asset);
    auto ui = engine::Resources::loadBytes(kUiAtlasResource, {".bytes"});
    ASSERT_TRUE(ui);
    uiAtlas = engine::SpriteAtlas::load(std::move(*ui), "UI");
    ASSERT_TRUE(icons && uiAtlas);
  }
  static void TearDownTestSuite() {
    icons.reset();
    uiAtlas.reset();
  }

  // The tile of the template node `tileNode` whose icon is the image at `iconPath`
  // under it; `lookPath` names the child that draws the tile's look ("" : the node).
  static Tile tileOf(const Json& tileNode, const std::string& lookPath,
                     const std::string& iconPath) {
    Tile t;
    const Box size = placeIn(tileNode, 0, 0);
    const Json* look = lookPath.empty() ? &tileNode : childAt(tileNode, lookPath);
    const Json* icon = childAt(tileNode, iconPath);
    EXPECT_TRUE(look && icon) << lookPath << " " << iconPath;
    if (!look || !icon) return t;
    t.name = spriteOf(*look);
    auto sprite = uiAtlas->getSprite(t.name);
    EXPECT_TRUE(sprite) << t.name;
    if (!sprite) return t;
    // Drawn at the tile's own size: no stretching blurs the border.
    EXPECT_EQ(sprite->width(), size.w) << t.name;
    EXPECT_EQ(sprite->height(), size.h) << t.name;
    t.picture = pixelsOf(*sprite);
    // The icon's box: its parent chain inside the tile.
    Box box{0, 0, size.w, size.h};
    std::size_t from = 0;
    const Json* at = &tileNode;
    while (from <= iconPath.size()) {
      const std::size_t to = std::min(iconPath.find('/', from), iconPath.size());
      at = childAt(*at, iconPath.substr(from, to - from));
      const Box inner = placeIn(*at, box.w, box.h);
      box = {box.x + inner.x, box.y + inner.y, inner.w, inner.h};
      from = to + 1;
    }
    t.icon = box;
    t.inside = insideOf(t.picture);
    return t;
  }

  struct Verdict {
    double visible = 0;  // the part of the icon's box visibly unlike the bare tile
    int outside = 0;     // drawn pixels over the border or beyond the tile
  };
  static Verdict judge(const Tile& tile, const engine::Image& icon) {
    Verdict v;
    EXPECT_EQ(icon.width, tile.icon.w);
    EXPECT_EQ(icon.height, tile.icon.h);
    int differ = 0;
    for (int y = 0; y < icon.height; ++y)
      for (int x = 0; x < icon.width; ++x) {
        const std::uint8_t* s = icon.pixel(x, y);
        if (s[3] < 8) continue;
        const int tx = tile.icon.x + x, ty = tile.icon.y + y;
        if (tx < 0 || ty < 0 || tx >= tile.picture.width || ty >= tile.picture.height ||
            !tile.inside[static_cast<std::size_t>(ty) * tile.picture.width + tx]) {
          ++v.outside;
          continue;
        }
        const std::uint8_t* d = tile.picture.pixel(tx, ty);
        int most = 0;
        for (int k = 0; k < 3; ++k) {
          const int over = s[k] + d[k] * (255 - s[3]) / 255;
          most = std::max(most, std::abs(over - int(d[k])));
        }
        if (most >= kVisible) ++differ;
      }
    v.visible = static_cast<double>(differ) / (icon.width * icon.height);
    return v;
  }

  // A pixel is visibly unlike the bare tile when a channel differs by this much (of
  // 255), and an icon reads when at least this part of its box is.
  static constexpr int kVisible = 26;
  static constexpr double kMinVisible = 0.01;

  static inline engine::SpriteAtlasPtr icons, uiAtlas;
};

TEST_F(IconTiles, EveryIconReadsOnItsTileAndStaysInside) {
  const Json chooser = readTemplate("Prefabs/UIPanel/ChosePanel");
  const Json item = readTemplate("Prefabs/UI/ContentItem");
  const Json* tab = childAt(chooser, "BG/TabScroll/Viewport/Content/Tab01");
  const Json* remove = childAt(chooser, "BG/ContentScroll/Viewport/Content/ContentItemClose");
  ASSERT_TRUE(tab && remove);
  const Tile tabTile = tileOf(*tab, "", "TabItem");
  const Tile tabChosen = tileOf(*tab, "TabItemChose", "TabItemChose/Icon");
  const Tile itemTile = tileOf(item, "", "Icon");
  const Tile removeTile = tileOf(*remove, "", "Icon");
  for (const Tile* t : {&tabTile, &tabChosen, &itemTile, &removeTile}) {
    // The inside found is the tile's face: most of it, but not its top edge.
    const auto n = std::count(t->inside.begin(), t->inside.end(), 1);
    EXPECT_GT(n, static_cast<long>(t->inside.size() * 6 / 10)) << t->name;
    EXPECT_FALSE(t->inside[static_cast<std::size_t>(t->picture.width) * 3 + t->picture.width / 2])
        << t->name << ": the border counts as inside";
  }

  struct Shown {
    std::string name;
    const Tile* tile;
    engine::SpritePtr sprite;
  };
  std::vector<Shown> shown;
  for (int slot = 1; slot <= kTabIconCount; ++slot) {
    const std::string n = "tab/" + std::to_string(slot);
    shown.push_back({n, &tabTile, uiAtlas->getSprite(n)});
    shown.push_back({n + " (chosen)", &tabChosen, uiAtlas->getSprite(n)});
  }
  const std::string removeIcon = spriteOf(*childAt(*remove, "Icon"));
  shown.push_back({removeIcon, &removeTile, uiAtlas->getSprite(removeIcon)});
  for (const auto& [id, row] : parts::list())
    shown.push_back({row.cotentID, &itemTile, icons->getSprite(row.cotentID)});
  ASSERT_EQ(shown.size(), 2u * kTabIconCount + 1 + parts::list().size());

  std::vector<std::string> faint, outside;
  for (const Shown& s : shown) {
    ASSERT_TRUE(s.sprite) << s.name;
    const Verdict v = judge(*s.tile, pixelsOf(*s.sprite));
    if (v.visible < kMinVisible) faint.push_back(s.name + " " + std::to_string(v.visible));
    if (v.outside > 0) outside.push_back(s.name + " " + std::to_string(v.outside) + " px");
  }
  auto some = [](const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size() && i < 12; ++i) out += "\n  " + names[i];
    return out;
  };
  EXPECT_TRUE(faint.empty()) << faint.size() << " icons do not read on their tile:" << some(faint);
  EXPECT_TRUE(outside.empty()) << outside.size()
                               << " icons reach over the border:" << some(outside);
}

// The judge itself, on the item tile: a white or a pale picture does not read, a dark
// one does; a picture the size of the whole tile's icon box reaches over the border.
TEST_F(IconTiles, TheJudgeTellsBlankAndOversizedIcons) {
  const Tile tile = tileOf(readTemplate("Prefabs/UI/ContentItem"), "", "Icon");
  ASSERT_EQ(tile.icon.w, kIconSize);
  struct Case {
    const char* what;
    std::uint8_t grey, alpha;
    int inset;  // the drawn square's distance from the icon's edge
    bool reads, inside;
  };
  const Case cases[] = {
      {"white", 255, 255, 40, false, true},    {"near white", 240, 255, 40, false, true},
      {"faint dark", 60, 10, 40, false, true}, {"grey", 150, 255, 40, true, true},
      {"whole box", 150, 255, 0, true, false},
  };
  for (const Case& c : cases) {
    engine::Image icon(kIconSize, kIconSize);
    for (int y = c.inset; y < kIconSize - c.inset; ++y)
      for (int x = c.inset; x < kIconSize - c.inset; ++x) {
        std::uint8_t* p = icon.pixel(x, y);
        const auto pre = static_cast<std::uint8_t>(c.grey * c.alpha / 255);
        p[0] = p[1] = p[2] = pre;
        p[3] = c.alpha;
      }
    const Verdict v = judge(tile, icon);
    EXPECT_EQ(v.visible >= kMinVisible, c.reads) << c.what;
    EXPECT_EQ(v.outside == 0, c.inside) << c.what;
  }
}

}  // namespace
}  // namespace content
