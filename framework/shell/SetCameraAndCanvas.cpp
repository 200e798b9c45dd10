/*
 * Gives the three canvas scalers one common match factor, worked out from the screen's width and
 * height.
 */
#include "framework/shell/SetCameraAndCanvas.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"

float SetCameraAndCanvas::MatchFor(int screenW, int screenH) {
  if (screenW <= 0 || screenH <= 0) {
    engine::logError("SetCameraAndCanvas: invalid screen size " + std::to_string(screenW) + "x" +
                     std::to_string(screenH));
    return 0;
  }
  float ratio = static_cast<float>(screenW) / static_cast<float>(screenH);
  // 1080 x 1920 gives 0.5625 and so 0; 1536 x 2048 gives 0.75 and so 1. At 590 x 1000 the
  // single-precision ratio lies just below the double 0.59, so the result is 0.
  return static_cast<double>(ratio) >= 0.59 ? 1.0f : 0.0f;
}

void SetCameraAndCanvas::UpdateCanvas() {
  engine::Scene* s = scene();
  if (!s) return;
  // A scaler that is already set is kept; one that cannot be found is logged and skipped below.
  auto fill = [s](engine::CanvasScaler*& scaler, const char* name) {
    if (scaler) return;
    if (auto* go = s->find(name)) scaler = go->getComponent<engine::CanvasScaler>();
    if (!scaler) engine::logError(std::string("SetCameraAndCanvas: no canvas scaler ") + name);
  };
  fill(uicanvas, "UICanvas");
  fill(choseCanvas, "ChoseCanvas");
  fill(modelCanvas, "ModelCanvas");
  float match = MatchFor(s->screenWidth(), s->screenHeight());
  for (auto* scaler : {uicanvas, choseCanvas, modelCanvas})
    if (scaler) scaler->matchWidthOrHeight = match;
}
