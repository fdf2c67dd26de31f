/*
 * Cross-checks the loaded content tables against each other, the world map and the set of stage
 * fields, and reports rows the game would drop, cut short or get stuck on. A Checker runs one pass
 * per table, then the stage field and translation passes, and each pass goes on after a fault so
 * that a single run gathers them. Within a table, rows are first checked one by one, and rules
 * that span rows, such as complete level ranges, follow in later loops. Success means that the run
 * added no errors; warnings do not count.
 */
#include "tools/assetc/validate_content.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "battle/field/define_words.h"
#include "tools/assetc/local_text_check.h"
#include "world/castle_db.h"

namespace assetc {

namespace {

// The column counts are compared for equality with each row by width(), so a column added to a
// table needs its number changed here as well.
constexpr int kUnitColumns = 43;
constexpr int kCastleColumns = 42;
constexpr int kItemColumns = 14;
constexpr int kRewardColumns = 4;
constexpr int kEventColumns = 5;
constexpr size_t kUnitRows = 256, kCastleRows = 200, kItemRows = 256, kRewardRows = 200, kEventRows = 1024;
// The level ranges units() demands: spells, and troops with ids below 100, need rows for levels 1
// to 6, while troops from id 100 up need levels 1 to 4.
constexpr int kMaxResearchLevel = 6;
constexpr int kEnemyLevels = 4;

// The words each define column may hold (column of DB_Unit, in the order kept
// in ContentUnit::defineWords).
const std::vector<std::vector<std::string>> kUnitWords = {
    {"card_unit", "card_build", "card_spell", "card_king"},
    {"none", "bright", "vival", "free", "cash"},
    {"infantry", "cavaly", "siege", "dragon", "defense", "spell", "build"},
    {"light", "heavy", "missile", "spearman", "magic", "tower", "wall", "wallside", "gate", "base", "tree", "water"},
    {"land", "sky", "all"},
    {"sword", "spear", "javelin", "arrow", "arrow2", "ballista", "product", "cannon", "fire", "magic", "heal", "rest"},
    {"none", "bright", "vival", "free", "cash", "stage", "product", "build"},
};
// Runs parallel to kUnitWords and to ContentUnit::defineWords: entry i of each belongs to the same
// column. units() indexes this array without a check of its own, so a new word list needs its
// label here too.
const char* const kUnitWordColumns[] = {"cardKind (5)", "flagMode (6)", "unitClass (7)", "armorType (8)",
                                        "moveLayer (9)", "attackType (17)", "column 26"};
// Words are compared letter by letter, so a spelling such as "villiage" is part of the data
// format; changing it here alone would refuse the tables that use it.
const std::vector<std::string> kCastleClassWords = {"none", "tower", "wall", "wallside", "gate", "base",
                                                    "tree", "water", "castle", "farm", "villiage", "camp",
                                                    "fortress", "city", "factory", "laboratory", "nest"};

// The same effect can be valid for one kind and refused for another: "add_cristal" passes for item
// and cash but not for passive. A kind with no entry here is reported as unknown.
const std::map<std::string, std::vector<std::string>> kEffectsByKind = {
    {"item", {"add food", "add full food", "add_gold", "add millitary", "increase military", "add_cristal",
              "add_time", "revival all"}},
    {"cash", {"add_gold", "increase military", "add_cristal", "revival all"}},
    {"passive", {"upgrade item", "add hp max", "add attack", "add intelligent", "add millitary"}},
    {"active", {"magic", "add_soldier", "add_allsoldier", "add food"}},
    {"instantly", {"add food", "add max food", "ai attack", "ai defense"}},
    {"free", {"tapjoy"}},
};

// Key names a tutorial step may point at or press.
const std::vector<std::string> kPlayKeys = {"KEY_TRAIN", "KEY_FINISH", "KEY_BACK", "KEY_BATTLE",
                                            "KEY_PLAY",  "KEY_TROOPFIELD", "KEY_NEXT"};
// Used for "press" steps, while kPlayKeys serves "select button". The lists differ: KEY_TRAIN can
// be selected but not pressed, and KEY_BACK and KEY_NEXT are in both.
const std::vector<std::string> kButtonNames = {
    "KEY_BACK", "KEY_NEXT", "KEY_PREV", "KEY_YES", "KEY_NO", "KEY_OK", "KEY_SHOP", "KEY_TROOP", "KEY_OPTION",
    "KEY_CASH_SHOP", "KEY_RANK", "KEY_AGREE", "KEY_PLUS_FOOD", "KEY_PLUS_GOLD", "KEY_PLUS_CRISTAL",
    "KEY_PLUS_MILLITARY", "KEY_NORMAL", "KEY_ATTACK", "KEY_DEFENSE", "KEY_ALL_ATTACK", "KEY_ALL_FORMATION",
    "KEY_SELECT_TROOP", "KEY_ADD_TROOP", "KEY_ADD_TROOP_CLOSE", "KEY_KING", "KEY_VOK", "KEY_VOK_LOGOUT",
    "KEY_FACEBOOK_ILIKE"};

bool Contains(const std::vector<std::string>& list, const std::string& word) {
  return std::find(list.begin(), list.end(), word) != list.end();
}

// How many numbers the screens format an item's description with: the skill
// shop gives "add_soldier" its value and a passive its current and next
// values, the magic research screen gives a study its linked item's value;
// every other screen shows the description as it is.
size_t DescriptionNumbers(const ContentItem& i) {
  // The effect is tested before the kind, so a passive "upgrade item" gets one number and not the
  // two of other passives.
  if (i.effect == "add_soldier" || i.effect == "upgrade item") return 1;
  if (i.kind == "passive") return 2;
  return 0;
}

// Accepts an optional minus sign and digits; an empty text, a lone "-" and "+5" fail. Callers test
// this before std::atoi, which would quietly turn a word into 0.
bool IsInteger(const std::string& text) {
  if (text.empty()) return false;
  size_t i = text[0] == '-' ? 1 : 0;
  return i < text.size() && text.find_first_not_of("0123456789", i) == std::string::npos;
}

// Meant for one run per instance: `reported_` is not cleared, so a second run would leave out
// missing translations already named.
class Checker {
 public:
  Checker(const ContentTables& t, const WorldMapSource& m, const std::set<int>& fields, Diagnostics& d)
      : t_(t), map_(m), fields_(fields), diag_(d) {}

