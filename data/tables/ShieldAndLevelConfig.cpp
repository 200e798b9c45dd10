/*
 * Provides a level table without rows, created on first use.
 */
#include "data/tables/ShieldAndLevelConfig.h"

const ShieldAndLevelConfig::Dictionary& ShieldAndLevelConfig::list() {
  static const Dictionary table;
  return table;
}
