#include "editor/ModelItemController.h"

#include <cmath>

#include "editor/ModelPanel.h"
#include "engine/core/log.h"
#include "engine/render/material.h"
#include "framework/MyShader.h"

namespace {

std::string SlotText(PartSpriteType slot) {
  std::string_view name = PartSpriteTypeName(slot);
  return name.empty() ? std::to_string(static_cast<int>(slot)) : std::string(name);
}

}  // namespace

void ModelItemController::FindInit() {
  rect = object();
  image = object() ? object()->getComponent<engine::UIImage>() : nullptr;
}

bool ModelItemController::ValueInit(ModelPanel* panel) {
  if (!rect) FindInit();
  modelPanel = panel;
  return true;
}

void ModelItemController::MoveV3(float dx, float dy) {
  if (!rect) return;
  rect->setAnchoredPosition(rect->anchoredPosition() + engine::Vec2{dx, dy});
}

void ModelItemController::ResetModel() {
  if (!rect) return;
  rect->setAnchoredPosition({normalV3X, normalV3Y});
  SetLocalAngle(2, 0);
}

void ModelItemController::Back() {
  if (!rect) return;
  SetLocalAngle(2, rotationZ);
  rect->setAnchoredPosition({v3X, v3Y});
}

void ModelItemController::SaveModel() {
  if (!rect) return;
  const engine::Vec2 p = rect->anchoredPosition();
  v3X = p.x;
  v3Y = p.y;
  rotationZ = curRotationZ;
  if (modelPanel) {
    modelPanel->SaveModelV3(部件名, v3X, v3Y, rotationZ);
  } else {
    engine::logError("SaveModel: 部件 " + SlotText(部件名) + " 没有模型面板");
  }
}

void ModelItemController::EnsurePictureMaterial(engine::UIImage* target) {
  if (!target) return;
  if (!target->material || target->material->shader() != kMyShader)
    target->material = std::make_shared<engine::Material>(kMyShader);
}

void ModelItemController::PaintImage(engine::UIImage* target, float h, float s, float v) {
  if (!target) return;
  EnsurePictureMaterial(target);
  target->material->setColor("_Color", engine::Color::fromHSV(h, s, v));
}

void ModelItemController::SetColor(float h, float s, float v) {
  colorH = h;
  colorS = s;
  colorV = v;
  PaintImage(image, h, s, v);
}

void ModelItemController::SaveColor() {
  if (modelPanel) modelPanel->SetModelDataColor(部件名, colorH, colorS, colorV);
}

void ModelItemController::BackColor() {
  if (!modelPanel) return;
  const engine::Vec3 c = modelPanel->GetModelColor(部件名);
  SetColor(c.x, c.y, c.z);
}

void ModelItemController::ResetColor() {
  if (!modelPanel) return;
  modelPanel->SetModelDataColor(部件名, 0, 0, 1);
  const engine::Vec3 c = modelPanel->GetModelColor(部件名);
  colorH = c.x;
  colorS = c.y;
  colorV = c.z;
}

void ModelItemController::SetSprite(engine::SpritePtr sprite, const std::string& name, int index) {
  if (image) {
    // Without a picture the layer draws nothing (an image without a sprite would draw
    // a plain rectangle).
    image->setEnabled(sprite != nullptr);
    image->sprite = std::move(sprite);
  }
  spriteName = name;
  spriteIndx = index;
}

void ModelItemController::SetV3(float x, float y) {
  v3X = x;
  v3Y = y;
  if (rect) rect->setAnchoredPosition({x, y});
}

void ModelItemController::SetLocalAngle(int axis, float degrees) {
  if (!rect) return;
  engine::Vec3 e = rect->localEulerAngles();
  if (axis == 0) e.x = degrees;
  if (axis == 1) e.y = degrees;
  if (axis == 2) e.z = degrees;
  tempV3 = e;
  rect->setLocalEulerAngles(e);
}

void ModelItemController::ApplyMirror() {
  if (!rect) return;
  const engine::Quat q = rect->localRotation();
  const float len = std::sqrt(q.x * q.x + q.y * q.y);
  // No x or y part (for example a whole turn about y): nothing to keep, nothing done.
  if (len < 1e-6f) return;
  rect->setLocalRotation(engine::Quat(q.x / len, q.y / len, 0, 0));
}

void ModelItemController::SetRotationZ(float angle) {
  SetLocalAngle(2, angle);
  curRotationZ = angle;
  if (rotationY != 0) ApplyMirror();
}

void ModelItemController::SetRotationY(float angle) {
  SetLocalAngle(1, angle);
  if (angle != 0) ApplyMirror();
  rotationY = angle;
}

void ModelItemController::Show() {
  if (object()) object()->setActive(true);
}

void ModelItemController::Hide() {
  if (object()) object()->setActive(false);
}

void ModelItemController::SetNormalV3(float x, float y) {
  normalV3X = x;
  normalV3Y = y;
}

void ModelItemController::SetMaterialFloat(const std::string& property, float value) {
  if (!image) return;
  EnsurePictureMaterial(image);
  image->material->setFloat(property, value);
}