  bool run() {
    // The diagnostics may already hold errors from earlier work, so only the growth of the count
    // decides the result.
    const int before = diag_.errorCount();
    units();
    castles();
    items();
    rewards();
    events();
    stageFields();
    translations();
    return diag_.errorCount() == before;
  }

 private:
  void error(const std::string& file, int line, const std::string& what) { diag_.error(file, line, 0, what); }

  // The limit counts bytes, not characters: sixteen characters of three UTF-8 bytes each make 48
  // and break a limit of 47.
  void text(const std::string& file, int line, const std::string& what, const std::string& value, size_t limit,
            bool required) {
    if (required && value.empty()) error(file, line, what + " is empty");
    if (value.size() > limit)
      error(file, line, what + " has " + std::to_string(value.size()) + " bytes; the game keeps " + std::to_string(limit));
  }

  // The game's loaders keep the first `limit` rows of a table.
  void rowCount(const std::string& file, size_t rows, size_t limit, const char* what) {
    if (rows > limit)
      error(file, 0, "more than " + std::to_string(limit) + " " + what + " rows; the game loads the first " +
                         std::to_string(limit));
  }

  // A row of another width had a comma in a text: every later cell is off by one.
  bool width(const std::string& file, int line, int columns, int expected, const char* what) {
    // On false the callers skip the rest of the row's checks, because shifted cells would set off
    // a string of misleading errors.
    if (columns == expected) return true;
    error(file, line, "the row has " + std::to_string(columns) + " fields; " + what + " rows have " +
                          std::to_string(expected) + " (a comma inside a text splits the cell)");
    return false;
  }

  // Of two rows with one id and level the game only ever finds the first.
  void unique(std::set<std::pair<int, int>>& seen, const std::string& file, int line, const char* what, int id,
              int level) {
    // insert() reports whether the pair was new, so the first row passes and each repeat is
    // reported at its own line. The caller owns the set, one per table, so equal ids in different
    // tables do not clash.
    if (!seen.insert({id, level}).second)
      error(file, line, std::string(what) + " " + std::to_string(id) + " level " + std::to_string(level) + " appears twice");
  }

