#pragma once
// A speech-bubble layer. Every child but the last is one bubble shape, named by the part
// entry id that selects it; the last child "Text" carries the text and the button that
// opens the bubble-text dialog.
#include <string>

#include "editor/ModelItemController.h"
#include "engine/core/ordered_map.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"

class ModelTextController : public ModelItemController {
 public:
  engine::Button* btn_Text = nullptr;
  engine::Text* txt_Text = nullptr;
  engine::OrderedMap<std::string, engine::SceneObject*> spriteGoDic;
  engine::SceneObject* curGo = nullptr;  // the shape shown, or none

  void onStart() override;
  bool ValueInit(ModelPanel* panel) override;
  void SetColor(float h, float s, float v) override;
  void SetMaterialFloat(const std::string& property, float value) override;
  // Shows the shape named `name` when the entry has a picture; else the shape stays.
  void SetSprite(engine::SpritePtr sprite, const std::string& name, int index) override;

  void ToUIText();
  void ChangeText(const std::string& text);
  std::string GetText() const;

 protected:
  std::optional<engine::Vec2> PictureCentre() const override;

 private:
  bool textButtonWired_ = false;
};
