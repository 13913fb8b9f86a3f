#include "engine/render/FrameBlender.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace kv::test {

// The canvas's own blending must give the frame SDL's software renderer gives,
// to the last bit: untinted, tinted and added pictures, see-through and whole
// pixels, rows that are not a multiple of the four pixels blended at once.
TEST(FrameBlender, BlendsExactlyAsSdlsSoftwareRenderer) {
    constexpr int W = 37, H = 16;
    std::mt19937 rng(12);
    std::vector<std::uint32_t> frame(W * H), picture(W * H);  // 0xAARRGGBB
    for (std::size_t i = 0; i < frame.size(); ++i) {
        frame[i] = rng() | 0xff000000u;
        const std::uint32_t kind = rng() % 4;  // clear, whole, or see-through
        picture[i] = kind == 0 ? rng() & 0x00ffffffu : kind == 1 ? rng() | 0xff000000u : rng();
    }
    struct Case {
        FrameBlender::Mode mode;
        SDL_Color tint;
    };
    const Case cases[] = {
        {FrameBlender::Mode::Mix, {255, 255, 255, 255}},
        {FrameBlender::Mode::Mix, {255, 255, 255, 128}},
        {FrameBlender::Mode::Mix, {200, 90, 40, 180}},
        {FrameBlender::Mode::Add, {255, 255, 255, 255}},
        {FrameBlender::Mode::Add, {120, 250, 30, 70}},
    };
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(sdl, nullptr);
    // The canvas hands SDL its pictures as RGBA bytes.
    SDL_Texture* texture =
        SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, W, H);
    ASSERT_NE(texture, nullptr);
    std::vector<std::uint32_t> rgba(picture.size());
    SDL_ConvertPixels(W, H, SDL_PIXELFORMAT_ARGB8888, picture.data(), W * 4, SDL_PIXELFORMAT_RGBA32,
                      rgba.data(), W * 4);
    SDL_UpdateTexture(texture, nullptr, rgba.data(), W * 4);
    for (const Case& c : cases) {
        const bool add = c.mode == FrameBlender::Mode::Add;
        SCOPED_TRACE(testing::Message()
                     << (add ? "add" : "mix") << " tint " << int(c.tint.r) << "," << int(c.tint.g)
                     << "," << int(c.tint.b) << "," << int(c.tint.a));
        SDL_ConvertPixels(W, H, SDL_PIXELFORMAT_ARGB8888, frame.data(), W * 4,
                          SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch);
        SDL_SetTextureColorMod(texture, c.tint.r, c.tint.g, c.tint.b);
        SDL_SetTextureAlphaMod(texture, c.tint.a);
        SDL_SetTextureBlendMode(texture, add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        SDL_RenderCopy(sdl, texture, nullptr, nullptr);
        SDL_RenderFlush(sdl);

        std::vector<std::uint32_t> ours = frame;
        const std::uint32_t tint = (std::uint32_t{c.tint.a} << 24) |
                                   (std::uint32_t{c.tint.r} << 16) |
                                   (std::uint32_t{c.tint.g} << 8) | c.tint.b;
        const FrameBlender blender(c.mode, tint);
        for (int y = 0; y < H; ++y) {
            blender.row(ours.data() + y * W, picture.data() + y * W, W - y % 5);  // a short row too
        }
        int wrong = 0;
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W - y % 5; ++x) {
                const auto* row = static_cast<const std::uint32_t*>(surface->pixels);
                const std::uint32_t sdl_px = row[y * (surface->pitch / 4) + x] & 0xffffffu;
                wrong += (ours[y * W + x] & 0xffffffu) != sdl_px;
            }
            for (int x = W - y % 5; x < W; ++x) {
                wrong += ours[y * W + x] != frame[y * W + x];  // past the row: untouched
            }
        }
        EXPECT_EQ(wrong, 0);
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

TEST(FrameBlender, ReadsRgbaPicturesAsFramePixels) {
    // Bytes R, G, B, A in memory, read as one little-endian word.
    EXPECT_EQ(FrameBlender::from_rgba(0x80332211u), 0x80112233u);
}

}  // namespace kv::test