  // Stops at the first gap: with rows for levels 1, 2 and 4 and a range of 1 to 6, only level 3 is
  // reported, and 5 and 6 show up once it is filled. `unit` chooses between the unit and the
  // castle table.
  void levels(const std::string& file, int line, const std::string& what, int id, int from, int to, bool unit) {
    for (int level = from; level <= to; level++) {
      const bool found = unit ? t_.unit(id, level) != nullptr : t_.castle(id, level) != nullptr;
      if (!found) {
        error(file, line, what + " " + std::to_string(id) + " has no level " + std::to_string(level) +
                              " row (the game asks for levels " + std::to_string(from) + " to " + std::to_string(to) +
                              " and would fall back to the first row)");
        return;
      }
    }
  }

  void units() {
    const std::string& f = t_.unitFile;
    rowCount(f, t_.units.size(), kUnitRows, "unit");
    std::set<std::pair<int, int>> seen;
    for (const ContentUnit& u : t_.units) {
      if (!width(f, u.line, u.columns, kUnitColumns, "unit")) continue;
      if (u.uniqID <= 0) error(f, u.line, "unit type ids start at 1");
      unique(seen, f, u.line, "unit", u.uniqID, u.level);
      text(f, u.line, "the name", u.name, 47, true);
      text(f, u.line, "resName", u.resName, 47, true);
      text(f, u.line, "cardImage", u.cardImage, 47, false);
      text(f, u.line, "the description", u.description, 255, false);
      // The second bound covers a row that brings fewer define words than there are lists.
      for (size_t i = 0; i < kUnitWords.size() && i < u.defineWords.size(); i++) {
        if (!Contains(kUnitWords[i], u.defineWords[i]))
          error(f, u.line, std::string(kUnitWordColumns[i]) + ": \"" + u.defineWords[i] + "\" is not a define word of that column");
      }
      if (u.footWidth < 1) error(f, u.line, "footWidth must be 1 or more (it is the troop's formation width)");
      if (u.minAttackRange > u.attackRange) error(f, u.line, "minAttackRange is beyond attackRange: the troop never stops");
      // Only building cards are exempt here, so spells need a troopSize too; the speed and hit
      // point rule below covers just units and kings.
      if (u.cardKind != CARD_BUILD && u.troopSize < 1) error(f, u.line, "troopSize must be 1 or more");
      if ((u.cardKind == CARD_UNIT || u.cardKind == CARD_KING) && (u.moveSpeed <= 0 || u.maxHP <= 0))
        error(f, u.line, "a troop needs moveSpeed and maxHP above 0");
    }
    // These ids must exist in at least one row; which levels they need is settled by the loop that
    // follows.
    required(1, "the player's basic soldier");
    required(101, "the enemy's basic soldier");
    required(110, "the enemy's special wave soldier");
    required(201, "the skill shop's figures");
    required(204, "the player's camp");
    // Every level the game can ask for has its own row.
    std::set<int> checked;
    for (const ContentUnit& u : t_.units) {
      // Each id is handled once, at its first row in the table, and that row's cardKind decides
      // which range applies to all its levels.
      if (!checked.insert(u.uniqID).second) continue;
      const ContentUnit* first = t_.firstUnit(u.uniqID);
      // The order of the branches sets the range: unit 1 needs levels 1 to 6, unit 101 levels 1 to
      // 4, and a building as many as the highest castle level. Base buildings are left out because
      // castles() asks for them kind by kind.
      if (u.cardKind == CARD_SPELL) levels(f, first->line, "spell", u.uniqID, 1, kMaxResearchLevel, true);
      else if ((u.cardKind == CARD_UNIT || u.cardKind == CARD_KING) && u.uniqID < 100)
        levels(f, first->line, "unit", u.uniqID, 1, kMaxResearchLevel, true);
      else if (u.cardKind == CARD_UNIT || u.cardKind == CARD_KING)
        levels(f, first->line, "enemy unit", u.uniqID, 1, kEnemyLevels, true);
      else if (u.cardKind == CARD_BUILD && u.armorType != ARMOR_BASE)
        levels(f, first->line, "building", u.uniqID, 1, maxCastleLevel(), true);
    }
  }

