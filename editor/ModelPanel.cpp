/*
 * Builds the character picture from the current save and keeps layers and records in step.
 * UpdatePanel files the layers in modelDic by part slot, then fills each from its record. After
 * that ShowModel and CloseModel change single slots, while colours and offsets saved by the layers
 * pass through here to the player manager. The dictionary holds plain pointers to scene components
 * and is refilled on each UpdatePanel; until the first one, GetModel finds nothing.
 */
#include "editor/ModelPanel.h"

#include <algorithm>

#include "editor/ModelEyesController.h"
#include "editor/ModelItemController.h"
#include "editor/ModelTextController.h"
#include "engine/core/log.h"
#include "framework/panels/PanelControls.h"
#include "framework/panels/UIFacade.h"
#include "menus/UIText.h"

namespace {

bool IsEyes(PartSpriteType part) {
  return part == PartSpriteType::左眼睛 || part == PartSpriteType::右眼睛;
}

// The left twin of a right-side slot whose picture may be drawn by the left one.
PartSpriteType LeftTwin(PartSpriteType part) {
  switch (part) {
    case PartSpriteType::右高光:
      return PartSpriteType::左高光;
    case PartSpriteType::右发:
      return PartSpriteType::左发;
    case PartSpriteType::右刘海:
      return PartSpriteType::左刘海;
    default:
      return PartSpriteType::Null;
  }
}

// "c.<slot>.n" from the first and third numbers of `id`; empty when `id` is not an entry id.
std::string WithSlot(const std::string& id, PartSpriteType slot) {
  // Only the middle number changes: "3.5.12" with slot 7 becomes "3.7.12".
  auto numbers = SplitPartEntryId(id);
  if (!numbers) return {};
  return MakePartEntryId(numbers->character, static_cast<int>(slot), numbers->item);
}

}  // namespace

void ModelPanel::onCreate() {
  BasePanel::onCreate();
  modelDic.clear();
  modelItemControllerList.clear();
  modelParent = PanelControls::Find(object(), "ModelParent");
  bgParent = PanelControls::Find(object(), "BGParent");
}

void ModelPanel::onStart() {
  // Without a save the start does nothing. EnterPanel needs no such test, as UpdatePanel checks
  // for itself before it reads records.
  if (HasCurrentSave()) UpdatePanel();
}

void ModelPanel::EnterPanel() {
  object()->setActive(true);
  UpdatePanel();
}

bool ModelPanel::HasCurrentSave() const {
  return m_UIFacade && m_UIFacade->m_PlayerManager && m_UIFacade->m_PlayerManager->curSave;
}

// Hides each layer it meets before anything else, so a layer without a slot or a record stays
// hidden. A missing container counts as success; a second layer for one slot or a failed ValueInit
// stops the walk.
bool ModelPanel::RegisterLayers(engine::SceneObject* container) {
  if (!container) return true;
  for (engine::SceneObject* child : container->children()) {
    auto* layer = child->getComponent<ModelItemController>();
    if (!layer) continue;
    child->setActive(false);
    if (layer->部件名 == PartSpriteType::Null) continue;
    if (modelDic.contains(layer->部件名)) {
      engine::logError("ModelPanel: the part slot " + PartSpriteTypeText(layer->部件名) +
                       " has two layers: " + child->name());
      return false;
    }
    if (!layer->ValueInit(this)) return false;
    modelDic[layer->部件名] = layer;
  }
  return true;
}

void ModelPanel::UpdatePanel() {
  modelDic.clear();
  modelItemControllerList.clear();
  // A failure in the first container skips the second one and all records.
  const bool registered = RegisterLayers(modelParent) && RegisterLayers(bgParent);
  if (registered && HasCurrentSave()) {
    for (PartSpriteType slot : m_UIFacade->GetCharcterAllPartType(0)) {
      auto it = modelDic.find(slot);
      if (it == modelDic.end()) {
        engine::logError("ModelPanel: no layer for the part slot " + PartSpriteTypeText(slot));
        // Stops the whole rebuild, not just this slot: the slots after it stay hidden from the
        // registration. A missing record below does the same.
        break;
      }
      ModelItemController* layer = it->second;
      std::shared_ptr<ModelData> record = GetModelData(slot);
      if (!record) break;
      engine::SpritePtr first, second;
      std::string shownName = record->spriteName;
      if (!record->spriteName.empty())
        FindPictures(slot, record->spriteName, first, second, shownName);
      layer->SetColor(record->colorH, record->colorS, record->colorV);
      layer->SetV3(record->v3X, record->v3Y);
      layer->SetRotationZ(record->rotationZ);
      // SetRotationZ changes only the shown angle, so the saved one is copied here; Back and the
      // move page's slider start from it.
      layer->rotationZ = record->rotationZ;
      layer->SetRotationY(static_cast<float>(record->rotationY));
      PutPictures(layer, first, second, shownName, record->spriteIndex);
      layer->SetNormalV3(record->normalV3X, record->normalV3Y);
      // Index -1 marks a slot with no entry chosen, as CloseModel writes it. The layer is hidden
      // but has been filled all the same, so a later ShowModel finds its colour, offset and angle
      // in place.
      if (record->spriteIndex == -1) {
        layer->Hide();
      } else {
        layer->Show();
      }
    }
  }
  // Runs after a failed rebuild too, so the list always matches what modelDic holds.
  for (auto& [slot, layer] : modelDic) modelItemControllerList.push_back(layer);
}

