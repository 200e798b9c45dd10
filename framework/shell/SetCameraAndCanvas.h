#pragma once
// Fits the three canvases to the screen once, at start-up: a screen at least as wide
// as 0.59 of its height fits the reference height, a narrower one the width.
#include "engine/core/object.h"
#include "engine/render/graphic.h"

class SetCameraAndCanvas : public engine::Component {
 public:
  // The scalers of "UICanvas", "ChoseCanvas" and "ModelCanvas". The canvases are
  // other roots of the scene, which a scene file cannot reference, so unset ones are
  // found by their objects' names when the fit runs.
  engine::CanvasScaler* uicanvas = nullptr;
  engine::CanvasScaler* choseCanvas = nullptr;
  engine::CanvasScaler* modelCanvas = nullptr;

  // The match factor for a screen of w x h pixels: 1 (fit height) when the ratio
  // w / h, taken in single precision, is at least 0.59 in double precision, else 0.
  // A screen without height keeps fitting the width.
  static float MatchFor(int screenW, int screenH);
  void UpdateCanvas();
};
