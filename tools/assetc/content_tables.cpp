/*
 * Loads the game's database tables from their text sources into typed rows and offers lookups by
 * id and level. LoadContentTables passes each wanted source through LoadTable, which reads and
 * scans the file and then hands its data rows, wrapped as Row, to a converter such as UnitOf. The
 * converters pick cells by fixed column number. Lookups scan the loaded vectors and return
 * pointers into them, so the tables must stay alive and unchanged while a result is in use.
 */
#include "tools/assetc/content_tables.h"

#include <cstdlib>

#include "battle/field/define_words.h"
#include "tools/assetc/file_io.h"
#include "tools/assetc/text_table.h"

namespace assetc {

namespace {

const char* const kUnitSource = "data/DB_Unit.csv";
const char* const kCastleSource = "data/DB_Castle.csv";
const char* const kItemSource = "data/DB_Item.csv";
const char* const kRewardSource = "data/DB_StageReward.csv";
const char* const kEventSource = "data/DB_Event.csv";
const char* const kLocalTextSource = "data/LocalText.tsv";

// Cells as the game's table queries read them.
class Row {
 public:
  // Keeps a reference, so a Row must not outlive the table line it was made from.
  explicit Row(const TextLine& line) : line_(line) {}
  // A column past the end reads as empty text, so a short row raises no error here and its missing
  // numbers come out as 0.
  std::string text(size_t i) const { return i < line_.cells.size() ? line_.cells[i].text : std::string(); }
  // atoi takes the leading digits and ignores the rest: "12abc" is 12, and text without a number
  // is 0.
  int integer(size_t i) const { return std::atoi(text(i).c_str()); }
  float real(size_t i) const { return static_cast<float>(std::strtod(text(i).c_str(), nullptr)); }
  int define(size_t i) const { return GetDefineInt(text(i).c_str()); }
  int columns() const { return static_cast<int>(line_.cells.size()); }
  int number() const { return line_.number; }
  // A blank line is one empty cell. A line of separators alone has several cells and still counts
  // as data.
  bool empty() const { return line_.cells.size() == 1 && line_.cells[0].text.empty(); }

