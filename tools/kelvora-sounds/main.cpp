// kelvora-sounds DIR: synthesises every built-in sound once, into DIR/<name>.wav (the build
// runs it into the asset folder), so the game reads its sounds instead of making them.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/SoundSynth.h"
#include "engine/audio/WavFile.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kelvora-sounds DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "kelvora-sounds: cannot create %s: %s\n", dir.c_str(),
                     ec.message().c_str());
        return 1;
    }
    for (const std::string& name : kv::SoundSynth::names()) {
        const std::filesystem::path file = dir / (name + ".wav");
        const std::filesystem::path part = dir / (name + ".wav.part");
        const std::string bytes = kv::WavFile::encode(kv::SoundSynth::render(name));
        {
            std::ofstream out(part, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            if (!out.flush()) {
                std::fprintf(stderr, "kelvora-sounds: cannot write %s\n", part.c_str());
                return 1;
            }
        }
        // Renamed into place, so a stopped build never leaves half a sound behind.
        std::filesystem::rename(part, file, ec);
        if (ec) {
            std::fprintf(stderr, "kelvora-sounds: cannot write %s: %s\n", file.c_str(),
                         ec.message().c_str());
            return 1;
        }
    }
    return 0;
}
