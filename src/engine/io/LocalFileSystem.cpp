/*
 * Carries out file operations with POSIX calls, and with std::filesystem for creating and listing
 * directories. A writer and `remove_abandoned` cooperate through an flock on the file: the writer
 * holds it until its descriptor closes, and the remover gives up when it cannot take it. Failures
 * of `write_file` and `rename` are kept as text for the caller, while the other operations that
 * report a failure log it or just return false.
 */
#include "engine/io/LocalFileSystem.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/io/InputFile.h"
#include "engine/io/WebStorage.h"

namespace kv {

namespace {

std::string errno_text() {
    return std::strerror(errno);
}

/// Closes the descriptor when it leaves scope, so every path closes the file.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    // A copy would close the same descriptor a second time, perhaps after the number was given to
    // another file.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    /// Closes now and reports whether the close succeeded (a late write error shows here).
    bool close() {
        int fd = fd_;
        // Cleared before the close, so the destructor does not close again even when this close
        // fails.
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

}  // namespace

// stat follows links, so a link to a missing target does not exist here. A path that cannot be
// examined, for example for lack of permission, also gives false.
bool LocalFileSystem::exists(const std::string& path) const {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool LocalFileSystem::is_directory(const std::string& path) const {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool LocalFileSystem::is_file(const std::string& path) const {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// lstat examines the link itself, so a link with a missing target still counts.
bool LocalFileSystem::is_symlink(const std::string& path) const {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Returns false so that a failing operation can store its reason and leave in one statement.
bool LocalFileSystem::fail(std::string why) {
    last_error_ = std::move(why);
    return false;
}

std::optional<std::string> LocalFileSystem::read_file(const std::string& path,
                                                      std::size_t max_bytes) const {
    std::string error;
    auto data = InputFile::read(path, max_bytes, error);
    if (!data) {
        log_warn("{} {}", path, error);
    }
    return data;
}

bool LocalFileSystem::write_file(const std::string& path, std::string_view data) {
    // O_NOFOLLOW makes the open fail when the last part of the path is a link; links among its
    // folders are still followed. Mode 0600 applies only when the file is created, so an existing
    // file keeps its permissions.
    Descriptor fd(
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (fd.get() < 0) {
        return fail(fmt::format("cannot create {}: {}", path, errno_text()));
    }
    // Marks the file as being written for `remove_abandoned` in other processes. Where the
    // file system has no locks the write goes on: only the age then protects it.
    ::flock(fd.get(), LOCK_EX);
    std::size_t done = 0;
    // One write may accept only part of the data: if 4 of 10 bytes are taken, `done` becomes 4 and
    // the next call offers the other 6. Empty data skips the loop and leaves an empty file, which
    // is still flushed.
    while (done < data.size()) {
        ssize_t n = ::write(fd.get(), data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return fail(fmt::format("cannot write {}: {}", path,
                                    n == 0 ? std::string("nothing written") : errno_text()));
        }
        done += static_cast<std::size_t>(n);
    }
    // Must come before success is reported: a caller that renames the file next relies on its
    // contents having reached the disk.
    if (::fsync(fd.get()) != 0) {
        return fail(fmt::format("cannot flush {} to the disk: {}", path, errno_text()));
    }
    if (!fd.close()) {
        return fail(fmt::format("cannot close {}: {}", path, errno_text()));
    }
    return true;
}

bool LocalFileSystem::rename(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        return fail(fmt::format("cannot rename {} to {}: {}", from, to, errno_text()));
    }
    return true;
}

bool LocalFileSystem::sync_directory(const std::string& dir) {
    // In a browser the files stay in memory until copied to its storage.
    WebStorage::persist();
    Descriptor fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0 || ::fsync(fd.get()) != 0) {
        log_warn("cannot flush directory {}: {}", dir, errno_text());
        return false;
    }
    return true;
}

bool LocalFileSystem::remove(const std::string& path) {
    // ENOENT is accepted because the path is gone either way, which also covers another process
    // removing it first.
    if (::remove(path.c_str()) != 0 && errno != ENOENT) {
        log_warn("cannot remove {}: {}", path, errno_text());
        return false;
    }
    return true;
}

bool LocalFileSystem::remove_abandoned(const std::string& path, std::chrono::seconds min_age) {
    // O_NONBLOCK keeps a FIFO at this path from blocking the open, and O_NOFOLLOW makes a link
    // fail here instead of leading to its target's age and lock.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return false;
    }
    const auto changed = std::chrono::system_clock::from_time_t(st.st_mtime);
    // With a `min_age` of 60 seconds a file changed 45 seconds ago is kept. A change time in the
    // future gives a negative age, so that file is kept too.
    if (std::chrono::system_clock::now() - changed < min_age) {
        return false;
    }
    // A writer holds the lock for as long as it writes; held means in use, however old.
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        return false;
    }
    // The lock stays held during the removal, as `fd` closes only when this method returns.
    return remove(path);
}

bool LocalFileSystem::make_directories(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // The second test asks for the result itself: `dir` must now be a directory, whether it was
    // created here or existed before.
    if (ec || !is_directory(dir)) {
        log_error("cannot create directory {}: {}", dir, ec ? ec.message() : "not a directory");
        return false;
    }
    return true;
}

std::optional<std::vector<std::string>> LocalFileSystem::list_directory(
    const std::string& dir) const {
    std::error_code ec;
    std::filesystem::directory_iterator it(dir, ec);
    if (ec) {
        log_warn("cannot list {}: {}", dir, ec.message());
        return std::nullopt;
    }
    std::vector<std::string> names;
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (ec) {
            log_warn("cannot list {}: {}", dir, ec.message());
            return std::nullopt;
        }
        names.push_back(it->path().filename().string());
    }
    // Directory iteration has no specified order, so sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace kv
