/*
 * Runs the SDL window, its renderer and the frame being drawn, and feeds input to the scene tree.
 * A frame goes through begin_frame(), the drawing and present(). With a window, drawing lands in a
 * target texture that present() copies to the screen and capture() can read back later; headless,
 * it goes straight into a surface in memory. size_ is the frame's size in pixels, on which the
 * target and the mapping between pixels and design units both depend, so whatever changes it also
 * renews the target.
 */
#include "engine/render/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/scene/SceneTree.h"

namespace kv {

namespace {

constexpr PixelSize HEADLESS_DEFAULT{720, 1280};

/// True where the system plainly has no graphics device for GL to use (a Linux desktop
/// without /dev/dri) and no renderer was asked for by name (SDL_RENDER_DRIVER).
bool lacks_graphics_device() {
#if defined(__linux__) && !defined(__ANDROID__)
    // The error_code form returns false instead of throwing, so a /dev/dri that cannot be examined
    // counts as absent.
    std::error_code ec;
    return SDL_GetHint(SDL_HINT_RENDER_DRIVER) == nullptr &&
           !std::filesystem::is_directory("/dev/dri", ec);
#else
    return false;
#endif
}

}  // namespace

// A step that fails is logged and ends the setup, leaving no renderer; ensure_target(), present()
// and capture() check for that and do nothing.
Window::Window(const WindowOptions& options) : headless_(options.headless) {
    if (headless_) {
        // SDL reads the driver hint while video starts, so it has to be set before
        // SDL_InitSubSystem.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    }
    // Mouse input makes no touch events, but touches do make mouse events, marked
    // SDL_TOUCH_MOUSEID; translate() drops those so that a tap does not arrive twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log_error("Window: cannot start SDL video: {}", SDL_GetError());
        return;
    }
    size_ = options.size;
    // A size with a side of zero or less asks for the default one.
    if (size_.width <= 0 || size_.height <= 0) {
        size_ = headless_ ? HEADLESS_DEFAULT : default_size();
    }
    if (!headless_) {
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, size_.width, size_.height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            log_error("Window: cannot open a window: {}", SDL_GetError());
            return;
        }
    }
    if (create_renderer()) {
        ensure_target();
    }
}

// Goes backwards through the setup: the renderer draws into the window, so it has to go first, and
// the video subsystem last.
Window::~Window() {
    destroy_renderer();
    if (window_) {
        SDL_DestroyWindow(window_);
    }
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

// False for drivers that show nothing on a screen, and when no video driver is running.
bool Window::has_display() const {
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    return !name.empty() && name != "dummy" && name != "offscreen" && name != "evdev";
}

// A 9:16 portrait size that fits the first display: a usable height of 1000 gives 506 x 900. The
// height stays between 320 and 1280, and is 1280 when the display cannot be asked.
PixelSize Window::default_size() {
    SDL_Rect usable;
    int h = 1280;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
        h = std::min(1280, static_cast<int>(usable.h * 0.9));
    }
    h = std::max(h, 320);
    return {h * 9 / 16, h};
}

