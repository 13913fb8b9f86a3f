#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/io/EncryptedFile.h"
#include "engine/io/FileSystem.h"

namespace kv {

/// How a save file is kept on disk.
enum class SaveFileMode { Plain, Encrypted };

/// One save file: plain or password-encrypted text, replaced atomically at every store.
/// When its owner finds the content unusable it calls `set_aside_before_next_store`; the
/// next store then renames the old file to `<path>.bad` first, so progress that could not
/// be read is never overwritten.
class SaveFile {
  public:
    enum class LoadStatus { Missing, Unreadable, Loaded };

    static constexpr std::size_t MAX_PLAIN_BYTES = 8u << 20;

    /// Plain text in debug builds, encrypted in release builds.
    static SaveFileMode build_mode();

    /// `cipher` is required for the encrypted mode and ignored for the plain one.
    SaveFile(std::string path, SaveFileMode mode, FileSystem& fs,
             std::unique_ptr<EncryptedFile> cipher);

    /// Removes a temporary file left by an interrupted store, then reads the text into `text`.
    LoadStatus load(std::string& text);
    /// Asks the next `store` to keep the current file as `<path>.bad` before replacing it.
    void set_aside_before_next_store() { set_aside_pending_ = true; }
    bool is_set_aside_pending() const { return set_aside_pending_; }
    /// Replaces the file with `text`, creating its folder when needed. False (logged) when
    /// nothing was written; the previous file is then intact.
    bool store(std::string_view text);

    const std::string& path() const { return path_; }
    SaveFileMode mode() const { return mode_; }
    /// Where an unusable file is kept.
    std::string aside_path() const { return path_ + ".bad"; }

  private:
    bool set_aside();

    std::string path_;
    SaveFileMode mode_;
    FileSystem& fs_;
    std::unique_ptr<EncryptedFile> cipher_;
    bool set_aside_pending_ = false;
};

}  // namespace kv
