#pragma once
// The game's generated data tables, compiled into the program.
//
// Each table is a class whose static `list()` is a dictionary from the table's first
// column (a double) to its row record `Class_<table>`, filled on first use by adding
// the rows in table order. The dictionaries enumerate in that order, which the game
// relies on (slot order of a character, positions within a slot, default entries, the
// order of packs and bundles). Rows are never changed after the fill; every reader
// shares them through the const reference. A key that a table does not hold is the
// caller's mistake: look it up with find() or contains() first.
#include <string>

#include "engine/core/ordered_map.h"

// ---------------------------------------------------------------------------------------
// Part entries: one row per picture that can be put on a model layer.
struct Class_parts {
  double id = 0;         // 1 to 2316 in table order
  double character = 0;  // owning character, a CharcterType value (0: shared)
  double parts = 0;      // part slot, a PartSpriteType value
  std::string modelID;   // part entry id of the picture on the model layer
  std::string cotentID;  // part entry id of the chooser icon and key of the lock tables
  double unlock = 0;    // lock value: 0 free, 1 until an ad is watched, 4 the same while ads are on
  double canColor = 0;  // 1: the slot offers the colour page
  double canMove = 0;   // 1: the slot offers the move page
  double canClose = 0;  // 1: the slot may be emptied and starts empty in a new save
};

class parts {
 public:
  using Dictionary = engine::OrderedMap<double, Class_parts>;
  static const Dictionary& list();
};

// ---------------------------------------------------------------------------------------
// Tab locks: one row per character and slot whose chooser tab may start locked.
struct Class_partsunlock {
  double id = 0;
  double character = 0;  // CharcterType value
  double parts = 0;      // PartSpriteType value
  double unlock = 0;     // 1: the tab starts locked
};

class partsunlock {
 public:
  using Dictionary = engine::OrderedMap<double, Class_partsunlock>;
  static const Dictionary& list();
};

// ---------------------------------------------------------------------------------------
// Character packs of the store, keyed by the pack's CharcterType value.
struct Class_Shop {
  double ID = 0;
  std::string name;
  double points = 0;     // price in points
  double dollar = 0;     // price shown in dollars
  double titleID = 0;    // LanguageTable id of the title
  double explainID = 0;  // LanguageTable id of the description
  double isLock = 0;     // 1: the pack must be bought
};

class Shop {
 public:
  using Dictionary = engine::OrderedMap<double, Class_Shop>;
  static const Dictionary& list();
};

// ---------------------------------------------------------------------------------------
// In-app products.
struct Class_PricingTable {
  double Id = 0;
  std::string Name;
  double Name_EN = 0;
  double Type = 0;
  double Fron = 0;
  double FristDouble = 0;
  double reset = 0;
  double Limit = 0;
  double Rewards = 0;
  double Price = 0;
  double Price_HKD = 0;
  double OriginalPrice = 0;
  double Sale = 0;
  std::string itemIosID;  // product id on the other platform
  std::string itemAndID;  // product id sent to the store on Android
};

class PricingTable {
 public:
  using Dictionary = engine::OrderedMap<double, Class_PricingTable>;
  static const Dictionary& list();
};

// ---------------------------------------------------------------------------------------
// Ad bundles: part entries opened together after a number of rewarded ads.
struct Class_adsgroup {
  double id = 0;
  double advSumTime = 0;  // rewarded ads needed to finish the bundle
  std::string parts;      // member part entry ids joined by "&"
};

class adsgroup {
 public:
  using Dictionary = engine::OrderedMap<double, Class_adsgroup>;
  static const Dictionary& list();
};

// ---------------------------------------------------------------------------------------
// Interface texts, one column per language.
struct Class_LanguageTable {
  double LanguageID = 0;
  std::string CN;
  std::string TW;
  std::string EN;
  std::string VN;
  std::string RU;
  std::string KR;
  std::string DE;
  std::string TH;
  std::string JP;
  std::string ID;

  // The text in the column of a LanguageType value: 1 CN, 3 TW, 4 VN, 5 RU, 6 KR, 7 ID,
  // 8 DE, 9 TH, 10 JP; every other value (EN and the languages without a column) reads EN.
  const std::string& TextInLanguage(int curLanguage) const;
};

class LanguageTable {
 public:
  using Dictionary = engine::OrderedMap<double, Class_LanguageTable>;
  static const Dictionary& list();
};

// ---------------------------------------------------------------------------------------
// Level tables kept as data only; nothing in the game reads them.
struct Class_AllLevelConfig {
  double level = 0;
  double tipType = 0;
  double TitleId = 0;
  double tipID1 = 0;
  double PassId = 0;
};

class AllLevelConfig {
 public:
  using Dictionary = engine::OrderedMap<double, Class_AllLevelConfig>;
  static const Dictionary& list();
};

struct Class_SaveMode {
  double id = 0;
  double mode = 0;
  double time = 0;
};

class SaveMode {
 public:
  using Dictionary = engine::OrderedMap<double, Class_SaveMode>;
  static const Dictionary& list();
};

struct Class_ShieldIosIevelConfig {
  double LevelIDIOS = 0;
};

class ShieldIosIevelConfig {
 public:
  using Dictionary = engine::OrderedMap<double, Class_ShieldIosIevelConfig>;
  static const Dictionary& list();
};

struct Class_ShieldAndLevelConfig {};

class ShieldAndLevelConfig {
 public:
  using Dictionary = engine::OrderedMap<double, Class_ShieldAndLevelConfig>;
  static const Dictionary& list();  // always empty
};
