/*
 * Declares the disk-backed implementation, whose only state is the text of the last failed write
 * or rename. Its other operations keep nothing between calls.
 */
#pragma once

#include "engine/io/FileSystem.h"

namespace kv {

/// The real file system through POSIX calls, so writes can be fsynced.
class LocalFileSystem final : public FileSystem {
  public:
    bool exists(const std::string& path) const override;
    bool is_directory(const std::string& path) const override;
    bool is_file(const std::string& path) const override;
    bool is_symlink(const std::string& path) const override;
    std::optional<std::string> read_file(const std::string& path,
                                         std::size_t max_bytes) const override;
    bool write_file(const std::string& path, std::string_view data) override;
    bool rename(const std::string& from, const std::string& to) override;
    // Meaningful only right after `write_file` or `rename` returned false, because a later success
    // does not clear it.
    std::string last_error() const override { return last_error_; }
    bool sync_directory(const std::string& dir) override;
    bool remove(const std::string& path) override;
    bool remove_abandoned(const std::string& path, std::chrono::seconds min_age) override;
    bool make_directories(const std::string& dir) override;
    std::optional<std::vector<std::string>> list_directory(const std::string& dir) const override;

  private:
    // Stores `why` for `last_error` and returns false, for use in a return statement.
    bool fail(std::string why);

    // Empty until the first failure, then overwritten by each later one.
    std::string last_error_;
};

}  // namespace kv
