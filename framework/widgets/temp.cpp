/*
 * Resets the picture to its native size, then stretches it between its parent's bottom and top and
 * derives the width.
 */
#include "framework/widgets/temp.h"

#include "engine/core/log.h"
#include "engine/ui/image.h"

void temp::onCreate() {
  engine::SceneObject* o = object();
  if (!o) return;
  o->setLocalPosition({0, 0, 0});
  if (auto* image = o->getComponent<engine::UIImage>()) image->setNativeSize();
  // Read before the anchors change, since stretching alters the rectangle.
  const engine::Vec2 size = o->rect().size();
  const float w = size.x, h = size.y;
  o->setAnchors({0.5f, 0}, {0.5f, 1});
  o->setOffsetMin({o->offsetMin().x, 0});
  o->setOffsetMax({o->offsetMax().x, 0});
  const float h2 = o->rect().height;
  if (h <= 0) {
    engine::logWarning("temp: the picture's height is 0");
    return;
  }
  // A 400 x 800 picture stretched to 1200 becomes 400 * 1200 / 800 = 600 wide.
  o->setSizeDelta({w * h2 / h, 0});
}
