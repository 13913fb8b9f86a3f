#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

/// The file operations the game uses, behind an interface so tests can inject
/// faults (a crash after any step of a save). Paths are plain UTF-8 text with
/// '/' separators. Nothing throws: failures return false or an empty optional
/// and are logged by the implementation, except those of `write_file` and
/// `rename`, whose reason `last_error` gives to the caller to report in its own words.
class FileSystem {
  public:
    virtual ~FileSystem() = default;

    /// True when a file or a directory exists at `path`.
    virtual bool exists(const std::string& path) const = 0;
    /// True when `path` is a directory.
    virtual bool is_directory(const std::string& path) const = 0;
    /// True when `path` is a plain file (not a folder, device, pipe or socket).
    virtual bool is_file(const std::string& path) const = 0;
    /// True when `path` itself is a symbolic link, whatever it points to (or whether it
    /// points anywhere): the other tests look through a link, this one does not.
    virtual bool is_symlink(const std::string& path) const = 0;
    /// The whole file, or nothing when it is missing, unreadable or larger than `max_bytes`.
    virtual std::optional<std::string> read_file(const std::string& path,
                                                 std::size_t max_bytes) const = 0;
    /// Creates or truncates `path`, writes all of `data`, flushes it to the disk and closes it.
    /// A symbolic link at `path` is refused, never written through.
    /// The file is locked while it is written, so `remove_abandoned` leaves it alone.
    /// Not atomic on its own: see AtomicFile.
    virtual bool write_file(const std::string& path, std::string_view data) = 0;
    /// Renames `from` to `to`, atomically replacing a file at `to`.
    virtual bool rename(const std::string& from, const std::string& to) = 0;
    /// Why the last failed `write_file` or `rename` failed, with the path and the system's words.
    virtual std::string last_error() const = 0;
    /// Flushes the directory entry list so a rename inside it survives a power loss.
    virtual bool sync_directory(const std::string& dir) = 0;
    /// Removes a file or an empty directory; a missing path counts as removed.
    virtual bool remove(const std::string& path) = 0;
    /// Removes the file at `path` only when it was last changed at least `min_age` ago and no
    /// process is writing it (holds its lock). True when it was removed.
    virtual bool remove_abandoned(const std::string& path, std::chrono::seconds min_age) = 0;
    /// Creates `dir` and any missing parents; an existing directory counts as created.
    virtual bool make_directories(const std::string& dir) = 0;
    /// Names (not paths) of the entries of `dir`, sorted; nothing when it cannot be listed.
    virtual std::optional<std::vector<std::string>> list_directory(
        const std::string& dir) const = 0;

    /// The process-wide real file system.
    static FileSystem& local();
};

/// `dir` and `name` joined by one '/'.
std::string join_path(std::string_view dir, std::string_view name);
/// The folder part of `path` ("." when it has none).
std::string parent_directory(std::string_view path);

}  // namespace kv
