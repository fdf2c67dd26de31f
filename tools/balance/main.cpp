// balance: the numbers behind docs/GAME_DESIGN.md, computed from the packaged
// tables and maps with the game's loaders and damage formula.
//
//   balance [--assets <packaged tree>] [matchups|enemies|sieges|economy|all|assets]
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "battle/field/unit_db.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "tools/balance/asset_names.h"
#include "tools/balance/economy.h"
#include "tools/balance/matchups.h"
#include "world/castle_db.h"

namespace {

// The packaged tree beside the program: <build>/bin/balance -> <build>/assets.
std::string DefaultAssets(const char* argv0) {
    // Only the text of argv[0] is used. Without a slash in it the folder becomes ".", so the
    // default then depends on the working directory.
    std::string path = argv0;
    const size_t slash = path.rfind('/');
    path = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    return path + "/../assets";
}

}  // namespace

int main(int argc, char** argv) {
    std::string assets = DefaultAssets(argv[0]);
    std::string report = "all";
    for (int i = 1; i < argc; i++) {
        // The value after --assets is consumed here so that it isn't taken for a report name. If
        // an argument is repeated, the last one wins.
        if (std::strcmp(argv[i], "--assets") == 0 && i + 1 < argc) assets = argv[++i];
        else report = argv[i];
    }
    engine::setLogToStderr(false);
    // The root must be set before the tables load, since they are read from the packaged tree.
    engine::FileUtils::instance().setAssetRoot(assets);
    LoadUnitDBAll();
    // The unit loader's result isn't used, so looking up one basic row shows whether its table
    // arrived.
    if (!LoadCastleDBAll() || !GetUnitDB(1, 1)) {
        std::fprintf(stderr, "balance: no packaged tables under %s (build the assets target first)\n", assets.c_str());
        return 1;
    }
    std::ostream& out = std::cout;
    const bool all = report == "all";
    if (all || report == "matchups") {
        out << "### Matchups at equal cost\n\n";
        PrintPlayerMatchups(out);
    }
    if (all || report == "enemies") {
        out << "\n### Against the enemy's troops\n\n";
        PrintEnemyMatchups(out, 1, 1);
        out << "\n";
        // The second table sets level 4 player troops against level 3 enemies.
        PrintEnemyMatchups(out, 4, 3);
    }
    if (all || report == "sieges") {
        out << "\n### Bringing down buildings\n\n";
        PrintSieges(out);
    }
    // The asset list is printed only on request and isn't part of "all".
    if (report == "assets") {
        PrintAssetNames(out);
        return 0;
    }
    if (all || report == "economy") {
        out << "\n### Economy by realm size\n\n";
        // A failure here sets the exit code to 1, but the earlier reports of an "all" run are
        // already printed.
        if (PrintEconomy(out) != 0) return 1;
    }
    return 0;
}