  void required(int id, const char* role) {
    if (!t_.firstUnit(id))
      error(t_.unitFile, 0, "unit type " + std::to_string(id) + " (" + role + ") is missing");
  }

  // Starts at 1, so buildings need a level 1 row even when the castle table has no territories. If
  // the highest territory level is 5, each building outside the base class needs levels 1 to 5.
  int maxCastleLevel() const {
    int top = 1;
    for (const ContentCastle& c : t_.castles) top = std::max(top, c.level);
    return top;
  }

  // Level 0 marks an object placed on a stage field; rows from level 1 up are territories, whose
  // names and descriptions the player sees.
  bool isTerritoryKind(const ContentCastle& c) const { return c.level >= 1; }

  void castles() {
    const std::string& f = t_.castleFile;
    rowCount(f, t_.castles.size(), kCastleRows, "castle");
    std::set<std::pair<int, int>> seen;
    for (const ContentCastle& c : t_.castles) {
      if (!width(f, c.line, c.columns, kCastleColumns, "castle")) continue;
      unique(seen, f, c.line, "castle", c.uniqID, c.level);
      text(f, c.line, "the name", c.name, 47, true);
      text(f, c.line, "ccbiName", c.ccbiName, 47, true);
      text(f, c.line, "the description", c.description, 127, false);
      if (!Contains(kCastleClassWords, c.classWord))
        error(f, c.line, "castleClass (5): \"" + c.classWord + "\" is not a castle class word");
      if (c.level == 0) {
        // Level 0 rows get only the object rules, and the `continue` below keeps them away from
        // the hit point and training checks for territories.
        if (c.cellWidth < 1 || c.cellHeight < 1) error(f, c.line, "a stage-field object covers at least 1 x 1 cells");
        if (c.castleClass == CASTLE_CLASS_GATE) {
          // The gate's castle id doubles as a unit id, so a gate object 1200 would need a unit
          // 1200 that is a building card with gate armour.
          const ContentUnit* gate = t_.firstUnit(c.uniqID);
          if (!gate || gate->cardKind != CARD_BUILD || gate->armorType != ARMOR_GATE)
            error(f, c.line, "a gate object spawns the gate unit of the same id, which DB_Unit.csv lacks");
        }
        continue;
      }
      if (c.maxHitPoint <= 0) error(f, c.line, "a territory needs maxHitPoint above 0");
      for (const auto& [level, id] : c.trainUnits) {
        if (level < 1) error(f, c.line, "a training list entry needs a required level of 1 or more");
        // Units are looked up first, so an id that exists as a unit is accepted for any castle
        // class and the item rules below are not applied to it.
        if (t_.firstUnit(id)) continue;
        // Magic research and market lists name items; anything else names units.
        const ContentItem* item = t_.firstItem(id);
        const bool research = c.castleClass == CASTLE_CLASS_LABORATORY || c.castleClass == CASTLE_CLASS_TOWER;
        // Items may be listed only by cities, laboratories and towers. An item named by any other
        // class gets the same message as an id found nowhere.
        if (!item || (c.castleClass != CASTLE_CLASS_CITY && !research)) {
          error(f, c.line, "the training list names " + std::to_string(id) + ", which no table has");
        } else if (research && (item->effect != "upgrade item" || id < 50 || id > 149)) {
          // Both ends count: 50 and 149 are accepted, 49 and 150 are not.
          error(f, c.line, "magic research lists \"upgrade item\"s of ids 50 to 149 (the screen's icons); " +
                               std::to_string(id) + " is not one");
        } else if (c.castleClass == CASTLE_CLASS_CITY && item->effect != "add_gold" && item->effect != "add food") {
          error(f, c.line, "a market lists trades that add gold or food; " + std::to_string(id) + " does neither");
        }
      }
    }
    // Kinds: levels 1..n, the last one final, a base unit per level.
    std::set<int> kinds;
    // The set gathers each territory kind once, however many level rows it has, so the checks
    // below run once per kind.
    for (const ContentCastle& c : t_.castles)
      if (c.level >= 1) kinds.insert(c.uniqID);
    for (int kind : kinds) {
      int top = 0;
      for (const ContentCastle& c : t_.castles)
        if (c.uniqID == kind) top = std::max(top, c.level);
      const ContentCastle* first = t_.firstCastle(kind);
      levels(f, first->line, "territory kind", kind, 1, top, false);
      for (int level = 1; level <= top; level++) {
        const ContentCastle* row = t_.castle(kind, level);
        // A missing level has already been reported by levels() above, so it is only stepped over
        // here.
        if (!row) continue;
        // With levels 1 to 3, levels 1 and 2 need upgradeMinutes above 0 and level 3 must not have
        // any; adding a level 4 therefore means giving level 3 its minutes too.
        if (level < top && row->upgradeMinutes <= 0)
          error(f, row->line, "level " + std::to_string(level) + " is not the last, so it needs upgradeMinutes above 0");
        if (level == top && row->upgradeMinutes > 0)
          error(f, row->line, "the last level must have upgradeMinutes 0 (the game offers no further development)");
        // Base units are tied to castle kinds by number: kind 3 at level 2 needs unit 203 at level
        // 2 with base armour.
        const ContentUnit* base = t_.unit(200 + kind, level);
        if (!base || base->armorType != ARMOR_BASE)
          error(t_.unitFile, 0, "territory kind " + std::to_string(kind) + " level " + std::to_string(level) +
                                    " needs its base unit " + std::to_string(200 + kind) + " (armour \"base\") at that level");
      }
    }
  }

