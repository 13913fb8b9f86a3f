/*
 * Keeps painted images as checksummed files and reads them back by key. A store writes header and
 * pixels to a temporary file, renames it into place and then trims the folder to its budget. A
 * lookup trusts no field before checking it and turns every mismatch into a miss. Both sides share
 * the byte helpers and the checksum, so the header offsets used in one must match those in the
 * other.
 */
#include "engine/render/RasterDiskCache.h"

#include <fcntl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "engine/core/Hasher.h"
#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"

namespace kv {

namespace {

constexpr char MAGIC[4] = {'K', 'V', 'P', 'X'};

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Shifts rather than copies, so the file's byte order does not depend on the host: 0x01020304 is
// written as 04 03 02 01.
void put_u32(unsigned char* at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<unsigned char>(v >> (8 * i));
    }
}

void put_u64(unsigned char* at, std::uint64_t v) {
    put_u32(at, static_cast<std::uint32_t>(v));
    put_u32(at + 4, static_cast<std::uint32_t>(v >> 32));
}

std::uint32_t get_u32(const unsigned char* at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        v |= static_cast<std::uint32_t>(at[i]) << (8 * i);
    }
    return v;
}

std::uint64_t get_u64(const unsigned char* at) {
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    return get_u32(at) | (static_cast<std::uint64_t>(get_u32(at + 4)) << 32);
}

/// A checksum of the pixels that catches a damaged file: four independent multiply-xor lanes
/// over 8-byte words, so a few megabytes take well under a millisecond.
std::uint64_t checksum(const unsigned char* data, std::size_t size) {
    constexpr std::uint64_t PRIME = 0x9e3779b97f4a7c15ULL;
    std::uint64_t lane[4] = {1, 2, 3, 4};
    std::size_t i = 0;
    // Whole 32-byte blocks feed the lanes and the rest goes to the hasher byte by byte: 70 bytes
    // make two blocks and 6 single bytes.
    for (; i + 32 <= size; i += 32) {
        for (int k = 0; k < 4; ++k) {
            std::uint64_t word;
            // Copied out because `data` need not be aligned for 8-byte reads.
            std::memcpy(&word, data + i + 8 * k, 8);
            lane[k] = (lane[k] ^ word) * PRIME;
            // Multiplication carries changes only towards higher bits; this folds them back into
            // the lower ones.
            lane[k] ^= lane[k] >> 29;
        }
    }
    Hasher h;
    for (std::uint64_t l : lane) {
        h.add(l);
    }
    for (; i < size; ++i) {
        h.add(static_cast<std::uint64_t>(data[i]));
    }
    return h.add(static_cast<std::uint64_t>(size)).value();
}

std::size_t pixel_bytes(int width, int height) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * sizeof(Pixel);
}

}  // namespace

RasterDiskCache& RasterDiskCache::get() {
    static RasterDiskCache cache;
    return cache;
}

void RasterDiskCache::set_folder(std::string folder) {
    folder_ = std::move(folder);
}

std::uint64_t RasterDiskCache::fingerprint(const void* data, std::size_t size) {
    // Changing the checksum therefore also changes every key built from a fingerprint, besides
    // turning stored entries into misses.
    return checksum(static_cast<const unsigned char*>(data), size);
}

std::string RasterDiskCache::entry_path(std::uint64_t key) const {
    return fmt::format("{}/{:016x}.px", folder_, key);
}

std::optional<Image> RasterDiskCache::find(std::uint64_t key) const {
    if (folder_.empty()) {
        return std::nullopt;
    }
    File in(std::fopen(entry_path(key).c_str(), "rb"), &std::fclose);
    if (!in) {
        return std::nullopt;
    }
    unsigned char header[HEADER_SIZE];
    // The short read is tested first, so the later checks never look at unread bytes. Comparing
    // the key rejects an entry file that was renamed to another key's name.
    if (std::fread(header, 1, HEADER_SIZE, in.get()) != HEADER_SIZE ||
        std::memcmp(header, MAGIC, 4) != 0 || get_u32(header + 4) != FORMAT ||
        get_u64(header + 8) != key) {
        return std::nullopt;
    }
    const std::uint32_t width = get_u32(header + 16), height = get_u32(header + 20);
    // Must come before the image is made: these numbers set its allocation and are cast to int.
    if (width == 0 || height == 0 || width > MAX_SIDE || height > MAX_SIDE) {
        return std::nullopt;
    }
    Image image(static_cast<int>(width), static_cast<int>(height));
    auto* pixels = reinterpret_cast<unsigned char*>(image.pixels().data());
    const std::size_t size = pixel_bytes(image.get_width(), image.get_height());
    // One byte more than the pixels is asked for: a longer file is not this entry either.
    unsigned char extra;
    // The order matters: the checksum runs only once all pixels have been read and the file is
    // known to end there.
    if (std::fread(pixels, 1, size, in.get()) != size || std::fread(&extra, 1, 1, in.get()) != 0 ||
        checksum(pixels, size) != get_u64(header + 24)) {
        return std::nullopt;
    }
    return image;
}

