#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/render/Image.h"

namespace kv {

/// Pictures the game paints at start (SVG art at a pixel size, the starfield backdrop) kept
/// as raw pixels in a folder between runs, so a start after the first reads them instead of
/// painting them again. An entry is `<folder>/<16 hex digits>.px`: a 32-byte header (magic
/// "KVPX", format, the entry's key, width, height, a checksum of the pixels, all little-endian)
/// and the RGBA pixels. The caller's key names the content (a hash of the source and of the
/// painting code's version); width and height are part of the entry's name. A missing, short,
/// stale or damaged entry is simply a miss: the caller paints and stores it again. Entries are
/// written to a temporary file and renamed, and the oldest go once the folder passes a budget.
/// Off (every lookup misses, nothing is written) until a folder is set: tests never write
/// into the player's folder.
class RasterDiskCache {
  public:
    /// Bumped whenever the entry layout changes: older entries then read as misses.
    static constexpr std::uint32_t FORMAT = 1;
    static constexpr std::size_t HEADER_SIZE = 32;

    static RasterDiskCache& get();

    /// Keeps entries in `folder` (created on the first store); "" turns the cache off.
    void set_folder(std::string folder);
    const std::string& get_folder() const { return folder_; }
    /// Most bytes the folder's entries may take; older entries go past it.
    void set_budget(std::size_t bytes) { budget_ = bytes; }

    /// The pixels kept for `key` at `width` × `height`; nothing on a miss.
    std::optional<Image> find(std::uint64_t key, int width, int height) const;
    /// Keeps `image` for `key` at its size. Failures are logged once and otherwise ignored.
    void store(std::uint64_t key, const Image& image) const;
    /// The entry's file for `key` at `width` × `height`.
    std::string entry_path(std::uint64_t key, int width, int height) const;

  private:
    void prune() const;

    std::string folder_;
    std::size_t budget_ = 64u << 20;
};

}  // namespace kv