  void items() {
    const std::string& f = t_.itemFile;
    rowCount(f, t_.items.size(), kItemRows, "item");
    std::set<std::pair<int, int>> seen;
    for (const ContentItem& i : t_.items) {
      if (!width(f, i.line, i.columns, kItemColumns, "item")) continue;
      unique(seen, f, i.line, "item", i.uniqID, i.level);
      text(f, i.line, "the name", i.name, 47, true);
      text(f, i.line, "the image", i.image, 47, true);
      text(f, i.line, "the description", i.description, 511, false);
      text(f, i.line, "the product id", i.productID, 127, false);
      // The size test comes first because a name shorter than four bytes would make size() - 4
      // wrap around and compare() throw.
      if (i.image.size() < 4 || i.image.compare(i.image.size() - 4, 4, ".png") != 0)
        error(f, i.line, "the image must be a .png name (its grey variant is <name>_gray.png)");
      const auto effects = kEffectsByKind.find(i.kind);
      if (effects == kEffectsByKind.end()) {
        error(f, i.line, "kind \"" + i.kind + "\" is not item, cash, passive, active, instantly or free");
        // Without a known kind there is no effect list to judge by, so the rest of the row's
        // checks are skipped.
        continue;
      }
      if (!Contains(effects->second, i.effect)) error(f, i.line, "effect \"" + i.effect + "\" does nothing for kind " + i.kind);
      if (i.effect == "magic") {
        // For a "magic" item the value is a unit id, not an amount, and it must lead to a spell
        // card.
        const ContentUnit* spell = t_.firstUnit(i.value);
        if (!spell || spell->cardKind != CARD_SPELL)
          error(f, i.line, "a magic item's value names its spell unit; " + std::to_string(i.value) + " is no spell");
      }
      if (i.effect == "upgrade item" && !t_.firstItem(i.value))
        error(f, i.line, "an upgrade item's value names the item it upgrades; " + std::to_string(i.value) + " is none");
      if (i.kind == "cash" && (i.cashPrice <= 0 || i.productID.empty()))
        error(f, i.line, "a cash item needs a cash price and the store's product id");
      const std::string numbers = placeholderSequence(i.description);
      const size_t given = DescriptionNumbers(i);
      // Using fewer numbers than the screen supplies is fine; asking for more, or for anything but
      // %d, is not. A passive may use two, so "dd" passes and "ddd" fails, while a plain "item"
      // row may use none.
      if (numbers.size() > given || numbers.find_first_not_of('d') != std::string::npos)
        error(f, i.line, "the description asks for \"" + numbers + "\" but its screen fills in " +
                             std::to_string(given) + " number(s) (%d)");
    }
    // Passive items: one row per level from 0, the last one without a price.
    std::set<int> passives;
    // Passive ids are collected first because their levels form a chain that cannot be judged from
    // one row.
    for (const ContentItem& i : t_.items)
      if (i.kind == "passive") passives.insert(i.uniqID);
    for (int id : passives) {
      int top = -1;
      for (const ContentItem& i : t_.items)
        if (i.uniqID == id) top = std::max(top, i.level);
      // Levels start at 0 here, unlike those of units and castles. After a gap the loop goes on,
      // so each missing level of the item is reported.
      for (int level = 0; level <= top; level++) {
        const ContentItem* row = t_.item(id, level);
        if (!row) {
          error(f, t_.firstItem(id)->line, "passive item " + std::to_string(id) + " lacks its level " + std::to_string(level) + " row");
          continue;
        }
        // Either currency is enough; a level counts as unpriced only when neither price is above
        // 0.
        const bool priced = row->goldPrice > 0 || row->crystalPrice > 0;
        const bool research = row->effect == "upgrade item";
        if (!research && level == top && priced)
          error(f, row->line, "the last level of a passive item must have no price (it is the top level)");
        // An "upgrade item" needs a price on each level, the last included. Another passive with
        // levels 0 to 3 needs one on 0, 1 and 2, and level 3 must have none.
        if ((research || level < top) && !priced) error(f, row->line, "this level needs a gold or crystal price");
      }
    }
    // Each call names the ids a screen offers and the effects it can handle; an empty effect list
    // asks only that the items exist.
    offered({30, 31, 32}, "the food shop", {"add food"});
    offered({15, 16, 17}, "the military shop", {"add millitary"});
    offered({1, 2, 3, 4, 5, 6, 7, 8, 9, 100, 101, 102}, "the treasure shop", {});
    offered({110, 111, 112, 120, 121, 122}, "the city market", {"add_gold", "add food"});
    offered({90, 91, 92}, "the defeat screen", {"revival all"});
    offered({10}, "the time-out screen", {"add_time"});
    offered({20}, "the skill shop", {});
    offered({22}, "the leadership upgrade", {"add millitary"});
    // Repeats the ids of the city market call above, so the two lists must be changed together. An
    // id without a row was reported there, which is why `row` is merely tested here.
    for (int id : {110, 111, 112, 120, 121, 122}) {
      const ContentItem* row = t_.firstItem(id);
      if (row && (row->goldPrice <= 0 || row->timeValue <= 0))
        error(f, row->line, "a market activity needs a gold price and minutes");
    }
  }

