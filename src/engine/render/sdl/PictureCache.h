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
/// Small pictures can share atlas pages (one texture for many, so that drawing them
/// one after another is one draw call for the GPU). Internal to the renderer; owns
/// its SDL textures.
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
        /// The part of `texture` that holds the picture, and that texture's size (an atlas
        /// page's when `page` is not negative, else the picture's own).
        SDL_Rect area{0, 0, 0, 0};
        int texture_width = 0;
        int texture_height = 0;
        int page = -1;
    };

    /// Pages are this many pixels square; pictures up to ATLAS_MAX_SIDE on either side share them.
    static constexpr int ATLAS_SIZE = 1024;
    static constexpr int ATLAS_MAX_SIDE = 256;
    /// At most this many pages: past them (say, while a zoom makes new pictures every frame
    /// and old ones keep each page in use) a picture gets a texture of its own.
    static constexpr std::size_t ATLAS_MAX_PAGES = 6;

    explicit PictureCache(std::size_t budget_bytes = 64u << 20) : budget_(budget_bytes) {}
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    /// The picture for `key`, marked used in `frame`; nullptr when there is none.
    const Picture* find(std::uint64_t key, std::uint64_t frame);
    /// Notes that `key` was drawn in `frame`; true when it was drawn in an earlier frame too.
    bool recurs(std::uint64_t key, std::uint64_t frame);
    /// A texture picture of `w`×`h` pixels (RGBA bytes, straight alpha) for `renderer`: on an
    /// atlas page when `share` and it is small enough, else in a texture of its own. No
    /// texture (and no page taken) when SDL has none to give.
    Picture upload(SDL_Renderer* renderer, const std::uint32_t* rgba, int w, int h, bool share);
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
    void release(const Picture& p);

    /// An atlas page filled in shelves, left to right and then downwards; emptied for reuse
    /// once its last picture goes.
    struct Page {
        SDL_Texture* texture = nullptr;
        int x = 0;
        int shelf_y = 0;
        int shelf_height = 0;
        int pictures = 0;
    };
    /// Room for a `w`×`h` area: the page's index and the area's corner; -1 when full.
    int place(SDL_Renderer* renderer, int w, int h, int& x, int& y);
    std::vector<Page> pages_;

    std::unordered_map<std::uint64_t, Picture> pictures_;
    std::unordered_map<std::uint64_t, std::uint64_t> seen_;  // key → frame last drawn
    std::size_t budget_;
    std::size_t bytes_ = 0;
};

}  // namespace kv
