#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kv {

/// One RGBA pixel, 8 bits per channel, straight (not premultiplied) alpha.
struct Pixel {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Pixel&) const = default;
};

/// A picture in memory: `width` × `height` pixels, rows top to bottom.
/// Screenshots are Images; PNG is the file format in and out.
class Image {
  public:
    Image() = default;
    Image(int width, int height, Pixel fill = {});

    int get_width() const { return width_; }
    int get_height() const { return height_; }
    bool is_empty() const { return width_ <= 0 || height_ <= 0; }
    /// The pixel at (x, y); outside the picture gives a transparent pixel.
    Pixel get_pixel(int x, int y) const;
    void set_pixel(int x, int y, Pixel p);
    const std::vector<Pixel>& pixels() const { return pixels_; }
    std::vector<Pixel>& pixels() { return pixels_; }

    /// Writes a PNG, replacing the file atomically (a full disk leaves no torn picture).
    /// False when it cannot: the reason goes to `error` when given, else to the log.
    bool save_png(const std::string& path, std::string* error = nullptr) const;
    /// The picture as PNG bytes; nothing when it cannot be encoded.
    std::optional<std::string> encode_png() const;
    /// Reads a PNG; nothing when it cannot (the reason goes to the log).
    static std::optional<Image> load(const std::string& path);

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Pixel> pixels_;
};

}  // namespace kv
