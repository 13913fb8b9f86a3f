#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "game/Documents/LevelDocument.h"

namespace kv {

class Indicator;

/// Whether one more edit still fits a created level: a saved level past the document's
/// limits would never open again, and one past the bytes the store gives it would not be
/// kept. An edit that would not fit is refused with a message saying what is left.
class LevelRoom {
  public:
    /// Why one more item of `kind` would not fit among the top-level `items` ("" when it
    /// fits). A system counts with the members it may come to hold.
    static std::string for_item(LevelItemKind kind, const std::vector<Indicator*>& items);
    /// Why an edit that takes the record from `now` to `after` bytes would not be kept where
    /// the store leaves `room` bytes for it ("" when it fits).
    static std::string for_bytes(std::size_t now, std::size_t after, std::size_t room);
    /// "12.4 KB": bytes as the messages say them, to a tenth.
    static std::string kilobytes(std::size_t bytes);
};

}  // namespace kv
