#include "testscenes/BlocksBoard.h"

#include "engine/core/log.h"
#include "engine/render/line_renderer.h"
#include "engine/ui/text.h"
#include "minigames/CapsuleCollision2D.h"
#include "minigames/DrawColliderLine.h"
#include "minigames/ItemInFind.h"
#include "minigames/ItemNeedFound.h"
#include "minigames/PhysicalCollision.h"

namespace {

std::string nameOf(const engine::SceneObject* o) { return o ? o->name() : "(none)"; }

void show(engine::Text* label, const std::string& prefix, const std::string& what) {
  if (label) label->setText(prefix + ": " + what);
}

}  // namespace

engine::Text* BlocksBoard::label(const std::string& path) const {
  engine::SceneObject* o = object()->find(path);
  auto* t = o ? o->getComponent<engine::Text>() : nullptr;
  if (!t) engine::logError(object()->path() + ": no label at \"" + path + "\"");
  return t;
}

void BlocksBoard::onStart() {
  engine::Text* findLabel = label("Find/FindLabel");
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i);
    engine::SceneObject* itemObject = object()->find("Find/Items/Item" + n);
    engine::SceneObject* needObject = object()->find("Find/Bar/Need" + n);
    auto* item = itemObject ? itemObject->getComponent<ItemInFind>() : nullptr;
    auto* need = needObject ? needObject->getComponent<ItemNeedFound>() : nullptr;
    if (!item || !need) {
      engine::logError(object()->path() + ": find-the-items pair " + n + " is missing");
      continue;
    }
    item->SetTarget(need, [findLabel, need, n](bool done) {
      show(findLabel, "ItemInFind",
           "Item" + n + " MoveComplete(" + (done ? "true" : "false") + ")");
      if (done) need->OnFound();
    });
  }

  for (const char* name : {"BoxA", "BoxB"}) {
    engine::SceneObject* o = object()->find(std::string("Physics/") + name);
    auto* relay = o ? o->getComponent<PhysicalCollision>() : nullptr;
    engine::Text* l = label(std::string("Physics/") + name + "Label");
    if (!relay) {
      engine::logError(object()->path() + ": no PhysicalCollision on " + name);
      continue;
    }
    const std::string p = name;
    relay->SetData([l, p](engine::SceneObject* other) { show(l, p, "callback " + nameOf(other)); });
    relay->SetTransform(
        [l, p](engine::SceneObject* other) { show(l, p, "trscallback " + nameOf(other)); });
    relay->SetData(relay->id, [l, p](int id, engine::SceneObject* other) {
      show(l, p, "byIDCallback " + std::to_string(id) + " " + nameOf(other));
    });
    relay->SetDataGetSelf([l, p](engine::Rigidbody2D*, engine::SceneObject* other) {
      show(l, p, "getSelfCallback " + nameOf(other));
    });
  }

  engine::SceneObject* capsule = object()->find("Physics/Capsule");
  if (auto* relay = capsule ? capsule->getComponent<CapsuleCollision2D>() : nullptr) {
    engine::Text* l = label("Physics/CapsuleLabel");
    relay->SetData(
        [l](engine::SceneObject* other) { show(l, "Capsule", "callback " + nameOf(other)); });
    relay->SetTransform(
        [l](engine::SceneObject* other) { show(l, "Capsule", "trscallback " + nameOf(other)); });
  } else {
    engine::logError(object()->path() + ": no CapsuleCollision2D on Physics/Capsule");
  }

  engine::SceneObject* line = object()->find("Line");
  line_ = line ? line->getComponent<DrawColliderLine>() : nullptr;
  lineLabel_ = label("Line/LineLabel");
}

void BlocksBoard::onFrame() {
  if (!tipsShown_) {
    // After every item's own start, which hides its hint.
    tipsShown_ = true;
    if (engine::SceneObject* first = object()->find("Find/Items/Item0"))
      if (auto* item = first->getComponent<ItemInFind>()) item->PlayTips();
  }
  if (line_ && lineLabel_) {
    const int strokes =
        static_cast<int>(line_->object()->getComponentsInChildren<engine::LineRenderer>().size());
    show(lineLabel_, "DrawColliderLine",
         std::to_string(line_->colliderPos.size()) + " points, " + std::to_string(strokes) +
             (strokes == 1 ? " stroke" : " strokes"));
  }
}
