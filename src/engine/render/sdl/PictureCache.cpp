#include "engine/render/sdl/PictureCache.h"

#include <algorithm>
#include <iterator>

namespace kv {

namespace {

void release(const PictureCache::Picture& p) {
    if (p.texture) {
        SDL_DestroyTexture(p.texture);
    }
}

}  // namespace

PictureCache::~PictureCache() {
    clear(true);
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
    const bool earlier = !fresh && it->second < frame;
    it->second = frame;
    return earlier;
}

const PictureCache::Picture* PictureCache::insert(std::uint64_t key, Picture picture) {
    const std::size_t size = bytes_of(picture);
    evict_to(budget_ > size ? budget_ - size : 0);
    auto [it, fresh] = pictures_.try_emplace(key);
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
        for (auto& [key, p] : pictures_) {
            release(p);
        }
    }
    pictures_.clear();
    seen_.clear();
    bytes_ = 0;
}

}  // namespace kv
