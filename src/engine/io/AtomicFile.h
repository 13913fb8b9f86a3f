#pragma once

#include <string>
#include <string_view>

#include "engine/io/FileSystem.h"

namespace kv {

/// Replaces a file so that a crash at any moment leaves either the old or the
/// new content: the data goes to `<path>.tmp` in the same folder, is flushed,
/// renamed over the target, and the folder is flushed. A `.tmp` left by a
/// crash is never read; `remove_stale_temp` deletes it at start.
class AtomicFile {
  public:
    /// The temporary file used while replacing `path`.
    static std::string temp_path(const std::string& path);
    /// Writes `data` to `path` atomically. On failure the previous file is left intact,
    /// the temporary file is removed and the failure is logged.
    static bool replace(FileSystem& fs, const std::string& path, std::string_view data);
    /// Deletes a temporary file left behind by an interrupted replace of `path`.
    static void remove_stale_temp(FileSystem& fs, const std::string& path);
};

}  // namespace kv
