// The game's entry point. Until the platform layer lands this runs a headless
// smoke loop of the scene tree.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/scene/SceneTree.h"

int main(int argc, char** argv) {
    int frames = 60;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--frames") {
            frames = std::atoi(argv[i + 1]);
        }
    }
    kv::SceneTree tree;
    for (int f = 0; f < frames; ++f) {
        tree.step(1.0 / 60.0);
    }
    std::printf("kelvora: ran %d frames\n", frames);
    return 0;
}
