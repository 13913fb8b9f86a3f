#pragma once

#include <string>

namespace kv::test {

/// The whole file as bytes ("" when it cannot be read).
std::string read_file(const std::string& path);

/// The generator's written levels (tests/game/Levels/generated/).
inline const std::string GENERATED_LEVELS =
    std::string(KELVORA_SOURCE_DIR) + "/tests/game/Levels/generated/";

}  // namespace kv::test
