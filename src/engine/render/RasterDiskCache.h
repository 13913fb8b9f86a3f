#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/render/Image.h"

namespace kv {

/// Pictures the game paints at start (SVG art at a pixel size, the starfield backdrop, lines
/// of text) kept as raw pixels in a folder between runs, so a start after the first reads
/// them instead of painting them again. An entry is `<folder>/<key as 16 hex digits>.px`: a
/// 32-byte header (magic "KVPX", format, the key, width, height, a checksum of the pixels,
/// all little-endian) and the pixels, 4 bytes each. The caller's key names the picture: a
/// hash of its source, of the painting code's version and of the size asked for. A missing,
/// short, stale or damaged entry is simply a miss: the caller paints and stores it again. Entries
/// are written to a temporary file and renamed, and the oldest go once the folder passes a budget.
/// Off (every lookup misses, nothing is written) until a folder is set: tests never write
/// into the player's folder.
class RasterDiskCache {
  public:
    /// Bumped whenever the entry layout changes: older entries then read as misses.
    static constexpr std::uint32_t FORMAT = 1;
    static constexpr std::size_t HEADER_SIZE = 32;
    /// The largest side of a kept picture: a damaged header cannot ask for gigabytes.
    static constexpr int MAX_SIDE = 16384;

    static RasterDiskCache& get();

    /// Keeps entries in `folder` (created on the first store); "" turns the cache off.
    void set_folder(std::string folder);
    const std::string& get_folder() const { return folder_; }
    /// Most bytes the folder's entries may take; older entries go past it.
    void set_budget(std::size_t bytes) { budget_ = bytes; }

    /// The pixels kept for `key`; nothing on a miss.
    std::optional<Image> find(std::uint64_t key) const;
    /// Keeps `image` for `key`. Failures are logged once and otherwise ignored.
    void store(std::uint64_t key, const Image& image) const;
    /// The entry's file for `key`.
    std::string entry_path(std::uint64_t key) const;
    /// A fast 64-bit fingerprint of `size` bytes (the entries' checksum), for keys of large
    /// sources such as font files.
    static std::uint64_t fingerprint(const void* data, std::size_t size);

  private:
    void prune() const;

    std::string folder_;
    std::size_t budget_ = 64u << 20;
};

}  // namespace kv