// Expects no renderer to exist, so callers replacing one run destroy_renderer() first. With a
// window it also sets size_ to the real output size.
bool Window::create_renderer() {
    if (headless_) {
        // The frame itself: drawn into straight, with no frame texture beside it (see
        // get_frame_surface), so a headless window holds one frame's worth of pixels.
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, size_.width, size_.height, 32,
                                                  SDL_PIXELFORMAT_ARGB8888);
        if (!surface_) {
            log_error("Window: cannot make a {}x{} frame: {}", size_.width, size_.height,
                      SDL_GetError());
            return false;
        }
        // The renderer only borrows the surface, which must therefore outlive it;
        // destroy_renderer() frees both in that order.
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
    } else {
        if (lacks_graphics_device()) {
            // Without a graphics device (a server, a container, a virtual display) GL would
            // be drawn by the processor too: SDL's own software renderer into the window
            // starts sooner, draws this game no slower, and leaves out the GL libraries
            // (about 90 MB). SDL would still probe GL for the window's pixels unless told not to.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            renderer_ =
                SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        } else {
            renderer_ = SDL_CreateRenderer(
                window_, -1,
                SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
        }
        // Second attempt, after either choice above failed: a software renderer with no further
        // demands.
        if (!renderer_) {
            log_info("Window: no accelerated renderer ({}), drawing in software", SDL_GetError());
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
        if (renderer_) {
            int w = 0, h = 0;
            // On a high-DPI screen the output has more pixels than the window was asked to have in
            // points, so size_ is read back here.
            SDL_GetRendererOutputSize(renderer_, &w, &h);
            size_ = {w, h};
        }
    }
    if (!renderer_) {
        log_error("Window: cannot create a renderer: {}", SDL_GetError());
        return false;
    }
    // Textures die with the renderer that made them; a changed number tells their holders to make
    // new ones.
    ++renderer_generation_;
    return true;
}

// The target belongs to the renderer, and the renderer draws on the surface, hence the order.
// Clearing each pointer lets this run again or on a half-built window.
void Window::destroy_renderer() {
    if (target_) {
        SDL_DestroyTexture(target_);
        target_ = nullptr;
    }
    if (renderer_) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    if (surface_) {
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
    }
}

// Makes sure there is something of the current size to draw into, and returns false when there is
// not. A target that already fits is kept, so calling this every frame is cheap.
bool Window::ensure_target() {
    if (!renderer_) {
        return false;
    }
    if (headless_) {
        return true;  // the frame is the surface itself: no copy to keep it for capture
    }
    if (target_) {
        int w = 0, h = 0;
        SDL_QueryTexture(target_, nullptr, nullptr, &w, &h);
        if (w == size_.width && h == size_.height) {
            return true;
        }
        // The old pointer is overwritten just below, with null if the creation fails, so it does
        // not linger.
        SDL_DestroyTexture(target_);
    }
    // SDL refuses textures without width or height, hence the minimum of one pixel.
    target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                std::max(1, size_.width), std::max(1, size_.height));
    if (!target_) {
        log_error("Window: cannot make the frame target: {}", SDL_GetError());
        return false;
    }
    // The new texture holds no picture yet; with the count at 0, capture() returns an empty image
    // until the next present().
    frames_drawn_ = 0;
    return true;
}

// Needs a renderer. The render target is put back afterwards, so this can be called in the middle
// of a frame.
PixelSize Window::window_output_size() const {
    // While the frame texture is the target SDL reports the texture's size, which hides
    // every resize: ask about the window itself.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, nullptr);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_SetRenderTarget(renderer_, previous);
    return {w, h};
}

void Window::set_size(PixelSize size) {
    if (size.width <= 0 || size.height <= 0 || size == size_) {
        return;
    }
    if (headless_) {
        // A surface cannot change its size, so the surface and its renderer are made anew, which
        // also raises the generation.
        destroy_renderer();
        size_ = size;
        frames_drawn_ = 0;
        if (create_renderer()) {
            ensure_target();
        }
    } else if (window_) {
        SDL_SetWindowSize(window_, size.width, size.height);
        // The system may grant another size than the one asked for, and pixels may differ from
        // points, so the result is read back. A later size event reporting this same size is then
        // ignored in poll_events().
        size_ = window_output_size();
        ensure_target();
    }
    // Emitted last, so that listeners already see the new size and target.
    size_changed.emit();
}

// In a 1080 x 1920 window with a 720 x 1280 design, pixel (540, 960) becomes (360, 640). Each axis
// scales on its own; without a window size the point is returned as it is.
Vec2 Window::pixel_to_design(Vec2 pixel, Vec2 design_size) const {
    if (size_.width <= 0 || size_.height <= 0) {
        return pixel;
    }
    return {pixel.x * design_size.x / static_cast<float>(size_.width),
            pixel.y * design_size.y / static_cast<float>(size_.height)};
}

// The inverse of pixel_to_design(), returning the point unchanged when the design size is empty.
Vec2 Window::design_to_pixel(Vec2 design, Vec2 design_size) const {
    if (design_size.x <= 0 || design_size.y <= 0) {
        return design;
    }
    return {design.x * static_cast<float>(size_.width) / design_size.x,
            design.y * static_cast<float>(size_.height) / design_size.y};
}

// Gives SDL's arbitrary finger ids small indices that last while the finger is down. With fingers
// 0 and 1 down, lifting 0 frees that index for the next finger while the other stays 1. An unknown
// id gets an index only when `pressing`, otherwise -1.
int Window::finger_index(std::int64_t finger_id, bool pressing) {
    if (auto it = fingers_.find(finger_id); it != fingers_.end()) {
        return it->second;
    }
    if (!pressing) {
        return -1;
    }
    // The lowest free index, so the first finger down is always finger 0.
    int index = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(),
                       [&](const auto& f) { return f.second == index; })) {
        ++index;
    }
    fingers_[finger_id] = index;
    return index;
}

