/*
 * Enters eight component types in the engine's registry, each under a string name, with the fields
 * and operations that can be reached by name.
 */
#include "minigames/MinigameRegistration.h"

#include "engine/core/registry.h"
#include "minigames/CapsuleCollision2D.h"
#include "minigames/DrawColliderLine.h"
#include "minigames/ItemDrags.h"
#include "minigames/ItemHunter.h"
#include "minigames/ItemInFind.h"
#include "minigames/ItemNeedFound.h"
#include "minigames/PhysicalCollision.h"
#include "minigames/PuzzleContent.h"

void registerMinigameComponents() {
  auto& reg = engine::ComponentRegistry::instance();
  // The strings are the names templates use, so renaming a C++ member leaves templates valid,
  // while changing a string breaks those that use it.
  reg.add<ItemDrags>("ItemDrags")
      .field("id", &ItemDrags::id)
      .field("dragMoveOffsetY", &ItemDrags::dragMoveOffsetY)
      .field("PosClamp", &ItemDrags::PosClamp);
  // Just the layout settings are exposed; the join groups and isPassed are run-time state.
  reg.add<PuzzleContent>("PuzzleContent")
      .field("minPos", &PuzzleContent::minPos)
      .field("maxPos", &PuzzleContent::maxPos)
      .field("Column", &PuzzleContent::Column);
  reg.add<ItemInFind>("ItemInFind").op("PlayTips", &ItemInFind::PlayTips);
  reg.add<ItemNeedFound>("ItemNeedFound").op("OnFound", &ItemNeedFound::OnFound);
  // latticeIds is not registered, so it has to be filled in from code.
  reg.add<ItemHunter>("ItemHunter")
      .field("id", &ItemHunter::id)
      .field("pos", &ItemHunter::pos)
      .field("OnPointerDownPos", &ItemHunter::OnPointerDownPos);
  reg.add<PhysicalCollision>("PhysicalCollision").field("id", &PhysicalCollision::id);
  reg.add<CapsuleCollision2D>("CapsuleCollision2D");
  reg.add<DrawColliderLine>("DrawColliderLine").field("line", &DrawColliderLine::line);
}
