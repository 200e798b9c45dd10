/*
 * Builds the player's state in memory from the tables and the files, then answers lookups and
 * changes on it. The constructor runs Build, which loads the tables, lays the progress record over
 * them and derives the lock lookups from both, in that order. Slot lookups try the character first
 * and the shared owner 公共 second. Part edits go through GetModelData to shared records;
 * FillModelDataDic takes these from the save's own list, so editing them edits the save.
 */
#include "data/player/PlayerManager.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "data/tables/Tables.h"
#include "engine/platform/paths.h"

namespace {

// Table numbers are doubles, and the cast to int drops the fraction: 2.0 and 2.7 both give
// character 2.
CharcterType ToCharacter(double value) {
  return static_cast<CharcterType>(static_cast<int>(value));
}
PartSpriteType ToSlot(double value) { return static_cast<PartSpriteType>(static_cast<int>(value)); }

}  // namespace

PlayerManager::PlayerManager() : PlayerManager(engine::platform::dataFolder()) {}

// Trailing slashes go because LoadAllSave joins file names with its own slash: "/data//" becomes
// "/data". The size test keeps the root "/" as it is.
PlayerManager::PlayerManager(std::string dataFolder) : dataFolder_(std::move(dataFolder)) {
  while (dataFolder_.size() > 1 && dataFolder_.back() == '/') dataFolder_.pop_back();
  Build();
}

void PlayerManager::Build() {
  // Each step reads what the earlier ones built.
  LoadTables();
  // Flattens the locks of the characters and slots into one dictionary keyed by content ID. When
  // an ID occurs more than once, the first value met stays.
  for (const auto& [character, slots] : partLockDic)
    for (const auto& [slot, entries] : slots)
      for (const auto& [id, value] : entries) staticPartAllLockDic.try_emplace(id, value);
  // The tables must be in place by now: the setters that ApplyPlayerData calls for packs, tabs and
  // bundles change existing entries only and ignore others. staticPartAllLockDic must be filled
  // too, since a first start copies it.
  LoadPlayerByBin();
  if (curSave) InitSaveValue();
  // Needs the applied record: it reads the restored advTime counts and skips parts still held in
  // curPartAllLockDic.
  PartsLockDataToDic();
  LoadAllSave();
  showADS = true;
}

void PlayerManager::LoadTables() {
  for (const auto& [key, row] : parts::list()) {
    ResourceIDStruct entry;
    entry.modelID = row.modelID;
    entry.contentID = row.cotentID;
    entry.unlock = static_cast<std::int32_t>(row.unlock);
    entry.canColor = static_cast<std::int32_t>(row.canColor);
    entry.canMove = static_cast<std::int32_t>(row.canMove);
    entry.canClose = static_cast<std::int32_t>(row.canClose);
    // try_emplace keeps the first row when a content ID repeats within the same character and
    // slot.
    characterDic[ToCharacter(row.character)][ToSlot(row.parts)].try_emplace(row.cotentID,
                                                                            std::move(entry));
    // Only locked parts enter partLockDic, so a missing entry means that the table sets no lock.
    if (row.unlock != 0)
      partLockDic[ToCharacter(row.character)][ToSlot(row.parts)].try_emplace(
          row.cotentID, static_cast<int>(row.unlock));
  }

  for (const auto& [key, row] : Shop::list()) {
    ShopData pack;
    pack.id = static_cast<std::int32_t>(row.ID);
    pack.shopID = -1;
    pack.name = row.name;
    pack.points = row.points;
    pack.dollar = row.dollar;
    pack.titleID = static_cast<std::int32_t>(row.titleID);
    pack.explainID = static_cast<std::int32_t>(row.explainID);
    pack.isLock = static_cast<std::int32_t>(row.isLock);
    // The pack's own ID doubles as the number of the character it belongs to.
    shopDataDic.try_emplace(ToCharacter(row.ID), std::move(pack));
  }
  // The pricing rows all go to the single pack of "Rerer". If several rows other than "NO ADS"
  // exist, the last one read sets its price and item IDs.
  if (const auto rerer = ParseCharcterType("Rerer")) {
    for (const auto& [key, row] : PricingTable::list()) {
      if (row.Name == "NO ADS") continue;
      auto it = shopDataDic.find(*rerer);
      if (it == shopDataDic.end()) continue;
      it->second.dollar = row.Price;
      it->second.isLock = 1;
      it->second.shopID = static_cast<std::int32_t>(row.Id);
      it->second.itemAndID = row.itemAndID;
      it->second.itemIosID = row.itemIosID;
    }
  }

  for (const auto& [key, row] : partsunlock::list()) {
    if (row.unlock == 0) continue;
    TabLockData tab;
    tab.partSpriteType = ToSlot(row.parts);
    tab.lockType = static_cast<std::int32_t>(row.unlock);
    // Unlike the part entries, a repeated slot takes the value of its last row.
    tabLockDic[ToCharacter(row.character)].insert_or_assign(tab.partSpriteType, tab);
  }

  for (const auto& [key, row] : adsgroup::list()) {
    PartsData bundle;
    bundle.id = static_cast<std::int32_t>(row.id);
    bundle.advSumTime = static_cast<std::int32_t>(row.advSumTime);
    // Counting starts at zero here; SetShopPartLockData later puts the recorded bundle, with its
    // count, in place of this one.
    bundle.advTime = 0;
    bundle.parts = row.parts;
    shopPartLockDataDic.try_emplace(bundle.id, std::move(bundle));
  }
}

