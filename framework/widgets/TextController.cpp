#include "framework/widgets/TextController.h"

engine::TextLayout TextController::BuildLayout() const {
  engine::FontPtr f = effectiveFont();
  engine::TextSettings s = settings();
  engine::TextLayout layout;
  if (s.bestFit) {
    s.bestFit = false;
    for (int size = s.bestFitMax; size >= s.bestFitMin; --size) {
      s.fontSize = size;
      layout = engine::layoutText(*f, text, s);
      if (layout.visibleCharacterCount == layout.characterCount) break;
    }
  } else {
    layout = engine::layoutText(*f, text, s);
  }
  visibleLines_ = static_cast<int>(layout.lines.size());
  return layout;
}

void TextController::draw(engine::RenderTarget& target) const {
  const engine::TextLayout layout = BuildLayout();
  // Draw at the chosen size with the toolkit's own drawing.
  auto* self = const_cast<TextController*>(this);
  const bool fit = bestFit;
  const int size = fontSize;
  self->bestFit = false;
  self->fontSize = layout.fontSize > 0 ? layout.fontSize : fontSize;
  engine::Text::draw(target);
  self->bestFit = fit;
  self->fontSize = size;
}
