#include "engine/render/Starfield.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Hasher.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/render/Canvas.h"
#include "engine/render/RasterDiskCache.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneTree.h"

namespace kv {

namespace {

constexpr const char* GLOW = "art/engine/glow.svg";
// Bump whenever paint_backdrop paints other pixels for the same look: pictures of the old
// painting kept on disk are then painted afresh.
constexpr int BACKDROP_VERSION = 1;

struct LayerSpec {
    int count;
    float parallax;
    float min_r, max_r;
    float min_b, max_b;
};

// Far layers: many faint specks barely moving; near layers: few bright stars.
constexpr LayerSpec LAYERS[] = {
    {260, 0.05f, 0.6f, 1.1f, 0.25f, 0.55f},
    {120, 0.15f, 0.9f, 1.6f, 0.45f, 0.8f},
    {40, 0.3f, 1.4f, 2.4f, 0.7f, 1.0f},
    {10, 0.5f, 2.2f, 3.2f, 0.85f, 1.0f},
};

const Color STAR_TINTS[] = {Color::hex(0xffffff), Color::hex(0xcfe0ff), Color::hex(0xfff1d6),
                            Color::hex(0xffd9e8), Color::hex(0xd6fff6)};

}  // namespace

Starfield::Starfield(std::string name, std::uint64_t seed)
    : Node2D(std::move(name)), glow_(Texture::load(GLOW)) {
    generate(seed);
    set_process(true);
}

void Starfield::paint_ahead(Renderer& renderer, Vec2 viewport) {
#if KELVORA_WITH_SDL
    const Starfield look;
    const float pixel_scale = renderer.pixel_scale_for(viewport);
    // Drawn at its pixel size, so one raster serves any scale.
    renderer.prepare(look.painted_backdrop(viewport, pixel_scale), 1.0f);
#else
    // Builds without SDL have no renderer to paint for.
    (void)renderer;
    (void)viewport;
#endif
}

void Starfield::generate(std::uint64_t seed) {
    // Every level and screen builds the same sky: each seed's is made once per process.
    struct Sky {
        std::vector<Layer> layers;
        std::vector<Cloud> clouds;
    };
    static std::map<std::uint64_t, Sky> made;
    auto it = made.find(seed);
    if (it == made.end()) {
        Random rng(seed);
        Sky sky;
        for (const LayerSpec& layer_def : LAYERS) {
            Layer layer{layer_def.parallax, {}};
            for (int i = 0; i < layer_def.count; ++i) {
                Star s;
                s.position = {rng.randf(), rng.randf()};
                s.radius = static_cast<float>(rng.randf_range(layer_def.min_r, layer_def.max_r));
                s.brightness =
                    static_cast<float>(rng.randf_range(layer_def.min_b, layer_def.max_b));
                s.twinkle_phase = static_cast<float>(rng.randf_range(0.0, TAU));
                s.tint = STAR_TINTS[rng.randi_range(0, std::size(STAR_TINTS) - 1)];
                layer.stars.push_back(s);
            }
            sky.layers.push_back(std::move(layer));
        }
        for (int i = 0; i < 7; ++i) {
            Cloud c;
            c.position = {rng.randf_range(-0.1, 1.1), rng.randf_range(-0.05, 1.05)};
            c.radius = static_cast<float>(rng.randf_range(0.35, 0.7));
            sky.clouds.push_back(c);
        }
        it = made.emplace(seed, std::move(sky)).first;
    }
    layers_ = it->second.layers;
    clouds_ = it->second.clouds;
    for (std::size_t i = 0; i < clouds_.size(); ++i) {
        clouds_[i].color = i % 2 == 0 ? nebula_a_ : nebula_b_;
    }
    backdrop_.reset();
}

std::vector<float> Starfield::backdrop_key(Vec2 vp, float pixel_scale) const {
    std::vector<float> key{vp.x, vp.y, pixel_scale};
    for (const Color& c : {top_, bottom_, nebula_a_, nebula_b_}) {
        key.insert(key.end(), {c.r, c.g, c.b, c.a});
    }
    for (const Cloud& cl : clouds_) {
        key.insert(key.end(), {cl.position.x, cl.position.y, cl.radius});
    }
    return key;
}

TextureRef Starfield::painted_backdrop(Vec2 vp, float pixel_scale) const {
    // Every screen has a backdrop of the same look: the few latest pictures are kept for
    // the whole process, so changing screens or sizes back and forth paints nothing.
    static constexpr std::size_t KEPT = 2;
    static std::vector<std::pair<std::vector<float>, TextureRef>> painted;
    std::vector<float> key = backdrop_key(vp, pixel_scale);
    auto it = std::find_if(painted.begin(), painted.end(),
                           [&](const auto& entry) { return entry.first == key; });
    if (it == painted.end()) {
        if (painted.size() == KEPT) {
            painted.erase(painted.begin());
        }
        painted.emplace_back(std::move(key), paint_backdrop(vp, pixel_scale));
        return painted.back().second;
    }
    std::rotate(it, it + 1, painted.end());
    return painted.back().second;
}

TextureRef Starfield::paint_backdrop(Vec2 vp, float pixel_scale) const {
    // At the pixel size, so drawing it is a plain copy.
    int w = std::max(1, static_cast<int>(vp.x * pixel_scale));
    int h = std::max(1, static_cast<int>(vp.y * pixel_scale));
    // Painted once per look and size, then read back at later starts.
    Hasher look;
    look.add(std::string_view("starfield backdrop")).add(BACKDROP_VERSION).add(w).add(h);
    for (float v : backdrop_key(vp, pixel_scale)) {
        look.add(v);
    }
    RasterDiskCache& kept = RasterDiskCache::get();
    if (std::optional<Image> img = kept.find(look.value());
        img && img->get_width() == w && img->get_height() == h) {
        return Texture::from_image(std::move(*img), "<starfield backdrop>");
    }
    Image img(w, h);
    Pixel* out = img.pixels().data();
    Random noise(99);
    const float unit = std::max(vp.x, vp.y);
    // dx depends on the column only and dy on the row only: each is worked out once per
    // cloud, with the same arithmetic as per pixel. A cloud tints only the columns where
    // dx² < 1 (dx grows with x, so they are one run) of the rows where dy² < 1.
    struct Span {
        std::vector<float> dx2;
        int first = 0, end = 0;
    };
    std::vector<Span> spans(clouds_.size());
    for (std::size_t i = 0; i < clouds_.size(); ++i) {
        const Cloud& cl = clouds_[i];
        Span& span = spans[i];
        span.dx2.resize(static_cast<std::size_t>(w));
        span.first = w;
        for (int x = 0; x < w; ++x) {
            float fx = (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
            float dx = (fx - cl.position.x) * vp.x / (cl.radius * unit);
            span.dx2[x] = dx * dx;
            if (dx * dx < 1.0f) {
                span.first = std::min(span.first, x);
                span.end = x + 1;
            }
        }
    }
    // One row's colour channels, so each cloud's blend runs along the row (vectorised).
    std::vector<float> red(static_cast<std::size_t>(w)), green(red.size()), blue(red.size()),
        grain(red.size());
    for (int y = 0; y < h; ++y) {
        float fy = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
        Color base =
            fy < 0.55f ? top_.linear_interpolate(top_.linear_interpolate(bottom_, 0.5f), fy / 0.55f)
                       : top_.linear_interpolate(bottom_, 0.5f)
                             .linear_interpolate(bottom_, (fy - 0.55f) / 0.45f);
        std::fill(red.begin(), red.end(), base.r);
        std::fill(green.begin(), green.end(), base.g);
        std::fill(blue.begin(), blue.end(), base.b);
        for (std::size_t i = 0; i < clouds_.size(); ++i) {
            const Cloud& cl = clouds_[i];
            const float dy = (fy - cl.position.y) * vp.y / (cl.radius * unit * 0.7f);
            const float dy2 = dy * dy;
            if (!(dy2 < 1.0f)) {
                continue;  // dx² + dy² ≥ dy² ≥ 1 along the whole row
            }
            const Color tint = i % 2 == 0 ? nebula_a_ : nebula_b_;
            const float* dx2 = spans[i].dx2.data();
            for (int x = spans[i].first; x < spans[i].end; ++x) {
                // c + (tint - c)·a with a = 0 outside the cloud leaves c exactly as it is.
                // Worked out for every pixel and zeroed outside, so the loop needs no branch
                // (`inside` is finite and not negative: times 0 it is exactly 0).
                const float d2 = dx2[x] + dy2;
                const float inside = tint.a * (1.0f - d2) * (1.0f - d2);
                const float a = inside * static_cast<float>(d2 < 1.0f);
                red[x] = red[x] + (tint.r - red[x]) * a;
                green[x] = green[x] + (tint.g - green[x]) * a;
                blue[x] = blue[x] + (tint.b - blue[x]) * a;
            }
        }
        // A little noise keeps the dark gradients from banding: drawn first, so the
        // conversion to bytes runs along the row in one loop.
        for (int x = 0; x < w; ++x) {
            grain[x] = static_cast<float>(noise.randf_range(-1.0, 1.0));
        }
        for (int x = 0; x < w; ++x) {
            const float n = grain[x] / 255.0f;
            auto byte = [n](float v) {
                // std::clamp's result, in the min/max form the loop vectorises.
                const float c = std::min(std::max(v + n, 0.0f), 1.0f);
                return static_cast<std::uint8_t>(c * 255.0f + 0.5f);
            };
            out[x] = Pixel{byte(red[x]), byte(green[x]), byte(blue[x]), 255};
        }
        out += w;
    }
    kept.store(look.value(), img);
    return Texture::from_image(std::move(img), "<starfield backdrop>");
}

void Starfield::_process(double delta) {
    time_ += delta;
}

void Starfield::_draw(Canvas& canvas) {
    Vec2 vp = canvas.get_viewport_size();
    Transform2D saved = canvas.get_transform();
    canvas.set_transform({});
    // Where the camera looks, so layers can drift against it.
    Vec2 look;
    if (SceneTree* tree = get_tree()) {
        look = tree->get_canvas_transform().affine_inverse().xform(vp * 0.5f) - vp * 0.5f;
    }

    if (!backdrop_ || backdrop_size_ != vp * canvas.get_pixel_scale()) {
        backdrop_ = painted_backdrop(vp, canvas.get_pixel_scale());
        backdrop_size_ = vp * canvas.get_pixel_scale();
    }
    canvas.set_blend_mode(BlendMode::Replace);
    canvas.draw_texture_rect(backdrop_, Rect2{{}, vp});
    canvas.set_blend_mode(BlendMode::Mix);

    const float t = static_cast<float>(time_);
    const Color modulate = canvas.get_modulate();
    for (const Layer& layer : layers_) {
        for (const Star& s : layer.stars) {
            Vec2 p{
                static_cast<float>(fposmod(s.position.x * vp.x - look.x * layer.parallax, vp.x)),
                static_cast<float>(fposmod(s.position.y * vp.y - look.y * layer.parallax, vp.y))};
            // Twinkling dims the whole star through the modulate, so the star's drawing
            // itself stays the same from frame to frame and is copied from a picture.
            float twinkle = 1.0f;
            if (twinkle_ && s.radius > 1.3f) {
                twinkle = 0.78f + 0.22f * std::sin(t * (1.3f + s.radius) + s.twinkle_phase);
            }
            canvas.set_modulate(modulate.with_alpha(modulate.a * twinkle));
            // Each star drawn about its own origin: drifting moves its picture only.
            canvas.set_transform(Transform2D{{1.0f, 0.0f}, {0.0f, 1.0f}, p});
            const float b = s.brightness;
            Color col = s.tint.with_alpha(b);
            if (s.radius > 2.0f) {
                float g = s.radius * 6.0f;
                canvas.draw_texture_rect(glow_, Rect2{-Vec2{g, g}, Vec2{2 * g, 2 * g}}, false,
                                         s.tint.with_alpha(0.35f * b));
                canvas.draw_line({-s.radius * 3.5f, 0.0f}, {s.radius * 3.5f, 0.0f},
                                 col.with_alpha(0.45f * b), 0.8f);
                canvas.draw_line({0.0f, -s.radius * 3.5f}, {0.0f, s.radius * 3.5f},
                                 col.with_alpha(0.45f * b), 0.8f);
            }
            if (s.radius < 1.2f) {
                // Specks this small look the same as squares and fill much faster.
                canvas.draw_rect(Rect2{-Vec2{s.radius, s.radius}, Vec2{2 * s.radius, 2 * s.radius}},
                                 col);
            } else {
                canvas.draw_circle({}, s.radius, col);
            }
        }
    }
    canvas.set_modulate(modulate);
    canvas.set_transform(saved);
}

}  // namespace kv
