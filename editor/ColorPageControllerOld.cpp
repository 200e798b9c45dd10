/*
 * Switches the frame off at curID before storing the new index and switching it on there; an index
 * outside colorTransform changes nothing.
 */
#include "editor/ColorPageControllerOld.h"

void ColorPageControllerOld::SetFrame(int index, bool on) {
  if (index < 0 || index >= static_cast<int>(colorTransform.size()) || !colorTransform[index])
    return;
  if (engine::SceneObject* frame = colorTransform[index]->findChild("ChoseBG"))
    frame->setActive(on);
}

void ColorPageControllerOld::ChangeChose(int id) {
  SetFrame(curID, false);
  curID = id;
  SetFrame(curID, true);
}

void ColorPageControllerOld::onDisable() { SetFrame(curID, false); }
