#pragma once
// A text element with its own best-fit rule (the largest size at which every character
// shows) and the line count of its last layout.
#include "engine/ui/text.h"

class TextController : public engine::Text {
 public:
  int VisibleLines() const { return visibleLines_; }

  // Lays the text out by the fit rule and records the line count.
  engine::TextLayout BuildLayout() const;
  void draw(engine::RenderTarget& target) const override;

 private:
  mutable int visibleLines_ = 0;
};
