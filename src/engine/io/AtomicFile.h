#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "engine/io/FileSystem.h"

namespace kv {

/// Replaces a file so that a crash at any moment leaves either the old or the
/// new content: the data goes to a temporary file of its own in the same folder
/// (`<path>.<pid>-<n>.tmp`, so writers in other processes never share one), is
/// flushed, renamed over the target, and the folder is flushed. A temporary file
/// left by a crash is never read; `remove_abandoned_temps` deletes it once it is
/// plainly nobody's.
class AtomicFile {
  public:
    /// A temporary file unchanged this long and not being written belongs to a process that died.
    static constexpr std::chrono::seconds ABANDONED_AFTER{10 * 60};

    /// A fresh temporary path for replacing `path`, unique to this process and this call.
    static std::string temp_path(const std::string& path);
    /// True when the folder entry `name` is a temporary file of a replace of `path`, by any
    /// process (also the single `<path>.tmp` that older builds used).
    static bool is_temp_of(const std::string& path, std::string_view name);
    /// Writes `data` to `path` atomically. On failure the previous file is left intact and
    /// the temporary file is removed; the reason goes to `error` when given, else to the log.
    /// Something other than a plain file at `path` (a folder, a device) is never replaced.
    static bool replace(FileSystem& fs, const std::string& path, std::string_view data,
                        std::string* error = nullptr);
    /// Deletes the temporary files of `path` that were abandoned (see ABANDONED_AFTER).
    /// Another process's save in progress, and a fresh file, are left alone.
    static void remove_abandoned_temps(FileSystem& fs, const std::string& path);
};

}  // namespace kv
