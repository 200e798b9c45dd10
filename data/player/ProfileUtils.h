#pragma once
// Small records kept beside the profile: a list wrapper for the JSON utility, and
// records and a component that nothing uses yet.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object.h"

// A saved-creation bar entry (not used by the game).
struct SaveBarData {
  std::string name;
  std::int32_t character = 0;
  std::string spriteStr;
};

// The fields of a part slot's edit record without its mirror, with doubles in place of
// floats (not used by the game). The player state refers to it as
// PlayerManager::ModelDataToJson.
struct ModelDataToJson {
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
};

// A record around a list, so that a list can pass through the JSON utility, which
// wants a record at the top.
template <class T>
struct SerializableList {
  std::vector<T> target;

  SerializableList() = default;
  explicit SerializableList(std::vector<T> list) : target(std::move(list)) {}
  std::vector<T> ToList() const { return target; }
};

// A scene component whose hooks do nothing.
class Memento : public engine::Component {
 public:
  void onCreate() override {}
  void onFrame() override {}
};
