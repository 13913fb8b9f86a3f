/*
 * Keeps finished pictures by key and hands out room for them, either on shared atlas pages or in
 * textures of their own. A picture is first made by `upload`, which takes the room, and then given
 * to `insert`, which evicts older ones and counts its bytes. Pages count their pictures, so each
 * picture dropped from the map must pass through `release` exactly once. Pointers from `find` and
 * `insert` last only until their entry is evicted, purged or cleared.
 */
#include "engine/render/sdl/PictureCache.h"

#include <algorithm>
#include <iterator>

namespace kv {

PictureCache::~PictureCache() {
    clear(true);
}

// Gives back only the texture or the place on a page; the caller adjusts `bytes_` and removes the
// entry. A page's room is not reused piecemeal: its shelves start over when the count reaches
// zero, and its texture stays for the next pictures.
void PictureCache::release(const Picture& p) {
    if (p.page >= 0) {
        Page& page = pages_[static_cast<std::size_t>(p.page)];
        if (--page.pictures == 0) {
            page.x = page.shelf_y = page.shelf_height = 0;
        }
    } else if (p.texture) {
        SDL_DestroyTexture(p.texture);
    }
}

int PictureCache::place(SDL_Renderer* renderer, int w, int h, int& x, int& y) {
    // A pixel of margin all round: a page reused holds old pixels next to the new ones.
    const int need_w = w + 2, need_h = h + 2;
    for (std::size_t i = 0;; ++i) {
        // No page so far had room. A new one surely has, as `upload` sends nothing above 256 a
        // side and 258 fits in 1024, so the loop ends here at the latest.
        if (i == pages_.size()) {
            if (pages_.size() == ATLAS_MAX_PAGES) {
                return -1;
            }
            SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                               SDL_TEXTUREACCESS_STATIC, ATLAS_SIZE, ATLAS_SIZE);
            if (!t) {
                return -1;
            }
            pages_.push_back({t, 0, 0, 0, 0});
        }
        Page& page = pages_[i];
        // The shelf is too short for this width, so a new one opens below its tallest picture. On
        // an empty page a 100×50 picture takes 102×52 with its corner at (1, 1), and the next
        // one's corner is at (103, 1).
        if (page.x + need_w > ATLAS_SIZE) {
            page.shelf_y += page.shelf_height;
            page.x = page.shelf_height = 0;
        }
        if (page.shelf_y + need_h > ATLAS_SIZE) {
            continue;  // full until its pictures go
        }
        x = page.x + 1;
        y = page.shelf_y + 1;
        page.x += need_w;
        page.shelf_height = std::max(page.shelf_height, need_h);
        ++page.pictures;
        return static_cast<int>(i);
    }
}

PictureCache::Picture PictureCache::upload(SDL_Renderer* renderer, const std::uint32_t* rgba, int w,
                                           int h, bool share) {
    Picture p;
    p.width = w;
    p.height = h;
    int x = 0, y = 0;
    const int page =
        share && w <= ATLAS_MAX_SIDE && h <= ATLAS_MAX_SIDE ? place(renderer, w, h, x, y) : -1;
    if (page >= 0) {
        p.texture = pages_[static_cast<std::size_t>(page)].texture;
        p.page = page;
        p.texture_width = p.texture_height = ATLAS_SIZE;
    } else {
        // In the textures' own format: SDL's faster blender for the frame's format rounds
        // faint pixels visibly darker.
        p.texture =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!p.texture) {
            return {};
        }
        p.texture_width = w;
        p.texture_height = h;
    }
    // Without a page x and y are still 0, so the area is the whole texture.
    p.area = {x, y, w, h};
    SDL_UpdateTexture(p.texture, &p.area, rgba, w * 4);
    return p;
}

const PictureCache::Picture* PictureCache::find(std::uint64_t key, std::uint64_t frame) {
    auto it = pictures_.find(key);
    if (it == pictures_.end()) {
        return nullptr;
    }
    it->second.last_used = frame;
    return &it->second;
}

bool PictureCache::recurs(std::uint64_t key, std::uint64_t frame) {
    auto [it, fresh] = seen_.try_emplace(key, frame);
    // A second drawing within the same frame does not count: a key seen twice in frame 7 gives
    // false both times, then true in frame 8.
    const bool earlier = !fresh && it->second < frame;
    it->second = frame;
    return earlier;
}

const PictureCache::Picture* PictureCache::insert(std::uint64_t key, Picture picture) {
    const std::size_t size = bytes_of(picture);
    // Room is made before the new picture goes in, so it cannot be evicted itself. One larger than
    // the whole budget empties the cache and is still kept.
    evict_to(budget_ > size ? budget_ - size : 0);
    auto [it, fresh] = pictures_.try_emplace(key);
    // The old picture leaves after the new one has taken its place, so a page they share still
    // counts at least one and does not start over beneath it.
    if (!fresh) {
        bytes_ -= bytes_of(it->second);
        release(it->second);
    }
    it->second = std::move(picture);
    bytes_ += size;
    seen_.erase(key);
    return &it->second;
}

void PictureCache::evict_to(std::size_t limit) {
    while (bytes_ > limit && !pictures_.empty()) {
        auto oldest = std::min_element(pictures_.begin(), pictures_.end(), [](auto& a, auto& b) {
            return a.second.last_used < b.second.last_used;
        });
        bytes_ -= bytes_of(oldest->second);
        release(oldest->second);
        pictures_.erase(oldest);
    }
}

void PictureCache::purge(std::uint64_t frame, std::uint64_t keep_frames) {
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        // The subtraction is unsigned, so `frame` must not lie before `last_used`. With
        // `keep_frames` 60, a picture last used in frame 100 stays through 160 and goes at 161.
        if (frame - it->second.last_used > keep_frames) {
            bytes_ -= bytes_of(it->second);
            release(it->second);
            it = pictures_.erase(it);
        } else {
            ++it;
        }
    }
    // Notes only matter between consecutive sightings: keep them briefly.
    std::erase_if(seen_, [&](const auto& e) { return frame - e.second > 2; });
}

void PictureCache::clear(bool destroy) {
    if (destroy) {
        // `release` looks up pages by index, so it has to run before `pages_` is emptied.
        for (auto& [key, p] : pictures_) {
            release(p);
        }
        for (Page& page : pages_) {
            SDL_DestroyTexture(page.texture);
        }
    }
    pages_.clear();
    pictures_.clear();
    seen_.clear();
    bytes_ = 0;
}

}  // namespace kv
