/*
 * Tries sizes from bestFitMax downwards until a layout shows all its characters, then draws with a
 * settings copy fixed at that size, leaving the element's own fields unchanged.
 */
#include "framework/widgets/TextController.h"

engine::TextLayout TextController::BuildLayout() const {
  engine::FontPtr f = effectiveFont();
  engine::TextSettings s = settings();
  engine::TextLayout layout;
  if (s.bestFit) {
    s.bestFit = false;
    // If no size fits, the last layout tried, at bestFitMin, is the one kept.
    for (int size = s.bestFitMax; size >= s.bestFitMin; --size) {
      s.fontSize = size;
      layout = engine::layoutText(*f, text.get(), s);
      if (layout.visibleCharacterCount == layout.characterCount) break;
    }
  } else {
    layout = engine::layoutText(*f, text.get(), s);
  }
  visibleLines_ = static_cast<int>(layout.lines.size());
  return layout;
}

void TextController::draw(engine::RenderTarget& target) const {
  const engine::TextLayout layout = BuildLayout();
  // Draw at the chosen size with the toolkit's own drawing.
  engine::TextSettings s = settings();
  s.bestFit = false;
  if (layout.fontSize > 0) s.fontSize = layout.fontSize;
  drawWith(target, s);
}
