#pragma once

// What the level fuzz targets share: the set-up once per process, and the check that a
// read either builds or says why it refused.
#include "engine/core/Log.h"
#include "game/Documents/LevelDocumentReader.h"
#include "game/GameTemplates.h"
#include "game/Levels/LevelBuilder.h"

namespace kv::fuzz {

/// Quiet logs and the game's templates, once.
inline void set_up_once() {
    static const bool once = [] {
        set_log_level(LogLevel::Error);
        register_game_templates();
        return true;
    }();
    (void)once;
}

/// Builds whatever reads; a refusal that does not say why is a fault.
inline void build_or_check_refusal(const LevelDocumentResult& read) {
    if (read.ok()) {
        LevelBuildResult built = LevelBuilder::build(*read.document);
        (void)built;
    } else if (read.error.empty()) {
        __builtin_trap();
    }
}

}  // namespace kv::fuzz
