#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/EncryptedFile.h"
#include "engine/io/FileSystem.h"

namespace kv {

/// How a save file is kept on disk.
enum class SaveFileMode { Plain, Encrypted };

/// One save file: plain or password-encrypted text, replaced atomically at every store.
/// When its owner finds the content unusable it calls `set_aside_before_next_store`; the
/// next store then renames the old file to `<path>.<n>.bad` first (n one more than any kept
/// so far), so progress that could not be read is never overwritten. The last KEPT_ASIDE of
/// them are kept; older ones are removed, the oldest first, and never the newest.
///
/// Several programs may use one folder; DataDirLock keeps their writes apart.
class SaveFile {
  public:
    enum class LoadStatus { Missing, Unreadable, Loaded };

    /// The most `load` reads.
    static constexpr std::size_t MAX_PLAIN_BYTES = 8u << 20;
    /// The most `store` writes: well under what is read, so that whatever was read (and
    /// kept within its owner's limits) can always be written back, though a rewrite spells
    /// numbers and text a little longer than a hand-edited file may.
    static constexpr std::size_t MAX_WRITE_BYTES = 6u << 20;
    static constexpr int KEPT_ASIDE = 5;

    /// Plain text in debug builds, encrypted in release builds.
    static SaveFileMode build_mode();

    /// `cipher` is required for the encrypted mode and ignored for the plain one.
    SaveFile(std::string path, SaveFileMode mode, FileSystem& fs,
             std::unique_ptr<EncryptedFile> cipher);

    /// Removes temporary files abandoned by interrupted stores, then reads the text into `text`.
    LoadStatus load(std::string& text);
    /// Starts deriving the encrypted file's key on a worker (see EncryptedFile), so that
    /// a `load` or `store` soon after waits for less.
    void derive_key_ahead();
    /// Asks the next `store` to keep the current file aside before replacing it.
    void set_aside_before_next_store() { set_aside_pending_ = true; }
    bool is_set_aside_pending() const { return set_aside_pending_; }
    /// Replaces the file with `text`, creating its folder when needed. False (logged) when
    /// nothing was written, also for a text longer than MAX_WRITE_BYTES; the previous file
    /// is then intact.
    bool store(std::string_view text);

    const std::string& path() const { return path_; }
    SaveFileMode mode() const { return mode_; }
    /// Where the last unusable file was kept by this object; "" when none was.
    const std::string& aside_path() const { return aside_path_; }
    /// The files kept aside in the folder, oldest first (a `<path>.bad` of older builds first).
    std::vector<std::string> kept_aside() const;

  private:
    bool set_aside();
    void remove_oldest_kept_aside();
    /// Gives the kept files the numbers 1, 2, ... in their order, once the numbers run out.
    void renumber_kept_aside();
    long aside_number_of(const std::string& kept_path) const;
    std::string aside_name(long n) const;
    /// True when anything, also a dangling link, has that name.
    bool is_taken(const std::string& path) const;

    std::string path_;
    SaveFileMode mode_;
    FileSystem& fs_;
    std::unique_ptr<EncryptedFile> cipher_;
    bool set_aside_pending_ = false;
    std::string aside_path_;
};

}  // namespace kv