// ------------------------------------------------------------------------ table lookups

const PlayerManager::SlotResourceDic* PlayerManager::GetResourceIDStructDic(
    CharcterType charcterType) const {
  // The pointer refers into characterDic and is null for a character without rows. No fallback to
  // 公共 happens in this overload.
  auto it = characterDic.find(charcterType);
  return it == characterDic.end() ? nullptr : &it->second;
}

const PlayerManager::ResourceIDDic* PlayerManager::GetResourceIDStructDic(
    CharcterType charcterType, PartSpriteType partSpriteType) const {
  // The first owner that has the slot wins and the two are not merged: a character's own entries
  // for a slot hide the shared ones.
  for (CharcterType owner : {charcterType, CharcterType::公共}) {
    if (const SlotResourceDic* slots = GetResourceIDStructDic(owner)) {
      auto it = slots->find(partSpriteType);
      if (it != slots->end()) return &it->second;
    }
  }
  return nullptr;
}

PlayerManager::ResourceIDStruct PlayerManager::GetResourceIDStructByIndex(CharcterType charcterType,
                                                                          PartSpriteType part,
                                                                          int index) const {
  // PartSlotOwner picks the owner before the lookup. An unknown or empty slot gives a default
  // entry, which callers recognise through IsEmpty.
  const ResourceIDDic* entries = GetResourceIDStructDic(PartSlotOwner(charcterType, part), part);
  if (!entries || entries->empty()) return {};
  return GetDicValueByIndex(*entries, index);
}

PlayerManager::ResourceIDStruct PlayerManager::GetResourceIDStructByName(
    CharcterType charcterType, PartSpriteType partSpriteType, const std::string& contentID) const {
  const ResourceIDDic* entries = GetResourceIDStructDic(charcterType, partSpriteType);
  if (!entries) return {};
  auto it = entries->find(contentID);
  return it == entries->end() ? ResourceIDStruct{} : it->second;
}

// Lists the character's own slots first and the shared ones after them. NormalToNewCharcter builds
// its part lists in this order.
std::vector<PartSpriteType> PlayerManager::GetCharcterAllPartType(CharcterType charcterType) const {
  std::vector<PartSpriteType> slots;
  if (const SlotResourceDic* own = GetResourceIDStructDic(charcterType))
    for (const auto& [slot, entries] : *own) slots.push_back(slot);
  // Character 0 is the shared owner itself: its slots are listed once.
  if (charcterType != CharcterType::公共) {
    if (const SlotResourceDic* shared = GetResourceIDStructDic(CharcterType::公共))
      for (const auto& [slot, entries] : *shared) slots.push_back(slot);
  }
  return slots;
}

const PlayerManager::SlotLockDic* PlayerManager::GetPartLockDic(CharcterType charcterType) const {
  auto it = partLockDic.find(charcterType);
  return it == partLockDic.end() ? nullptr : &it->second;
}

const PlayerManager::LockValueDic* PlayerManager::GetLockDic(CharcterType charcterType,
                                                             PartSpriteType partSpriteType) const {
  // Same rule as for the resources: own slot first, then the shared one, null when neither has
  // locks.
  for (CharcterType owner : {charcterType, CharcterType::公共}) {
    if (const SlotLockDic* slots = GetPartLockDic(owner)) {
      auto it = slots->find(partSpriteType);
      if (it != slots->end()) return &it->second;
    }
  }
  return nullptr;
}

// ------------------------------------------------------------------------ current save

int PlayerManager::GetCharacter() const { return curSave ? curSave->charcter : 0; }

// Never returns null: a missing record is made with the defaults of the current character and
// stored, so later calls get the same object.
std::shared_ptr<ModelData> PlayerManager::GetModelData(PartSpriteType partSpriteType) {
  auto it = modelDataDic.find(partSpriteType);
  if (it != modelDataDic.end() && it->second) return it->second;
  auto record = GetNewModelData(partSpriteType, CharcterType::Null);
  modelDataDic.insert_or_assign(partSpriteType, record);
  return record;
}

