#pragma once

#include <string>

#include "engine/platform/Platform.h"

namespace kv {

/// Platform services of a desktop with a real SDL window: xdg-open for links
/// and images (arguments passed directly, never through a shell), SDL's
/// clipboard, SDL text input for the keyboard (in a browser also the phone's, through
/// BrowserPage), no vibration.
class DesktopPlatform : public Platform {
  public:
    explicit DesktopPlatform(Window& window);
    ~DesktopPlatform() override;

    PixelSize get_window_size() const override { return window_.get_size(); }
    PixelRect get_safe_area() const override;
    Image capture_screen() const override { return window_.capture(); }
    std::string get_unique_id() const override;
    bool open_link(const std::string& url) override;
    void quit() override;
    bool is_quit_requested() const override { return window_.is_quit_requested(); }
    void show_keyboard() override;
    void hide_keyboard() override;
    bool is_keyboard_shown() const override { return window_.is_text_input_active(); }
    void vibrate(int msec) override;
    bool share(const ShareRequest& request) override;
    bool set_clipboard_text(const std::string& text) override;

    /// Runs `argv` as a detached child process without a shell; false when it could not start.
    static bool spawn_detached(const std::vector<std::string>& argv);

  private:
    Window& window_;
    sigc::connection size_conn_, bg_conn_, fg_conn_;
};

}  // namespace kv
