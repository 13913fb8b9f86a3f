#include "engine/render/Image.h"

#if KELVORA_WITH_SDL
#include <SDL.h>
#include <SDL_image.h>
#endif

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"

namespace kv {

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

#if KELVORA_WITH_SDL
namespace {

/// An SDL stream that appends what is written to a string.
SDL_RWops* string_writer(std::string& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (rw == nullptr) {
        return nullptr;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops* self) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* self, Sint64, int whence) -> Sint64 {
        // The PNG writer only asks where it is; the stream is append-only.
        auto* text = static_cast<std::string*>(self->hidden.unknown.data1);
        return whence == RW_SEEK_CUR || whence == RW_SEEK_END ? static_cast<Sint64>(text->size())
                                                              : -1;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(self->hidden.unknown.data1)
            ->append(static_cast<const char*>(data), size * count);
        return count;
    };
    rw->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

}  // namespace

#endif

// Builds without SDL (flight tools for other processors) neither read nor write pictures.
std::optional<std::string> Image::encode_png() const {
#if !KELVORA_WITH_SDL
    return std::nullopt;
#else
    if (is_empty()) {
        return std::nullopt;
    }
    // RGBA32 is byte order R, G, B, A on every platform, matching Pixel.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Pixel*>(pixels_.data()), width_, height_, 32,
                                           width_ * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        return std::nullopt;
    }
    std::string png;
    SDL_RWops* out = string_writer(png);
    const int rc = out ? IMG_SavePNG_RW(s, out, 1) : -1;
    SDL_FreeSurface(s);
    if (rc != 0 || png.empty()) {
        return std::nullopt;
    }
    return png;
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
        why = std::string("the picture cannot be encoded: ") + SDL_GetError();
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
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        log_warn("Image: cannot read {}: {}", path, IMG_GetError());
        return std::nullopt;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        log_warn("Image: cannot convert {}: {}", path, SDL_GetError());
        return std::nullopt;
    }
    Image img(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        SDL_memcpy(&img.pixels_[static_cast<std::size_t>(y) * img.width_], row,
                   static_cast<std::size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return img;
#endif
}

}  // namespace kv