  // Looks only at the row firstItem() returns for each id; the effects of an item's other levels
  // are not compared with the screen's list.
  void offered(std::initializer_list<int> ids, const char* where, std::initializer_list<const char*> effects) {
    for (int id : ids) {
      const ContentItem* row = t_.firstItem(id);
      if (!row) {
        error(t_.itemFile, 0, std::string(where) + " offers item " + std::to_string(id) + ", which is missing");
        continue;
      }
      if (effects.size() == 0) continue;
      bool ok = false;
      // The comparison is by text, not by pointer, and one match is enough.
      for (const char* e : effects) ok = ok || row->effect == e;
      if (!ok) error(t_.itemFile, row->line, std::string(where) + " expects another effect for item " + std::to_string(id));
    }
  }

  void rewards() {
    const std::string& f = t_.rewardFile;
    rowCount(f, t_.rewards.size(), kRewardRows, "reward");
    std::set<int> seen;
    for (const ContentReward& r : t_.rewards) {
      if (!width(f, r.line, r.columns, kRewardColumns, "reward")) continue;
      if (!map_.territory(r.stageIndex))
        error(f, r.line, "stage " + std::to_string(r.stageIndex) + " is not a territory of the world map");
      // Only the first reward of a stage is given, so any later row for that stage is reported at
      // its own line.
      if (!seen.insert(r.stageIndex).second) error(f, r.line, "a second reward for stage " + std::to_string(r.stageIndex) + " is never given");
      text(f, r.line, "the reward text", r.rewardText, 127, false);
      if (r.rewardType == "unit") {
        // A unit reward must be a unit or king card with an id below 100, the range treated as the
        // player's roster throughout these checks.
        const ContentUnit* u = t_.firstUnit(r.rewardID);
        if (!u || (u->cardKind != CARD_UNIT && u->cardKind != CARD_KING) || r.rewardID >= 100)
          error(f, r.line, "reward unit " + std::to_string(r.rewardID) + " is not a card of the player's roster");
      } else if (r.rewardType == "item") {
        if (!t_.firstItem(r.rewardID)) error(f, r.line, "reward item " + std::to_string(r.rewardID) + " is not in DB_Item.csv");
      } else {
        error(f, r.line, "the reward type is \"unit\" or \"item\"");
      }
    }
  }