engine::SpritePtr ModelPanel::ModelSprite(const std::string& name) const {
  if (!m_UIFacade || name.empty()) return nullptr;
  return m_UIFacade->GetSpriteByAtlas(name, SpriteFactory::AtlasType::MODEL);
}

// Looks under the slot's own name first. If that has no first picture and the slot has a left
// twin, both pictures and shownName switch to the twin's entry with the same character and item
// numbers. The twin's name stays in shownName even when it has no picture either, and first is
// then null.
void ModelPanel::FindPictures(PartSpriteType part, const std::string& name,
                              engine::SpritePtr& first, engine::SpritePtr& second,
                              std::string& shownName) const {
  shownName = name;
  first = ModelSprite(name);
  second = ModelSprite(name + "-1");
  const PartSpriteType twin = LeftTwin(part);
  if (first || twin == PartSpriteType::Null) return;
  std::string twinName = WithSlot(name, twin);
  if (twinName.empty()) return;
  shownName = twinName;
  first = ModelSprite(twinName);
  second = ModelSprite(twinName + "-1");
}

void ModelPanel::PutPictures(ModelItemController* layer, engine::SpritePtr first,
                             engine::SpritePtr second, const std::string& name, int index) {
  // Only eye layers take the second picture; for other slots it is dropped. An eye slot whose
  // layer is of another type is logged and still gets the first picture.
  if (IsEyes(layer->部件名)) {
    if (auto* eyes = dynamic_cast<ModelEyesController*>(layer)) {
      eyes->SetSprite(std::move(first), std::move(second), name, index);
      return;
    }
    engine::logError("ModelPanel: the eye layer " + PartSpriteTypeText(layer->部件名) +
                     " has no eye component");
  }
  layer->SetSprite(std::move(first), name, index);
}

// With isTry the record is left alone, so the entry is only shown and the next UpdatePanel brings
// the recorded one back.
void ModelPanel::ShowModel(PartSpriteType part, int index, bool isTry) {
  if (!m_UIFacade) return;
  if (!isTry) m_UIFacade->SetModelDataSpriteName(part, index);
  const PlayerManager::ResourceIDStruct entry =
      m_UIFacade->GetResourceIDStructByIndex(part, index, 0);
  // The entry's id is rewritten to carry this slot's number, so the search starts with the slot's
  // own pictures. An id that does not parse gives an empty name and ends here.
  const std::string name = WithSlot(entry.modelID, part);
  if (name.empty()) {
    engine::logError("ShowModel: the part slot " + PartSpriteTypeText(part) + " has no entry " +
                     std::to_string(index));
    return;
  }
  ModelItemController* layer = GetModel(part);
  if (!layer) {
    engine::logError("ShowModel: no layer for the part slot " + PartSpriteTypeText(part));
    return;
  }
  engine::SpritePtr first, second;
  std::string shownName;
  FindPictures(part, name, first, second, shownName);
  if (!layer->object()->activeSelf()) layer->Show();
  PutPictures(layer, first, second, shownName, index);
}

void ModelPanel::CloseModel(PartSpriteType part) {
  if (!m_UIFacade) return;
  // The record gets -1 even when the slot has no layer, so the slot also stays empty after a
  // rebuild.
  m_UIFacade->SetModelDataSpriteName(part, -1);
  ModelItemController* layer = GetModel(part);
  if (layer && layer->object()->activeSelf()) layer->Hide();
}