void RasterDiskCache::store(std::uint64_t key, const Image& image) const {
    if (folder_.empty() || image.is_empty()) {
        return;
    }
    std::error_code ec;
    // The error is not checked here: if the folder cannot be made, opening the file below fails
    // and takes the shared failure path.
    std::filesystem::create_directories(folder_, ec);
    const std::string path = entry_path(key);
    const std::string temp = AtomicFile::temp_path(path);
    const auto* pixels = reinterpret_cast<const unsigned char*>(image.pixels().data());
    const std::size_t size = pixel_bytes(image.get_width(), image.get_height());
    unsigned char header[HEADER_SIZE];
    std::memcpy(header, MAGIC, 4);
    put_u32(header + 4, FORMAT);
    put_u64(header + 8, key);
    put_u32(header + 16, static_cast<std::uint32_t>(image.get_width()));
    put_u32(header + 20, static_cast<std::uint32_t>(image.get_height()));
    put_u64(header + 24, checksum(pixels, size));
    // No flush to the disk: an entry lost or torn by a power cut fails its checksum and is
    // painted again, which is all a cache owes.
    bool written = false;
    // A fresh file of our own: never through a link left under the temporary name.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (File out(fd < 0 ? nullptr : ::fdopen(fd, "wb"), &std::fclose); out) {
        written = std::fwrite(header, 1, HEADER_SIZE, out.get()) == HEADER_SIZE &&
                  std::fwrite(pixels, 1, size, out.get()) == size;
        // Closing flushes buffered bytes, so it can be the step that reports a full disk.
        // `release` stops the smart pointer from closing the file again, and `written` stands last
        // so that the close runs even after a failed write.
        written = std::fclose(out.release()) == 0 && written;
    }
    if (written) {
        // Renaming within one folder replaces an older entry in a single step, so a reader meets
        // the old file or the new one, not a half-written one.
        std::filesystem::rename(temp, path, ec);
        written = !ec;
    }
    if (!written) {
        std::filesystem::remove(temp, ec);
        log_once(LogLevel::Warning, "raster cache " + folder_,
                 fmt::format("Pictures: cannot keep painted pictures in {} (they are painted "
                             "at every start)",
                             folder_));
        return;
    }
    prune();
}

namespace {

/// True for the names the cache gives its entries (`<16 hex digits>.px`) and their
/// temporary files (`<entry>.<pid>-<n>.tmp`): nothing else in the folder is the cache's.
bool is_cache_name(const std::string& name, bool& is_temp) {
    constexpr std::size_t ENTRY = 16 + 3;
    // The length test guards `compare` and the iterators, which need at least 19 characters.
    // Capital digits are refused because `entry_path` writes lower-case ones.
    if (name.size() < ENTRY || name.compare(16, 3, ".px") != 0 ||
        !std::all_of(name.begin(), name.begin() + 16,
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); })) {
        return false;
    }
    is_temp = name.size() > ENTRY;
    return !is_temp || AtomicFile::is_temp_of(name.substr(0, ENTRY), name);
}

}  // namespace

// One pass clears abandoned temporary files and adds up the entries; a second removes entries,
// oldest write first, until the total fits. With a budget of 64 MiB and entries of 30, 30 and 10
// MiB, the oldest goes and 40 MiB stay. Lookups do not renew an entry's age.
void RasterDiskCache::prune() const {
    struct Entry {
        std::filesystem::path path;
        std::filesystem::file_time_type written;
        std::uintmax_t size;
    };
    std::vector<Entry> entries;
    std::uintmax_t total = 0;
    std::error_code ec;
    const auto now = std::filesystem::file_time_type::clock::now();
    if (std::filesystem::is_symlink(folder_, ec)) {
        return;  // a linked folder leads to files that are not ours to remove
    }
    for (const auto& item : std::filesystem::directory_iterator(folder_, ec)) {
        const std::filesystem::path& p = item.path();
        bool is_temp = false;
        // Links are tested separately because `is_regular_file` follows them to their target.
        if (!is_cache_name(p.filename().string(), is_temp) || item.is_symlink(ec) ||
            !item.is_regular_file(ec)) {
            continue;
        }
        const auto written = item.last_write_time(ec);
        if (ec) {
            continue;
        }
        if (is_temp) {
            // A write cut short by a crash; another process's write in progress is younger.
            if (now - written > AtomicFile::ABANDONED_AFTER) {
                std::filesystem::remove(p, ec);
            }
        } else {
            const std::uintmax_t size = item.file_size(ec);
            if (!ec) {
                entries.push_back({p, written, size});
                total += size;
            }
        }
    }
    if (total <= budget_) {
        return;
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.written < b.written; });
    for (const Entry& e : entries) {
        if (total <= budget_) {
            break;
        }
        // Only a file really removed lowers the total; after a failure the next oldest is tried.
        if (std::filesystem::remove(e.path, ec)) {
            total -= e.size;
        }
    }
}

}  // namespace kv
