// The player state's files: the progress record "data.txt", the slot files "Name<N>.txt",
// the character start templates and the save thumbnails.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <limits>
#include <set>
#include <utility>

#include "data/player/PlayerManager.h"
#include "engine/codec/base64.h"
#include "engine/codec/file_io.h"
#include "engine/codec/png.h"
#include "engine/codec/record.h"
#include "engine/res/resources.h"

namespace fs = std::filesystem;

namespace {

// Record format version of the progress record and the slot files.
constexpr std::uint32_t kFileVersion = 1;
// Largest file read as a progress record or a save: one thumbnail is at most a few MiB.
constexpr std::size_t kMaxRecordBytes = 64u << 20;
// 33,554,432 bytes. A save carries its thumbnail as text inside the record, so this limit has to
// stay well above kMaxThumbnailText (8,388,608 bytes), or a slot file with a large accepted
// thumbnail could no longer be read back.
constexpr std::size_t kMaxSaveBytes = 32u << 20;
// Largest thumbnail text decoded (Base64 of an uncompressed 870 x 811 RGBA PNG is ~3.8 MB).
constexpr std::size_t kMaxThumbnailText = 8u << 20;
// Slot numbers tried by CreateSaveFile.
constexpr int kMaxSlotNumber = 100000;

// Uses the error-code overload of exists, so a folder that cannot be queried does not throw out of
// a load or save.
bool FileExists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

// Numbers of JSON may come as integers or doubles; strings must be strings. A missing
// key keeps the default.
bool TakeDouble(const engine::Json& obj, std::string_view key, double& out) {
  const engine::Json* v = engine::jsonMember(obj, key);
  // An explicit JSON null counts as a missing key: the caller's default stays and the result is
  // still true. False is kept for a value of the wrong type, and `out` is then unchanged.
  if (!v || v->is_null()) return true;
  if (!v->is_number()) return false;
  out = v->get<double>();
  return true;
}

bool TakeInt(const engine::Json& obj, std::string_view key, std::int32_t& out) {
  const engine::Json* v = engine::jsonMember(obj, key);
  if (!v || v->is_null()) return true;
  // A number written with a fraction or exponent is refused here even when it is whole: 3 is
  // accepted, 3.0 is not.
  if (!v->is_number_integer()) return false;
  // Read in 64 bits first so that the range test sees the value before it is narrowed; 2147483648,
  // for example, is refused instead of turning negative.
  const std::int64_t wide = v->get<std::int64_t>();
  if (wide < std::numeric_limits<std::int32_t>::min() ||
      wide > std::numeric_limits<std::int32_t>::max())
    return false;
  out = static_cast<std::int32_t>(wide);
  return true;
}

bool TakeString(const engine::Json& obj, std::string_view key, std::string& out) {
  const engine::Json* v = engine::jsonMember(obj, key);
  if (!v || v->is_null()) return true;
  if (!v->is_string()) return false;
  out = v->get<std::string>();
  return true;
}

std::string Index(std::size_t i) { return std::to_string(i); }

// A record file is refused on its header and size before its body is read.
engine::FileHeaderCheck RecordFileCheck() {
  // The lambda looks only at the leading kRecordHeaderSize bytes and ignores the file size it is
  // given; the size limit is the byte count passed to readFile beside this check.
  return {engine::kRecordHeaderSize,
          [](std::span<const std::uint8_t> head, std::uint64_t, std::string& why) {
            return engine::recordHeaderLooksValid(head, kFileVersion, &why);
          }};
}

// True when no float of the record is NaN or infinite. CheckSave relies on it, so a new float
// field of ModelData has to be added to this list to be covered.
bool Finite(const ModelData& d) {
  for (float v :
       {d.v3X, d.v3Y, d.rotationZ, d.colorH, d.colorS, d.colorV, d.normalV3X, d.normalV3Y})
    if (!std::isfinite(v)) return false;
  return true;
}

// A template's number as a float: finite and within the float range.
bool FitsFloat(double v) {
  // The bound matters because JsonToNewCharcter casts these doubles to float, and a cast from
  // beyond the float range is undefined in C++. 1e39 is finite as a double but is refused here,
  // since the largest float is about 3.4e38.
  return std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max();
}

}  // namespace

// ------------------------------------------------------------------------ templates

