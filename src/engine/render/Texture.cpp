#include "engine/render/Texture.h"

#if KELVORA_WITH_SDL
#include <SDL.h>
#include <SDL_image.h>
#endif

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>

#include "engine/core/Log.h"
#include "engine/render/Assets.h"

namespace kv {

namespace {

constexpr float PLACEHOLDER_SIZE = 64.0f;

std::map<std::string, TextureRef>& cache() {
    static std::map<std::string, TextureRef> c;
    return c;
}

std::vector<char> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A length attribute in px (or unitless); 0 when absent or in another unit.
float parse_length(const std::string& tag, const char* attr) {
    std::regex re(std::string("\\s") + attr + "\\s*=\\s*[\"']\\s*([0-9.]+)\\s*(px)?\\s*[\"']");
    std::smatch m;
    if (std::regex_search(tag, m, re)) {
        return std::strtof(m[1].str().c_str(), nullptr);
    }
    return 0.0f;
}

// The natural size of an SVG: its width/height, else its viewBox.
Vec2 svg_natural_size(const std::vector<char>& data) {
    std::string text(data.begin(), data.end());
    auto start = text.find("<svg");
    if (start == std::string::npos) {
        return {};
    }
    auto end = text.find('>', start);
    std::string tag =
        text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    float w = parse_length(tag, "width");
    float h = parse_length(tag, "height");
    if (w > 0 && h > 0) {
        return {w, h};
    }
    std::regex vb(
        "viewBox\\s*=\\s*[\"']\\s*([-0-9.]+)[\\s,]+([-0-9.]+)[\\s,]+([0-9.]+)[\\s,]+([0-9.]+)");
    std::smatch m;
    if (std::regex_search(tag, m, vb)) {
        return {std::strtof(m[3].str().c_str(), nullptr), std::strtof(m[4].str().c_str(), nullptr)};
    }
    return {};
}

// In SVG, gradient coordinates in the default objectBoundingBox units are
// fractions of the shape's box ("0.35"); the rasteriser reads plain numbers
// as user units, collapsing such gradients to their last colour. Writing
// them as percentages gives what the art means.
std::string with_fractional_gradients_as_percent(const std::string& svg) {
    static const std::regex gradient_tag("<(radialGradient|linearGradient)\\b[^>]*>");
    static const std::regex coordinate(
        "\\b(cx|cy|r|fx|fy|x1|y1|x2|y2)\\s*=\\s*\"\\s*([-+]?[0-9]*\\.?[0-9]+)\\s*\"");
    std::string out;
    auto begin = std::sregex_iterator(svg.begin(), svg.end(), gradient_tag);
    std::size_t last = 0;
    for (auto it = begin; it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        std::string tag = m.str();
        out.append(svg, last, static_cast<std::size_t>(m.position()) - last);
        last = static_cast<std::size_t>(m.position() + m.length());
        if (tag.find("userSpaceOnUse") != std::string::npos) {
            out += tag;
            continue;
        }
        std::string fixed;
        std::size_t pos = 0;
        for (auto c = std::sregex_iterator(tag.begin(), tag.end(), coordinate);
             c != std::sregex_iterator(); ++c) {
            fixed.append(tag, pos, static_cast<std::size_t>(c->position()) - pos);
            double v = std::strtod((*c)[2].str().c_str(), nullptr);
            fixed += fmt::format("{}=\"{}%\"", (*c)[1].str(), v * 100.0);
            pos = static_cast<std::size_t>(c->position() + c->length());
        }
        fixed.append(tag, pos, std::string::npos);
        out += fixed;
    }
    out.append(svg, last, std::string::npos);
    return out;
}

#if KELVORA_WITH_SDL
Image surface_to_image(SDL_Surface* surface) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) {
        return {};
    }
    Image img(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        SDL_memcpy(&img.pixels()[static_cast<std::size_t>(y) * rgba->w], row,
                   static_cast<std::size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return img;
}
#endif

Image checker(int w, int h) {
    Image img(w, h);
    int cell = std::max(1, std::min(w, h) / 8);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            bool magenta = ((x / cell) + (y / cell)) % 2 == 0;
            img.set_pixel(x, y, magenta ? Pixel{255, 0, 255, 255} : Pixel{0, 0, 0, 255});
        }
    }
    return img;
}

