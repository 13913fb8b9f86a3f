/*
 * Turns picture names into shared textures and paints them at the pixel size asked for. Loading
 * resolves the name to a file, keeps SVG as text to be painted later, decodes other pictures at
 * once, and falls back to a checker placeholder; the result goes into a cache shared by the whole
 * program. SVG text is adjusted before it is sized, hashed and stored, so all later steps see the
 * same text. Painting tries the disk cache before the rasteriser. A texture has two identities: a
 * version, unique within this run, and a content key that depends only on what is shown.
 */
#include "engine/render/Texture.h"

#include <atomic>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string_view>

#include "engine/core/Hasher.h"
#include "engine/core/Log.h"
#include "engine/render/Assets.h"
#include "engine/render/RasterDiskCache.h"
#include "engine/render/SvgRasteriser.h"

namespace kv {

namespace {

constexpr float PLACEHOLDER_SIZE = 64.0f;

std::map<std::string, TextureRef>& cache() {
    static std::map<std::string, TextureRef> c;
    return c;
}

// A file that cannot be opened reads as empty. For an SVG that means no natural size, so load ends
// in a placeholder.
std::vector<char> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Plain comparisons, so the result does not depend on the locale.
bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool is_word(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// May stop at the end of `s`, so callers check `i` before reading a character.
void skip_spaces(std::string_view s, std::size_t& i) {
    while (i < s.size() && is_space(s[i])) {
        ++i;
    }
}

// At `i` (just past an attribute name): spaces, '=', spaces and an opening quote. On
// success `i` is past the quote and the quote character is returned; 0 otherwise.
char open_value(std::string_view s, std::size_t& i) {
    skip_spaces(s, i);
    if (i >= s.size() || s[i] != '=') {
        return 0;
    }
    ++i;
    skip_spaces(s, i);
    if (i >= s.size() || (s[i] != '"' && s[i] != '\'')) {
        return 0;
    }
    return s[i++];
}

// The length of the run of characters from `chars` at `i`.
std::size_t span_of(std::string_view s, std::size_t i, std::string_view chars) {
    std::size_t n = 0;
    // Bounded by the size of `s`, so a start at or past the end gives 0.
    while (i + n < s.size() && chars.find(s[i + n]) != std::string_view::npos) {
        ++n;
    }
    return n;
}

// The copy supplies the terminating null that strtof needs and a string_view lacks.
float to_float(std::string_view digits) {
    return std::strtof(std::string(digits).c_str(), nullptr);
}

// A length attribute of the <svg> tag in px (or unitless), preceded by a space; 0 when
// absent or in another unit.
float parse_length(std::string_view tag, std::string_view attr) {
    for (std::size_t at = tag.find(attr); at != std::string_view::npos;
         at = tag.find(attr, at + 1)) {
        // Passes over longer names that end in the same letters: in `stroke-width="2"
        // width="64px"` only the second match counts, giving 64.
        if (at == 0 || !is_space(tag[at - 1])) {
            continue;
        }
        std::size_t i = at + attr.size();
        const char quote = open_value(tag, i);
        if (quote == 0) {
            continue;
        }
        skip_spaces(tag, i);
        const std::size_t n = span_of(tag, i, "0123456789.");
        if (n == 0) {
            continue;
        }
        const std::string_view number = tag.substr(i, n);
        i += n;
        skip_spaces(tag, i);
        if (tag.substr(i, 2) == "px") {
            i += 2;
            skip_spaces(tag, i);
        }
        // The value must end here. "50%" or "2em" stops at another character, so the search goes
        // on and normally ends in 0, which sends the caller to the viewBox.
        if (i < tag.size() && (tag[i] == '"' || tag[i] == '\'')) {
            return to_float(number);
        }
    }
    return 0.0f;
}

// The width and height of the <svg> tag's viewBox ("min-x min-y width height"); 0 × 0 when
// it has none that reads.
Vec2 parse_view_box(std::string_view tag) {
    for (std::size_t at = tag.find("viewBox"); at != std::string_view::npos;
         at = tag.find("viewBox", at + 1)) {
        // 7 is the length of "viewBox".
        std::size_t i = at + 7;
        if (open_value(tag, i) == 0) {
            continue;
        }
        skip_spaces(tag, i);
        float v[4] = {};
        bool read = true;
        for (int k = 0; k < 4 && read; ++k) {
            if (k > 0) {
                // Numbers may be parted by any mix of spaces and commas, but something must stand
                // between them.
                const std::size_t gap = span_of(tag, i, " \t\n\r\f\v,");
                read = gap > 0;
                i += gap;
            }
            // Only the first two numbers, the origin, may be negative; a minus sign before the
            // width or height makes the viewBox unreadable. "-12 -12 24 24" gives 24 × 24.
            const std::size_t n = span_of(tag, i, k < 2 ? "-0123456789." : "0123456789.");
            read = read && n > 0;
            v[k] = read ? to_float(tag.substr(i, n)) : 0.0f;
            i += n;
        }
        if (read) {
            return {v[2], v[3]};
        }
    }
    return {};
}

// The natural size of an SVG: its width/height, else its viewBox.
Vec2 svg_natural_size(std::string_view text) {
    auto start = text.find("<svg");
    if (start == std::string_view::npos) {
        return {};
    }
    // Only the opening tag is searched, so the width of a shape inside the drawing is not taken
    // for the picture's.
    auto end = text.find('>', start);
    std::string_view tag =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    float w = parse_length(tag, "width");
    float h = parse_length(tag, "height");
    // Both are needed. With width="100%" height="100%" viewBox="0 0 24 24" both lengths read as 0
    // and the size is 24 × 24.
    if (w > 0 && h > 0) {
        return {w, h};
    }
    return parse_view_box(tag);
}

// A gradient coordinate attribute at `i` of a gradient tag: `name="number"` with a plain
// number (no unit). Gives the attribute's name and value and its end.
bool gradient_coordinate(std::string_view tag, std::size_t i, std::string_view& name, double& value,
                         std::size_t& end) {
    static constexpr std::string_view NAMES[] = {"cx", "cy", "r",  "fx", "fy",
                                                 "x1", "y1", "x2", "y2"};
    // The name must start here: the "r" inside "gradientUnits" follows a word character and is
    // refused.
    if (i > 0 && is_word(tag[i - 1])) {
        return false;
    }
    for (std::string_view candidate : NAMES) {
        // No name in the list begins with another, so at most one candidate matches and a failure
        // further on can return at once.
        if (tag.substr(i, candidate.size()) != candidate) {
            continue;
        }
        std::size_t j = i + candidate.size();
        if (open_value(tag, j) != '"') {
            return false;
        }
        skip_spaces(tag, j);
        const std::size_t number_at = j;
        if (j < tag.size() && (tag[j] == '-' || tag[j] == '+')) {
            ++j;
        }
        const std::size_t whole = span_of(tag, j, "0123456789");
        j += whole;
        std::size_t fraction = 0;
        if (j < tag.size() && tag[j] == '.') {
            fraction = span_of(tag, j + 1, "0123456789");
            // A point without digits after it is not consumed, so "5." fails at the closing quote,
            // while ".5" is accepted.
            j += fraction == 0 ? 0 : fraction + 1;
        }
        if (whole == 0 && fraction == 0) {
            return false;
        }
        const std::string number(tag.substr(number_at, j - number_at));
        skip_spaces(tag, j);
        // Anything but the closing quote after the number refuses the match. This leaves values
        // such as "35%" as they are, so a percentage is not multiplied again.
        if (j >= tag.size() || tag[j] != '"') {
            return false;
        }
        name = candidate;
        value = std::strtod(number.c_str(), nullptr);
        end = j + 1;
        return true;
    }
    return false;
}

// In SVG, gradient coordinates in the default objectBoundingBox units are
// fractions of the shape's box ("0.35"); the rasteriser reads plain numbers
// as user units, collapsing such gradients to their last colour. Writing
// them as percentages gives what the art means.
std::string with_fractional_gradients_as_percent(std::string_view svg) {
    std::string out;
    // Some spare room, since percentages can be longer than the fractions they replace.
    out.reserve(svg.size() + svg.size() / 16);
    // Everything before `last` is already in `out`; the text between tags is copied in one piece
    // when the next gradient is met.
    std::size_t last = 0;
    for (std::size_t at = svg.find('<'); at != std::string_view::npos; at = svg.find('<', at + 1)) {
        const std::string_view rest = svg.substr(at + 1);
        const bool gradient =
            rest.starts_with("radialGradient") || rest.starts_with("linearGradient");
        // Both names are 14 letters long, so a word character at index 14 means a longer,
        // different tag name.
        if (!gradient || (rest.size() > 14 && is_word(rest[14]))) {
            continue;
        }
        // An unclosed tag ends the search; the append after the loop still copies it unchanged.
        const std::size_t close = svg.find('>', at);
        if (close == std::string_view::npos) {
            break;
        }
        const std::string_view tag = svg.substr(at, close + 1 - at);
        out.append(svg.substr(last, at - last));
        last = close + 1;
        // Here the coordinates really are user units, and percentages would change their meaning.
        if (tag.find("userSpaceOnUse") != std::string_view::npos) {
            out.append(tag);
            continue;
        }
        // Copies the tag piecewise, replacing only the coordinates: cx="0.5" comes out as 50%, and
        // stops, ids and transforms stay untouched.
        std::size_t copied = 0;
        for (std::size_t i = 0; i < tag.size(); ++i) {
            std::string_view name;
            double value = 0.0;
            std::size_t end = 0;
            if (gradient_coordinate(tag, i, name, value, end)) {
                out.append(tag.substr(copied, i - copied));
                out += fmt::format("{}=\"{}%\"", name, value * 100.0);
                copied = end;
                // The loop's own step then lands on `end`, just past the closing quote.
                i = end - 1;
            }
        }
        out.append(tag.substr(copied));
    }
    out.append(svg.substr(last));
    return out;
}

Image checker(int w, int h) {
    Image img(w, h);
    // Eight cells along the shorter side, so 64 × 64 gets cells of 8 pixels. Below 8 pixels the
    // division gives 0, and the minimum of 1 prevents dividing by it.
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

// The size is hashed along with the pixels, so a 2 × 8 and a 4 × 4 image with the same bytes get
// different keys. The leading word keeps these keys apart from those of SVG text.
std::uint64_t pixels_key(const Image& image) {
    const std::vector<Pixel>& pixels = image.pixels();
    return Hasher()
        .add(std::string_view("pixels"))
        .add(image.get_width())
        .add(image.get_height())
        .add(RasterDiskCache::fingerprint(pixels.data(), pixels.size() * sizeof(Pixel)))
        .value();
}

// Versions are unique across all textures, so a version alone names one content.
std::uint64_t next_version() {
    static std::atomic<std::uint64_t> counter{0};
    // Counts from 1, and being atomic gives no number twice even across threads.
    return ++counter;
}

}  // namespace

Texture::Texture(Source source, std::string name, std::string path, Vec2 size)
    : source_(source),
      name_(std::move(name)),
      path_(std::move(path)),
      size_(size),
      version_(next_version()) {}

TextureRef Texture::load(const std::string& name) {
    // Placeholders are cached as well, so a missing picture is not looked for again until
    // clear_cache; a file added in the meantime goes unnoticed.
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
        // Done before hashing, so the content key stands for the text that is actually painted.
        std::string text =
            with_fractional_gradients_as_percent(std::string_view(raw.data(), raw.size()));
        Vec2 size = svg_natural_size(text);
        if (size.x <= 0 || size.y <= 0) {
            log_once(LogLevel::Warning, "bad svg " + path,
                     fmt::format("Texture: {} has no width/height or viewBox", path));
            tex = make_placeholder(name);
        } else {
            tex = std::make_shared<Texture>(Source::Svg, name, path, size);
            tex->file_data_.assign(text.begin(), text.end());
            // The rasteriser's version too: another one may paint the same text differently.
            tex->content_key_ = Hasher()
                                    .add(std::string_view("svg"))
                                    .add(SvgRasteriser::version())
                                    .add(std::string_view(text))
                                    .value();
        }
    } else if (auto img = Image::load(path)) {
        Vec2 size{img->get_width(), img->get_height()};
        // The content key stays 0 here and is worked out from the pixels when first asked for.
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

// The result is not put in the cache, so load with the same name will not return it.
TextureRef Texture::from_image(Image image, std::string name) {
    // Taken before the image is moved from.
    Vec2 size{image.get_width(), image.get_height()};
    auto tex = std::make_shared<Texture>(Source::Pixels, std::move(name), "", size);
    tex->image_ = std::move(image);
    return tex;
}

std::uint64_t Texture::get_content_key() const {
    // Hashing reads all the pixels, so it waits until a key is wanted and the result is kept. SVG
    // textures got theirs in load. Placeholders share one key, whatever their name, because they
    // look alike.
    if (content_key_ == 0) {
        content_key_ = source_ == Source::Placeholder
                           ? Hasher().add(std::string_view("placeholder")).value()
                           : pixels_key(image_);
    }
    return content_key_;
}

// The next load of a name builds a new object with a new version, even while older handles still
// show the previous one.
void Texture::clear_cache() {
    cache().clear();
}

void Texture::set_image(Image image) {
    size_ = {image.get_width(), image.get_height()};
    image_ = std::move(image);
    source_ = Source::Pixels;
    // Back to 0 so that the next get_content_key hashes the new pixels instead of returning the
    // old key.
    content_key_ = 0;
    version_ = next_version();
}

Image Texture::rasterize(int width, int height) const {
    // A size of zero or less is painted as 1 pixel.
    width = std::max(1, width);
    height = std::max(1, height);
    switch (source_) {
        case Source::Bitmap:
        case Source::Pixels:
            // Returned at its own size, whatever was asked for; scaling is left to the caller.
            return image_;
        case Source::Placeholder:
            return checker(width, height);
        case Source::Svg:
            break;
    }
    if (!SvgRasteriser::available()) {
        return checker(width, height);
    }
    RasterDiskCache& kept = RasterDiskCache::get();
    // The size is part of the key, so each pixel size of a picture is kept as its own entry.
    const std::uint64_t key = Hasher().add(content_key_).add(width).add(height).value();
    // An entry of another size than asked for is ignored and the picture painted again.
    if (std::optional<Image> img = kept.find(key);
        img && img->get_width() == width && img->get_height() == height) {
        return std::move(*img);
    }
    std::string error;
    std::optional<Image> img = SvgRasteriser::rasterise(file_data_, width, height, error);
    if (!img) {
        log_once(LogLevel::Warning, "svg raster " + path_,
                 fmt::format("Texture: cannot rasterise {}: {}", path_, error));
        // The checker is not stored, so a later call tries the rasteriser again, though the
        // message is logged once.
        return checker(width, height);
    }
    // Only an exact size is stored, since the lookup above would refuse any other.
    if (img->get_width() == width && img->get_height() == height) {
        kept.store(key, *img);
    }
    return std::move(*img);
}

}  // namespace kv