std::optional<JsonSave> JsonSave::FromJson(const engine::Json& json, std::string* err) {
  // Fills `err` when the caller gave one and returns the empty result, so a failure can leave from
  // any depth in one statement. No partly filled template gets out.
  const auto fail = [&](std::string msg) -> std::optional<JsonSave> {
    if (err) *err = std::move(msg);
    return std::nullopt;
  };
  if (!json.is_object()) return fail("the template is not a JSON object");
  // Both lists may be absent or null and then stay empty; a template without either passes the
  // length check below as 0 against 0.
  JsonSave out;
  if (const engine::Json* list = engine::jsonMember(json, "jsonmodelDataList");
      list && !list->is_null()) {
    if (!list->is_array()) return fail("jsonmodelDataList is not an array");
    for (std::size_t i = 0; i < list->size(); ++i) {
      const engine::Json& e = (*list)[i];
      if (!e.is_object()) return fail("jsonmodelDataList[" + Index(i) + "] is not an object");
      JsonModelData d;
      const bool ok =
          TakeDouble(e, "v3X", d.v3X) && TakeDouble(e, "v3Y", d.v3Y) &&
          TakeDouble(e, "rotationZ", d.rotationZ) && TakeDouble(e, "colorH", d.colorH) &&
          TakeDouble(e, "colorS", d.colorS) && TakeDouble(e, "colorV", d.colorV) &&
          TakeString(e, "spriteName", d.spriteName) && TakeInt(e, "spriteIndex", d.spriteIndex) &&
          TakeInt(e, "isClose", d.isClose) && TakeDouble(e, "normalV3X", d.normalV3X) &&
          TakeDouble(e, "normalV3Y", d.normalV3Y) && TakeInt(e, "rotationY", d.rotationY);
      if (!ok) return fail("jsonmodelDataList[" + Index(i) + "] has a value of the wrong type");
      for (double v :
           {d.v3X, d.v3Y, d.rotationZ, d.colorH, d.colorS, d.colorV, d.normalV3X, d.normalV3Y})
        if (!FitsFloat(v))
          return fail("jsonmodelDataList[" + Index(i) + "] has a number out of range");
      out.jsonmodelDataList.push_back(std::move(d));
    }
  }
  if (const engine::Json* list = engine::jsonMember(json, "modelDataTypeList");
      list && !list->is_null()) {
    if (!list->is_array()) return fail("modelDataTypeList is not an array");
    for (const engine::Json& e : *list) {
      if (!e.is_string()) return fail("modelDataTypeList holds a value that is not a string");
      out.modelDataTypeList.push_back(e.get<std::string>());
    }
  }
  if (!TakeString(json, "smallStr", out.smallStr) || !TakeString(json, "bigStr", out.bigStr))
    return fail("smallStr or bigStr is not a string");
  // The two lists are parallel: entry i of one names the slot of entry i of the other. With 12
  // records and 11 names the pairing is unknown, so the whole template is refused.
  if (out.jsonmodelDataList.size() != out.modelDataTypeList.size())
    return fail("jsonmodelDataList and modelDataTypeList differ in length");
  return out;
}

