#pragma once
// The model panel ("ModelPanel"): draws the character of the current save as stacked
// part layers, one per slot, under its two containers "ModelParent" and "BGParent"
// (the backgrounds). It re-applies the save's per-slot records to the layers, puts
// chosen entries on them, empties slots, draws random outfits and hosts the two bubble
// layers with their texts. Every change goes into the current save's records in memory.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "data/player/PlayerRecords.h"
#include "data/tables/PartTypes.h"
#include "engine/core/math.h"
#include "engine/core/ordered_map.h"
#include "engine/render/sprite.h"
#include "framework/panels/BasePanel.h"
#include "framework/panels/StringManager.h"

class ModelItemController;

class ModelPanel : public BasePanel {
 public:
  static constexpr const char* kPanelName = StringManager::ModelPanel;
  engine::OrderedMap<PartSpriteType, ModelItemController*> modelDic;
  std::vector<ModelItemController*> modelItemControllerList;
  engine::SceneObject* modelParent = nullptr;
  engine::SceneObject* bgParent = nullptr;
  int 当前气泡 = 0;  // the bubble slot whose text dialog was opened last
  // The random outfit's generator; tests seed it.
  std::mt19937 rangeRandom{std::random_device{}()};

  void onCreate() override;
  void onStart() override;
  void EnterPanel() override;
  // Rebuilds the layer map and re-applies every record of the current save.
  void UpdatePanel() override;

  // Puts entry `index` of the part on its layer; with isTry the record keeps its choice.
  void ShowModel(PartSpriteType part, int index, bool isTry);
  // Empties the slot: the record loses its entry and the layer hides.
  void CloseModel(PartSpriteType part);
  // Random outfit for the character (0: the current save's).
  void ChangeAllModelByRange(int charcterType);

  ModelItemController* GetModel(PartSpriteType part) const;
  const std::vector<ModelItemController*>& GetAllModel() const { return modelItemControllerList; }
  std::shared_ptr<ModelData> GetModelData(PartSpriteType part) const;
  // The record's tint as (h, s, v).
  engine::Vec3 GetModelColor(PartSpriteType part) const;
  void SetModelDataColor(PartSpriteType part, float h, float s, float v);
  void SaveModelV3(PartSpriteType part, float x, float y, float rotation);

  void ToUIText(PartSpriteType part);
  // Sets the text shown on the bubble whose dialog was opened last (display only).
  void ChangeText(const std::string& text);
  std::string GetText(PartSpriteType part) const;

  // The MODEL atlas picture of an entry (with "-1": the eyes' second picture).
  engine::SpritePtr ModelSprite(const std::string& name) const;
  // The picture of `name` for the slot, else, for a right-side slot whose own picture is
  // missing, its left twin's picture of the same item. `shownName` is the name found.
  void FindPictures(PartSpriteType part, const std::string& name, engine::SpritePtr& first,
                    engine::SpritePtr& second, std::string& shownName) const;

 private:
  bool HasCurrentSave() const;
  // Registers the layers of one container; false when a slot is registered twice.
  bool RegisterLayers(engine::SceneObject* container);
  void PutPictures(ModelItemController* layer, engine::SpritePtr first, engine::SpritePtr second,
                   const std::string& name, int index);
};
