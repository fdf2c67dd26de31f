// worldsim: plays the world model headless for some hours of game time and
// prints the state every simulated hour.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "world_sim.h"

namespace {

void Usage() {
    std::printf(
        "usage: worldsim [--hours N] [--save-every SECONDS] [--seed N] [--writable DIR] [--assets DIR] "
        "[--verbose]\n"
        "  Plays N hours (default 10) of the world model with a scripted player and\n"
        "  attacking enemies; saves and loads the game every SECONDS (default 60, 0 never)\n"
        "  and checks that each load gives back the saved state. Exit code 1 when data was lost.\n");
}

}  // namespace

int main(int argc, char** argv) {
    WorldSimOptions options;
    for (int i = 1; i < argc; i++) {
        const char* arg = argv[i];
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
            options.writableDir = value;
            if (!options.writableDir.empty() && options.writableDir.back() != '/') options.writableDir += '/';
            i++;
        } else if (std::strcmp(arg, "--assets") == 0 && value) {
            options.assetsDir = value;
            i++;
        } else if (std::strcmp(arg, "--verbose") == 0) {
            options.verbose = true;
        } else {
            Usage();
            return std::strcmp(arg, "--help") == 0 ? 0 : 2;
        }
    }
    if (options.hours < 0) options.hours = 0;
    WorldSimResult result;
    bool ok = RunWorldSim(options, &result);
    std::printf("worldsim: %d s played, %d saves, %d loads, %d mismatches\n", result.seconds, result.saves,
                result.loads, result.mismatches);
    return ok ? 0 : 1;
}
