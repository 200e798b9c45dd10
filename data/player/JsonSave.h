#pragma once
// Character start templates ("Json/<character>"): JSON objects with exactly these keys.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/codec/json.h"

struct JsonModelData {
  double v3X = 0;
  double v3Y = 0;
  double rotationZ = 0;
  double colorH = 0;
  double colorS = 0;
  double colorV = 0;
  std::string spriteName;
  std::int32_t spriteIndex = 0;
  std::int32_t isClose = 0;
  double normalV3X = 0;
  double normalV3Y = 0;
  std::int32_t rotationY = 0;
};

struct JsonSave {
  std::vector<JsonModelData> jsonmodelDataList;
  std::vector<std::string> modelDataTypeList;  // PartSpriteType member names, parallel
  std::string smallStr;
  std::string bigStr;

  // The template of a parsed JSON text; nothing (with *err) when it is not an object of
  // this shape: wrong value types, or lists of different lengths.
  static std::optional<JsonSave> FromJson(const engine::Json& json, std::string* err = nullptr);
};
