// Reads arbitrary bytes as a shared picture, as a picture dropped on the game or given to
// `--level` is read, and builds the level it carries: the PNG chunk reader, the inflating
// of the text and the level reader must never crash or hang, whoever made the picture.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "game/Documents/SharedLevel.h"
#include "game/GameTemplates.h"
#include "game/Levels/LevelBuilder.h"

using namespace kv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool once = [] {
        set_log_level(LogLevel::Error);
        register_game_templates();
        return true;
    }();
    (void)once;
    std::string_view png(reinterpret_cast<const char*>(data), size);
    LevelDocumentResult read = SharedLevel::extract(png);
    if (read.ok()) {
        LevelBuildResult built = LevelBuilder::build(*read.document);
        (void)built;
    } else if (read.error.empty()) {
        __builtin_trap();  // a refusal always says why
    }
    return 0;
}
