#pragma once

#include "game/Documents/LevelDocument.h"

namespace kv {

/// A level body that takes its kind's own settings from its document record (a
/// planet's mass, a gate's exit path, a system's orbits), so the level builder needs
/// no switch over the kinds: it makes the body from the kind's template and hands it
/// the record. Name, position, rotation and tags are the builder's.
class RecordedBody {
  public:
    virtual ~RecordedBody() = default;
    virtual void apply_record(const ItemRecord& item) = 0;
};

}  // namespace kv
