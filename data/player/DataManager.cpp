/*
 * Holds the one shared profile object and formats its version label.
 */
#include "data/player/DataManager.h"

DataManager& DataManager::Instance() {
  static DataManager instance;
  return instance;
}

// Uses the profile's ver, not this class's own field of that name; the defaults give "F-0".
std::string DataManager::GetVer() const { return "F-" + playerData.ver; }
