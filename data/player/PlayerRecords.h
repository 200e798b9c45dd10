#pragma once
// The records of the player state that the save files carry: the edit record of one part
// slot, the progress of an ad bundle, a character pack and the lock of one chooser tab
// (the shape of a character start template is in JsonSave.h). Each stored record lists
// its fields once, in declaration order, for the record codec (engine/codec/record.h).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/player/JsonSave.h"
#include "data/tables/PartTypes.h"
#include "engine/codec/json.h"
#include "engine/codec/record.h"

// The edit record of one part slot of a save.
struct ModelData {
  static constexpr std::string_view kRecordType = "ModelData";
  float v3X = 0;           // horizontal offset of the layer
  float v3Y = 0;           // vertical offset of the layer
  float rotationZ = 0;     // rotation in the picture plane
  float colorH = 0;        // tint hue
  float colorS = 0;        // tint saturation
  float colorV = 1;        // tint value; (0, 0, 1) is no tint
  std::string spriteName;  // part entry id of the chosen picture, empty when the slot is empty
  std::int32_t spriteIndex = 0;  // position of the entry within its character and slot, -1 empty
  std::int32_t isClose = 0;      // the slot's close flag (canClose of its first entry)
  float normalV3X = 0;           // default horizontal offset
  float normalV3Y = 0;           // default vertical offset
  std::int32_t rotationY = 0;    // mirror (rotation about the vertical axis)

  template <class IO>
  void fields(IO& io) {
    io(v3X, v3Y, rotationZ, colorH, colorS, colorV, spriteName, spriteIndex, isClose, normalV3X,
       normalV3Y, rotationY);
  }
  bool operator==(const ModelData&) const = default;
};

// The progress of one ad bundle.
struct PartsData {
  static constexpr std::string_view kRecordType = "PartsData";
  std::int32_t id = 0;          // adsgroup row id
  std::int32_t advSumTime = 0;  // rewarded ads needed
  std::int32_t advTime = 0;     // rewarded ads watched for it
  std::string parts;            // member part entry ids joined by "&"

  template <class IO>
  void fields(IO& io) {
    io(id, advSumTime, advTime, parts);
  }
  bool operator==(const PartsData&) const = default;
};

// One character pack of the store. A pack made without the tables has shopID -1 and
// every other field zero or absent.
struct ShopData {
  static constexpr std::string_view kRecordType = "ShopData";
  std::int32_t id = 0;       // CharcterType value
  std::int32_t shopID = -1;  // PricingTable row selling the pack, -1 when none
  double dollar = 0;         // price shown
  double points = 0;         // price in points
  std::int32_t titleID = 0;  // LanguageTable ids
  std::int32_t explainID = 0;
  std::optional<std::string> name;
  std::int32_t isLock = 0;               // 1: the pack must be bought
  std::optional<std::string> itemIosID;  // product ids of the price row, absent when none
  std::optional<std::string> itemAndID;

  template <class IO>
  void fields(IO& io) {
    io(id, shopID, dollar, points, titleID, explainID, name, isLock, itemIosID, itemAndID);
  }
  bool operator==(const ShopData&) const = default;
};

// The lock of one chooser tab of one character.
struct TabLockData {
  static constexpr std::string_view kRecordType = "TabLockData";
  PartSpriteType partSpriteType = PartSpriteType::Null;
  std::int32_t lockType = 0;  // 1 locked, 0 open

  template <class IO>
  void fields(IO& io) {
    // The slot is stored by its value; a value that is not a slot makes the record damaged.
    auto value = static_cast<std::int32_t>(partSpriteType);
    io(value);
    if constexpr (IO::kReading) {
      if (value < 0 || value >= kPartSpriteTypeCount) {
        io.fail("TabLockData: slot value " + std::to_string(value) + " out of range");
      } else {
        partSpriteType = static_cast<PartSpriteType>(value);
      }
    }
    io(lockType);
  }
  bool operator==(const TabLockData&) const = default;
};

// Lists of shared records (a save's edit records are the same objects as the store's
// per-slot records): stored as a plain list of records. A null entry is written as a
// default record.
template <class IO, class T>
void RecordSharedList(IO& io, std::vector<std::shared_ptr<T>>& list) {
  if constexpr (IO::kReading) {
    std::uint32_t count = 0;
    if (!io.beginList(count)) return;
    list.clear();
    list.reserve(count < 256 ? count : 256);
    for (std::uint32_t i = 0; i < count; ++i) {
      auto item = std::make_shared<T>();
      if (!io.read(*item)) return;
      list.push_back(std::move(item));
    }
    io.endList();
  } else {
    io.beginList(list.size());
    for (const auto& item : list) {
      if (item) {
        io.write(*item);
      } else {
        io.write(T{});
      }
    }
    io.endList();
  }
}

// A shared record that may be absent.
template <class IO, class T>
void RecordSharedOptional(IO& io, std::shared_ptr<T>& value) {
  if constexpr (IO::kReading) {
    bool present = false;
    if (!io.readPresence(present)) return;
    if (!present) {
      value.reset();
      return;
    }
    auto item = std::make_shared<T>();
    if (io.read(*item)) value = std::move(item);
  } else {
    if (value) {
      io.writePresent();
      io.write(*value);
    } else {
      io.writeAbsent();
    }
  }
}
