// The game's entry point: reads the options and starts the game.
#include <cstdio>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/GameRun.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = kv::AppOptions::parse(args, error);
    if (!options) {
        // A bad option prints to stderr and exits with 2, while requested help goes to stdout and
        // exits with 0, so a calling script can tell the two apart.
        std::fprintf(stderr, "kelvora: %s\n%s", error.c_str(), kv::AppOptions::usage().c_str());
        return 2;
    }
    if (options->show_help) {
        std::printf("%s", kv::AppOptions::usage().c_str());
        return 0;
    }
    return kv::GameRun::run(*options);
}
