/*
 * Gathers every distinct art file name that the loaded tables and readable stage fields imply,
 * then prints the names by category as Markdown bullets. Unit and castle rows come from tables
 * already in memory, so both must be loaded and the asset root set beforehand. Items, events and
 * stage fields are read here, and any that can't be read just add no names. Sets remove repeats,
 * such as one picture shared by several levels of a unit.
 */
#include "tools/balance/asset_names.h"

#include <map>
#include <set>
#include <string>

#include "battle/field/unit_db.h"
#include "engine/file_utils.h"
#include "framework/scramble.h"
#include "framework/table.h"
#include "tools/assetc/stage_field_file.h"
#include "world/castle_db.h"

namespace {


void PrintGroup(std::ostream& out, const char* title, const std::set<std::string>& names) {
    out << "- " << title << " (" << names.size() << "): ";
    bool first = true;
    for (const std::string& name : names) {
        out << (first ? "" : ", ") << "`" << name << "`";
        first = false;
    }
    out << "\n";
}

}  // namespace

void PrintAssetNames(std::ostream& out) {
    std::set<std::string> soldiers, missiles, buildings, spells, infoPictures, cards, castles, objects, items,
        backgrounds;
    for (const _UNITDB& row : stUnitDB) {
        if (row.name[0] == '\0') continue;
        const std::string res = row.resName;
        // Spells and buildings leave the loop early, so the missile, info picture and card rules
        // below apply only to the remaining kinds.
        if (row.cardKind == CARD_SPELL) {
            spells.insert(res + ".ccbi");
            continue;
        }
        if (row.cardKind == CARD_BUILD) {
            // Bases are drawn with their territory's scene.
            if (row.armorType != ARMOR_BASE) buildings.insert("ccbi_build/" + res + ".ccbi");
            continue;
        }
        soldiers.insert("ccbi_unit/" + res + ".ccbi");
        if (row.attackRange > 48 || row.armorType == ARMOR_MISSILE) missiles.insert("ccbi_unit/" + res + "_missile.ccbi");
        if (row.uniqID < 100 && (row.cardKind == CARD_UNIT || row.cardKind == CARD_KING)) {
            infoPictures.insert("units_img/" + res + ".png");
            cards.insert(std::string(row.cardImage) + ".png");
        }
    }
    for (int i = 0; i < GetCastleDBCount(); i++) {
        const _CASTLEDB& row = __stCastleDB[i];
        if (row.name[0] == '\0') continue;
        // Level 0 rows name still pictures; the other levels name animated scenes.
        if (row.level == 0) objects.insert(std::string(row.ccbiName) + ".png");
        else castles.insert(std::string(row.ccbiName) + ".ccbi");
    }
    if (LoadTableSCRes("data/DB_Item.scs")) {
        for (int line = 1; line < GetTableCol(); line++) {
            std::string image = GetTableStr(line, 3);
            if (image.empty()) continue;
            items.insert(image);
            const size_t dot = image.rfind(".png");
            // An item picture implies a greyed twin: "a.png" also lists "a_gray.png".
            if (dot != std::string::npos) items.insert(image.substr(0, dot) + "_gray.png");
        }
    }
    std::set<std::string> talks;
    // The table readers take no table argument, so the item loop must finish before this load.
    if (LoadTableSCRes("data/DB_Event.scs")) {
        for (int line = 1; line < GetTableCol(); line++) {
            if (std::string(GetTableStr(line, 1)) == "talk") talks.insert("ccbi/talk_" + std::string(GetTableStr(line, 2)) + ".ccbi");
        }
    }
    for (int stage = 1; stage < 100; stage++) {
        auto bytes = engine::FileUtils::instance().getFileData("data/map/stagefield.m" + std::to_string(stage));
        // Stage numbers may have gaps; a missing file is passed over.
        if (!bytes) continue;
        // The bytes must be unscrambled in place before they can be decoded.
        ScrambleBytes(bytes->data(), static_cast<int32_t>(bytes->size()), 0);
        assetc::StageFieldFile field;
        std::string why;
        if (!assetc::DecodeStageField(*bytes, field, why)) continue;
        const std::string bg = "field/" + field.field.bgName;
        backgrounds.insert(bg + ".png");
        backgrounds.insert(bg + "_line1.png");
        backgrounds.insert(bg + "_line2.png");
    }
    PrintGroup(out, "soldier scenes", soldiers);
    PrintGroup(out, "missile scenes (for the units that shoot or throw)", missiles);
    PrintGroup(out, "building scenes", buildings);
    PrintGroup(out, "spell scenes", spells);
    PrintGroup(out, "territory scenes (world map, and the base in battle)", castles);
    PrintGroup(out, "unit info pictures", infoPictures);
    PrintGroup(out, "card pictures", cards);
    PrintGroup(out, "field object pictures", objects);
    PrintGroup(out, "field backgrounds", backgrounds);
    PrintGroup(out, "item pictures", items);
    PrintGroup(out, "talk scenes", talks);
}
