#pragma once

#include <SDL.h>

#include <vector>

namespace kv {

/// Shapes on their way to SDL, sent in one call while they share a texture and a blending:
/// on a GPU every call is a draw call, and a frame of stars and small pictures (copied from
/// atlas pages) becomes a handful instead of hundreds. Off, every shape goes at once: SDL's
/// software renderer takes a grouped call through other paths, which would change its
/// pixels. Whatever else reaches the renderer (clips, targets, copies, read-backs) must
/// `flush` first, so that the order of drawing stays as it was.
class GeometryBatch {
  public:
    /// The renderer to draw with (null: none) and whether shapes wait for their neighbours.
    void set_renderer(SDL_Renderer* renderer, bool batching);
    bool is_batching() const { return batching_; }

    /// Draws `vertices` (triangles by `indices`, or in order when there are none).
    void add(SDL_Texture* texture, SDL_BlendMode mode, const std::vector<SDL_Vertex>& vertices,
             const std::vector<int>& indices);
    /// Sends what waits.
    void flush();
    /// Forgets what waits without drawing it (its renderer is gone).
    void drop();

  private:
    void draw(SDL_Texture* texture, SDL_BlendMode mode, const std::vector<SDL_Vertex>& vertices,
              const std::vector<int>& indices) const;

    SDL_Renderer* renderer_ = nullptr;
    bool batching_ = false;
    SDL_Texture* texture_ = nullptr;
    SDL_BlendMode mode_ = SDL_BLENDMODE_NONE;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace kv
