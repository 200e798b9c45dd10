/*
 * Draws a speech bubble by switching between child shapes built in advance instead of changing one
 * image. ValueInit has to run first: it hides the shapes and fills the table in which SetSprite
 * looks up an entry's shape. Tint, material values and the picture centre then concern the shape
 * shown, and with none shown the tint is only remembered for the next one.
 */
#include "editor/ModelTextController.h"

#include "editor/ModelItemController.h"
#include "editor/ModelPanel.h"
#include "engine/core/log.h"

bool ModelTextController::ValueInit(ModelPanel* panel) {
  ModelItemController::ValueInit(panel);
  engine::SceneObject* go = object();
  if (!go) return false;
  engine::SceneObject* textGo = go->findChild("Text");
  if (!textGo) {
    engine::logError("the bubble " + go->name() + " has no child Text");
    return false;
  }
  btn_Text = textGo->getComponent<engine::Button>();
  txt_Text = textGo->getComponent<engine::Text>();
  // Listeners add up, so a repeated ValueInit must not wire the button again, or one tap would
  // call ToUIText twice.
  if (btn_Text && !textButtonWired_) {
    textButtonWired_ = true;
    btn_Text->onClick.addListener([this] { ToUIText(); });
  }
  if (txt_Text && panel) txt_Text->setText(panel->GetText(部件名));

  // Emptied first so that a repeated ValueInit does not take its own earlier entries for duplicate
  // names.
  spriteGoDic.clear();
  curGo = nullptr;
  const int count = go->childCount();
  // With 4 children, indices 0 to 2 are shapes. "Text" must stay last, or it would be hidden here
  // as a shape.
  for (int i = 0; i + 1 < count; ++i) {
    engine::SceneObject* shape = go->child(i);
    shape->setActive(false);
    if (spriteGoDic.contains(shape->name())) {
      engine::logError("当前物体名字：" + go->name() + "，物体总数为" + std::to_string(count) +
                       "，当前索引为 " + std::to_string(i));
      return false;
    }
    spriteGoDic[shape->name()] = shape;
  }
  return true;
}

void ModelTextController::SetSprite(engine::SpritePtr sprite, const std::string& name, int index) {
  // Recorded before the checks below, so the name and index can belong to an entry that has no
  // picture or shape while the previous shape stays visible.
  spriteName = name;
  spriteIndx = index;
  if (!sprite) return;
  auto it = spriteGoDic.find(name);
  if (it == spriteGoDic.end()) return;
  if (curGo && curGo != it->second) curGo->setActive(false);
  curGo = it->second;
  curGo->setActive(true);
  // The shape draws the entry's picture; the layer's tint follows it to the new shape.
  if (auto* shapeImage = curGo->getComponent<engine::UIImage>()) {
    shapeImage->sprite = std::move(sprite);
    shapeImage->setEnabled(true);
  }
  SetColor(colorH, colorS, colorV);
  CentreOnPicture();
}

std::optional<engine::Vec2> ModelTextController::PictureCentre() const {
  return curGo ? DrawnCentre(curGo->getComponent<engine::UIImage>()) : std::nullopt;
}

void ModelTextController::SetColor(float h, float s, float v) {
  colorH = h;
  colorS = s;
  colorV = v;
  if (curGo) PaintImage(curGo->getComponent<engine::UIImage>(), h, s, v);
}

void ModelTextController::onStart() {
  if (curGo) PaintImage(curGo->getComponent<engine::UIImage>(), colorH, colorS, colorV);
}

void ModelTextController::SetMaterialFloat(const std::string& property, float value) {
  if (!curGo) return;
  auto* shapeImage = curGo->getComponent<engine::UIImage>();
  if (!shapeImage) return;
  EnsurePictureMaterial(shapeImage);
  shapeImage->material->setFloat(property, value);
}

void ModelTextController::ToUIText() {
  if (modelPanel) modelPanel->ToUIText(部件名);
}

void ModelTextController::ChangeText(const std::string& text) {
  if (txt_Text) txt_Text->setText(text);
}

std::string ModelTextController::GetText() const { return txt_Text ? txt_Text->getText() : ""; }
