#pragma once
// The player-state store: flags and counters, the character save being edited with its
// per-slot edit records, the stored saves, the lookup dictionaries built from the tables
// and the four lock systems (part locks, tab locks, ad bundles, character packs).
//
// Files, all in the private data folder: the progress record "data.txt" (the persisted
// fields, the current save and the lock states) and one slot file "Name<N>.txt" per
// character save. Both are record files (engine/codec/record.h, written in its newest
// version, which ends in a digest; version 1 still reads) written atomically; any "*.txt"
// that is not a save is skipped by the slot scan, a damaged slot file is set aside.
//
// One instance per run, main thread only. Saves and edit records are shared objects:
// `curSave`, `saveList` and the panels hold the same `Save`, `modelDataDic` holds the same
// `ModelData` objects as `curSave->modelDataList`. Pack, tab and bundle records live in
// their maps; references to them stay valid for the life of the store.
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/player/PlayerRecords.h"
#include "data/player/ProfileUtils.h"
#include "data/tables/PartTypes.h"
#include "engine/core/log.h"
#include "engine/core/ordered_map.h"
#include "engine/render/sprite.h"

class PlayerManager {
 public:
  // One row of the parts table as the store keeps it. The empty value (empty ids, all
  // numbers 0) stands for a row that does not exist.
  struct ResourceIDStruct {
    std::string modelID;
    std::string contentID;
    std::int32_t unlock = 0;  // lock value 0, 1 or 4
    std::int32_t canColor = 0;
    std::int32_t canMove = 0;
    std::int32_t canClose = 0;
    bool IsEmpty() const { return modelID.empty() && contentID.empty(); }
    bool operator==(const ResourceIDStruct&) const = default;
  };

  // One character save, stored as one slot file.
  struct Save {
    static constexpr std::string_view kRecordType = "PlayerManager.Save";
    std::string name;               // shown to the player
    std::int32_t charcter = 0;      // CharcterType value 1 to 5
    std::string charcterSpriteStr;  // thumbnail: Base64 PNG of 870 x 811, empty until saved
    std::vector<std::shared_ptr<ModelData>> modelDataList;  // one edit record per slot
    std::vector<std::string> modelDataTypeList;             // PartSpriteType member names, parallel
    std::string smallStr;                                   // small speech bubble text (slot 32)
    std::string bigStr;                                     // big speech bubble text (slot 31)
    std::string pathName;  // slot file name without folder and extension, "Name<N>"

    template <class IO>
    void fields(IO& io) {
      io(name, charcter, charcterSpriteStr);
      RecordSharedList(io, modelDataList);
      io(modelDataTypeList, smallStr, bigStr, pathName);
    }
  };
  using SavePtr = std::shared_ptr<Save>;

  // The progress record "data.txt".
  struct PlayerData {
    static constexpr std::string_view kRecordType = "PlayerManager.PlayerData";
    float gameTime = 0;
    std::int32_t rangeTime = 0;
    SavePtr curSave;  // absent until the player has created a save
    std::int32_t isVip = 0;
    std::vector<ShopData> shopDataList;
    std::vector<std::string> shopDataTypeList;  // CharcterType member names, parallel
    std::optional<std::vector<Save>> saveList;  // never filled
    std::optional<std::vector<std::int32_t>> saveBarDataKeyList;  // never filled
    std::vector<TabLockData> tabLockDataList;
    std::vector<std::int32_t> tabLockDataKeyList;  // CharcterType value of each tab lock
    std::vector<std::string> partLockNameList;
    std::vector<std::int32_t> partLockTypeList;  // parallel to partLockNameList
    std::vector<std::int32_t> shopPartsLockIDList;
    std::vector<PartsData> shopPartsDataList;  // parallel to shopPartsLockIDList
    std::int32_t changePart = 0;
    bool isAppReviewed = false;
    bool playEffectMusic = false;
    bool playBGMusic = false;
    std::string adid;
    bool isOrganic = true;
    std::string chanel;
    double saveNum = 0;
    // True once the part-lock lists carry the locks in force: an empty list then means
    // that every part lock has been removed, not that the lists were never filled.
    bool partLockListFilled = false;

    template <class IO>
    void fields(IO& io) {
      io(gameTime, rangeTime);
      RecordSharedOptional(io, curSave);
      io(isVip, shopDataList, shopDataTypeList, saveList, saveBarDataKeyList, tabLockDataList,
         tabLockDataKeyList, partLockNameList, partLockTypeList, shopPartsLockIDList,
         shopPartsDataList, changePart, isAppReviewed, playEffectMusic, playBGMusic, adid,
         isOrganic, chanel, saveNum, partLockListFilled);
    }
  };

  using ModelDataToJson = ::ModelDataToJson;

