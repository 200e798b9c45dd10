/*
 * Reads and writes the player's files and converts between them and the state in memory. A new
 * save comes from a character template or from the table defaults. Records pass a size and header
 * test, then decoding, then a check of their content before they are used. The progress record
 * keeps one previous generation: saving moves the current record there first, and loading falls
 * back to it, then to the tables. Slot files stand alone, and their names are checked before a
 * path is built from a save.
 */
#include "data/player/PlayerManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <set>
#include <utility>

#include "engine/codec/base64.h"
#include "engine/codec/file_io.h"
#include "engine/codec/png.h"
#include "engine/codec/record.h"
#include "engine/res/resources.h"

namespace fs = std::filesystem;

namespace {

// Record format version of the progress record and the slot files: the newest, which
// ends in a digest of the whole file. Version 1 files (no digest) still read.
constexpr std::uint32_t kFileVersion = engine::kRecordVersion;
// Largest file read as a progress record or a save: one thumbnail is at most a few MiB.
constexpr std::size_t kMaxRecordBytes = 64u << 20;
// Half the limit of the progress record, which can hold a whole save besides its shop and lock
// lists.
constexpr std::size_t kMaxSaveBytes = 32u << 20;
// Largest thumbnail text decoded (Base64 of an uncompressed 870 x 811 RGBA PNG is ~3.8 MB).
constexpr std::size_t kMaxThumbnailText = 8u << 20;
// Slot numbers tried by CreateSaveFile.
constexpr int kMaxSlotNumber = 100000;

bool FileExists(const std::string& path) {
  std::error_code ec;
  // The error_code overload does not throw; a path that cannot be examined counts as missing.
  return fs::exists(path, ec);
}

std::string Index(std::size_t i) { return std::to_string(i); }

constexpr const char* kNotFinite = "the progress record holds a number that is not finite";

// A record file is refused on its header and size before its body is read.
engine::FileHeaderCheck RecordFileCheck() {
  return {engine::kRecordHeaderSize,
          [](std::span<const std::uint8_t> head, std::uint64_t, std::string& why) {
            return engine::recordHeaderLooksValid(head, kFileVersion, &why);
          }};
}

// NaN and infinity both fail. CheckSave uses this to refuse a save before its positions and
// colours reach the player's state.
bool Finite(const ModelData& d) {
  for (float v :
       {d.v3X, d.v3Y, d.rotationZ, d.colorH, d.colorS, d.colorV, d.normalV3X, d.normalV3Y})
    if (!std::isfinite(v)) return false;
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The player state's files: the progress record "data.txt", the slot files "Name<N>.txt",
// the character start templates and the save thumbnails.

PlayerManager::SavePtr PlayerManager::JsonToNewCharcter(CharcterType charcter) const {
  const int value = static_cast<int>(charcter);
  // Character 0 is the shared owner and has no template of its own, so the range starts at 1.
  if (value < 1 || value > kCharacterCount) return nullptr;
  const std::string path = "Json/" + std::string(CharcterTypeName(charcter));
  // A character without a template is normal: null is returned without a log entry, and CreateSave
  // falls back to the defaults. Only a template that exists but cannot be used is logged, further
  // down.
  if (!engine::Resources::find(path, {".json", ".txt", ".bytes"})) return nullptr;
  const auto text = engine::Resources::loadText(path);
  if (!text) return nullptr;
  std::string err;
  const auto json = engine::parseJson(*text, &err);
  std::optional<JsonSave> tpl;
  // Parsing and the shape test write to the same err, so the log names whichever step failed.
  if (json) tpl = JsonSave::FromJson(*json, &err);
  if (!tpl) {
    engine::logError("character template " + path + " is not valid, using the defaults: " + err);
    return nullptr;
  }
  auto save = std::make_shared<Save>();
  save->charcter = value;
  save->bigStr = tpl->bigStr;
  save->smallStr = tpl->smallStr;
  save->modelDataTypeList = tpl->modelDataTypeList;
  save->modelDataList.reserve(tpl->jsonmodelDataList.size());
  // FromJson refuses lists of different lengths, so each record made here lines up with the slot
  // name at the same index.
  for (const JsonModelData& d : tpl->jsonmodelDataList) {
    auto record = std::make_shared<ModelData>();
    record->v3X = static_cast<float>(d.v3X);
    record->v3Y = static_cast<float>(d.v3Y);
    record->rotationZ = static_cast<float>(d.rotationZ);
    record->colorH = static_cast<float>(d.colorH);
    record->colorS = static_cast<float>(d.colorS);
    record->colorV = static_cast<float>(d.colorV);
    record->spriteName = d.spriteName;
    record->spriteIndex = d.spriteIndex;
    record->isClose = d.isClose;
    record->normalV3X = static_cast<float>(d.normalV3X);
    record->normalV3Y = static_cast<float>(d.normalV3Y);
    record->rotationY = d.rotationY;
    save->modelDataList.push_back(std::move(record));
  }
  return save;
}

// Makes one default record for each slot the character can use. The slot goes into the list by
// name, because ParsePartSpriteType turns these names back into slots when the save is read.
PlayerManager::SavePtr PlayerManager::NormalToNewCharcter(CharcterType charcter) const {
  auto save = std::make_shared<Save>();
  save->charcter = static_cast<std::int32_t>(charcter);
  for (PartSpriteType slot : GetCharcterAllPartType(charcter)) {
    save->modelDataList.push_back(GetNewModelData(slot, charcter));
    save->modelDataTypeList.emplace_back(PartSpriteTypeName(slot));
  }
  return save;
}

PlayerManager::SavePtr PlayerManager::CreateSave(CharcterType charcter) {
  SavePtr save = JsonToNewCharcter(charcter);
  if (!save) save = NormalToNewCharcter(charcter);
  save->charcter = static_cast<std::int32_t>(charcter);
  save->name.clear();
  save->charcterSpriteStr.clear();
  // Points modelDataDic at the new save's records, so part edits now change this save. curSave is
  // not set here; until it is, GetCharacter still answers for the old one.
  FillModelDataDic(*save);
  return save;
}

// ------------------------------------------------------------------------ checks

bool PlayerManager::IsValidPathName(std::string_view pathName) {
  constexpr std::string_view kPrefix = "Name";
  if (!pathName.starts_with(kPrefix)) return false;
  const std::string_view digits = pathName.substr(kPrefix.size());
  // At most nine digits, which fit an int, and no leading zero, so each number has one spelling:
  // "Name7" passes, "Name07" and "Name0" do not.
  if (digits.empty() || digits.size() > 9 || digits.front() == '0') return false;
  // With digits alone after the prefix, the name cannot hold a slash or dots, so a path built from
  // it cannot lead to another folder.
  for (char c : digits)
    if (c < '0' || c > '9') return false;
  return true;
}

// Returns an empty text for a good save, otherwise the first problem found. A save that passes
// also passes FillModelDataDic, which needs equal lengths, known slots, no repeats and no null
// records.
std::string PlayerManager::CheckSave(const Save& save) {
  if (save.charcter < 1 || save.charcter > kCharacterCount)
    return "character " + std::to_string(save.charcter) + " is not valid";
  if (save.modelDataList.size() != save.modelDataTypeList.size())
    return "part lists differ in length (" + Index(save.modelDataList.size()) + " / " +
           Index(save.modelDataTypeList.size()) + ")";
  std::array<bool, kPartSpriteTypeCount> seen{};
  for (std::size_t i = 0; i < save.modelDataTypeList.size(); ++i) {
    const auto slot = ParsePartSpriteType(save.modelDataTypeList[i]);
    if (!slot) return "unknown part slot " + save.modelDataTypeList[i];
    // A reference into the array, so that setting it below marks the slot for the rest of the
    // loop.
    bool& named = seen[static_cast<std::size_t>(*slot)];
    if (named) return "part slot " + save.modelDataTypeList[i] + " named twice";
    named = true;
    // The null test has to come before Finite, which dereferences the record.
    if (!save.modelDataList[i]) return "empty part record";
    if (!Finite(*save.modelDataList[i]))
      return "part slot " + save.modelDataTypeList[i] + " holds a number that is not finite";
  }
  return {};
}

// ------------------------------------------------------------------------ progress record

PlayerManager::PlayerData PlayerManager::MakePlayerData() const {
  PlayerData data;
  data.isVip = isVip;
  data.playBGMusic = playBGMusic;
  data.playEffectMusic = playEffectMusic;
  data.isAppReviewed = isAppReviewed;
  data.rangeTime = rangeTime;
  data.gameTime = gameTime;
  data.adid = adid;
  // The pointer is shared, not copied: the encoder sees the save as it is at the moment of
  // writing.
  data.curSave = curSave;
  data.isOrganic = isOrganic;
  data.chanel = chanel;
  data.saveNum = saveNum;
  data.changePart = changePart;
  // The dictionaries are stored as pairs of parallel lists, one for the keys and one for the
  // values. CheckPlayerData relies on equal lengths when the record is read back.
  for (const auto& [character, pack] : shopDataDic) {
    data.shopDataTypeList.emplace_back(CharcterTypeName(character));
    data.shopDataList.push_back(pack);
  }
  // The two levels are flattened by repeating the character: three tabs of character 2 give the
  // keys 2, 2, 2.
  for (const auto& [character, tabs] : tabLockDic) {
    for (const auto& [slot, tab] : tabs) {
      data.tabLockDataKeyList.push_back(static_cast<std::int32_t>(character));
      data.tabLockDataList.push_back(tab);
    }
  }
  for (const auto& [id, value] : curPartAllLockDic) {
    data.partLockNameList.push_back(id);
    data.partLockTypeList.push_back(value);
  }
  for (const auto& [id, bundle] : shopPartLockDataDic) {
    data.shopPartsLockIDList.push_back(id);
    data.shopPartsDataList.push_back(bundle);
  }
  // Tells an empty lock list that was never filled from one that is empty because each part has
  // been unlocked.
  data.partLockListFilled = partLocksFilled_;
  return data;
}

bool PlayerManager::SavePlayerByBin() {
  std::string err;
  // Encoding comes first, so a failure there leaves both generations on disk untouched.
  const auto bytes = engine::encodeRecordFile(MakePlayerData(), kFileVersion, &err);
  if (!bytes) {
    engine::logError("could not write the progress record: " + err);
    return false;
  }
  const std::string path = ProgressRecordPath();
  // The current record becomes the previous generation when it reads back whole; a
  // damaged one is not kept over a good previous one.
  std::string problem;
  // Reading the record back costs a full decode and check, but its problem text is dropped here: a
  // damaged current file is simply replaced below, and the older generation stays.
  if (FileExists(path) && ReadPlayerData(path, problem)) {
    std::string linkErr;
    if (!engine::linkFileAtomic(path, PreviousRecordPath(), &linkErr)) {
      // A folder without hard links: a copy of the same bytes.
      const auto current = engine::readFile(path, kMaxRecordBytes, &err, RecordFileCheck());
      if (!current || !engine::writeFileAtomic(PreviousRecordPath(), *current, &err)) {
        // Gives up before the new record is written, so the current one stays in place. Both
        // errors are logged, since the link and the copy can fail for different reasons.
        engine::logError(
            "could not write the progress record: could not keep the previous generation: " +
            linkErr + "; " + err);
        return false;
      }
    }
  }
  // By now the old record also stands under the previous name, so LoadPlayerByBin has something to
  // fall back on if the new one turns out unreadable.
  if (!engine::writeFileAtomic(path, *bytes, &err)) {
    engine::logError("could not write the progress record: " + err);
    return false;
  }
  return true;
}

// Returns a record only if it can be read, decodes and passes CheckPlayerData; otherwise problem
// says why. It logs nothing itself, because SavePlayerByBin uses it as a mere test while
// LoadPlayerByBin logs the text.
std::optional<PlayerManager::PlayerData> PlayerManager::ReadPlayerData(const std::string& path,
                                                                       std::string& problem) const {
  std::string err;
  const auto bytes = engine::readFile(path, kMaxRecordBytes, &err, RecordFileCheck());
  if (!bytes) {
    problem = "could not read the progress record " + path + ": " + err;
    return std::nullopt;
  }
  auto data = engine::decodeRecordFile<PlayerData>(*bytes, &err, kFileVersion);
  if (!data) {
    problem = "could not read the progress record " + path + ": " + err;
    return std::nullopt;
  }
  // On success this also clears the text the caller passed in.
  problem = CheckPlayerData(*data);
  if (!problem.empty()) return std::nullopt;
  return data;
}

// Returns an empty text when the record can be applied. ApplyPlayerData indexes the parallel lists
// and dereferences parsed names without tests of its own, so a condition removed here must be
// added there.
std::string PlayerManager::CheckPlayerData(const PlayerData& data) const {
  if (data.curSave) {
    const std::string problem = CheckSave(*data.curSave);
    if (!problem.empty()) return "the current save in the progress record is damaged: " + problem;
  }
  if (!std::isfinite(data.gameTime) || !std::isfinite(data.saveNum)) return kNotFinite;
  for (const ShopData& pack : data.shopDataList)
    if (!std::isfinite(pack.dollar) || !std::isfinite(pack.points)) return kNotFinite;
  // Looping to the longer length finds a mismatch at the first index that one list lacks: 5 names
  // and 4 packs fail at index 4. Two empty lists pass.
  const std::size_t packs = std::max(data.shopDataTypeList.size(), data.shopDataList.size());
  for (std::size_t i = 0; i < packs; ++i) {
    if (i >= data.shopDataTypeList.size() || i >= data.shopDataList.size() ||
        !ParseCharcterType(data.shopDataTypeList[i]))
      return "尝试访问shopDataTypeList的第 " + Index(i) + " 个元素";
  }
  const std::size_t tabs = std::max(data.tabLockDataKeyList.size(), data.tabLockDataList.size());
  for (std::size_t i = 0; i < tabs; ++i) {
    if (i >= data.tabLockDataKeyList.size() || i >= data.tabLockDataList.size()) {
      // The key is shown if it exists; "?" stands in when the key list is the shorter one.
      const std::string key =
          i < data.tabLockDataKeyList.size() ? std::to_string(data.tabLockDataKeyList[i]) : "?";
      return "尝试访问tabLockDataList的角色" + key;
    }
  }
  const std::size_t bundles =
      std::max(data.shopPartsLockIDList.size(), data.shopPartsDataList.size());
  for (std::size_t j = 0; j < bundles; ++j) {
    if (j >= data.shopPartsLockIDList.size() || j >= data.shopPartsDataList.size())
      return "tried to access element " + Index(j) + " of shopPartsDataList";
  }
  const std::size_t locks = std::max(data.partLockNameList.size(), data.partLockTypeList.size());
  // The views point into data's own strings, which outlive the set. A repeated name is refused
  // because SetPartLockData would reject the second entry.
  std::set<std::string_view> seen;
  for (std::size_t k = 0; k < locks; ++k) {
    if (k >= data.partLockNameList.size() || k >= data.partLockTypeList.size() ||
        !seen.insert(data.partLockNameList[k]).second)
      return "tried to access element " + Index(k) + " of partLockNameList";
  }
  return {};
}

// Expects data that has passed CheckPlayerData, and moves the save and some texts out of it, so
// the caller must not use it afterwards. Packs, tabs and bundles are laid over the table entries,
// which must be loaded already.
void PlayerManager::ApplyPlayerData(PlayerData& data) {
  curSave = std::move(data.curSave);
  // A bad file name costs only the name, not the save: its parts and texts are kept. An empty name
  // is allowed, as for a save that has no slot file yet.
  if (curSave && !curSave->pathName.empty() && !IsValidPathName(curSave->pathName)) {
    engine::logError("the current save's file name is not valid, dropped: " + curSave->pathName);
    curSave->pathName.clear();
  }
  adid = std::move(data.adid);
  isOrganic = data.isOrganic;
  chanel = std::move(data.chanel);
  gameTime = data.gameTime;
  isAppReviewed = data.isAppReviewed;
  rangeTime = data.rangeTime;
  saveNum = data.saveNum;
  playBGMusic = data.playBGMusic;
  playEffectMusic = data.playEffectMusic;
  isVip = data.isVip;
  for (std::size_t i = 0; i < data.shopDataTypeList.size(); ++i)
    SetShopData(*ParseCharcterType(data.shopDataTypeList[i]), data.shopDataList[i]);
  for (std::size_t i = 0; i < data.tabLockDataKeyList.size(); ++i)
    SetTabLockData(static_cast<CharcterType>(data.tabLockDataKeyList[i]), data.tabLockDataList[i]);
  for (std::size_t j = 0; j < data.shopPartsLockIDList.size(); ++j)
    SetShopPartLockData(data.shopPartsLockIDList[j], data.shopPartsDataList[j]);
  curPartAllLockDic.clear();
  // Both conditions count. Flag false with an empty list takes the table's locks; flag true with
  // an empty list means that nothing is locked any more.
  if (!data.partLockListFilled && data.partLockTypeList.empty()) {
    // Never filled (the record of the first start): every lock of the table is in force.
    curPartAllLockDic = staticPartAllLockDic;
  } else {
    // Here the list alone decides: a part locked in the table but absent from the record counts as
    // unlocked.
    for (std::size_t k = 0; k < data.partLockNameList.size(); ++k)
      SetPartLockData(data.partLockNameList[k], data.partLockTypeList[k]);
  }
  // From now on MakePlayerData stores the flag as true, so an empty list will be taken at its
  // word.
  partLocksFilled_ = true;
  changePart = data.changePart;
}

void PlayerManager::StartFromTables() {
  // Only the part locks need filling: everything else already holds the table state.
  // A store that has already read a record keeps what it holds.
  if (partLocksFilled_) return;
  curPartAllLockDic = staticPartAllLockDic;
  partLocksFilled_ = true;
}

// The result tells LoadPlayerByBin whether the path is free for a new record. An empty name from
// the rename means that the damaged file is still in place.
bool PlayerManager::KeepDamagedRecord(const std::string& path) const {
  std::string err;
  const std::string kept = engine::renameAsideDamaged(path, &err);
  if (kept.empty()) {
    engine::logError("could not set the damaged progress record " + path + " aside: " + err);
    return false;
  }
  engine::logWarning("damaged progress record kept as " + kept);
  return true;
}

// Uses the first source that works: the current record, the previous generation, the state from
// the tables. In the last two cases a fresh current record is written at the end, unless a damaged
// file still occupies its path.
void PlayerManager::LoadPlayerByBin() {
  const std::string path = ProgressRecordPath();
  const std::string prev = PreviousRecordPath();
  const bool hasCurrent = FileExists(path);
  if (!hasCurrent && !FileExists(prev)) {
    // First start: the record is written, then read back.
    SavePlayerByBin();
    // Success is judged by the file and not by the call's result. The record is then read through
    // the normal path below, where ApplyPlayerData fills the part locks.
    if (!FileExists(path)) {
      // The first record could not be written (logged): run on the table state.
      StartFromTables();
      return;
    }
  }
  // This text is logged as it stands when only the previous generation exists; otherwise
  // ReadPlayerData replaces it.
  std::string problem = "no progress record " + path;
  std::optional<PlayerData> data;
  if (FileExists(path)) data = ReadPlayerData(path, problem);
  if (data) {
    ApplyPlayerData(*data);
    return;
  }
  engine::logError(problem);
  // True when nothing is in the way, either because the file is missing or because it was moved.
  // SavePlayerByBin then finds no current record and leaves the previous generation as it is.
  const bool kept = !FileExists(path) || KeepDamagedRecord(path);
  std::string prevProblem;
  if (auto older = FileExists(prev) ? ReadPlayerData(prev, prevProblem) : std::nullopt) {
    engine::logWarning("progress record restored from the previous generation " + prev);
    ApplyPlayerData(*older);
  } else {
    // prevProblem stays empty when there is no previous file, so this is logged only for one that
    // exists and was refused.
    if (!prevProblem.empty())
      engine::logError("the previous generation cannot be used either: " + prevProblem);
    StartFromTables();
  }
  // Never write over a record that could not be put aside.
  if (kept) SavePlayerByBin();
}

// ------------------------------------------------------------------------ slot files

bool PlayerManager::CreateSaveFile(const SavePtr& save) {
  if (!save) {
    engine::logError("CreateSaveFile: no save given");
    return false;
  }
  // Takes the lowest free number: with Name1 and Name3 on disk the new save becomes Name2. A
  // number freed by DeledeSave is therefore used again.
  for (int n = 1; n <= kMaxSlotNumber; ++n) {
    const std::string pathName = "Name" + std::to_string(n);
    if (FileExists(SlotFilePath(pathName))) continue;
    // Both names are set before the write and stay set in the caller's save even if SaveFile
    // fails.
    save->pathName = pathName;
    save->name = pathName;
    return SaveFile(save);
  }
  engine::logError("CreateSaveFile: no free slot number");
  return false;
}

// Overwrites the slot file named by the save itself. No previous generation is kept, unlike for
// the progress record.
bool PlayerManager::SaveFile(const SavePtr& save) {
  if (!save) {
    engine::logError("SaveFile: no save given");
    return false;
  }
  if (!IsValidPathName(save->pathName)) {
    engine::logError("SaveFile: not a slot file name: " + save->pathName);
    return false;
  }
  std::string err;
  const auto bytes = engine::encodeRecordFile(*save, kFileVersion, &err);
  // If encoding failed the write is skipped, and err still holds the encoder's message.
  if (!bytes || !engine::writeFileAtomic(SlotFilePath(save->pathName), *bytes, &err)) {
    engine::logError("could not write save " + save->pathName + ": " + err);
    return false;
  }
  return true;
}

// Returns a new object when the file was read and the caller's own pointer in the other cases, so
// the result is null only for a null argument. Neither curSave nor saveList is updated with it.
PlayerManager::SavePtr PlayerManager::LoadSaveFile(const SavePtr& save) {
  if (!save) return save;
  if (!IsValidPathName(save->pathName)) {
    engine::logError("LoadSaveFile: not a slot file name: " + save->pathName);
    return save;
  }
  const std::string path = SlotFilePath(save->pathName);
  if (!FileExists(path)) return save;
  std::string err;
  const auto bytes = engine::readFile(path, kMaxSaveBytes, &err, RecordFileCheck());
  std::optional<Save> fresh;
  if (bytes) fresh = engine::decodeRecordFile<Save>(*bytes, &err, kFileVersion);
  if (fresh) {
    // Replaces whatever err held, so after a successful decode an empty err means that the save is
    // good.
    err = CheckSave(*fresh);
    // The name stored inside the file is tested as well, since the returned save carries it into
    // later calls of SaveFile and DeledeSave.
    if (err.empty() && !IsValidPathName(fresh->pathName))
      err = "not a slot file name: " + fresh->pathName;
  }
  if (!fresh || !err.empty()) {
    engine::logError("could not read save " + path + ", using the save in memory: " + err);
    return save;
  }
  return std::make_shared<Save>(std::move(*fresh));
}

// Removes the file only; saveList and curSave keep their pointers to the save.
bool PlayerManager::DeledeSave(const SavePtr& save) {
  if (!save) return false;
  if (!IsValidPathName(save->pathName)) {
    engine::logError("DeledeSave: not a slot file name: " + save->pathName);
    return false;
  }
  std::string err;
  if (!engine::removeFile(SlotFilePath(save->pathName), &err)) {
    engine::logError("could not delete save " + save->pathName + ": " + err);
    return false;
  }
  return true;
}

bool PlayerManager::IsSlotFileName(std::string_view fileName) {
  constexpr std::string_view kSuffix = ".txt";
  // The suffix test runs first, so the subtraction cannot wrap for names shorter than ".txt".
  // "Name12.txt" passes, while "data.txt" fails on its prefix.
  return fileName.ends_with(kSuffix) &&
         IsValidPathName(fileName.substr(0, fileName.size() - kSuffix.size()));
}

// A failed rename is only logged, because LoadAllSave leaves the file out of the list either way.
void PlayerManager::KeepDamagedSave(const std::string& path, const std::string& problem) const {
  std::string err;
  const std::string kept = engine::renameAsideDamaged(path, &err);
  if (kept.empty()) {
    engine::logError("save file " + path + " is damaged (" + problem +
                     ") and could not be set aside: " + err);
    return;
  }
  engine::logWarning("save file " + path + " is damaged (" + problem + "), kept as " + kept);
}

// Rebuilds saveList from the .txt files of the data folder. One bad file is skipped and does not
// stop the others from loading.
void PlayerManager::LoadAllSave() {
  saveList.clear();
  std::string err;
  const std::vector<std::string> names = engine::listFilesWithSuffix(dataFolder_, ".txt", &err);
  // The error does not end the call: names that were returned in spite of it are still read.
  if (!err.empty()) engine::logError("could not list the saves: " + err);
  const std::string progressRecord = ProgressRecordPath();
  for (const std::string& name : names) {
    const std::string path = dataFolder_ + "/" + name;
    // The progress record is not a save, and LoadPlayerByBin has read it already.
    if (path == progressRecord) continue;
    // Passes no error text: a .txt file that is too large or lacks a record header is skipped
    // without a log entry.
    const auto bytes = engine::readFile(path, kMaxSaveBytes, nullptr, RecordFileCheck());
    if (!bytes) continue;
    std::string problem;
    auto save = engine::decodeRecordFile<Save>(*bytes, &problem, kFileVersion);
    // Three conditions must hold before a file is renamed: it does not decode, it has a slot file
    // name, and its digest fails. Other files that do not decode stay where they are.
    if (!save && IsSlotFileName(name) && engine::recordFileDamaged(*bytes, kFileVersion)) {
      // A slot file whose digest does not match: kept aside, neither listed nor lost.
      KeepDamagedSave(path, problem);
      continue;
    }
    if (!save || !CheckSave(*save).empty()) continue;  // not a save
    // Tests the name stored in the save, not that of the file on disk, because SaveFile and
    // DeledeSave build their path from the stored one.
    if (!IsValidPathName(save->pathName)) {
      engine::logWarning(
          "save " + name +
          " holds a file name that is not a slot file name, skipped: " + save->pathName);
      continue;
    }
    saveList.push_back(std::make_shared<Save>(std::move(*save)));
  }
}

// ------------------------------------------------------------------------ thumbnails

engine::SpritePtr PlayerManager::GetSaveSprite(const SavePtr& save) const {
  // An empty picture marks failure throughout: each step that fails sets err and leaves it empty,
  // and the tests further down act on that.
  engine::Image picture;
  if (save && !save->charcterSpriteStr.empty()) {
    const std::string& text = save->charcterSpriteStr;
    std::string err;
    // The length is tested before decoding, so an oversized text costs no decoding memory.
    if (text.size() > kMaxThumbnailText) {
      err = "too large (" + Index(text.size()) + " bytes)";
    } else if (const auto bytes = engine::base64Decode(text); !bytes) {
      err = "not valid Base64";
    } else {
      engine::PngLimits limits;
      limits.maxWidth = kThumbnailWidth;
      limits.maxHeight = kThumbnailHeight;
      // Widened before the multiplication, so the product is computed in 64 bits. For 870 x 811 it
      // is 705570 pixels.
      limits.maxPixels = static_cast<std::uint64_t>(kThumbnailWidth) * kThumbnailHeight;
      auto png = engine::decodePng(*bytes, &err, limits);
      // The limits only stop larger pictures. A smaller one decodes well, so the exact size is
      // tested here, because the sprite's rect below assumes it.
      if (png && png->width == kThumbnailWidth && png->height == kThumbnailHeight) {
        picture = std::move(*png);
      } else if (png) {
        err = "of size " + std::to_string(png->width) + " x " + std::to_string(png->height);
      }
    }
    if (picture.empty())
      engine::logWarning("the thumbnail of save " + save->pathName + " is not valid: " + err);
  }
  // Serves a null save, a save without a thumbnail and a broken one alike, so callers get a sprite
  // of the usual size in each case.
  if (picture.empty()) picture = engine::Image(kThumbnailWidth, kThumbnailHeight);
  // Has to come before the sprite is made, because the picture is moved into it on the next
  // statement.
  engine::premultiplyAlpha(picture);
  auto sprite =
      engine::Sprite::fromImage(save ? save->pathName : std::string(), std::move(picture));
  // The sprite covers the whole picture and has its pivot at coordinate 0, 0.
  sprite->rect = {0, 0, kThumbnailWidth, kThumbnailHeight};
  sprite->pivotX = 0;
  sprite->pivotY = 0;
  return sprite;
}
