// The picture pipeline: the crop window of the 1080 x 1920 render, the thumbnail's
// Base64 PNG, the gallery photo and its time-stamped name.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/codec/base64.h"
#include "engine/codec/file_io.h"
#include "engine/codec/png.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/paths.h"
#include "engine/platform/services.h"
#include "engine/render/graphic.h"
#include "engine/ui/image.h"
#include "menus/CameraCapture.h"

namespace {

namespace fs = std::filesystem;

// A render pixel that names its own position: red and green the low bytes of x and y
// (from the top), blue their high parts.
void PatternAt(int x, int y, std::uint8_t out[4]) {
  out[0] = static_cast<std::uint8_t>(x & 0xFF);
  out[1] = static_cast<std::uint8_t>(y & 0xFF);
  out[2] = static_cast<std::uint8_t>((x >> 8) * 8 + (y >> 8));
  out[3] = 255;
}

std::tm At(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return t;
}

engine::Image DecodeBase64Png(const std::string& text) {
  auto bytes = engine::base64Decode(text);
  if (!bytes) return {};
  auto image = engine::decodePng(*bytes);
  return image ? *image : engine::Image{};
}

// A scene whose "ModelCanvas" is covered by one picture of the coordinate pattern, and
// a root object carrying the capture.
class CaptureFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::setLogEcho(false);
    scene = std::make_unique<engine::Scene>();
    scene->makeCurrent();
    canvasObject = scene->createUIObject("ModelCanvas");
    canvas = canvasObject->addComponent<engine::Canvas>();
    auto* scaler = canvasObject->addComponent<engine::CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    engine::Image pattern(1080, 1920);
    for (int y = 0; y < 1920; ++y)
      for (int x = 0; x < 1080; ++x) PatternAt(x, y, pattern.pixel(x, y));
    auto* picture = scene->createUIObject("Picture", canvasObject);
    picture->setAnchors({0, 0}, {1, 1});
    picture->setSizeDelta({0, 0});
    picture->addComponent<engine::UIImage>()->sprite =
        engine::Sprite::fromImage("pattern", std::move(pattern));
    capture = scene->createObject("GameManager")->addComponent<CameraCapture>();
    char tmpl[] = "/tmp/menus_capture_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    engine::platform::setPicturesFolder(dir.string());
    engine::platform::setGallery(std::make_unique<engine::platform::FolderGallery>());
  }
  void TearDown() override {
    CameraCapture::LocalClock = nullptr;
    scene.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
    engine::setLogEcho(true);
  }

  // Every pixel of the photo is the render pixel 105 columns right and 229 rows down.
  static void ExpectCropOfPattern(const engine::Image& photo) {
    ASSERT_EQ(photo.width, 870);
    ASSERT_EQ(photo.height, 811);
    int wrong = 0;
    for (int y = 0; y < 811 && wrong < 5; ++y)
      for (int x = 0; x < 870 && wrong < 5; ++x) {
        std::uint8_t want[4];
        PatternAt(x + 105, y + 229, want);
        const std::uint8_t* got = photo.pixel(x, y);
        if (!std::equal(want, want + 4, got)) {
          ++wrong;
          ADD_FAILURE() << "photo (" << x << ", " << y << ") is not render (" << x + 105 << ", "
                        << y + 229 << ")";
        }
      }
  }

  std::unique_ptr<engine::Scene> scene;
  engine::SceneObject* canvasObject = nullptr;
  engine::Canvas* canvas = nullptr;
  CameraCapture* capture = nullptr;
  fs::path dir;
};

TEST_F(CaptureFixture, ThumbnailIsTheCropWindowWhateverTheWindowSize) {
  for (auto [w, h] : {std::pair{1080, 1920}, std::pair{540, 960}, std::pair{720, 1600}}) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    scene->setScreenSize(w, h);
    canvas->layoutForScreen();
    const engine::Vec2 sizeBefore = canvasObject->sizeDelta();
    const float scaleBefore = canvas->scaleFactor();
    engine::Image photo = DecodeBase64Png(capture->Capture(1));
    // The corners named by the crop: top-left render (105, 229), bottom-left (105, 1039).
    ASSERT_EQ(photo.width, 870);
    std::uint8_t topLeft[4], bottomLeft[4];
    PatternAt(105, 229, topLeft);
    PatternAt(105, 1039, bottomLeft);
    EXPECT_TRUE(std::equal(topLeft, topLeft + 4, photo.pixel(0, 0)));
    EXPECT_TRUE(std::equal(bottomLeft, bottomLeft + 4, photo.pixel(0, 810)));
    ExpectCropOfPattern(photo);
    // The canvas keeps the layout of the window.
    EXPECT_EQ(canvasObject->sizeDelta(), sizeBefore);
    EXPECT_EQ(canvas->scaleFactor(), scaleBefore);
  }
}

TEST_F(CaptureFixture, GalleryPhotoIsStoredUnderTheTimeStampAndNeverOverwritten) {
  CameraCapture::LocalClock = [] { return At(2026, 12, 25, 9, 5, 3); };
  EXPECT_EQ(capture->Capture(-1), "");
  const fs::path first = dir / "Test" / "image202625953.png";
  ASSERT_TRUE(fs::exists(first));
  auto bytes = engine::readFile(first.string(), 64u << 20);
  ASSERT_TRUE(bytes);
  auto photo = engine::decodePng(*bytes);
  ASSERT_TRUE(photo);
  ExpectCropOfPattern(*photo);
  // A second photo in the same second keeps the first.
  const auto firstSize = fs::file_size(first);
  EXPECT_EQ(capture->Capture(-1), "");
  int files = 0;
  for (auto& e : fs::directory_iterator(dir / "Test")) files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 2);
  EXPECT_EQ(fs::file_size(first), firstSize);
}

TEST(PhotoFileName, PlainNumbersWithoutMonthOrLeadingZeros) {
  struct Case {
    std::tm at;
    const char* name;
  };
  const Case cases[] = {
      {At(2026, 12, 25, 9, 5, 3), "image202625953.png"},
      {At(2026, 1, 25, 9, 5, 3), "image202625953.png"},  // the month is not in the name
      {At(2026, 3, 1, 0, 0, 0), "image20261000.png"},
      {At(2026, 3, 7, 1, 11, 5), "image20267111 5.png"},
  };
  for (const auto& c : cases) {
    std::string want = c.name;
    std::erase(want, ' ');
    EXPECT_EQ(CameraCapture::PhotoFileName(c.at), want);
  }
  // 1:11:05 and 11:01:05 of one day give the same name.
  EXPECT_EQ(CameraCapture::PhotoFileName(At(2026, 3, 7, 1, 11, 5)),
            CameraCapture::PhotoFileName(At(2026, 3, 7, 11, 1, 5)));
}

TEST_F(CaptureFixture, NothingToPhotographGivesEmptyTextAndALogLine) {
  scene->destroyImmediate(canvasObject);
  engine::clearRecentLog();
  EXPECT_EQ(capture->Capture(1), "");
  EXPECT_TRUE(engine::recentLogContains("ModelCanvas"));
}

}  // namespace