  using ResourceIDDic = engine::OrderedMap<std::string, ResourceIDStruct>;
  using SlotResourceDic = engine::OrderedMap<PartSpriteType, ResourceIDDic>;
  using LockValueDic = engine::OrderedMap<std::string, int>;
  using SlotLockDic = engine::OrderedMap<PartSpriteType, LockValueDic>;
  using TabLockDic = engine::OrderedMap<PartSpriteType, TabLockData>;

  // Builds the whole state over the platform's private data folder.
  PlayerManager();
  // The same over the given folder (tests, tools).
  explicit PlayerManager(std::string dataFolder);
  PlayerManager(const PlayerManager&) = delete;
  PlayerManager& operator=(const PlayerManager&) = delete;

  const std::string& DataFolder() const { return dataFolder_; }

  // ---- fields, in declaration order
  bool showADS = false;
  bool isEditor = false;
  float gameTime = 0;
  std::int32_t isVip = 0;
  double saveNum = 0;
  std::string adid;
  bool isOrganic = true;
  std::string chanel;
  bool playEffectMusic = true;
  bool playBGMusic = true;
  SavePtr curSave;
  engine::OrderedMap<PartSpriteType, std::shared_ptr<ModelData>> modelDataDic;
  engine::OrderedMap<CharcterType, ShopData> shopDataDic;
  std::vector<SavePtr> saveList;
  bool isAppReviewed = false;
  LockValueDic staticPartAllLockDic;
  LockValueDic curPartAllLockDic;
  float cameram_height = 811;
  float cameram_width = 870;
  std::int32_t allADSNum = 0;
  std::int32_t changePart = 0;
  std::int32_t rangeTime = 0;
  engine::OrderedMap<CharcterType, SlotResourceDic> characterDic;
  engine::OrderedMap<CharcterType, SlotLockDic> partLockDic;
  engine::OrderedMap<CharcterType, TabLockDic> tabLockDic;
  engine::OrderedMap<std::int32_t, PartsData> shopPartLockDataDic;
  LockValueDic shopPartLockDic;

  // ---- table lookups (null pointer: none)
  const SlotResourceDic* GetResourceIDStructDic(CharcterType charcterType) const;
  // The character's entries of the slot, else those of character 0.
  const ResourceIDDic* GetResourceIDStructDic(CharcterType charcterType,
                                              PartSpriteType partSpriteType) const;
  // Slots 31 and 32 always use character 0; an index outside the entries gives the first.
  ResourceIDStruct GetResourceIDStructByIndex(CharcterType charcterType, PartSpriteType part,
                                              int index) const;
  ResourceIDStruct GetResourceIDStructByName(CharcterType charcterType,
                                             PartSpriteType partSpriteType,
                                             const std::string& contentID) const;
  // The character's slots in table order, then those of character 0.
  std::vector<PartSpriteType> GetCharcterAllPartType(CharcterType charcterType) const;
  const engine::OrderedMap<CharcterType, SlotResourceDic>& GetCharacterDic() const {
    return characterDic;
  }
  const SlotLockDic* GetPartLockDic(CharcterType charcterType) const;
  const LockValueDic* GetLockDic(CharcterType charcterType, PartSpriteType partSpriteType) const;
  const engine::OrderedMap<CharcterType, SlotLockDic>& GetAllPartLockDic() const {
    return partLockDic;
  }

  // The key (value) at 0-based enumeration position `index`; the first one when `index`
  // is negative or not below the size. An empty map has none: logged, default value.
  template <class K, class V>
  static K GetDicValueByKey(const engine::OrderedMap<K, V>& dic, int index) {
    auto it = Position(dic, index);
    return it == dic.end() ? K{} : it->first;
  }
  template <class K, class V>
  static V GetDicValueByIndex(const engine::OrderedMap<K, V>& dic, int index) {
    auto it = Position(dic, index);
    return it == dic.end() ? V{} : it->second;
  }

  // ---- the current save
  int GetCharacter() const;
  // The record of the slot; a missing one is made (default for the current character),
  // kept in modelDataDic but not added to curSave's lists. Never null.
  std::shared_ptr<ModelData> GetModelData(PartSpriteType partSpriteType);
  // A new default record; character 0 means the current save's character.
  std::shared_ptr<ModelData> GetNewModelData(PartSpriteType partSpriteType,
                                             CharcterType charcterType) const;
  void SetSingleModel(ModelData& newModelData, PartSpriteType partSpriteType, int index,
                      CharcterType charcterType) const;
  // False (logged, record unchanged) when the slot has no entries.
  bool SetModelDataSpriteName(PartSpriteType partSpriteType, int index);
  void SetModelDataV3(PartSpriteType partSpriteType, float x, float y, float rotation);
  void SetModelDataColor(PartSpriteType partSpriteType, float h, float s, float v);
  std::string GetText(PartSpriteType partSpriteType) const;
  void SetText(PartSpriteType partSpriteType, const std::string& str);
  // Rebuilds modelDataDic from curSave; false (logged) at a bad slot name, a slot named
  // twice or lists of different lengths, keeping the records before the bad one.
  bool InitSaveValue();
  std::vector<CharcterType> GetShopName() const;

