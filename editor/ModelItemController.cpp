#include "editor/ModelItemController.h"

#include <cmath>

#include "editor/ModelPanel.h"
#include "engine/core/log.h"
#include "engine/render/material.h"
#include "framework/MyShader.h"

void ModelItemController::FindInit() {
  rect = object();
  image = object() ? object()->getComponent<engine::UIImage>() : nullptr;
  if (rect) {
    templateAnchorMin_ = rect->anchorMin();
    templateAnchorMax_ = rect->anchorMax();
    templatePivot_ = rect->pivot();
  }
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
    engine::logError("SaveModel: the part slot " + PartSpriteTypeText(部件名) +
                     " has no model panel");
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
  CentreOnPicture();
}

std::optional<engine::Vec2> ModelItemController::DrawnCentre(const engine::UIImage* target) const {
  if (!target || !target->sprite || !target->enabled()) return std::nullopt;
  const engine::SceneObject* o = target->object();
  if (!o || (o != rect && o->parent() != rect)) return std::nullopt;
  // The layer itself is often hidden while its picture is set (a rebuild shows it last);
  // a child image counts only while it is shown (an eye without its second picture).
  if (o != rect && !o->activeSelf()) return std::nullopt;
  // Where the image lies in the layer's rectangle, 0..1 from the lower left. Images that
  // cover the layer (the layer's own, stretched children) are exactly (0, 0, 1, 1), so
  // the result depends on the picture alone, never on where the pivot was before.
  float x0 = 0, y0 = 0, w = 1, h = 1;
  const bool covers =
      o == rect ||
      (o->anchorMin() == engine::Vec2{0, 0} && o->anchorMax() == engine::Vec2{1, 1} &&
       o->sizeDelta() == engine::Vec2{0, 0} && o->anchoredPosition() == engine::Vec2{0, 0});
  if (!covers) {
    const engine::LocalRect lr = rect->rect();
    const engine::LocalRect cr = o->rect();
    const engine::Vec3 p = o->localPosition();
    if (!(lr.width > 0) || !(lr.height > 0)) return std::nullopt;
    x0 = (p.x + cr.x - lr.x) / lr.width;
    y0 = (p.y + cr.y - lr.y) / lr.height;
    w = cr.width / lr.width;
    h = cr.height / lr.height;
  }
  const engine::Sprite& sp = *target->sprite;
  float px = sp.pivotX, py = sp.pivotY;
  if (sp.fullW > 0 && sp.fullH > 0) {
    // The stored pixels of a trimmed picture sit at (trimX, trimY) from its top left.
    px = (static_cast<float>(sp.trimX) + sp.pivotX * static_cast<float>(sp.rect.w)) /
         static_cast<float>(sp.fullW);
    py =
        1.0f - (static_cast<float>(sp.trimY) + (1.0f - sp.pivotY) * static_cast<float>(sp.rect.h)) /
                   static_cast<float>(sp.fullH);
  }
  return engine::Vec2{x0 + px * w, y0 + py * h};
}

std::optional<engine::Vec2> ModelItemController::PictureCentre() const {
  return DrawnCentre(image);
}

void ModelItemController::CentreOnPicture() {
  // Layers hang from one anchor point; a stretched layer keeps the template's pivot.
  if (!rect || !rect->hasRect() || !rect->parent() || !(templateAnchorMin_ == templateAnchorMax_))
    return;
  const std::optional<engine::Vec2> centre = PictureCentre();
  const engine::LocalRect r = rect->rect();
  const engine::LocalRect pr = rect->parent()->rect();
  if (!centre || !(r.width > 0) || !(r.height > 0) || !(pr.width > 0) || !(pr.height > 0)) return;
  const engine::Vec2 pivot = *centre;
  // The picture stays where the template put it: the anchors move by what the pivot
  // moved, in the parent's units, counted from the template's pivot and anchors.
  const engine::Vec2 d{(pivot.x - templatePivot_.x) * r.width / pr.width,
                       (pivot.y - templatePivot_.y) * r.height / pr.height};
  rect->setPivot(pivot);
  rect->setAnchors(templateAnchorMin_ + d, templateAnchorMax_ + d);
}

void ModelItemController::SetV3(float x, float y) {
  v3X = x;
  v3Y = y;
  if (rect) rect->setAnchoredPosition({x, y});
}

void ModelItemController::SetLocalAngle(int axis, float degrees) {
  if (!rect) return;
  // The kept angles are read back from the rotation; snapped to a thousandth of a degree
  // (and -0 to 0) so that float noise of earlier turns never reaches the new rotation:
  // the same record restores the same pixels whatever the layer showed before.
  const auto snap = [](float d) { return std::round(d * 1000.0f) / 1000.0f + 0.0f; };
  engine::Vec3 e = rect->localEulerAngles();
  e = {snap(e.x), snap(e.y), snap(e.z)};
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
