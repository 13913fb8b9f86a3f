#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/render/Image.h"

namespace kv {

class Texture;
/// Textures are shared: every load of one picture name gives the same object.
using TextureRef = std::shared_ptr<Texture>;

/// A picture by name. Its size is the natural size in design units (an SVG's
/// width/height); the renderer rasterises it at the pixel size the window needs
/// and again when that changes. A name that maps to no file gives a
/// placeholder texture (magenta/black checker, 64 × 64) and logs once.
class Texture : public std::enable_shared_from_this<Texture> {
  public:
    enum class Source { Svg, Bitmap, Pixels, Placeholder };

    /// The texture for a picture name ("Assets/Imgs/golden_star.png") or an
    /// asset-relative file ("art/engine/planet.svg"). Never null.
    static TextureRef load(const std::string& name);
    /// Whether `name` maps to a file (no placeholder, nothing logged).
    static bool exists(const std::string& name);
    /// A texture holding `image` (e.g. a screenshot); natural size = pixel size.
    static TextureRef from_image(Image image, std::string name = "<image>");
    /// Drops the name → texture cache (live handles stay valid).
    static void clear_cache();

    const std::string& get_name() const { return name_; }
    /// The file it came from (empty for images and placeholders).
    const std::string& get_path() const { return path_; }
    Source get_source() const { return source_; }
    bool is_placeholder() const { return source_ == Source::Placeholder; }
    /// Natural size in design units.
    Vec2 get_size() const { return size_; }
    float get_width() const { return size_.x; }
    float get_height() const { return size_.y; }

    /// Replaces the pixels of an image texture (the renderer re-uploads it).
    void set_image(Image image);
    /// Changes whenever the content changes; no two textures share a version.
    std::uint64_t get_version() const { return version_; }
    /// Names the content the same way in every run (for what is kept between runs): the
    /// SVG text, or the pixels of a bitmap or an image.
    std::uint64_t get_content_key() const;

    /// Rasterises the picture at `width` × `height` pixels (used by the renderer). SVG art
    /// comes from the RasterDiskCache when it has the picture at that size.
    Image rasterize(int width, int height) const;
    /// The pixels of a bitmap or image texture as they are (nullptr for vector art and
    /// placeholders), so the renderer uploads them without a copy.
    const Image* get_image() const {
        return source_ == Source::Bitmap || source_ == Source::Pixels ? &image_ : nullptr;
    }

    Texture(Source source, std::string name, std::string path, Vec2 size);

  private:
    Source source_;
    std::string name_;
    std::string path_;
    Vec2 size_;
    std::vector<char> file_data_;            // SVG text or bitmap file bytes
    mutable std::uint64_t content_key_ = 0;  // 0 until asked for pixels (fingerprinted then)
    Image image_;                            // Pixels source, or the decoded bitmap
    std::uint64_t version_;
};

}  // namespace kv
