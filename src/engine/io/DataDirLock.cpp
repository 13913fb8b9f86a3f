/*
 * Guards a data folder with an exclusive flock on a file inside it. acquire makes the folder,
 * opens and checks the file, then polls for the lock; the winner writes its process id there and a
 * loser reads it for the error text. The open descriptor carries the lock: moving the object hands
 * it over, and release closes it.
 */
#include "engine/io/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"

namespace kv {

namespace {

// A wait of 1500 ms allows about 60 sleeps of this length.
constexpr std::chrono::milliseconds POLL{25};

/// The process id the holder wrote into the lock file, or "" when unknown.
std::string holder_of(int fd) {
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    // A holder empties the file before writing its id, so a reader can find nothing here even
    // though the lock is taken.
    if (n <= 0) {
        return {};
    }
    std::string pid(text, static_cast<std::size_t>(n));
    return pid.find_first_not_of("0123456789") == std::string::npos ? pid : std::string();
}

void write_holder(int fd) {
    const std::string pid = std::to_string(::getpid());
    // Emptied first, since writing 812 over 40517 would leave 81217. A failure is only logged,
    // because the lock does not depend on the text.
    if (::ftruncate(fd, 0) != 0 ||
        ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
        log_warn("cannot write the process id into the data folder's lock file: {}",
                 std::strerror(errno));
    }
}

}  // namespace

DataDirLock DataDirLock::unheld(std::string problem) {
    log_warn("{}; nothing can be saved there", problem);
    DataDirLock lock(-1);
    lock.problem_ = std::move(problem);
    return lock;
}

std::optional<DataDirLock> DataDirLock::acquire(const std::string& dir,
                                                std::chrono::milliseconds wait,
                                                std::string& error) {
    const std::string path = join_path(dir, FILE_NAME);
    if (!FileSystem::local().is_directory(dir) && !FileSystem::local().make_directories(dir)) {
        return unheld("the data folder " + dir + " cannot be created");
    }
    // Never through a link (it could lead to anybody's file), never blocking on a pipe.
    const int fd =
        ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        // Saved before lstat, which may overwrite errno.
        const int why = errno;
        struct stat st {};
        const bool found = ::lstat(path.c_str(), &st) == 0;
        if (found && S_ISLNK(st.st_mode)) {
            return unheld(path + " is a link, not the lock file; remove it");
        }
        if (found && S_ISDIR(st.st_mode)) {
            return unheld(path + " is a folder, not the lock file; remove it");
        }
        return unheld(path + " cannot be opened (" + std::strerror(why) + ")");
    }
    // From here the object owns the descriptor, so a return that does not hand it out closes it.
    DataDirLock lock(fd);
    if (struct stat st{}; ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        lock.release();
        return unheld(path + " is not a plain file; remove it");
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        // Non-blocking, so that the deadline below can end the wait; a blocking call could outlast
        // it.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            write_holder(fd);
            return lock;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EWOULDBLOCK) {
            const std::string why = std::strerror(errno);
            lock.release();
            return unheld(path + " cannot be locked (" + why + ")");
        }
        // Checked after a failed try, so even a wait of zero makes one attempt.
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

DataDirLock::DataDirLock(DataDirLock&& other) noexcept
    : fd_(other.fd_), problem_(std::move(other.problem_)) {
    // Without this the moved-from object's destructor would close the descriptor and drop the
    // lock.
    other.fd_ = -1;
}

DataDirLock& DataDirLock::operator=(DataDirLock&& other) noexcept {
    if (this != &other) {
        // A lock already held here is let go before the other's descriptor replaces it.
        release();
        fd_ = other.fd_;
        problem_ = std::move(other.problem_);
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
