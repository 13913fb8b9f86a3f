/*
 * Answers where user data goes: the override when one is set, otherwise the web mount, the working
 * directory or SDL's preference folder. The override is looked up at every call, the platform's
 * answer only once.
 */
#include "engine/io/UserDataDir.h"

#if KELVORA_WITH_SDL
#include <SDL.h>
#endif

#include "engine/core/Log.h"
#include "engine/io/WebStorage.h"

namespace kv {

namespace {

std::string& override_dir() {
    static std::string dir;
    return dir;
}

std::string without_trailing_slash(std::string dir) {
    // A lone "/" keeps its slash, so the root does not become ""; "/tmp//" gives "/tmp".
    while (dir.size() > 1 && dir.back() == '/') {
        dir.pop_back();
    }
    return dir;
}

std::string platform_dir() {
    if (WebStorage::is_web()) {
        return WebStorage::DATA_DIR;
    }
#if !KELVORA_WITH_SDL
    // Builds without SDL are command-line tools: they work in the working directory.
    return ".";
#else
    char* pref = SDL_GetPrefPath("Kelvora", "Kelvora");
    if (pref == nullptr) {
        log_error("no user-data folder from the platform ({}); using the working directory",
                  SDL_GetError());
        return ".";
    }
    std::string dir = without_trailing_slash(pref);
    // The text was copied into `dir` first; SDL allocated the buffer, so SDL frees it.
    SDL_free(pref);
    return dir;
#endif
}

}  // namespace

void UserDataDir::set_override(std::string dir) {
    override_dir() = without_trailing_slash(std::move(dir));
}

std::string UserDataDir::path() {
    if (!override_dir().empty()) {
        return override_dir();
    }
    // Initialised by the first call without an override; a fallback to "." therefore lasts for the
    // whole run.
    static const std::string dir = platform_dir();
    return dir;
}

}  // namespace kv