 private:
  const TextLine& line_;
};

// An empty list asks for all tables. Otherwise the name must match exactly, folder included, as in
// "data/DB_Unit.csv".
bool Wanted(const std::vector<std::string>& needed, const char* source) {
  if (needed.empty()) return true;
  for (const std::string& n : needed)
    if (n == source) return true;
  return false;
}

bool ReadTable(const BuildContext& ctx, const char* source, char separator, std::string& path, TextTable& table) {
  // Set before the read, so the caller has the file name even when reading fails.
  path = ctx.sourcePath(source);
  const auto bytes = readWholeFile(path);
  if (!bytes) {
    ctx.diag->error(path, 0, 0, "cannot read the table source");
    return false;
  }
  return scanTextTable(path, *bytes, separator, *ctx.diag, table);
}

// Data rows: every line after the header that holds anything.
template <typename Fill>
void ForEachDataRow(const TextTable& table, Fill fill) {
  // Index 0 is the header. A table with no lines at all simply yields no rows.
  for (size_t i = 1; i < table.lines.size(); i++) {
    Row row(table.lines[i]);
    if (row.empty()) continue;
    fill(row);
  }
}

// Columns are found by position and the header is never consulted, so inserting one in the source
// means renumbering those after it. The stored cell count lets a reader of the row tell an absent
// cell from a real 0.
ContentUnit UnitOf(const Row& r) {
  ContentUnit u;
  u.line = r.number();
  u.columns = r.columns();
  u.name = r.text(0);
  u.uniqID = r.integer(1);
  u.level = r.integer(2);
  u.resName = r.text(3);
  u.cardImage = r.text(4);
  u.cardKind = r.define(5);
  u.armorType = r.define(8);
  // Columns 5, 8 and 17 are also resolved to numbers in this function; the words of 6, 7, 9 and 26
  // are kept only here.
  u.defineWords = {r.text(5), r.text(6), r.text(7), r.text(8), r.text(9), r.text(17), r.text(26)};
  u.troopSize = r.integer(10);
  u.foodCost = r.integer(12);
  u.goldCost = r.integer(13);
  u.trainSeconds = r.integer(14);
  u.attackType = r.define(17);
  u.attackRange = r.real(22);
  u.minAttackRange = r.real(23);
  u.maxHP = r.real(27);
  u.armor = r.integer(28);
  u.footWidth = r.integer(34);
  u.footHeight = r.integer(35);
  u.moveSpeed = r.real(36);
  u.description = r.text(42);
  return u;
}

ContentCastle CastleOf(const Row& r) {
  ContentCastle c;
  c.line = r.number();
  c.columns = r.columns();
  c.name = r.text(0);
  c.uniqID = r.integer(1);
  c.level = r.integer(2);
  c.ccbiName = r.text(3);
  c.kindName = r.define(4);
  // Column 5 is stored twice, as the written word and as its resolved number.
  c.classWord = r.text(5);
  c.castleClass = r.define(5);
  c.upgradeGold = r.integer(6);
  c.upgradeCrystal = r.integer(7);
  c.upgradeMinutes = r.integer(8);
  c.warehouse = r.integer(9);
  c.foodSeconds = r.integer(10);
  c.foodGain = r.integer(11);
  c.goldSeconds = r.integer(12);
  c.goldGain = r.integer(13);
  c.maxHitPoint = r.integer(14);
  c.attackMinutes = r.integer(15);
  c.victoryCrystal = r.integer(16);
  c.cellWidth = r.integer(17);
  c.cellHeight = r.integer(18);
  // Ten pairs fill columns 21 to 40, right before the description in 41. Pair 3, for example, has
  // its level in 27 and its id in 28.
  for (int pair = 0; pair < 10; pair++) {
    const int level = r.integer(21 + pair * 2);
    const int id = r.integer(22 + pair * 2);
    // Only a pair with both values 0 is dropped. One with a single value set is kept, so an
    // incomplete entry stays visible to whoever reads the list.
    if (level != 0 || id != 0) c.trainUnits.emplace_back(level, id);
  }
  c.description = r.text(41);
  return c;
}

// Column 11 is not read, hence the step from 10 to 12.
ContentItem ItemOf(const Row& r) {
  ContentItem i;
  i.line = r.number();
  i.columns = r.columns();
  i.name = r.text(0);
  i.uniqID = r.integer(1);
  i.level = r.integer(2);
  i.image = r.text(3);
  i.kind = r.text(4);
  i.effect = r.text(5);
  i.value = r.integer(6);
  i.timeValue = r.integer(7);
  i.goldPrice = r.integer(8);
  i.crystalPrice = r.integer(9);
  i.cashPrice = r.real(10);
  i.description = r.text(12);
  i.productID = r.text(13);
  return i;
}

// These rows start with the stage number and have no name column, unlike units, castles and items.
ContentReward RewardOf(const Row& r) {
  ContentReward reward;
  reward.line = r.number();
  reward.columns = r.columns();
  reward.stageIndex = r.integer(0);
  reward.rewardType = r.text(1);
  reward.rewardID = r.integer(2);
  reward.rewardText = r.text(3);
  return reward;
}

ContentEvent EventOf(const Row& r) {
  ContentEvent e;
  e.line = r.number();
  e.columns = r.columns();
  e.eventID = r.integer(0);
  e.command = r.text(1);
  e.subject = r.text(2);
  e.param = r.text(3);
  e.text = r.text(4);
  return e;
}

// Reads `source` when `needed` asks for it and hands each data row to `add`;
// false when the file could not be read or broke the game's text rules.
template <typename Add>
bool LoadTable(const BuildContext& ctx, const std::vector<std::string>& needed, const char* source, char separator,
               std::string& path, Add add) {
  // A table nobody asked for counts as success; its path and rows stay empty.
  if (!Wanted(needed, source)) return true;
  TextTable table;
  if (!ReadTable(ctx, source, separator, path, table)) return false;
  ForEachDataRow(table, add);
  return true;
}

// Linear scan in file order, so the earliest of several matching rows wins. Returns null when none
// matches.
template <typename Row_, typename Pred>
const Row_* FindFirst(const std::vector<Row_>& rows, Pred pred) {
  for (const Row_& row : rows)
    if (pred(row)) return &row;
  return nullptr;
}

}  // namespace

// Wanted compares against these same constants, so entries of this list can be passed on as the
// needed names.
std::vector<std::string> ContentTableSources() {
  return {kUnitSource, kCastleSource, kItemSource, kRewardSource, kEventSource, kLocalTextSource};
}

const ContentUnit* ContentTables::unit(int id, int level) const {
  return FindFirst(units, [&](const ContentUnit& u) { return u.uniqID == id && u.level == level; });
}
// Takes the first row of the id in file order, whatever its level; that need not be the lowest
// level.
const ContentUnit* ContentTables::firstUnit(int id) const {
  return FindFirst(units, [&](const ContentUnit& u) { return u.uniqID == id; });
}
const ContentCastle* ContentTables::castle(int id, int level) const {
  return FindFirst(castles, [&](const ContentCastle& c) { return c.uniqID == id && c.level == level; });
}
const ContentCastle* ContentTables::firstCastle(int id) const {
  return FindFirst(castles, [&](const ContentCastle& c) { return c.uniqID == id; });
}
const ContentItem* ContentTables::item(int id, int level) const {
  return FindFirst(items, [&](const ContentItem& i) { return i.uniqID == id && i.level == level; });
}
const ContentItem* ContentTables::firstItem(int id) const {
  return FindFirst(items, [&](const ContentItem& i) { return i.uniqID == id; });
}

bool LoadContentTables(const BuildContext& ctx, ContentTables& out, const std::vector<std::string>& needed) {
  // Drops earlier contents, so row pointers obtained from this object before the call become
  // invalid.
  out = ContentTables{};
  bool ok = true;
  // The load stands left of && so that it runs even when ok is already false. Swapped, the first
  // bad table would keep the later ones from being read and their faults from being reported.
  ok = LoadTable(ctx, needed, kUnitSource, ',', out.unitFile, [&](const Row& r) { out.units.push_back(UnitOf(r)); }) && ok;
  ok = LoadTable(ctx, needed, kCastleSource, ',', out.castleFile,
                 [&](const Row& r) { out.castles.push_back(CastleOf(r)); }) && ok;
  ok = LoadTable(ctx, needed, kItemSource, ',', out.itemFile, [&](const Row& r) { out.items.push_back(ItemOf(r)); }) && ok;
  ok = LoadTable(ctx, needed, kRewardSource, ',', out.rewardFile,
                 [&](const Row& r) { out.rewards.push_back(RewardOf(r)); }) && ok;
  ok = LoadTable(ctx, needed, kEventSource, ',', out.eventFile,
                 [&](const Row& r) { out.events.push_back(EventOf(r)); }) && ok;
  // The only tab-separated source. Both of its first two columns go into one set, so a text can be
  // looked up by either form, and repeated entries collapse into one.
  ok = LoadTable(ctx, needed, kLocalTextSource, '\t', out.localTextFile, [&](const Row& r) {
         out.localKeys.insert(r.text(0));
         out.localKeys.insert(r.text(1));
       }) && ok;
  return ok;
}

}  // namespace assetc
