#include "engine/io/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"

namespace kv {

namespace {

constexpr std::chrono::milliseconds POLL{25};

/// The process id the holder wrote into the lock file, or "" when unknown.
std::string holder_of(int fd) {
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) {
        return {};
    }
    std::string pid(text, static_cast<std::size_t>(n));
    return pid.find_first_not_of("0123456789") == std::string::npos ? pid : std::string();
}

void write_holder(int fd) {
    const std::string pid = std::to_string(::getpid());
    if (::ftruncate(fd, 0) != 0 ||
        ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
        log_warn("cannot write the process id into the data folder's lock file: {}",
                 std::strerror(errno));
    }
}

}  // namespace

std::optional<DataDirLock> DataDirLock::acquire(const std::string& dir,
                                                std::chrono::milliseconds wait,
                                                std::string& error) {
    const std::string path = join_path(dir, FILE_NAME);
    if (!FileSystem::local().is_directory(dir) && !FileSystem::local().make_directories(dir)) {
        log_warn("the data folder {} cannot be created; running without its lock", dir);
        return DataDirLock(-1);
    }
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        log_warn("cannot open {} ({}); running without the data folder's lock", path,
                 std::strerror(errno));
        return DataDirLock(-1);
    }
    DataDirLock lock(fd);
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            write_holder(fd);
            return lock;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EWOULDBLOCK) {
            log_warn("cannot lock {} ({}); running without the data folder's lock", path,
                     std::strerror(errno));
            lock.release();
            return lock;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            break;
        }
        std::this_thread::sleep_for(POLL);
    }
    const std::string holder = holder_of(fd);
    error = "the data folder " + dir + " is in use by another Kelvora program" +
            (holder.empty() ? std::string() : " (process " + holder + ")");
    return std::nullopt;
}

DataDirLock::DataDirLock(DataDirLock&& other) noexcept : fd_(other.fd_) {
    other.fd_ = -1;
}

DataDirLock& DataDirLock::operator=(DataDirLock&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

DataDirLock::~DataDirLock() {
    release();
}

void DataDirLock::release() {
    if (fd_ >= 0) {
        // Closing drops the lock; the file stays, as removing it would race a newcomer.
        ::close(fd_);
        fd_ = -1;
    }
}

}  // namespace kv
