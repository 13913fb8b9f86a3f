#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/io/UserDataDir.h"

// Every test program runs without a display or a sound card, and keeps whatever a
// test saves in a folder of its own: never the developer's real user-data folder.
int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string dir =
        (std::filesystem::temp_directory_path() / "kelvora-test-data-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        std::perror("kelvora tests: cannot make a temporary data folder");
        return 1;
    }
    kv::UserDataDir::set_override(dir);
    testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return rc;
}
