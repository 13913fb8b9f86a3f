#pragma once

#include <sigc++/sigc++.h>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Vec2.h"
#include "engine/input/InputEvent.h"
#include "engine/render/Image.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
union SDL_Event;

namespace kv {

class SceneTree;

/// A size in window pixels.
struct PixelSize {
    int width = 0;
    int height = 0;
    constexpr bool operator==(const PixelSize&) const = default;
};

/// A rectangle in window pixels.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const PixelRect&) const = default;
};

struct WindowOptions {
    /// Pixel size; 0 × 0 = a 9:16 window that fits the display (720 × 1280 headless).
    PixelSize size;
    /// No window: SDL's dummy video driver and a software renderer drawing
    /// into an offscreen surface of `size`.
    bool headless = false;
    std::string title = "Kelvora";
};

/// The game's window (or its headless stand-in) and its renderer. Each frame
/// is drawn into an offscreen target of the window's pixel size, so the
/// displayed frame can be captured at any time until the next one is drawn.
/// Converts SDL events into InputEvents in design units of the tree's
/// design size stretched over the whole window (the game fits the design size to
/// the window's shape, so nothing is distorted).
/// Owns SDL's video subsystem while it lives (one Window at a time).
class Window {
  public:
    /// The pressure of a finger lift that is a cancel (SDL has no cancel of its own;
    /// the browser page sends one for touchcancel).
    static constexpr float CANCELLED_PRESSURE = -1.0f;

    explicit Window(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// False when SDL could not make a window or renderer (logged).
    bool is_open() const { return renderer_ != nullptr; }
    bool is_headless() const { return headless_; }
    /// False when the system could only give a window nobody can see (no display: SDL's
    /// dummy, offscreen or evdev video).
    bool has_display() const;
    /// Size of the drawable area in pixels.
    PixelSize get_size() const { return size_; }
    /// The part of the window clear of notches and system bars (the whole window on desktop).
    PixelRect get_safe_area() const { return {0, 0, size_.width, size_.height}; }
    /// Resizes (headless: a new offscreen surface); emits size_changed.
    void set_size(PixelSize size);
    /// A 9:16 size that fits the primary display with some margin.
    static PixelSize default_size();

    /// Window pixel → design units for a viewport of `design_size` stretched over the window.
    Vec2 pixel_to_design(Vec2 pixel, Vec2 design_size) const;
    Vec2 design_to_pixel(Vec2 design, Vec2 design_size) const;

    /// Reads every pending SDL event, turning it into input for `tree` (queued
    /// with push_input) or into the signals below.
    void poll_events(SceneTree& tree);
    /// The InputEvent for one SDL event, if it is input (exposed for tests).
    std::optional<InputEvent> translate(const SDL_Event& event, Vec2 design_size);

    /// Starts a frame: the offscreen target becomes the drawing target, cleared to `clear`.
    void begin_frame(Color clear = colors::BLACK);
    /// Shows the finished frame (copies the target to the window; headless: nothing).
    void present();
    /// The last drawn frame, upright, at the window size (empty before the first frame).
    Image capture() const;
    /// Writes the last drawn frame as a PNG. False when it cannot: the reason goes to
    /// `error` when given, else to the log.
    bool save_screenshot(const std::string& path, std::string* error = nullptr) const;
    std::uint64_t get_frames_drawn() const { return frames_drawn_; }

    SDL_Renderer* get_sdl_renderer() const { return renderer_; }
    /// Headless: the surface the frame is drawn straight into (0xAARRGGBB pixels), which
    /// the canvas may also write itself once SDL's pending drawing is flushed. Else null.
    SDL_Surface* get_frame_surface() const { return headless_ ? surface_ : nullptr; }
    SDL_Window* get_sdl_window() const { return window_; }
    /// Bumped whenever the renderer is recreated (cached GPU textures are stale).
    std::uint64_t get_renderer_generation() const { return renderer_generation_; }

    /// Text typed on a keyboard is delivered as TextInput events while on.
    void start_text_input();
    void stop_text_input();
    bool is_text_input_active() const { return text_input_; }

    bool is_quit_requested() const { return quit_requested_; }
    void request_quit() { quit_requested_ = true; }

    sigc::signal<void()> size_changed;
    sigc::signal<void()> quit_requested;
    sigc::signal<void()> app_background;
    sigc::signal<void()> app_foreground;

  private:
    bool create_renderer();
    /// The window's drawable size in pixels (not the frame texture's).
    PixelSize window_output_size() const;
    void destroy_renderer();
    bool ensure_target();
    int finger_index(std::int64_t finger_id, bool pressing);
    void release_finger(std::int64_t finger_id);

    bool headless_ = false;
    PixelSize size_;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // headless: the frame itself
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* target_ = nullptr;  // with a window: the frame, copied to it to show
    std::uint64_t renderer_generation_ = 0;
    std::uint64_t frames_drawn_ = 0;
    bool quit_requested_ = false;
    bool text_input_ = false;
    std::map<std::int64_t, int> fingers_;  // SDL finger id → finger index
    std::map<int, Vec2> finger_positions_;
    Vec2 last_mouse_;
};

}  // namespace kv
