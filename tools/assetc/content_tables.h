#pragma once
// The game's database tables read from their CSV sources (data/DB_*.csv and
// data/LocalText.tsv), column by column as the game's loaders read the
// packaged tables, with the source line of every row for messages. Used by
// the map kinds and the content checks.

#include <set>
#include <string>
#include <vector>

#include "tools/assetc/module.h"

namespace assetc {

struct ContentUnit {
  int line = 0;
  std::string name, resName, cardImage, description;
  int uniqID = 0, level = 0;
  int cardKind = 0, armorType = 0, attackType = 0;
  std::vector<std::string> defineWords;  // the raw words of the define columns, for checks
  int troopSize = 0, foodCost = 0, goldCost = 0, trainSeconds = 0;
  // As the table holds them: the checks only compare them, so the game
  // loader's conversions (cells to points, hit points x 1.5) are not repeated.
  float attackRange = 0, minAttackRange = 0, maxHP = 0, moveSpeed = 0;
  int armor = 0, footWidth = 0, footHeight = 0;
  int columns = 0;
};

struct ContentCastle {
  int line = 0;
  std::string name, ccbiName, description;
  int uniqID = 0, level = 0, kindName = 0, castleClass = 0;
  std::string classWord;
  int upgradeGold = 0, upgradeCrystal = 0, upgradeMinutes = 0, warehouse = 0, foodSeconds = 0, foodGain = 0;
  int goldSeconds = 0, goldGain = 0, maxHitPoint = 0, attackMinutes = 0, victoryCrystal = 0;
  int cellWidth = 0, cellHeight = 0;
  std::vector<std::pair<int, int>> trainUnits;  // (required level, id), the non-empty pairs
  int columns = 0;
};

struct ContentItem {
  int line = 0;
  std::string name, image, kind, effect, description, productID;
  int uniqID = 0, level = 0, value = 0, timeValue = 0, goldPrice = 0, crystalPrice = 0;
  float cashPrice = 0;
  int columns = 0;
};

struct ContentReward {
  int line = 0;
  int stageIndex = 0, rewardID = 0;
  std::string rewardType, rewardText;
  int columns = 0;
};

struct ContentEvent {
  int line = 0;
  int eventID = 0;
  std::string command, subject, param, text;
  int columns = 0;
};

struct ContentTables {
  std::string unitFile, castleFile, itemFile, rewardFile, eventFile, localTextFile;
  std::vector<ContentUnit> units;
  std::vector<ContentCastle> castles;
  std::vector<ContentItem> items;
  std::vector<ContentReward> rewards;
  std::vector<ContentEvent> events;
  std::set<std::string> localKeys;  // keys and Korean texts of data/LocalText.tsv

  // Exact (id, level) rows, and the first row of an id as the game's fallback finds it.
  const ContentUnit* unit(int id, int level) const;
  const ContentUnit* firstUnit(int id) const;
  const ContentCastle* castle(int id, int level) const;
  const ContentCastle* firstCastle(int id) const;
  const ContentItem* item(int id, int level) const;
  const ContentItem* firstItem(int id) const;
};

// The relative sources of the tables, so jobs can list them as inputs.
std::vector<std::string> ContentTableSources();

// Reads the tables the `needed` list names (all when empty) from the source
// root. Faults of form (an unreadable or missing file, the game's text rules)
// are reported; false when something was.
bool LoadContentTables(const BuildContext& ctx, ContentTables& out, const std::vector<std::string>& needed = {});

}  // namespace assetc