  // ---- lock systems
  int GetPartIsLock(const std::string& name) const;
  void ChangePartLockData(const std::string& part);
  // False (logged) when the id is already present.
  bool SetPartLockData(const std::string& name, int mode);
  const TabLockDic* GetTabLockDataDic() const;
  void ChangeTabLockData(PartSpriteType partSpriteType);
  void SetTabLockData(CharcterType shopType, const TabLockData& tabLockData);
  int GetShopPartIsLock(const std::string& name) const;
  void ChangePartsLockData(int index);
  void PartsLockDataToDic();
  void SetShopPartLockData(int index, const PartsData& myPartsData);
  void SetShopData(CharcterType shopType, const ShopData& shopData);

  // ---- files. Writes replace the file atomically; a failed write is logged, leaves
  // the old file as it was and returns false. Before the progress record is replaced, the
  // current one, when it reads back as a consistent record, becomes "data.txt.prev".
  bool SavePlayerByBin();
  // Reads the progress record into the store; writes it first at the first start. A
  // record that fails its checks (its digest included) is logged and kept aside as
  // "data.txt.damaged-<N>", and the previous generation "data.txt.prev" is read instead;
  // only when that fails too does the store start from the tables.
  void LoadPlayerByBin();
  void UpdateSave() { LoadPlayerByBin(); }
  // A new save of the character (template, else defaults), made the source of
  // modelDataDic; not written, not current, not listed.
  SavePtr CreateSave(CharcterType charcter);
  // The save of the character's template "Json/<name>"; null when there is none or it is
  // not a valid template (logged).
  SavePtr JsonToNewCharcter(CharcterType charcter) const;
  SavePtr NormalToNewCharcter(CharcterType charcter) const;
  // Gives the save the first free "Name<N>" (file name and display name) and writes it.
  bool CreateSaveFile(const SavePtr& save);
  bool SaveFile(const SavePtr& save);
  // A fresh copy read from the save's file; the given save when the file is missing or
  // cannot be read (logged).
  SavePtr LoadSaveFile(const SavePtr& save);
  bool DeledeSave(const SavePtr& save);
  // Rebuilds saveList from every "*.txt" of the folder that reads as a save. A slot file
  // "Name<N>.txt" whose digest does not match is damage: it is logged and kept aside as
  // "Name<N>.txt.damaged-<M>"; anything else that is not a save is skipped.
  void LoadAllSave();
  // The thumbnail as an 870 x 811 sprite, pivot (0, 0); blank when the text is empty or
  // not a valid picture of that size. Never null.
  engine::SpritePtr GetSaveSprite(const SavePtr& save) const;

  // ---- helpers shared with the file code and tests
  // "Name<N>" with N a decimal number from 1, no leading zeros.
  static bool IsValidPathName(std::string_view pathName);
  // "Name<N>.txt": the file name of a slot.
  static bool IsSlotFileName(std::string_view fileName);
  // Empty when the save is consistent (character 1 to 5, parallel lists, known distinct
  // slot names), else what is wrong.
  static std::string CheckSave(const Save& save);
  std::string ProgressRecordPath() const { return dataFolder_ + "/data.txt"; }
  std::string PreviousRecordPath() const { return dataFolder_ + "/data.txt.prev"; }
  std::string SlotFilePath(const std::string& pathName) const {
    return dataFolder_ + "/" + pathName + ".txt";
  }

  static constexpr int kThumbnailWidth = 870;
  static constexpr int kThumbnailHeight = 811;

 private:
  template <class K, class V>
  static typename engine::OrderedMap<K, V>::const_iterator Position(
      const engine::OrderedMap<K, V>& dic, int index) {
    if (dic.empty()) {
      engine::logError("GetDicValue: the map is empty");
      return dic.end();
    }
    if (index < 0 || static_cast<std::size_t>(index) >= dic.size()) return dic.begin();
    auto it = dic.begin();
    std::advance(it, index);
    return it;
  }

  void Build();
  void LoadTables();
  bool FillModelDataDic(const Save& save);
  PlayerData MakePlayerData() const;
  std::string CheckPlayerData(const PlayerData& data) const;
  void ApplyPlayerData(PlayerData& data);
  void StartFromTables();
  bool KeepDamagedRecord(const std::string& path) const;
  // Puts a damaged slot file aside as "<file>.damaged-<N>", with a log line.
  void KeepDamagedSave(const std::string& path, const std::string& problem) const;
  // The record of the file at `path` when it reads and passes the checks; else nothing
  // with the problem in `problem`.
  std::optional<PlayerData> ReadPlayerData(const std::string& path, std::string& problem) const;

  std::string dataFolder_;
  // Whether curPartAllLockDic holds the locks in force (filled from a record or the table).
  bool partLocksFilled_ = false;
};
