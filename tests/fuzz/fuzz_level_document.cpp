// Reads arbitrary bytes as a level document and builds whatever reads: the reader
// and the builder must never crash or hang, whatever a file or a save holds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "game/Documents/LevelDocumentReader.h"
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
    std::string_view text(reinterpret_cast<const char*>(data), size);
    LevelDocumentResult read = LevelDocumentReader::parse(text);
    if (read.ok()) {
        LevelBuildResult built = LevelBuilder::build(*read.document);
        (void)built;
    } else if (read.error.empty()) {
        __builtin_trap();  // a refusal always says why
    }
    return 0;
}
