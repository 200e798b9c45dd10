/*
 * Looks up the slot's two images by child name, hides the found mark at start and shows it on
 * OnFound().
 */
#include "minigames/ItemNeedFound.h"

#include "engine/core/log.h"
#include "engine/ui/image.h"

namespace {

// Logs a missing child or image and returns null, which is why the methods below test their
// pointers before use.
engine::UIImage* imageAt(engine::SceneObject* self, const char* path) {
  engine::SceneObject* o = self->find(path);
  auto* img = o ? o->getComponent<engine::UIImage>() : nullptr;
  if (!img) engine::logError(self->path() + ": no image at \"" + path + "\"");
  return img;
}

}  // namespace

void ItemNeedFound::onCreate() {
  imgFound = imageAt(object(), "imgFound");
  imgIcon = imageAt(object(), "imgIcon");
}

void ItemNeedFound::onStart() {
  if (imgFound) imgFound->object()->setActive(false);
}

void ItemNeedFound::OnFound() {
  if (imgFound) imgFound->object()->setActive(true);
}

engine::Vec3 ItemNeedFound::iconPos() const {
  return imgIcon ? imgIcon->object()->worldPosition() : object()->worldPosition();
}
