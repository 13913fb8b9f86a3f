/*
 * Appends the triangles of successive shapes to one vertex list and one index list, and hands them
 * to SDL_RenderGeometry together for as long as texture and blend mode stay the same. A shape that
 * differs in either sends the waiting ones first, so drawing order holds. The texture is kept as a
 * bare pointer until the flush, so it must live that long.
 */
#include "engine/render/sdl/GeometryBatch.h"

#include "engine/core/Log.h"

namespace kv {

// Waiting shapes are not touched here and would later go to the new renderer, so `flush` or `drop`
// has to come first.
void GeometryBatch::set_renderer(SDL_Renderer* renderer, bool batching) {
    renderer_ = renderer;
    batching_ = renderer && batching;
}

void GeometryBatch::add(SDL_Texture* texture, SDL_BlendMode mode,
                        const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices) {
    if (!renderer_ || vertices.empty()) {
        return;
    }
    if (!batching_) {
        draw(texture, mode, vertices, indices);
        return;
    }
    if (!vertices_.empty() && (texture != texture_ || mode != mode_)) {
        flush();
    }
    texture_ = texture;
    mode_ = mode;
    // A shape's indices count from its own first vertex, so they shift by what already waits:
    // after 4 vertices, its 0, 1, 2 become 4, 5, 6.
    const int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    if (indices.empty()) {
        for (int i = 0; i < static_cast<int>(vertices.size()); ++i) {
            indices_.push_back(base + i);
        }
    } else {
        for (int i : indices) {
            indices_.push_back(base + i);
        }
    }
}

void GeometryBatch::flush() {
    if (vertices_.empty()) {
        return;
    }
    draw(texture_, mode_, vertices_, indices_);
    drop();
}

void GeometryBatch::drop() {
    vertices_.clear();
    indices_.clear();
    texture_ = nullptr;
}

void GeometryBatch::draw(SDL_Texture* texture, SDL_BlendMode mode,
                         const std::vector<SDL_Vertex>& vertices,
                         const std::vector<int>& indices) const {
    if (texture) {
        SDL_SetTextureBlendMode(texture, mode);
    }
    SDL_SetRenderDrawBlendMode(renderer_, mode);
    if (SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()),
                           indices.empty() ? nullptr : indices.data(),
                           static_cast<int>(indices.size())) != 0) {
        log_once(LogLevel::Warning, "render geometry",
                 fmt::format("Renderer: a shape was not drawn: {}", SDL_GetError()));
    }
}

}  // namespace kv
