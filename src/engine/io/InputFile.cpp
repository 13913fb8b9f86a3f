/*
 * Opens the path once and judges the open descriptor from then on, so the type, the size and the
 * bytes belong to one file even when the path is replaced meanwhile. The type and size are settled
 * before a byte is read.
 */
#include "engine/io/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace kv {

namespace {

std::string with_reason(const char* what) {
    return std::string(what) + " (" + std::strerror(errno) + ")";
}

}  // namespace

std::optional<std::string> InputFile::read(const std::string& path, std::size_t max_bytes,
                                           std::string& error) {
    // O_NONBLOCK: a FIFO in the file's place must not block the open; plain files ignore it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = with_reason("cannot be opened");
        return std::nullopt;
    }
    // Closes the descriptor on every return below. The error text is built before this runs, so
    // the close cannot change the errno it reports.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = with_reason("cannot be read");
        return std::nullopt;
    }
    if (S_ISDIR(st.st_mode)) {
        error = "is a folder, not a file";
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        error = "is not a plain file";
        return std::nullopt;
    }
    const std::string too_large = "is larger than " + std::to_string(max_bytes) + " bytes";
    // A file of exactly `max_bytes` passes. Refusing here also bounds the reserve below.
    if (static_cast<std::uint64_t>(st.st_size) > max_bytes) {
        error = too_large;
        return std::nullopt;
    }
    std::string data;
    data.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[16384];
    // Only a read of 0 bytes ends the loop, since a read may return less than asked for.
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            error = with_reason("cannot be read");
            return std::nullopt;
        }
        if (n == 0) {
            return data;
        }
        // The file may have grown since fstat.
        if (data.size() + static_cast<std::size_t>(n) > max_bytes) {
            error = too_large;
            return std::nullopt;
        }
        data.append(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace kv
