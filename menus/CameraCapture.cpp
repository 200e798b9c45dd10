/*
 * Turns a canvas into PNG bytes through a chain of steps: find the canvas, render it off screen,
 * crop, encode, then hand the bytes to the caller or the gallery. A step that fails passes an
 * empty value on (null canvas, empty image, nullopt), and Capture turns these into an empty
 * string. The render, crop and encode steps are static and share no fields, so they can run
 * without a component instance. GetFilePath stands apart and shares just the file naming and the
 * clock with the rest.
 */
#include "menus/CameraCapture.h"

#include <chrono>
#include <filesystem>

#include "engine/codec/base64.h"
#include "engine/codec/png.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/platform/services.h"
#include "engine/render/graphic.h"
#include "engine/render/raster.h"
#include "engine/render/scene_renderer.h"
#include "engine/res/resources.h"

// The numbers are joined without separators: tm_year 124, day 5, 9:07:03 gives
// "image20245973.png".
std::string CameraCapture::PhotoFileName(const std::tm& local) {
  return "image" + std::to_string(local.tm_year + 1900) + std::to_string(local.tm_mday) +
         std::to_string(local.tm_hour) + std::to_string(local.tm_min) +
         std::to_string(local.tm_sec) + ".png";
}

std::tm CameraCapture::Now() {
  // A clock that has been set replaces the system clock entirely, which makes the names
  // predictable.
  if (LocalClock) return LocalClock();
  const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&t, &local);
  return local;
}

engine::Image CameraCapture::RenderUncropped(engine::Canvas* canvas) {
  engine::RenderTarget target(kTargetWidth, kTargetHeight);
  // Only the photographed window is ever read: it alone gets the black background.
  const engine::RectI window{kCropX, kCropTopRow, kCropWidth, kCropHeight};
  engine::fillRect(target.image, window, engine::Color::black());
  // Without a canvas the result is still a full-size picture with a black window, so it passes the
  // size check in Crop.
  if (!canvas) return std::move(target.image);
  // The canvas is laid out for the target for this one drawing, then put back.
  target.pushClip(window);
  engine::renderCanvasLaidOutFor(*canvas, target);
  target.popClip();
  // image is a member of the local target, so a plain return would copy the pixels; the move
  // avoids that.
  return std::move(target.image);
}

engine::Image CameraCapture::Crop(const engine::Image& render) {
  // The row copies below read raw memory, so both the dimensions and the buffer length must match
  // first. With them the window fits: columns end at 105 + 870 = 975 and rows at 229 + 811 = 1040.
  if (render.width != kTargetWidth || render.height != kTargetHeight ||
      render.rgba.size() != static_cast<std::size_t>(kTargetWidth) * kTargetHeight * 4) {
    engine::logError("CameraCapture: the capture has the wrong size " +
                     std::to_string(render.width) + " x " + std::to_string(render.height));
    return {};
  }
  engine::Image crop(kCropWidth, kCropHeight);
  // Row i of the crop counted from the bottom is source row kCropY + i from the bottom,
  // so from the top the crop is the plain block of rows kCropTopRow ... + kCropHeight.
  for (int row = 0; row < kCropHeight; ++row)
    std::copy_n(render.pixel(kCropX, kCropTopRow + row), static_cast<std::size_t>(kCropWidth) * 4,
                crop.pixel(0, row));
  // PNG stores straight alpha, so the conversion has to come before encoding.
  engine::unpremultiplyAlpha(crop);
  return crop;
}

std::optional<std::vector<std::uint8_t>> CameraCapture::CapturePng(engine::Canvas* canvas) {
  engine::Image crop = Crop(RenderUncropped(canvas));
  if (crop.empty()) return std::nullopt;
  std::string err;
  auto png = engine::encodePng(crop, 6, &err);
  if (!png) engine::logError("CameraCapture: PNG encoding failed: " + err);
  return png;
}

engine::Canvas* CameraCapture::FindCanvas() const {
  // An assigned mCamera wins outright: if it has no Canvas the search ends there, with no second
  // try by name.
  engine::SceneObject* target = mCamera;
  if (!target) {
    engine::Scene* s = object() ? object()->scene() : engine::Scene::current();
    target = s ? s->find("ModelCanvas") : nullptr;
  }
  engine::Canvas* canvas = target ? target->getComponent<engine::Canvas>() : nullptr;
  if (!canvas) engine::logError("CameraCapture: no canvas ModelCanvas to capture");
  return canvas;
}

std::string CameraCapture::Capture(int id) {
  engine::Canvas* canvas = FindCanvas();
  if (!canvas) return {};
  auto png = CapturePng(canvas);
  if (!png) return {};
  // Any id but -1 leaves here, so the gallery is not touched for it.
  if (id != -1) return engine::base64Encode(std::span<const std::uint8_t>(*png));
  // A photo for the gallery: a failed write leaves the game as it was.
  std::string stored, err;
  if (!engine::platform::gallery().saveImage(kAlbum, PhotoFileName(Now()), *png, stored, err))
    engine::logWarning("CameraCapture: the gallery did not take the photo: " + err);
  else
    engine::logInfo("CameraCapture: " + stored);
  return {};
}

std::string CameraCapture::GetFilePath() {
  namespace fs = std::filesystem;
  const fs::path folder = engine::Resources::streamingAssetsPath();
  // With an error code these filesystem calls report failure instead of throwing; a folder that
  // already exists is no error.
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec)
    engine::logWarning("GetFilePath: cannot create the folder " + folder.string() + ": " +
                       ec.message());
  const fs::path file = folder / PhotoFileName(Now());
  // Removing a file that does not exist is not an error, and the result is not checked.
  fs::remove(file, ec);
  filePath = folder.string() + "/" + file.filename().string();
  return filePath;
}

void registerCameraCapture() {
  engine::ComponentRegistry::instance()
      .add<CameraCapture>("CameraCapture")
      .field("mCamera", &CameraCapture::mCamera);
}