void Window::release_finger(std::int64_t finger_id) {
    if (auto it = fingers_.find(finger_id); it != fingers_.end()) {
        // The position is filed under the index, so it has to go before the entry that holds the
        // index.
        finger_positions_.erase(it->second);
        fingers_.erase(it);
    }
}

// Turns one SDL event into at most one InputEvent, with positions in design units. It remembers
// the last mouse and finger positions to work out movements, so events must come through once each
// and in order.
std::optional<InputEvent> Window::translate(const SDL_Event& e, Vec2 design_size) {
    // Mouse events are in window points, which differ from pixels on high-DPI screens.
    auto mouse_to_design = [&](int x, int y) {
        Vec2 px{x, y};
        // In a window 400 points wide with 800 pixels, x = 100 becomes pixel 200. Headless there
        // is no window to ask, and points count as pixels.
        if (window_) {
            int ww = 0, wh = 0;
            SDL_GetWindowSize(window_, &ww, &wh);
            if (ww > 0 && wh > 0) {
                px = {static_cast<float>(x) * size_.width / ww,
                      static_cast<float>(y) * size_.height / wh};
            }
        }
        return pixel_to_design(px, design_size);
    };
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) {
                return std::nullopt;  // the touch itself is delivered
            }
            Vec2 p = mouse_to_design(e.button.x, e.button.y);
            // Clicks update the position too, so the next motion is measured from here.
            last_mouse_ = p;
            return InputEvent::mouse_button(p, e.button.button, e.type == SDL_MOUSEBUTTONDOWN);
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) {
                return std::nullopt;
            }
            Vec2 p = mouse_to_design(e.motion.x, e.motion.y);
            // Taken from design positions, because SDL's own relative motion is in window points.
            Vec2 rel = p - last_mouse_;
            last_mouse_ = p;
            return InputEvent::mouse_motion(p, rel);
        }
        case SDL_MOUSEWHEEL: {
            // A purely horizontal scroll has y = 0 and is dropped.
            if (e.wheel.which == SDL_TOUCH_MOUSEID || e.wheel.y == 0) {
                return std::nullopt;
            }
            int button = e.wheel.y > 0 ? InputEvent::MOUSE_WHEEL_UP : InputEvent::MOUSE_WHEEL_DOWN;
            // The wheel acts where the mouse was last seen. Only the press is returned;
            // poll_events() adds the release.
            return InputEvent::mouse_button(last_mouse_, button, true);
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) {
                return std::nullopt;
            }
            // SDL gives finger positions as fractions of the window, so they need no pixel step:
            // 0.5 across a 720-wide design is 360.
            Vec2 p{e.tfinger.x * design_size.x, e.tfinger.y * design_size.y};
            int index = finger_index(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (index < 0) {
                return std::nullopt;  // a finger we never saw go down
            }
            if (e.type == SDL_FINGERDOWN) {
                finger_positions_[index] = p;
                return InputEvent::touch_press(p, index);
            }
            if (e.type == SDL_FINGERUP) {
                // The index was read above, so it can be freed now and still go out with this last
                // event.
                release_finger(e.tfinger.fingerId);
                return e.tfinger.pressure == CANCELLED_PRESSURE
                           ? InputEvent::touch_cancel(p, index)
                           : InputEvent::touch_release(p, index);
            }
            Vec2 rel = p - finger_positions_[index];
            finger_positions_[index] = p;
            return InputEvent::touch_drag(p, rel, index);
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            SDL_Keycode key = e.key.keysym.sym;
            if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
                // Only the first press counts: holding the key sends one back event, and neither
                // repeats nor the release reach the tree as key events.
                if (e.type == SDL_KEYDOWN && !e.key.repeat) {
                    return InputEvent::back();
                }
                return std::nullopt;
            }
            InputEvent k = InputEvent::key(key, e.type == SDL_KEYDOWN, e.key.repeat != 0);
            // The GUI key (Command on a Mac) counts as ctrl, so shortcuts work with either.
            k.ctrl = (e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
            k.shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
            return k;
        }
        case SDL_DROPFILE: {
            std::string path = e.drop.file ? e.drop.file : "";
            // SDL hands over ownership of the dropped path, so it is freed once copied, even when
            // empty.
            SDL_free(e.drop.file);
            if (path.empty()) {
                return std::nullopt;
            }
            return InputEvent::file_drop(std::move(path));
        }
        case SDL_TEXTINPUT:
            return InputEvent::text_input(e.text.text);
        default:
            return std::nullopt;
    }
}

