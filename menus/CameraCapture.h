#pragma once
// The picture pipeline of the save thumbnail and the photo mode, on the scene's root
// object beside GameManager.
//
// A capture lays the model canvas out for its own 1080 x 1920 target (whatever the
// window size), renders it with the software renderer over opaque black (as the screen
// is), crops the 870 x 811 window whose bottom-left corner is at (105, 880) counted from
// the bottom-left pixel (rows 229 to 1039 counted from the top) and encodes that as an
// RGBA PNG. Id 1 (and every id but -1) gives the PNG as Base64 text; id -1 stores it in
// the gallery album "Test" as "image{year}{day}{hour}{minute}{second}.png" and gives "".
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/image.h"
#include "engine/core/object.h"

namespace engine {
class Canvas;
}

class CameraCapture : public engine::Component {
 public:
  static constexpr int kTargetWidth = 1080;
  static constexpr int kTargetHeight = 1920;
  static constexpr int kCropWidth = 870;
  static constexpr int kCropHeight = 811;
  static constexpr int kCropX = 105;       // from the left
  static constexpr int kCropY = 880;       // from the bottom
  static constexpr int kCropTopRow = 229;  // kTargetHeight - kCropY - kCropHeight
  static constexpr const char* kAlbum = "Test";

  // ---- fields, in declaration order; only mCamera takes part in a capture.
  engine::SceneObject* m_Camera = nullptr;
  float cameram_height = 0;
  float cameram_width = 0;
  float cameram_AnchorX = 0;
  float cameram_AnchorY = 0;
  engine::SceneObject* m_Canvas = nullptr;
  std::string filePath;
  int m_width = 0;
  int m_height = 0;
  // The canvas object that is photographed; null: the scene's "ModelCanvas".
  engine::SceneObject* mCamera = nullptr;
  float cameram_X = 0;
  float cameram_Y = 0;
  bool first = true;

  // The local time the gallery names its photos by; tests fix it.
  static inline std::function<std::tm()> LocalClock;

  // Id -1: stores a gallery photo and gives ""; any other id: the Base64 PNG text.
  // Nothing to photograph or a failed encode gives "" (logged).
  std::string Capture(int id);
  void Init() {}
  // The photo's name under the streaming-assets folder (made when missing), after
  // removing an old file of that name. No caller.
  std::string GetFilePath();

  // ---- the pipeline's pieces
  // "image{0}{1}{2}{3}{4}.png" from year, day of month, hour, minute and second, plain
  // decimal numbers without leading zeros.
  static std::string PhotoFileName(const std::tm& local);
  static std::tm Now();
  // The canvas laid out for the 1080 x 1920 target and drawn over opaque black; only
  // the crop window is drawn (the rest stays clear). Premultiplied.
  static engine::Image RenderUncropped(engine::Canvas* canvas);
  // The 870 x 811 window of a 1080 x 1920 premultiplied render, straight alpha, rows
  // top to bottom. An image of another size gives an empty image (logged).
  static engine::Image Crop(const engine::Image& render);
  // The PNG of the crop of the canvas; nothing when it cannot be made (logged).
  static std::optional<std::vector<std::uint8_t>> CapturePng(engine::Canvas* canvas);

 private:
  engine::Canvas* FindCanvas() const;
};

// Registers CameraCapture (template field mCamera).
void registerCameraCapture();
