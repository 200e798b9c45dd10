#pragma once
// One part layer of the model panel: the picture of the entry chosen for its slot,
// tinted with an HSV colour through the layer material's "_Color", moved by an offset
// (its anchored position), turned about z and optionally mirrored about y.
//
// A layer turns and mirrors about the centre of its picture's drawn pixels (the sprite's
// pivot, which the atlas sets there): whenever the picture changes, the layer's pivot
// moves to that point and its anchors move with it, so the picture stays where it was
// drawn and the anchored position still is the offset.
//
// Offset and angle exist twice: saved (v3X, v3Y, rotationZ, as in the record) and shown
// (the anchored position, the local z angle and curRotationZ). The tint lives on the
// layer (colorH/S/V) and in the record; SaveColor and SaveModel copy the layer's values
// into the record.
#include <optional>
#include <string>
#include <utility>

#include "data/tables/PartTypes.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"

class ModelPanel;

class ModelItemController : public engine::Component {
 public:
  float normalV3X = 0;  // default offset, the target of a reset
  float normalV3Y = 0;
  ModelPanel* modelPanel = nullptr;
  engine::SceneObject* rect = nullptr;  // the layer's own transform
  PartSpriteType 部件名 = PartSpriteType::Null;
  engine::Vec3 tempV3{0, 0, 0};  // scratch: the last angles written
  engine::UIImage* image = nullptr;
  int spriteIndx = -1;
  std::string spriteName;
  float v3X = 0;  // saved offset
  float v3Y = 0;
  float rotationZ = 0;     // saved angle about z, degrees
  float rotationY = 0;     // angle about y; not 0 mirrors the layer
  float curRotationZ = 0;  // shown angle about z, not yet saved
  float colorH = 0;
  float colorS = 0;
  float colorV = 1;

  virtual void MoveV3(float dx, float dy);
  virtual void ResetModel();
  virtual void Back();
  virtual void SaveModel();
  virtual void SetColor(float h, float s, float v);
  virtual void SaveColor();
  virtual void BackColor();
  virtual void ResetColor();
  virtual void SetSprite(engine::SpritePtr sprite, const std::string& name, int index);
  virtual void SetV3(float x, float y);
  virtual void SetRotationZ(float angle);
  virtual void SetRotationY(float angle);
  virtual void Show();
  virtual void Hide();
  // False (logged) when the layer's template is faulty; the rebuild stops there.
  virtual bool ValueInit(ModelPanel* panel);
  virtual void SetNormalV3(float x, float y);
  virtual void SetMaterialFloat(const std::string& property, float value);

  std::pair<std::string, int> GetSpriteValue() const { return {spriteName, spriteIndx}; }
  void FindInit();

  // Moves the pivot to the centre of the drawn pixels of the layer's pictures (and the
  // anchors with it, so nothing moves on screen). Nothing when no picture is drawn.
  void CentreOnPicture();

 protected:
  // The rectangle's anchors and pivot as the template made them (taken by FindInit): the
  // pivot moves from there, so where a layer sits never depends on its history.
  engine::Vec2 templateAnchorMin_{0.5f, 0.5f}, templateAnchorMax_{0.5f, 0.5f};
  engine::Vec2 templatePivot_{0.5f, 0.5f};

  // The centre of the drawn pixels of the layer's picture, 0..1 of the layer's rectangle
  // from its lower left; none when the layer draws no picture.
  virtual std::optional<engine::Vec2> PictureCentre() const;
  // The same for one image on this layer's object or on a direct child of it: its
  // sprite's pivot within the stored pixels.
  std::optional<engine::Vec2> DrawnCentre(const engine::UIImage* target) const;
  // Gives the image a picture material when it has another one, then sets "_Color".
  static void PaintImage(engine::UIImage* target, float h, float s, float v);
  static void EnsurePictureMaterial(engine::UIImage* target);
  // Writes one local Euler angle (0 x, 1 y, 2 z), keeping the other two.
  void SetLocalAngle(int axis, float degrees);
  // Keeps a mirrored layer a pure half turn about an axis in the picture plane: only
  // the x and y parts of its local rotation stay, normalised.
  void ApplyMirror();
};
