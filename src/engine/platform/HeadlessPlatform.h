#pragma once

#include <string>
#include <vector>

#include "engine/platform/DeviceId.h"
#include "engine/platform/Platform.h"

namespace kv {

/// Platform services for headless runs and tests: nothing leaves the
/// process. Links, shares, vibrations and clipboard texts are recorded so
/// tests can check them. Window facts come from the headless Window when one
/// is given, else a fixed size.
class HeadlessPlatform : public Platform {
  public:
    explicit HeadlessPlatform(Window* window = nullptr, PixelSize size = {720, 1280});
    ~HeadlessPlatform() override;

    PixelSize get_window_size() const override;
    PixelRect get_safe_area() const override;
    Image capture_screen() const override;
    std::string get_unique_id() const override { return unique_id_; }
    bool open_link(const std::string& url) override;
    void quit() override;
    bool is_quit_requested() const override;
    void show_keyboard() override { keyboard_shown_ = true; }
    void hide_keyboard() override { keyboard_shown_ = false; }
    bool is_keyboard_shown() const override { return keyboard_shown_; }
    void vibrate(int msec) override { vibrations.push_back(msec); }
    bool share(const ShareRequest& request) override;
    bool set_clipboard_text(const std::string& text) override;

    void set_unique_id(std::string id) { unique_id_ = std::move(id); }
    /// Changes the fixed size (without a Window) and emits window_size_changed.
    void set_window_size(PixelSize size);
    void set_safe_area(PixelRect area) { safe_area_ = area; }

    std::vector<std::string> opened_links;
    std::vector<ShareRequest> shares;
    std::vector<int> vibrations;
    std::string clipboard;

  private:
    Window* window_;
    PixelSize size_;
    PixelRect safe_area_{};
    std::string unique_id_ = machine_device_id();
    bool keyboard_shown_ = false;
    bool quit_ = false;
    sigc::connection size_conn_;
};

}  // namespace kv