std::shared_ptr<ModelData> PlayerManager::GetNewModelData(PartSpriteType partSpriteType,
                                                          CharcterType charcterType) const {
  // Null stands for "the character of the current save"; without a current save that is character
  // 0.
  if (charcterType == CharcterType::Null) charcterType = static_cast<CharcterType>(GetCharacter());
  auto record = std::make_shared<ModelData>();
  const ResourceIDStruct first = GetResourceIDStructByIndex(charcterType, partSpriteType, 0);
  record->isClose = first.canClose;
  if (record->isClose != 0 || first.IsEmpty()) {
    // A slot that may be emptied starts empty; so does a slot without entries.
    record->spriteName.clear();
    record->spriteIndex = -1;
  } else {
    record->spriteName = first.modelID;
    record->spriteIndex = 0;
  }
  return record;
}

// Fills the record it is given and leaves modelDataDic and the current save alone, so it can be
// used on records that are not part of the player's state.
void PlayerManager::SetSingleModel(ModelData& newModelData, PartSpriteType partSpriteType,
                                   int index, CharcterType charcterType) const {
  newModelData.spriteName = GetResourceIDStructByIndex(charcterType, partSpriteType, index).modelID;
  newModelData.spriteIndex = index;
}

bool PlayerManager::SetModelDataSpriteName(PartSpriteType partSpriteType, int index) {
  auto record = GetModelData(partSpriteType);
  // Index -1 empties the slot, the same state that GetNewModelData gives to a slot that may be
  // closed.
  if (index == -1) {
    record->spriteName.clear();
  } else {
    const ResourceIDStruct entry = GetResourceIDStructByIndex(
        static_cast<CharcterType>(GetCharacter()), partSpriteType, index);
    // The record keeps its old name and index when the entry is empty; both are changed only after
    // this test.
    if (entry.IsEmpty()) {
      engine::logError("SetModelDataSpriteName修改部件 " + PartSpriteTypeText(partSpriteType) +
                       " 的图片为" + record->spriteName + "失败");
      return false;
    }
    record->spriteName = entry.modelID;
  }
  record->spriteIndex = index;
  return true;
}

void PlayerManager::SetModelDataV3(PartSpriteType partSpriteType, float x, float y,
                                   float rotation) {
  auto record = GetModelData(partSpriteType);
  record->v3X = x;
  record->v3Y = y;
  record->rotationZ = rotation;
}

void PlayerManager::SetModelDataColor(PartSpriteType partSpriteType, float h, float s, float v) {
  auto record = GetModelData(partSpriteType);
  record->colorH = h;
  record->colorS = s;
  record->colorV = v;
}

std::string PlayerManager::GetText(PartSpriteType partSpriteType) const {
  if (!curSave) return {};
  // Only 对话框大 selects the big text; any other slot reads the small one. SetText makes the same
  // choice.
  return partSpriteType == PartSpriteType::对话框大 ? curSave->bigStr : curSave->smallStr;
}

void PlayerManager::SetText(PartSpriteType partSpriteType, const std::string& str) {
  if (!curSave) {
    engine::logWarning("SetText: there is no current save");
    return;
  }
  (partSpriteType == PartSpriteType::对话框大 ? curSave->bigStr : curSave->smallStr) = str;
}

// Rebuilds modelDataDic from a save's two parallel lists. The dictionary shares the save's records
// and does not copy them. On a bad entry it stops with false, and the entries before it stay in
// the dictionary.
bool PlayerManager::FillModelDataDic(const Save& save) {
  modelDataDic.clear();
  if (save.modelDataList.size() != save.modelDataTypeList.size()) {
    engine::logError(
        "the save's part lists differ in length: " + std::to_string(save.modelDataList.size()) +
        " / " + std::to_string(save.modelDataTypeList.size()));
  }
  // With lists of different lengths the common part is still loaded, but the result is false: 5
  // records and 4 names load 4 slots.
  const std::size_t n = std::min(save.modelDataList.size(), save.modelDataTypeList.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto slot = ParsePartSpriteType(save.modelDataTypeList[i]);
    if (!slot) {
      engine::logError("the save names an unknown part slot: " + save.modelDataTypeList[i]);
      return false;
    }
    if (!save.modelDataList[i]) {
      engine::logError("the save has an empty part record: " + save.modelDataTypeList[i]);
      return false;
    }
    if (!modelDataDic.try_emplace(*slot, save.modelDataList[i]).second) {
      engine::logError("the save names a part slot twice: " + save.modelDataTypeList[i]);
      return false;
    }
  }
  return save.modelDataList.size() == save.modelDataTypeList.size();
}

bool PlayerManager::InitSaveValue() {
  if (!curSave) {
    // No current save is a valid state: the dictionary is emptied and the call succeeds.
    modelDataDic.clear();
    return true;
  }
  return FillModelDataDic(*curSave);
}