  void events() {
    const std::string& f = t_.eventFile;
    rowCount(f, t_.events.size(), kEventRows, "event");
    // Groups rows by event number and keeps their table order within each event, even if they are
    // not adjacent. The pointers refer into t_.events, which this class holds as const.
    std::map<int, std::vector<const ContentEvent*>> scripts;
    for (const ContentEvent& e : t_.events) {
      // A row of the wrong width is also left out of its script, so a broken "start" row brings a
      // second error about the event's beginning.
      if (!width(f, e.line, e.columns, kEventColumns, "event")) continue;
      if (e.eventID < 1 || e.eventID > 1023) error(f, e.line, "event numbers run from 1 to 1023");
      text(f, e.line, "the command", e.command, 47, true);
      text(f, e.line, "the subject", e.subject, 47, false);
      text(f, e.line, "the parameter", e.param, 47, false);
      text(f, e.line, "the text", e.text, 1023, false);
      scripts[e.eventID].push_back(&e);
      step(e);
    }
    for (const auto& [id, rows] : scripts) {
      // front() is valid because a script is created only when a row is added to it.
      if (rows.front()->command != "start") error(f, rows.front()->line, "an event begins with its \"start\" row");
      int starts = 0;
      bool finished = false;
      for (const ContentEvent* e : rows) {
        // Adds 1 for each "start" row. The first-row test above and this count together allow
        // exactly one, at the top.
        starts += e->command == "start";
        finished = finished || (e->command == "finish" && e->subject == "end");
      }
      if (starts != 1) error(f, rows.front()->line, "event " + std::to_string(id) + " needs exactly one \"start\" row");
      // Only a warning, so an event without a "finish end" row does not make the validation fail.
      if (!finished)
        diag_.warning(f, rows.back()->line, 0, "event " + std::to_string(id) + " never records itself; it starts again every time");
    }
  }

