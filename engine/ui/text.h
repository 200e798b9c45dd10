#pragma once
// The UI text: a UTF-8 string laid out in its object's rectangle.
//
// Template fields ("Text"):
//   text               string (UTF-8)
//   fontSize           int, canvas units (default 14)
//   alignment          "UpperLeft" | "UpperCenter" | "UpperRight" | "MiddleLeft" |
//                      "MiddleCenter" | "MiddleRight" | "LowerLeft" | "LowerCenter" |
//                      "LowerRight" (default UpperLeft)
//   bestFit            bool: the largest size in [minSize, maxSize] that fits
//   minSize, maxSize   int (default 10, 40)
//   lineSpacing        float (default 1)
//   color              colour (default white)
//   horizontalOverflow "Wrap" | "Overflow"
//   verticalOverflow   "Truncate" | "Overflow"
//   raycastTarget      bool (default true)
//   material           ignored by text drawing (kept for code that reads it)
//
// The font is the system font unless code sets `font`.
#include <string>

#include "engine/render/graphic.h"
#include "engine/render/text.h"

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class Text : public Graphic {
 public:
  std::string text;
  FontPtr font;  // null: Font::system()
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool bestFit = false;
  int minSize = 10;
  int maxSize = 40;
  float lineSpacing = 1.0f;
  HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
  VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;

  const std::string& getText() const { return text; }
  void setText(std::string s) { text = std::move(s); }

  // The font drawn with (never null).
  FontPtr effectiveFont() const;
  // The settings for a rectangle of the object's size, in canvas units.
  TextSettings settings() const;
  // The layout in canvas units (origin at the rectangle's top-left, y down).
  TextLayout layout() const;
  // The size the text wants without wrapping: widest line, height of all lines.
  Vec2 preferredSize() const;

  void draw(RenderTarget& target) const override;
};

}  // namespace engine