std::vector<CharcterType> PlayerManager::GetShopName() const {
  std::vector<CharcterType> characters;
  characters.reserve(shopDataDic.size());
  for (const auto& [character, pack] : shopDataDic) characters.push_back(character);
  return characters;
}

// ------------------------------------------------------------------------ lock systems

int PlayerManager::GetPartIsLock(const std::string& name) const {
  // Absence means unlocked, which is why ChangePartLockData can unlock a part by erasing it. The
  // progress record then no longer lists it, so it stays unlocked after a restart.
  auto it = curPartAllLockDic.find(name);
  return it == curPartAllLockDic.end() ? 0 : it->second;
}

void PlayerManager::ChangePartLockData(const std::string& part) { curPartAllLockDic.erase(part); }

bool PlayerManager::SetPartLockData(const std::string& name, int mode) {
  // An existing lock keeps its value; the call reports the duplicate and does not overwrite.
  if (!curPartAllLockDic.try_emplace(name, mode).second) {
    engine::logError("SetPartLockData: part lock " + name + " already exists");
    return false;
  }
  return true;
}

const PlayerManager::TabLockDic* PlayerManager::GetTabLockDataDic() const {
  auto it = tabLockDic.find(static_cast<CharcterType>(GetCharacter()));
  return it == tabLockDic.end() ? nullptr : &it->second;
}

void PlayerManager::ChangeTabLockData(PartSpriteType partSpriteType) {
  auto it = tabLockDic.find(static_cast<CharcterType>(GetCharacter()));
  if (it == tabLockDic.end()) return;
  auto tab = it->second.find(partSpriteType);
  // The entry is set to 0 and not erased, so that MakePlayerData still stores it. At the next
  // start LoadTables brings back the table's lock, and the stored 0 has to replace it.
  if (tab != it->second.end()) tab->second.lockType = 0;
}

// Copies only the lock type, and only to a tab that the tables define. A recorded tab that has
// left the tables is ignored.
void PlayerManager::SetTabLockData(CharcterType shopType, const TabLockData& tabLockData) {
  auto it = tabLockDic.find(shopType);
  if (it == tabLockDic.end()) return;
  auto tab = it->second.find(tabLockData.partSpriteType);
  if (tab != it->second.end()) tab->second.lockType = tabLockData.lockType;
}

int PlayerManager::GetShopPartIsLock(const std::string& name) const {
  auto it = shopPartLockDic.find(name);
  return it == shopPartLockDic.end() ? 0 : it->second;
}

// Raises the bundle's count only. shopPartLockDic, which GetShopPartIsLock reads, shows the change
// after PartsLockDataToDic has run again.
void PlayerManager::ChangePartsLockData(int index) {
  auto it = shopPartLockDataDic.find(index);
  // A crafted record may hold any count: it stops at its maximum.
  if (it != shopPartLockDataDic.end() &&
      it->second.advTime < std::numeric_limits<std::int32_t>::max())
    ++it->second.advTime;
}

void PlayerManager::PartsLockDataToDic() {
  shopPartLockDic.clear();
  for (const auto& [id, bundle] : shopPartLockDataDic) {
    // A bundle stays locked until its count reaches the sum: with advSumTime 3, advTime 2 gives 1
    // and advTime 3 gives 0.
    const int value = bundle.advTime < bundle.advSumTime ? 1 : 0;
    std::string_view rest = bundle.parts;
    // Splits the text at '&' and skips empty pieces: "a&&b" gives a and b. Without a further '&',
    // find returns npos, substr takes the whole rest, and the loop ends after that piece.
    while (true) {
      const std::size_t amp = rest.find('&');
      const std::string member(rest.substr(0, amp));
      // A part with a lock of its own is left out here, so GetShopPartIsLock gives 0 for it and
      // GetPartIsLock answers instead. Of two bundles that name the same part, the first one met
      // keeps it.
      if (!member.empty() && !curPartAllLockDic.contains(member) &&
          !shopPartLockDic.try_emplace(member, value).second) {
        engine::logError("ad bundle " + std::to_string(id) + ": part " + member +
                         " is already in another bundle");
      }
      if (amp == std::string_view::npos) break;
      rest.remove_prefix(amp + 1);
    }
  }
}

void PlayerManager::SetShopPartLockData(int index, const PartsData& myPartsData) {
  auto it = shopPartLockDataDic.find(index);
  // The recorded bundle replaces the table's one whole, including its part list and advSumTime.
  if (it != shopPartLockDataDic.end()) it->second = myPartsData;
}

void PlayerManager::SetShopData(CharcterType shopType, const ShopData& shopData) {
  auto it = shopDataDic.find(shopType);
  // Only the lock state comes from the record; price, name and item IDs stay those of the tables.
  if (it != shopDataDic.end()) it->second.isLock = shopData.isLock;
}
