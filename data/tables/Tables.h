#pragma once
// The game's generated data tables, compiled into the program: every table's header.
//
// Each table is a class whose static `list()` is a dictionary from the table's first
// column (a double) to its row record `Class_<table>`, filled on first use by adding
// the rows in table order. The dictionaries enumerate in that order, which the game
// relies on (slot order of a character, positions within a slot, default entries, the
// order of packs and bundles). Rows are never changed after the fill; every reader
// shares them through the const reference. A key that a table does not hold is the
// caller's mistake: look it up with find() or contains() first.
#include "data/tables/AllLevelConfig.h"
#include "data/tables/LanguageTable.h"
#include "data/tables/PricingTable.h"
#include "data/tables/SaveMode.h"
#include "data/tables/ShieldAndLevelConfig.h"
#include "data/tables/ShieldIosIevelConfig.h"
#include "data/tables/Shop.h"
#include "data/tables/adsgroup.h"
#include "data/tables/parts.h"
#include "data/tables/partsunlock.h"
