#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace kv {

/// Pictures of drawings kept between frames, by a fingerprint of what was drawn
/// and how it was transformed. A drawing is kept only once it recurs: the first
/// time a fingerprint shows up it is just noted, so drawings that change every
/// frame (a spinning sprite, a fading particle) never pay for a picture.
/// The least recently used pictures go when the total passes a budget.
/// Internal to the renderer; owns its SDL textures.
class PictureCache {
  public:
    /// Either an SDL texture or, where the canvas blends into the frame itself,
    /// its pixels (0xAARRGGBB, straight alpha, rows of `width`).
    struct Picture {
        SDL_Texture* texture = nullptr;
        std::vector<std::uint32_t> pixels;
        int width = 0;
        int height = 0;
        /// Pixels from the drawing's (rounded) origin to the picture's top-left.
        int offset_x = 0;
        int offset_y = 0;
        std::uint64_t last_used = 0;
    };

    explicit PictureCache(std::size_t budget_bytes = 64u << 20) : budget_(budget_bytes) {}
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    /// The picture for `key`, marked used in `frame`; nullptr when there is none.
    const Picture* find(std::uint64_t key, std::uint64_t frame);
    /// Notes that `key` was drawn in `frame`; true when it was drawn in an earlier frame too.
    bool recurs(std::uint64_t key, std::uint64_t frame);
    /// Keeps `picture` (taking its texture) for `key`.
    const Picture* insert(std::uint64_t key, Picture picture);
    /// Drops pictures and notes unused for more than `keep_frames`.
    void purge(std::uint64_t frame, std::uint64_t keep_frames);
    /// Forgets everything; with `destroy` false the textures are already gone with their renderer.
    void clear(bool destroy);
    std::size_t size() const { return pictures_.size(); }
    std::size_t bytes() const { return bytes_; }

  private:
    static std::size_t bytes_of(const Picture& p) {
        return static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 4;
    }
    void evict_to(std::size_t limit);

    std::unordered_map<std::uint64_t, Picture> pictures_;
    std::unordered_map<std::uint64_t, std::uint64_t> seen_;  // key → frame last drawn
    std::size_t budget_;
    std::size_t bytes_ = 0;
};

}  // namespace kv
