#pragma once

#include <sigc++/sigc++.h>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Window.h"

namespace kv {

/// What the game asks a share sheet to share.
struct ShareRequest {
    std::string image_path;  ///< PNG file to share (may be empty)
    std::string title;
    std::string subject;
    std::string text;
};

/// Operating-system services the game uses, one object per run reachable
/// through `Platform::current()`. Sizes are window pixels. Nothing throws:
/// an unavailable service logs and reports false.
class Platform {
  public:
    virtual ~Platform() = default;

    /// The installed platform (a headless one with a 720 × 1280 window when none was installed).
    static Platform& current();
    /// Installs `platform` (the caller keeps it alive); nullptr restores the default.
    static void install(Platform* platform);

    /// Drawable window size.
    virtual PixelSize get_window_size() const = 0;
    /// The window area clear of notches and system bars.
    virtual PixelRect get_safe_area() const = 0;
    /// The last drawn frame, upright, at the window size (empty when there is none).
    virtual Image capture_screen() const = 0;

    /// A stable id of this device (on Linux /etc/machine-id). A secret: never log or show it.
    virtual std::string get_unique_id() const = 0;
    /// Debug builds: plain save file, test ad units, developer tools.
    bool is_debug_build() const;

    /// Opens `url` with the system's handler; false when that failed.
    virtual bool open_link(const std::string& url) = 0;
    /// Asks the main loop to end after the current frame.
    virtual void quit() = 0;
    virtual bool is_quit_requested() const = 0;

    virtual void show_keyboard() = 0;
    virtual void hide_keyboard() = 0;
    virtual bool is_keyboard_shown() const = 0;

    /// Vibrates for `msec` where the device can (desktop: a debug log line only).
    virtual void vibrate(int msec) = 0;
    /// Shares an image with a title, subject and text; false when nothing could be done.
    virtual bool share(const ShareRequest& request) = 0;
    /// Puts `text` on the clipboard.
    virtual bool set_clipboard_text(const std::string& text) = 0;

    /// The window's pixel size changed (the viewport should be fitted again).
    sigc::signal<void()> window_size_changed;
    /// The app went to the background / came back (from SDL's events).
    sigc::signal<void()> app_background;
    sigc::signal<void()> app_foreground;
};

}  // namespace kv
