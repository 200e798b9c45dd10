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
#include <memory>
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
  Tracked<std::string> text{this};
  Tracked<FontPtr> font{this};  // null: Font::system()
  Tracked<int> fontSize{this, 14};
  Tracked<TextAnchor> alignment{this, TextAnchor::UpperLeft};
  Tracked<bool> bestFit{this, false};
  Tracked<int> minSize{this, 10};
  Tracked<int> maxSize{this, 40};
  Tracked<float> lineSpacing{this, 1.0f};
  Tracked<HorizontalOverflow> horizontalOverflow{this, HorizontalOverflow::Wrap};
  Tracked<VerticalOverflow> verticalOverflow{this, VerticalOverflow::Truncate};
  // The caret of an input field editing this text (widgets.h): a bar one line high in
  // the text's colour, drawn before the code point at this index (the text's length:
  // after the last one; an empty text: where its first character would stand);
  // negative: none.
  Tracked<int> caretIndex{this, -1};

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

 protected:
  // Draws as draw() does, with these settings (canvas units) instead of settings().
  void drawWith(RenderTarget& target, TextSettings s) const;

 private:
  // The white picture the caret draws a part of (render/white_scratch.h).
  mutable std::shared_ptr<const Image> caretScratch_;
};

}  // namespace engine
