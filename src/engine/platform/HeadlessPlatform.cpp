/*
 * Answers platform calls from memory: size, capture and part of the quit state come from the
 * Window if one was given, otherwise from the object's own fields. The Window isn't owned and must
 * outlive this object's use of it.
 */
#include "engine/platform/HeadlessPlatform.h"

#include "engine/core/Log.h"

namespace kv {

HeadlessPlatform::HeadlessPlatform(Window* window, PixelSize size) : window_(window), size_(size) {
    if (window_) {
        size_conn_ = window_->size_changed.connect([this] { window_size_changed.emit(); });
    }
}

// The slot captures `this`, so it has to be gone before the object is.
HeadlessPlatform::~HeadlessPlatform() {
    size_conn_.disconnect();
}

PixelSize HeadlessPlatform::get_window_size() const {
    return window_ ? window_->get_size() : size_;
}

PixelRect HeadlessPlatform::get_safe_area() const {
    // An area without width or height counts as unset.
    if (safe_area_.width > 0 && safe_area_.height > 0) {
        return safe_area_;
    }
    PixelSize s = get_window_size();
    return {0, 0, s.width, s.height};
}

Image HeadlessPlatform::capture_screen() const {
    return window_ ? window_->capture() : Image{};
}

bool HeadlessPlatform::open_link(const std::string& url) {
    opened_links.push_back(url);
    return !url.empty();
}

void HeadlessPlatform::quit() {
    quit_ = true;
    if (window_) {
        window_->request_quit();
    }
}

bool HeadlessPlatform::is_quit_requested() const {
    return quit_ || (window_ && window_->is_quit_requested());
}

bool HeadlessPlatform::share(const ShareRequest& request) {
    log_debug("Platform: share \"{}\" (recorded, headless)", request.title);
    shares.push_back(request);
    return true;
}

bool HeadlessPlatform::set_clipboard_text(const std::string& text) {
    clipboard = text;
    return true;
}

void HeadlessPlatform::set_window_size(PixelSize size) {
    if (window_) {
        // News of the change comes through the slot connected in the constructor; emitting here as
        // well could announce it twice.
        window_->set_size(size);
        return;
    }
    if (size == size_) {
        return;
    }
    size_ = size;
    window_size_changed.emit();
}

}  // namespace kv
