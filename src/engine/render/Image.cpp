#include "engine/render/Image.h"

#if KELVORA_WITH_SDL
#include <png.h>
#endif

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"

namespace kv {

#if KELVORA_WITH_SDL
namespace {

/// The largest side of a picture that is read: a forged header cannot ask for gigabytes.
constexpr png_uint_32 MAX_SIDE = 16384;

}  // namespace
#endif

Image::Image(int width, int height, Pixel fill)
    : width_(width > 0 ? width : 0),
      height_(height > 0 ? height : 0),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill) {}

Pixel Image::get_pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return {};
    }
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void Image::set_pixel(int x, int y, Pixel p) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    pixels_[static_cast<std::size_t>(y) * width_ + x] = p;
}

// Builds without SDL (flight tools for other processors) neither read nor write pictures.
std::optional<std::string> Image::encode_png() const {
#if !KELVORA_WITH_SDL
    return std::nullopt;
#else
    if (is_empty()) {
        return std::nullopt;
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width_);
    png.height = static_cast<png_uint_32>(height_);
    png.format = PNG_FORMAT_RGBA;  // byte order R, G, B, A, as Pixel
    // Room for the worst case, so the picture is compressed once: asking the encoder for
    // the size first compresses it twice, seconds for a large window.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png);
    std::string bytes(size, '\0');
    const bool ok =
        png_image_write_to_memory(&png, bytes.data(), &size, 0, pixels_.data(), 0, nullptr) != 0;
    png_image_free(&png);
    if (!ok) {
        return std::nullopt;
    }
    bytes.resize(size);
    return bytes;
#endif
}

bool Image::save_png(const std::string& path, std::string* error) const {
    std::string why;
    if (is_empty()) {
        why = "there is no picture to write";
    } else if (auto png = encode_png()) {
        if (AtomicFile::replace(FileSystem::local(), path, *png, &why)) {
            return true;
        }
    } else {
#if KELVORA_WITH_SDL
        why = "the picture cannot be encoded as PNG";
#else
        why = "this build writes no pictures";
#endif
    }
    if (error) {
        *error = why;
    } else {
        log_error("Image: cannot write {}: {}", path, why);
    }
    return false;
}

std::optional<Image> Image::load(const std::string& path) {
#if !KELVORA_WITH_SDL
    log_warn("Image: cannot read {}: this build reads no pictures", path);
    return std::nullopt;
#else
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        log_warn("Image: cannot read {}: {}", path, png.message);
        png_image_free(&png);
        return std::nullopt;
    }
    if (png.width > MAX_SIDE || png.height > MAX_SIDE) {
        log_warn("Image: cannot read {}: {} x {} pixels is more than a picture may have", path,
                 png.width, png.height);
        png_image_free(&png);
        return std::nullopt;
    }
    png.format = PNG_FORMAT_RGBA;
    Image img(static_cast<int>(png.width), static_cast<int>(png.height));
    if (img.is_empty() || !png_image_finish_read(&png, nullptr, img.pixels_.data(), 0, nullptr)) {
        log_warn("Image: cannot read {}: {}", path, png.message);
        png_image_free(&png);
        return std::nullopt;
    }
    return img;
#endif
}

}  // namespace kv
