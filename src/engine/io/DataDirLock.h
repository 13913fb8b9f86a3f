#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace kv {

/// One program at a time owns a user-data folder: an advisory lock on the file
/// `kelvora.lock` in it, held for as long as this object lives (the game holds it
/// for its whole run, `kelvora-cli save touch` while it rewrites the save). The lock
/// is the kernel's, so it goes with the process however that ends. The file holds
/// the owner's process id, for the message another program shows.
class DataDirLock {
  public:
    static constexpr const char* FILE_NAME = "kelvora.lock";
    /// How long a second program waits for the owner to let go before it gives up.
    static constexpr std::chrono::milliseconds DEFAULT_WAIT{1500};

    /// Takes the lock of `dir`, creating the folder when needed, and waits up to `wait`
    /// while another process holds it. Nothing when it stayed taken: `error` then says so in
    /// one line. When the lock cannot be had at all (the folder cannot be made, the lock file
    /// is a folder, a link or no plain file, the file system has no locks) the result holds
    /// no lock and `problem` says why in one line: whoever has no lock must write no save,
    /// since a game or a tool holding the lock could be writing the same file.
    static std::optional<DataDirLock> acquire(const std::string& dir,
                                              std::chrono::milliseconds wait, std::string& error);

    DataDirLock(DataDirLock&& other) noexcept;
    DataDirLock& operator=(DataDirLock&& other) noexcept;
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;
    ~DataDirLock();

    /// True when this object holds the lock.
    bool held() const { return fd_ >= 0; }
    /// Why the lock could not be had at all; "" when it is held.
    const std::string& problem() const { return problem_; }
    /// Lets the lock go now.
    void release();

  private:
    explicit DataDirLock(int fd) : fd_(fd) {}
    static DataDirLock unheld(std::string problem);

    int fd_ = -1;
    std::string problem_;
};

}  // namespace kv
