// worldsim: plays the world model headless for some hours of game time and
// prints the state every simulated hour.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "world_sim.h"

namespace {

void Usage() {
    std::printf(
        "usage: worldsim [--hours N] [--save-every SECONDS] [--seed N] [--writable DIR]\n"
        "                [--assets DIR | --scenario] [--verbose]\n"
        "  Plays N hours (default 10) of the world model with a scripted player and\n"
        "  attacking enemies; saves and loads the game every SECONDS (default 60, 0 never)\n"
        "  and checks that each load gives back the saved state. Exit code 1 when data was lost.\n"
        "  The content is the packaged asset tree: DIR, else $VARNHOLT_ASSETS, else the\n"
        "  build's assets/ beside bin/; --scenario plays the small built-in scenario instead.\n");
}

// build/bin/worldsim finds the packaged tree at build/assets.
std::string DefaultAssetsDir() {
    // An empty variable counts as unset, so the search goes on beside the executable.
    if (const char* env = std::getenv("VARNHOLT_ASSETS"); env && *env) return env;
    char path[4096];
    // readlink does not end the string it writes, so one byte of the buffer is held back for the
    // zero added below.
    ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "assets";
    path[n] = '\0';
    std::string exe(path);
    // Cuts the name of the executable off its path: /x/build/bin/worldsim gives
    // /x/build/bin/../assets.
    return exe.substr(0, exe.rfind('/')) + "/../assets";
}

// An empty path stays empty, because an empty assets directory selects the built-in scenario and
// an added slash would turn it into the root directory.
std::string WithSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

}  // namespace

int main(int argc, char** argv) {
    WorldSimOptions options;
    options.assetsDir = DefaultAssetsDir();
    for (int i = 1; i < argc; i++) {
        const char* arg = argv[i];
        // Null for the last argument, so an option that lacks its value matches no branch but the
        // final one, which prints the usage and returns 2.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (std::strcmp(arg, "--hours") == 0 && value) {
            options.hours = std::atoi(value);
            i++;
        } else if (std::strcmp(arg, "--save-every") == 0 && value) {
            options.saveEverySeconds = std::atoi(value);
            i++;
        } else if (std::strcmp(arg, "--seed") == 0 && value) {
            options.seed = static_cast<unsigned>(std::strtoul(value, nullptr, 10));
            i++;
        } else if (std::strcmp(arg, "--writable") == 0 && value) {
            options.writableDir = WithSlash(value);
            i++;
        } else if (std::strcmp(arg, "--assets") == 0 && value && *value) {
            // An empty value is refused by the condition above, since it would silently select the
            // scenario. Of several --assets and --scenario options the last one wins.
            options.assetsDir = value;
            i++;
        } else if (std::strcmp(arg, "--scenario") == 0) {
            options.assetsDir.clear();
        } else if (std::strcmp(arg, "--verbose") == 0) {
            options.verbose = true;
        } else {
            Usage();
            return std::strcmp(arg, "--help") == 0 ? 0 : 2;
        }
    }
    // With 0 hours the world is still set up and the report for hour 0 printed, but no second is
    // played.
    if (options.hours < 0) options.hours = 0;
    options.assetsDir = WithSlash(options.assetsDir);
    if (options.assetsDir.empty()) {
        std::printf("worldsim: the built-in scenario\n");
    } else {
        std::printf("worldsim: the packaged content of %s\n", options.assetsDir.c_str());
    }
    WorldSimResult result;
    bool ok = RunWorldSim(options, &result);
    std::printf("worldsim: %d s played, %d saves, %d loads, %d mismatches\n", result.seconds, result.saves,
                result.loads, result.mismatches);
    // A failed setup ends with 1 just as a save mismatch does.
    return ok ? 0 : 1;
}
