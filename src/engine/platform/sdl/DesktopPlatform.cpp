/*
 * Serves platform requests through the SDL window and SDL calls, with BrowserPage getting the
 * first say when quitting, vibrating or sharing: a true result from the page ends the request
 * there, otherwise the desktop path runs. Window signals are passed on as the platform's own while
 * the object lives. Sharing falls back to the clipboard for text and to a detached xdg-open
 * process for an image.
 */
#include "engine/platform/sdl/DesktopPlatform.h"

#include <SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/Log.h"
#include "engine/platform/BrowserPage.h"
#include "engine/platform/DeviceId.h"

namespace kv {

DesktopPlatform::DesktopPlatform(Window& window) : window_(window) {
    size_conn_ = window_.size_changed.connect([this] { window_size_changed.emit(); });
    bg_conn_ = window_.app_background.connect([this] { app_background.emit(); });
    fg_conn_ = window_.app_foreground.connect([this] { app_foreground.emit(); });
}

// The lambdas hold a raw this and the window is only referenced, so it may live longer; without
// disconnecting, its next signal would call into a destroyed object.
DesktopPlatform::~DesktopPlatform() {
    size_conn_.disconnect();
    bg_conn_.disconnect();
    fg_conn_.disconnect();
}

PixelRect DesktopPlatform::get_safe_area() const {
    return BrowserPage::safe_area(window_);
}

std::string DesktopPlatform::get_unique_id() const {
    return machine_device_id();
}

bool DesktopPlatform::open_link(const std::string& url) {
    if (url.empty()) {
        return false;
    }
    // SDL runs the desktop's opener directly (no shell involved).
    if (SDL_OpenURL(url.c_str()) != 0) {
        log_warn("Platform: cannot open a link: {}", SDL_GetError());
        return false;
    }
    return true;
}

void DesktopPlatform::quit() {
    if (!BrowserPage::leave()) {
        window_.request_quit();
    }
}

void DesktopPlatform::show_keyboard() {
    window_.start_text_input();
    BrowserPage::show_keyboard(true);
}

void DesktopPlatform::hide_keyboard() {
    window_.stop_text_input();
    BrowserPage::show_keyboard(false);
}

void DesktopPlatform::vibrate(int msec) {
    if (BrowserPage::vibrate(msec)) {
        return;
    }
    log_debug("Platform: vibrate {} ms (no vibration on the desktop)", msec);
}

bool DesktopPlatform::set_clipboard_text(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        log_warn("Platform: cannot set the clipboard: {}", SDL_GetError());
        return false;
    }
    return true;
}

bool DesktopPlatform::share(const ShareRequest& request) {
    std::string text = request.text;
    if (!request.subject.empty() && text.find(request.subject) == std::string::npos) {
        text = request.subject + "\n" + text;
    }
    if (BrowserPage::share(request.image_path, request.title, text)) {
        return true;
    }
    bool done = false;
    if (!text.empty()) {
        done = set_clipboard_text(text);
    }
    std::error_code ec;
    // The opener comes first in the || below so that it runs even when the text was already
    // copied; either success makes the result true.
    if (!request.image_path.empty() && std::filesystem::is_regular_file(request.image_path, ec)) {
        // An absolute path can never be taken for an option.
        done =
            spawn_detached({"xdg-open", std::filesystem::absolute(request.image_path).string()}) ||
            done;
    } else if (!request.image_path.empty()) {
        log_warn("Platform: share image {} does not exist", request.image_path);
    }
    return done;
}

bool DesktopPlatform::spawn_detached(const std::vector<std::string>& args) {
    if (args.empty()) {
        return false;
    }
    // Built before forking, so the child has no memory to allocate. The pointers borrow from args,
    // and execvp needs the null at the end.
    std::vector<char*> argv;
    for (const auto& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    // Fork twice so the opener is adopted by init and never left a zombie.
    pid_t child = fork();
    if (child < 0) {
        log_warn("Platform: cannot start {}", args[0]);
        return false;
    }
    if (child == 0) {
        setsid();
        if (fork() == 0) {
            execvp(argv[0], argv.data());
            // Reached only when execvp fails; _exit leaves without running exit handlers or
            // flushing stdio buffers copied from the parent.
            _exit(127);
        }
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace kv