// Gives each eligible slot a random entry among those not locked and writes the choice to the
// records.
void ModelPanel::ChangeAllModelByRange(int charcterType) {
  if (!m_UIFacade || !m_UIFacade->m_PlayerManager) return;
  const auto& locks = m_UIFacade->m_PlayerManager->curPartAllLockDic;
  // Keeps the dictionary's own order, because a position in this list is later handed to ShowModel
  // as the entry index.
  auto ids = [&](PartSpriteType slot) {
    std::vector<std::string> out;
    if (const auto* dic = m_UIFacade->GetAllResourceIDStruct(slot, charcterType))
      for (const auto& [id, entry] : *dic) out.push_back(id);
    return out;
  };
  const std::vector<std::string> right = ids(PartSpriteType::右眼睛);
  for (PartSpriteType slot : m_UIFacade->GetCharcterAllPartType(charcterType)) {
    const int value = static_cast<int>(slot);
    // The right eye is not drawn by lot: it takes the left eye's index at the end of the loop. The
    // other slots skipped here keep what they have.
    if (slot == PartSpriteType::眼罩 || slot == PartSpriteType::右眼睛 || value >= 29) continue;
    const std::vector<std::string> entries = ids(slot);
    std::vector<int> free;
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
      if (locks.contains(entries[i])) continue;
      // Both eyes will show the same index, so a left entry counts as free only if its right
      // partner is unlocked too. With three entries a side, left 1 and right 2 locked, only index
      // 0 remains.
      if (slot == PartSpriteType::左眼睛 && !right.empty()) {
        const std::string& twin =
            static_cast<std::size_t>(i) < right.size() ? right[i] : right.front();
        if (locks.contains(twin)) continue;
      }
      free.push_back(i);
    }
    if (free.empty()) continue;  // nothing free: the slot keeps its entry
    // Both bounds are included: three free entries give 0 to 2. The list must not be empty here,
    // or size() - 1 would wrap round.
    std::uniform_int_distribution<std::size_t> pick(0, free.size() - 1);
    const int i = free[pick(rangeRandom)];
    ShowModel(slot, i, false);
    if (slot == PartSpriteType::左眼睛) ShowModel(PartSpriteType::右眼睛, i, false);
  }
}

ModelItemController* ModelPanel::GetModel(PartSpriteType part) const {
  auto it = modelDic.find(part);
  return it == modelDic.end() ? nullptr : it->second;
}

std::shared_ptr<ModelData> ModelPanel::GetModelData(PartSpriteType part) const {
  return m_UIFacade ? m_UIFacade->GetModelData(part) : nullptr;
}

engine::Vec3 ModelPanel::GetModelColor(PartSpriteType part) const {
  auto record = GetModelData(part);
  // Without a record the colour is white, the same values a layer starts with.
  if (!record) return {0, 0, 1};
  return {record->colorH, record->colorS, record->colorV};
}

// Writes the record only; painting is left to the layer that calls it.
void ModelPanel::SetModelDataColor(PartSpriteType part, float h, float s, float v) {
  if (m_UIFacade && m_UIFacade->m_PlayerManager)
    m_UIFacade->m_PlayerManager->SetModelDataColor(part, h, s, v);
}

void ModelPanel::SaveModelV3(PartSpriteType part, float x, float y, float rotation) {
  if (m_UIFacade && m_UIFacade->m_PlayerManager)
    m_UIFacade->m_PlayerManager->SetModelDataV3(part, x, y, rotation);
}

void ModelPanel::ToUIText(PartSpriteType part) {
  // Remembered for ChangeText, which gets only the text and looks the layer up by this number. It
  // must therefore be set before the dialog sends its result.
  当前气泡 = static_cast<int>(part);
  auto* dialog = m_UIFacade ? m_UIFacade->GetPanel<UIText>() : nullptr;
  if (!dialog) {
    engine::logError("ToUIText: no UIText panel");
    return;
  }
  dialog->EnterPanel(static_cast<int>(part));
}

void ModelPanel::ChangeText(const std::string& text) {
  // A slot without a layer gives null, and the cast keeps it null, so the test below covers both a
  // missing layer and one of another type.
  auto* bubble =
      dynamic_cast<ModelTextController*>(GetModel(static_cast<PartSpriteType>(当前气泡)));
  if (!bubble) {
    engine::logError("ChangeText: the current bubble " + std::to_string(当前气泡) +
                     " is not a speech-bubble layer");
    return;
  }
  bubble->ChangeText(text);
}

std::string ModelPanel::GetText(PartSpriteType part) const {
  // Without a player manager the text is empty, which a caller cannot tell from an empty bubble.
  if (!m_UIFacade || !m_UIFacade->m_PlayerManager) return {};
  return m_UIFacade->m_PlayerManager->GetText(part);
}