// Empties SDL's queue. Events about the application or the window are dealt with here and skip the
// rest of the loop; the others go through translate() into the tree.
void Window::poll_events(SceneTree& tree) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quit_requested_ = true;
                quit_requested.emit();
                continue;
            case SDL_APP_WILLENTERBACKGROUND:
                app_background.emit();
                continue;
            case SDL_APP_DIDENTERFOREGROUND:
                app_foreground.emit();
                continue;
            case SDL_RENDER_DEVICE_RESET:
                // The GPU's context was lost and is back (a browser's, when a phone
                // backgrounds the page): every GPU object is gone, so the renderer starts
                // anew and the canvas uploads its pictures again (the generation changes).
                if (!headless_) {
                    destroy_renderer();
                    if (create_renderer()) {
                        ensure_target();
                    }
                }
                continue;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && renderer_ && !headless_) {
                    const PixelSize output = window_output_size();
                    // Events without a real change are passed over, so the target is not remade
                    // and listeners are not called for nothing.
                    if (output.width > 0 && output.height > 0 && output != size_) {
                        size_ = output;
                        ensure_target();
                        size_changed.emit();
                    }
                } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    app_background.emit();  // a desktop's way of leaving the game
                }
                continue;
            default:
                break;
        }
        if (auto ev = translate(e, tree.get_design_size())) {
            tree.push_input(*ev);
            // A wheel step has no release of its own, so one follows at once; otherwise the tree
            // would see the button as held down.
            if (ev->type == InputEvent::Type::MouseButton && ev->pressed &&
                ev->button >= InputEvent::MOUSE_WHEEL_UP) {
                InputEvent up = *ev;
                up.pressed = false;
                tree.push_input(up);
            }
        }
    }
}

void Window::begin_frame(Color clear) {
    // Remakes the target first if the size has changed; without a renderer the frame is skipped.
    if (!ensure_target()) {
        return;
    }
    // Headless target_ is null, which selects the renderer's own output: the surface.
    SDL_SetRenderTarget(renderer_, target_);
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Limits the channel to 0..1 and rounds down, so 0.5 becomes 127.
    auto byte = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255); };
    SDL_SetRenderDrawColor(renderer_, byte(clear.r), byte(clear.g), byte(clear.b), 255);
    SDL_RenderClear(renderer_);
}

void Window::present() {
    if (!renderer_ || (!target_ && !headless_)) {
        return;
    }
    ++frames_drawn_;
    if (headless_) {
        // SDL queues its drawing commands; flushing carries them out, so the surface holds the
        // finished frame.
        SDL_RenderFlush(renderer_);
        return;
    }
    // The copy has to land in the window, so the target is unset for it and the whole area opened
    // to drawing.
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    // Back to the frame texture, so that the renderer does not stay aimed at the window between
    // frames.
    SDL_SetRenderTarget(renderer_, target_);
}

// Reads back the last frame, or returns an empty Image when none has been presented since the
// target was made.
Image Window::capture() const {
    if (!renderer_ || (!target_ && !headless_) || frames_drawn_ == 0) {
        return {};
    }
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    // Reading takes from the current target, so the frame is selected for it and the earlier
    // target restored, also when the read fails.
    SDL_SetRenderTarget(renderer_, target_);
    Image img(size_.width, size_.height);
    int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, img.pixels().data(),
                                  size_.width * 4);
    SDL_SetRenderTarget(renderer_, previous);
    if (rc != 0) {
        log_error("Window: cannot read the frame: {}", SDL_GetError());
        return {};
    }
    // Frames are opaque; keep the PNG opaque whatever the blending left in alpha.
    for (Pixel& p : img.pixels()) {
        p.a = 255;
    }
    return img;
}

// The reason for a failure goes into `error` when the caller gave one, and to the log otherwise.
bool Window::save_screenshot(const std::string& path, std::string* error) const {
    Image img = capture();
    if (img.is_empty()) {
        const std::string why = "no frame was drawn";
        if (error) {
            *error = why;
        } else {
            log_warn("Window: {}, no screenshot written to {}", why, path);
        }
        return false;
    }
    return img.save_png(path, error);
}

// SDL sends the text events that translate() passes on only while text input is started;
// text_input_ records that state.
void Window::start_text_input() {
    SDL_StartTextInput();
    text_input_ = true;
}

void Window::stop_text_input() {
    SDL_StopTextInput();
    text_input_ = false;
}

}  // namespace kv
