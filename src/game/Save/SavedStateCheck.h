#pragma once

#include <string>

#include "engine/io/Json.h"

namespace kv {

/// Type and range checks of the values a save file holds, applied key by key before they
/// replace the defaults. Keys the store does not know pass unchecked.
class SavedStateCheck {
  public:
    enum class Verdict {
        Kept,      ///< the value is sound
        Trimmed,   ///< malformed entries inside it were dropped
        Rejected,  ///< the value is unusable; the default stays
    };

    /// Checks the stored `value` of the record key `key`, dropping malformed entries.
    /// Owned super items that lack a text field (or hold one of the wrong type) take it
    /// from `super_items_catalog` and keep their uses; a wrong type counts as Trimmed.
    static Verdict check(const std::string& key, Json& value,
                         const Json* super_items_catalog = nullptr);

    /// True for "0", "1", ... "limit - 1" written in canonical decimal.
    static bool is_index_key(const std::string& key, int limit);
};

}  // namespace kv