  // Judges one row by itself: the command decides what subject, parameter and text must hold.
  // Rules that need the whole script, such as the single start row, are left to events().
  void step(const ContentEvent& e) {
    const std::string& f = t_.eventFile;
    const std::string& c = e.command;
    if (c == "start") {
      if (e.subject != "worldmap" && e.subject != "stage" && e.subject != "stage play")
        error(f, e.line, "an event starts on \"worldmap\", \"stage\" or \"stage play\"");
      // The integer test guards the atoi calls in the next branch. There 0 passes as "any stage",
      // and only numbers above 0 are looked up on the world map.
      if (!IsInteger(e.param)) error(f, e.line, "the start parameter is a stage index (0 for any)");
      else if (std::atoi(e.param.c_str()) > 0 && !map_.territory(std::atoi(e.param.c_str())))
        error(f, e.line, "stage " + e.param + " is not a territory of the world map");
    } else if (c == "talk") {
      if (e.subject.empty()) error(f, e.line, "a talk names its scene (ccbi/talk_<subject>.ccbi)");
      if (e.text.empty()) error(f, e.line, "a talk needs its text");
    } else if (c == "ccbi") {
      if (e.subject.empty()) error(f, e.line, "a ccbi step names its scene file");
    } else if (c == "select") {
      if (e.subject == "castle") {
        // There is no "any" here: the number itself, 0 included, must be the index of a territory.
        if (!IsInteger(e.param) || !map_.territory(std::atoi(e.param.c_str())))
          error(f, e.line, "select castle needs the stage index of a territory");
      } else if (e.subject == "button") {
        if (!Contains(kPlayKeys, e.param))
          error(f, e.line, "select button takes one of KEY_TRAIN, KEY_FINISH, KEY_BACK, KEY_BATTLE, KEY_PLAY, KEY_TROOPFIELD, KEY_NEXT");
      } else if (e.subject == "list") {
        // The number is the button's id less 1000, so a parameter of 5 waits for button 1005.
        if (!IsInteger(e.param)) error(f, e.line, "select list takes a number n (it waits for the button n + 1000)");
      } else if (e.subject == "unitlist") {
        error(f, e.line, "select unitlist has no end: the script would wait forever; use select list with the unit id");
      } else {
        error(f, e.line, "select takes castle, button or list");
      }
    } else if (c == "press") {
      if (e.subject != "button" || !Contains(kButtonNames, e.param))
        error(f, e.line, "press takes \"button\" and a key name the game knows");
    } else if (c == "finish") {
      // Only "finish end" is checked, because its number is what gets recorded; other finish
      // subjects pass as they are.
      if (e.subject == "end" && !IsInteger(e.param)) error(f, e.line, "finish end records a number");
    } else if (c != "pause" && c != "resume") {
      // "pause" and "resume" are accepted without a look at their other cells; any command not
      // handled by now is unknown.
      error(f, e.line, "\"" + c + "\" is not an event command");
    }
  }

  void stageFields() {
    // Works in one direction: each territory needs a field, but a field whose number belongs to no
    // territory is not reported here.
    for (const WorldTerritory& territory : map_.territories) {
      if (!fields_.count(territory.stage))
        error(map_.file, territory.line, "territory " + std::to_string(territory.stage) +
                                             " has no stage field (data/map/stagefield/" +
                                             std::to_string(territory.stage) + ".json)");
    }
  }

  void translated(const std::string& file, int line, const std::string& value) {
    // The shown text itself is the lookup key, so it must match a LocalText row exactly. The
    // insert comes last and runs only for texts that are missing, so `reported_` holds nothing
    // else.
    if (value.empty() || t_.localKeys.count(value) || !reported_.insert(value).second) return;
    error(file, line, "\"" + value + "\" is shown to the player but has no row in data/LocalText.tsv");
  }

  // Covers only texts treated as visible to the player. Troops from id 100 up and level 0 castle
  // objects are skipped, spells need just their name, and of the events only "talk" rows count.
  void translations() {
    for (const ContentUnit& u : t_.units) {
      if (u.cardKind == CARD_SPELL) translated(t_.unitFile, u.line, u.name);
      if ((u.cardKind == CARD_UNIT || u.cardKind == CARD_KING) && u.uniqID < 100) {
        translated(t_.unitFile, u.line, u.name);
        translated(t_.unitFile, u.line, u.description);
      }
    }
    for (const ContentCastle& c : t_.castles) {
      if (!isTerritoryKind(c)) continue;
      translated(t_.castleFile, c.line, c.name);
      translated(t_.castleFile, c.line, c.description);
    }
    for (const ContentItem& i : t_.items) {
      translated(t_.itemFile, i.line, i.name);
      translated(t_.itemFile, i.line, i.description);
    }
    for (const ContentEvent& e : t_.events)
      if (e.command == "talk") translated(t_.eventFile, e.line, e.text);
  }

  // The tables, map, field set and diagnostics are held by reference, so they must outlive the
  // checker.
  const ContentTables& t_;
  const WorldMapSource& map_;
  const std::set<int>& fields_;
  Diagnostics& diag_;
  std::set<std::string> reported_;  // each missing text once, at its first row
};

}  // namespace

bool ValidateContent(const ContentTables& tables, const WorldMapSource& map, const std::set<int>& stageFields,
                     Diagnostics& diag) {
  // A fresh checker per call starts with an empty `reported_`, so each validation names its
  // missing texts anew.
  Checker checker(tables, map, stageFields, diag);
  return checker.run();
}

}  // namespace assetc