// Turns the character's template resource into a new save with its own edit records. The display
// name, thumbnail and pathName stay empty; CreateSaveFile assigns the file name later.
PlayerManager::SavePtr PlayerManager::JsonToNewCharcter(CharcterType charcter) const {
  const int value = static_cast<int>(charcter);
  if (value < 1 || value > kCharacterCount) return nullptr;
  const std::string path = "Json/" + std::string(CharcterTypeName(charcter));
  // Looking the resource up first keeps a character without a template quiet here: null comes back
  // without the log line below, and CreateSave goes on to the defaults.
  if (!engine::Resources::find(path, {".json", ".txt", ".bytes"})) return nullptr;
  const auto text = engine::Resources::loadText(path);
  if (!text) return nullptr;
  std::string err;
  const auto json = engine::parseJson(*text, &err);
  std::optional<JsonSave> tpl;
  // When parsing failed, `tpl` stays empty and `err` still holds the parser's message, so one
  // branch below reports both a syntax error and a bad shape.
  if (json) tpl = JsonSave::FromJson(*json, &err);
  if (!tpl) {
    engine::logError("角色模板 " + path + " 无效，使用默认设置: " + err);
    return nullptr;
  }
  auto save = std::make_shared<Save>();
  save->charcter = value;
  save->bigStr = tpl->bigStr;
  save->smallStr = tpl->smallStr;
  save->modelDataTypeList = tpl->modelDataTypeList;
  save->modelDataList.reserve(tpl->jsonmodelDataList.size());
  for (const JsonModelData& d : tpl->jsonmodelDataList) {
    auto record = std::make_shared<ModelData>();
    // The narrowing casts are in range because FromJson has passed these eight numbers through
    // FitsFloat.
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

// Builds the save from the tables: one default record per slot that GetCharcterAllPartType lists.
// Record and slot name are appended in the same turn, which keeps the two lists parallel as
// CheckSave demands.
PlayerManager::SavePtr PlayerManager::NormalToNewCharcter(CharcterType charcter) const {
  auto save = std::make_shared<Save>();
  save->charcter = static_cast<std::int32_t>(charcter);
  for (PartSpriteType slot : GetCharcterAllPartType(charcter)) {
    save->modelDataList.push_back(GetNewModelData(slot, charcter));
    save->modelDataTypeList.emplace_back(PartSpriteTypeName(slot));
  }
  return save;
}

// The template wins and the table defaults are the fallback, so `save` is not null after the
// second step.
PlayerManager::SavePtr PlayerManager::CreateSave(CharcterType charcter) {
  SavePtr save = JsonToNewCharcter(charcter);
  if (!save) save = NormalToNewCharcter(charcter);
  save->charcter = static_cast<std::int32_t>(charcter);
  save->name.clear();
  save->charcterSpriteStr.clear();
  // modelDataDic then shares the records of this save, so edits made through it land in the new
  // save, although curSave still points to the earlier one until the caller changes it.
  FillModelDataDic(*save);
  return save;
}

// ------------------------------------------------------------------------ checks

bool PlayerManager::IsValidPathName(std::string_view pathName) {
  constexpr std::string_view kPrefix = "Name";
  if (!pathName.starts_with(kPrefix)) return false;
  const std::string_view digits = pathName.substr(kPrefix.size());
  if (digits.empty() || digits.size() > 9 || digits.front() == '0') return false;
  for (char c : digits)
    if (c < '0' || c > '9') return false;
  return true;
}

// Returns at the first problem found. The length check has to come before the loop, which walks
// the names and uses the same index for the records. pathName is not examined here; callers that
// need it test it with IsValidPathName.
std::string PlayerManager::CheckSave(const Save& save) {
  if (save.charcter < 1 || save.charcter > kCharacterCount)
    return "角色 " + std::to_string(save.charcter) + " 无效";
  if (save.modelDataList.size() != save.modelDataTypeList.size())
    return "部件列表长度不一致 (" + Index(save.modelDataList.size()) + " / " +
           Index(save.modelDataTypeList.size()) + ")";
  std::set<PartSpriteType> seen;
  for (std::size_t i = 0; i < save.modelDataTypeList.size(); ++i) {
    const auto slot = ParsePartSpriteType(save.modelDataTypeList[i]);
    if (!slot) return "部件名 " + save.modelDataTypeList[i] + " 无效";
    // insert reports false in `second` when the slot was already there. A slot named twice would
    // leave two records competing for one key of modelDataDic.
    if (!seen.insert(*slot).second) return "部件 " + save.modelDataTypeList[i] + " 重复";
    if (!save.modelDataList[i]) return "部件记录为空";
    if (!Finite(*save.modelDataList[i])) return "部件 " + save.modelDataTypeList[i] + " 的数值无效";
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
  data.curSave = curSave;
  data.isOrganic = isOrganic;
  data.chanel = chanel;
  data.saveNum = saveNum;
  data.changePart = changePart;
  for (const auto& [character, pack] : shopDataDic) {
    data.shopDataTypeList.emplace_back(CharcterTypeName(character));
    data.shopDataList.push_back(pack);
  }
  for (const auto& [character, tabs] : tabLockDic) {
    for (const auto& [slot, tab] : tabs) {
      // The character is repeated for each of its tabs: character 2 with three tabs adds the key 2
      // three times. Repeated keys are therefore normal in this list, unlike in the part-lock
      // names.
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
  // Before the first load this is false and the lock lists are empty, which tells ApplyPlayerData
  // to take the table's locks. Once filled, an empty list means that no part lock is left.
  data.partLockListFilled = partLocksFilled_;
  return data;
}

bool PlayerManager::SavePlayerByBin() {
  std::string err;
  // Encoding comes before any file is touched, so a record that cannot be encoded leaves both
  // generations as they were.
  const auto bytes = engine::encodeRecordFile(MakePlayerData(), kFileVersion, &err);
  if (!bytes) {
    engine::logError("保存进度记录失败: " + err);
    return false;
  }
  const std::string path = ProgressRecordPath();
  // The current record becomes the previous generation when it reads back whole; a
  // damaged one is not kept over a good previous one.
  std::string problem;
  if (FileExists(path) && ReadPlayerData(path, problem)) {
    std::string linkErr;
    // The link gives the current bytes a second name. This works because the write further down
    // replaces the file under `path` instead of changing its bytes in place; an in-place write
    // would alter the previous generation too.
    if (!engine::linkFileAtomic(path, PreviousRecordPath(), &linkErr)) {
      // A folder without hard links: a copy of the same bytes.
      const auto current = engine::readFile(path, kMaxRecordBytes, &err, RecordFileCheck());
      if (!current || !engine::writeFileAtomic(PreviousRecordPath(), *current, &err)) {
        engine::logError("保存进度记录失败: 无法保留上一份记录: " + linkErr + "; " + err);
        // Without a kept previous generation the new record is not written either, so the good
        // current file remains.
        return false;
      }
    }
  }
  if (!engine::writeFileAtomic(path, *bytes, &err)) {
    engine::logError("保存进度记录失败: " + err);
    return false;
  }
  return true;
}

// Three stages, each with its own text in `problem`: read the bytes, decode them, check the
// contents. Nothing in the store changes, which lets SavePlayerByBin use it merely to test the
// file on disk.
std::optional<PlayerManager::PlayerData> PlayerManager::ReadPlayerData(const std::string& path,
                                                                       std::string& problem) const {
  std::string err;
  const auto bytes = engine::readFile(path, kMaxRecordBytes, &err, RecordFileCheck());
  if (!bytes) {
    problem = "读取进度记录失败: " + err;
    return std::nullopt;
  }
  auto data = engine::decodeRecordFile<PlayerData>(*bytes, &err, kFileVersion);
  if (!data) {
    problem = "读取进度记录失败: " + err;
    return std::nullopt;
  }
  problem = CheckPlayerData(*data);
  if (!problem.empty()) return std::nullopt;
  return data;
}

// ApplyPlayerData depends on these checks: it indexes the second list of a pair by the size of the
// first and dereferences the parsed character name without a test. An empty result means the
// record may be applied.
std::string PlayerManager::CheckPlayerData(const PlayerData& data) const {
  if (data.curSave) {
    const std::string problem = CheckSave(*data.curSave);
    if (!problem.empty()) return "进度记录中的当前存档损坏: " + problem;
  }
  if (!std::isfinite(data.gameTime) || !std::isfinite(data.saveNum)) return "进度记录中的数值无效";
  for (const ShopData& pack : data.shopDataList)
    if (!std::isfinite(pack.dollar) || !std::isfinite(pack.points)) return "进度记录中的数值无效";
  // Looping to the longer length finds the first index that one list lacks: with 3 names and 2
  // packs, i = 2 fails and is reported.
  const std::size_t packs = std::max(data.shopDataTypeList.size(), data.shopDataList.size());
  for (std::size_t i = 0; i < packs; ++i) {
    if (i >= data.shopDataTypeList.size() || i >= data.shopDataList.size() ||
        !ParseCharcterType(data.shopDataTypeList[i]))
      return "尝试访问shopDataTypeList的第 " + Index(i) + " 个元素";
  }
  const std::size_t tabs = std::max(data.tabLockDataKeyList.size(), data.tabLockDataList.size());
  for (std::size_t i = 0; i < tabs; ++i) {
    if (i >= data.tabLockDataKeyList.size() || i >= data.tabLockDataList.size()) {
      const std::string key =
          i < data.tabLockDataKeyList.size() ? std::to_string(data.tabLockDataKeyList[i]) : "?";
      return "尝试访问tabLockDataList的角色" + key;
    }
  }
  const std::size_t bundles =
      std::max(data.shopPartsLockIDList.size(), data.shopPartsDataList.size());
  for (std::size_t j = 0; j < bundles; ++j) {
    if (j >= data.shopPartsLockIDList.size() || j >= data.shopPartsDataList.size())
      return "尝试访问shopPartsDataList的第 " + Index(j) + " 个元素";
  }
  const std::size_t locks = std::max(data.partLockNameList.size(), data.partLockTypeList.size());
  std::set<std::string_view> seen;
  for (std::size_t k = 0; k < locks; ++k) {
    if (k >= data.partLockNameList.size() || k >= data.partLockTypeList.size() ||
        !seen.insert(data.partLockNameList[k]).second)
      return "尝试访问partLockNameList的第 " + Index(k) + " 个元素";
  }
  return {};
}

// Expects a record that passed CheckPlayerData, and moves the save and the strings out of it, so
// `data` must not be used for them afterwards. curSave becomes a new object here; modelDataDic is
// not rebuilt in this method, which is the work of InitSaveValue.
void PlayerManager::ApplyPlayerData(PlayerData& data) {
  curSave = std::move(data.curSave);
  // CheckSave does not cover the file name, so it is tested here. The save itself is kept; with
  // the name cleared, SaveFile refuses it until CreateSaveFile assigns a new one.
  if (curSave && !curSave->pathName.empty() && !IsValidPathName(curSave->pathName)) {
    engine::logError("当前存档的文件名无效，已拒绝: " + curSave->pathName);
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
  // Needed on a reload: SetPartLockData refuses ids already present, so without the clear the old
  // values would win over the record and removed locks would remain.
  curPartAllLockDic.clear();
  // Both conditions count. Flag false with a filled list still uses the list, and flag true with
  // an empty list leaves no locks; only flag false with an empty list takes the table.
  if (!data.partLockListFilled && data.partLockTypeList.empty()) {
    // Never filled (the record of the first start): every lock of the table is in force.
    curPartAllLockDic = staticPartAllLockDic;
  } else {
    for (std::size_t k = 0; k < data.partLockNameList.size(); ++k)
      SetPartLockData(data.partLockNameList[k], data.partLockTypeList[k]);
  }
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

bool PlayerManager::KeepDamagedRecord(const std::string& path) const {
  for (int n = 1; n <= 1000; ++n) {
    const std::string kept = path + ".damaged-" + std::to_string(n);
    // Picks the first free number, so earlier kept files survive; rename on POSIX would silently
    // replace an existing target. With .damaged-1 and .damaged-2 present the file becomes
    // .damaged-3.
    if (FileExists(kept)) continue;
    std::error_code ec;
    fs::rename(path, kept, ec);
    if (ec) {
      engine::logError("无法保留损坏的进度记录 " + path + ": " + ec.message());
      return false;
    }
    engine::logWarning("损坏的进度记录已保留为 " + kept);
    return true;
  }
  engine::logError("无法保留损坏的进度记录 " + path + ": 备份过多");
  return false;
}

// Tries the current record, then the previous generation, then the table state. The last two
// routes end by writing a new current record, provided the bad one was moved away.
void PlayerManager::LoadPlayerByBin() {
  const std::string path = ProgressRecordPath();
  const std::string prev = PreviousRecordPath();
  const bool hasCurrent = FileExists(path);
  if (!hasCurrent && !FileExists(prev)) {
    // First start: the record is written, then read back.
    SavePlayerByBin();
    // Asks for the file itself, not for the result of the write; when it exists, the normal path
    // below reads it, so a first start runs through the same checks as a later one.
    if (!FileExists(path)) {
      // The first record could not be written (logged): run on the table state.
      StartFromTables();
      return;
    }
  }
  std::string problem = "没有进度记录 " + path;
  std::optional<PlayerData> data;
  if (FileExists(path)) data = ReadPlayerData(path, problem);
  if (data) {
    ApplyPlayerData(*data);
    return;
  }
  engine::logError(problem);
  // True also when there was no current file, for example when only the previous generation is
  // left. After a successful rename `path` is free, so the save at the end finds no current record
  // and leaves data.txt.prev untouched.
  const bool kept = !FileExists(path) || KeepDamagedRecord(path);
  std::string prevProblem;
  if (auto older = FileExists(prev) ? ReadPlayerData(prev, prevProblem) : std::nullopt) {
    engine::logWarning("进度记录已从上一份记录 " + prev + " 恢复");
    ApplyPlayerData(*older);
  } else {
    // prevProblem stays empty when there is no previous file, so that case adds no second error
    // line.
    if (!prevProblem.empty()) engine::logError("上一份进度记录也无法使用: " + prevProblem);
    StartFromTables();
  }
  // Never write over a record that could not be put aside.
  if (kept) SavePlayerByBin();
}

// ------------------------------------------------------------------------ slot files

bool PlayerManager::CreateSaveFile(const SavePtr& save) {
  if (!save) {
    engine::logError("CreateSaveFile: 存档为空");
    return false;
  }
  // Gaps are reused: with Name1.txt and Name3.txt on disk the save gets Name2. The highest number
  // tried has six digits, within the nine that IsValidPathName allows.
  for (int n = 1; n <= kMaxSlotNumber; ++n) {
    const std::string pathName = "Name" + std::to_string(n);
    if (FileExists(SlotFilePath(pathName))) continue;
    // Set before SaveFile, which takes its target path from pathName and stores both names inside
    // the record.
    save->pathName = pathName;
    save->name = pathName;
    return SaveFile(save);
  }
  engine::logError("CreateSaveFile: 没有空闲的存档位置");
  return false;
}

bool PlayerManager::SaveFile(const SavePtr& save) {
  if (!save) {
    engine::logError("SaveFile: 存档为空");
    return false;
  }
  if (!IsValidPathName(save->pathName)) {
    engine::logError("SaveFile: 存档文件名无效: " + save->pathName);
    return false;
  }
  std::string err;
  const auto bytes = engine::encodeRecordFile(*save, kFileVersion, &err);
  if (!bytes || !engine::writeFileAtomic(SlotFilePath(save->pathName), *bytes, &err)) {
    engine::logError("保存存档 " + save->pathName + " 失败: " + err);
    return false;
  }
  return true;
}

// The returned pointer tells the outcome: the same object means the file was not used, a different
// one is the fresh copy. Neither curSave nor saveList is updated here, so the caller has to put
// the copy in place.
PlayerManager::SavePtr PlayerManager::LoadSaveFile(const SavePtr& save) {
  if (!save) return save;
  if (!IsValidPathName(save->pathName)) {
    engine::logError("LoadSaveFile: 存档文件名无效: " + save->pathName);
    return save;
  }
  const std::string path = SlotFilePath(save->pathName);
  if (!FileExists(path)) return save;
  std::string err;
  const auto bytes = engine::readFile(path, kMaxSaveBytes, &err, RecordFileCheck());
  std::optional<Save> fresh;
  if (bytes) fresh = engine::decodeRecordFile<Save>(*bytes, &err, kFileVersion);
  if (fresh) {
    // Overwrites `err` with the result of the check, so from here on an empty `err` means the
    // decoded save is usable. The stored pathName is tested as well, because the copy's later
    // SaveFile or DeledeSave builds its path from it.
    err = CheckSave(*fresh);
    if (err.empty() && !IsValidPathName(fresh->pathName)) err = "文件名无效: " + fresh->pathName;
  }
  if (!fresh || !err.empty()) {
    engine::logError("读取存档 " + path + " 失败，使用内存中的存档: " + err);
    return save;
  }
  return std::make_shared<Save>(std::move(*fresh));
}

// Removes the slot file and nothing else: saveList, curSave and modelDataDic keep their objects,
// and the number becomes free for CreateSaveFile.
bool PlayerManager::DeledeSave(const SavePtr& save) {
  if (!save) return false;
  if (!IsValidPathName(save->pathName)) {
    engine::logError("DeledeSave: 存档文件名无效: " + save->pathName);
    return false;
  }
  std::string err;
  if (!engine::removeFile(SlotFilePath(save->pathName), &err)) {
    engine::logError("删除存档 " + save->pathName + " 失败: " + err);
    return false;
  }
  return true;
}

void PlayerManager::RemoveStaleTemporaries() const {
  // "<file>.tmp-<pid>-<n>": left by a write that a crash or a kill interrupted. Those of a
  // process that still runs (this one, or another game on the same folder) stay.
  std::error_code ec;
  for (fs::directory_iterator it(dataFolder_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Traced for "data.txt.tmp-4321-7": the marker is found at 8, the five characters of ".tmp-"
    // are skipped, `rest` is "4321-7", the dash is at 4, and the parts are process 4321 and
    // counter 7.
    const auto at = name.rfind(".tmp-");
    if (at == std::string::npos || at == 0) continue;
    const std::string_view rest = std::string_view(name).substr(at + 5);
    const auto dash = rest.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == rest.size()) continue;
    const std::string_view pidText = rest.substr(0, dash), counter = rest.substr(dash + 1);
    const auto digits = [](std::string_view t) {
      return t.size() <= 10 && t.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (!digits(pidText) || !digits(counter)) continue;
    const long pid = std::stol(std::string(pidText));
    // Signal 0 delivers nothing and only asks whether the process exists. A refusal for lack of
    // permission still means it runs, so only ESRCH counts as gone. The range tests come first
    // because kill gives 0 and negative ids a group meaning, and a ten-digit number may not fit
    // pid_t.
    if (pid == ::getpid() || (pid > 0 && pid <= std::numeric_limits<pid_t>::max() &&
                              (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)))
      continue;
    std::error_code typeEc;
    if (!it->is_regular_file(typeEc)) continue;
    std::string err;
    if (engine::removeFile(it->path().string(), &err))
      engine::logInfo("已删除中断写入留下的临时文件 " + name);
    else
      engine::logWarning(err);
  }
}

// Starts from an empty list, so a second call does not add duplicates. Entries are newly decoded
// objects; pointers taken from the list before the scan keep the older copies alive but are no
// longer in it.
void PlayerManager::LoadAllSave() {
  saveList.clear();
  RemoveStaleTemporaries();
  std::string err;
  const std::vector<std::string> names = engine::listFilesWithSuffix(dataFolder_, ".txt", &err);
  if (!err.empty()) engine::logError("读取存档列表失败: " + err);
  for (const std::string& name : names) {
    const std::string path = dataFolder_ + "/" + name;
    // No error text is requested: the folder also holds data.txt and possibly foreign text files,
    // and failing to read as a save is an ordinary outcome for them.
    const auto bytes = engine::readFile(path, kMaxSaveBytes, nullptr, RecordFileCheck());
    if (!bytes) continue;
    auto save = engine::decodeRecordFile<Save>(*bytes, nullptr, kFileVersion);
    if (!save || !CheckSave(*save).empty()) continue;  // not a save
    if (!IsValidPathName(save->pathName)) {
      engine::logWarning("存档 " + name + " 的文件名无效，已跳过: " + save->pathName);
      continue;
    }
    saveList.push_back(std::make_shared<Save>(std::move(*save)));
  }
}

// ------------------------------------------------------------------------ thumbnails

engine::SpritePtr PlayerManager::GetSaveSprite(const SavePtr& save) const {
  engine::Image picture;
  if (save && !save->charcterSpriteStr.empty()) {
    const std::string& text = save->charcterSpriteStr;
    std::string err;
    // The length is tested before Base64 decoding, so an oversized text costs no decoding memory.
    if (text.size() > kMaxThumbnailText) {
      err = "过大 (" + Index(text.size()) + " 字节)";
    } else if (const auto bytes = engine::base64Decode(text); !bytes) {
      err = "不是有效的 Base64";
    } else {
      engine::PngLimits limits;
      limits.maxWidth = kThumbnailWidth;
      limits.maxHeight = kThumbnailHeight;
      // 705,570 pixels. The limits are handed to the decoder so that it can refuse a larger
      // picture itself.
      limits.maxPixels = static_cast<std::uint64_t>(kThumbnailWidth) * kThumbnailHeight;
      auto png = engine::decodePng(*bytes, &err, limits);
      // The limits are only upper bounds, so a smaller picture such as 435 x 405 decodes and is
      // then refused here: the sprite's rectangle below is fixed at the full size and has to match
      // the pixels.
      if (png && png->width == kThumbnailWidth && png->height == kThumbnailHeight) {
        picture = std::move(*png);
      } else if (png) {
        err = "尺寸为 " + std::to_string(png->width) + " x " + std::to_string(png->height);
      }
    }
    if (picture.empty()) engine::logWarning("存档 " + save->pathName + " 的缩略图无效: " + err);
  }
  if (picture.empty()) picture = engine::Image(kThumbnailWidth, kThumbnailHeight);
  engine::premultiplyAlpha(picture);
  auto sprite =
      engine::Sprite::fromImage(save ? save->pathName : std::string(), std::move(picture));
  sprite->rect = {0, 0, kThumbnailWidth, kThumbnailHeight};
  sprite->pivotX = 0;
  sprite->pivotY = 0;
  return sprite;
}