TextureRef make_placeholder(const std::string& name) {
    return std::make_shared<Texture>(Texture::Source::Placeholder, name, "",
                                     Vec2{PLACEHOLDER_SIZE, PLACEHOLDER_SIZE});
}

}  // namespace

Texture::Texture(Source source, std::string name, std::string path, Vec2 size)
    : source_(source), name_(std::move(name)), path_(std::move(path)), size_(size) {}

TextureRef Texture::load(const std::string& name) {
    auto& c = cache();
    if (auto it = c.find(name); it != c.end()) {
        return it->second;
    }
    TextureRef tex;
    std::string path = Assets::resolve_picture(name);
    if (path.empty()) {
        log_once(LogLevel::Warning, "missing picture " + name,
                 fmt::format("Texture: no picture for \"{}\" (drawing a placeholder)", name));
        tex = make_placeholder(name);
    } else if (path.ends_with(".svg")) {
        std::vector<char> raw = read_file(path);
        std::string text =
            with_fractional_gradients_as_percent(std::string(raw.begin(), raw.end()));
        std::vector<char> data(text.begin(), text.end());
        Vec2 size = svg_natural_size(data);
        if (size.x <= 0 || size.y <= 0) {
            log_once(LogLevel::Warning, "bad svg " + path,
                     fmt::format("Texture: {} has no width/height or viewBox", path));
            tex = make_placeholder(name);
        } else {
            tex = std::make_shared<Texture>(Source::Svg, name, path, size);
            tex->file_data_ = std::move(data);
        }
    } else if (auto img = Image::load(path)) {
        Vec2 size{img->get_width(), img->get_height()};
        tex = std::make_shared<Texture>(Source::Bitmap, name, path, size);
        tex->image_ = std::move(*img);
    } else {
        log_once(LogLevel::Warning, "bad picture " + path,
                 fmt::format("Texture: cannot read {} (drawing a placeholder)", path));
        tex = make_placeholder(name);
    }
    c[name] = tex;
    return tex;
}

bool Texture::exists(const std::string& name) {
    return !Assets::resolve_picture(name).empty();
}

TextureRef Texture::from_image(Image image, std::string name) {
    Vec2 size{image.get_width(), image.get_height()};
    auto tex = std::make_shared<Texture>(Source::Pixels, std::move(name), "", size);
    tex->image_ = std::move(image);
    return tex;
}

void Texture::clear_cache() {
    cache().clear();
}

void Texture::set_image(Image image) {
    size_ = {image.get_width(), image.get_height()};
    image_ = std::move(image);
    source_ = Source::Pixels;
    ++version_;
}

Image Texture::rasterize(int width, int height) const {
    width = std::max(1, width);
    height = std::max(1, height);
    switch (source_) {
        case Source::Bitmap:
        case Source::Pixels:
            return image_;
        case Source::Placeholder:
            return checker(width, height);
        case Source::Svg:
            break;
    }
#if !KELVORA_WITH_SDL
    // Builds without SDL draw nothing: an SVG's natural size is all they need of it.
    return checker(width, height);
#else
    SDL_RWops* rw = SDL_RWFromConstMem(file_data_.data(), static_cast<int>(file_data_.size()));
    SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, width, height) : nullptr;
    if (rw) {
        SDL_RWclose(rw);
    }
    if (!s) {
        log_once(LogLevel::Warning, "svg raster " + path_,
                 fmt::format("Texture: cannot rasterise {}: {}", path_, IMG_GetError()));
        return checker(width, height);
    }
    Image img = surface_to_image(s);
    SDL_FreeSurface(s);
    return img;
#endif
}

}  // namespace kv
