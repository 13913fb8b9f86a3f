/*
 * Turns picture names into file paths below one asset folder. The folder and the aliases sit in a
 * single shared state; the folder is searched for on first use and then kept. picture_file()
 * applies aliases and the naming convention, and resolve_picture() adds the folder and returns
 * only a path that exists.
 */
#include "engine/render/Assets.h"

#if KELVORA_WITH_SDL
#include <SDL.h>
#endif

#include <filesystem>
#include <map>

namespace kv {

namespace {

struct AssetState {
    std::string root;
    std::map<std::string, std::string> aliases;
};

AssetState& state() {
    static AssetState s;
    return s;
}

std::string find_root() {
#if KELVORA_WITH_SDL
    if (char* base = SDL_GetBasePath()) {
        // SDL's base path already ends with a separator, so none is added here; the string is the
        // caller's to free.
        std::string dir = std::string(base) + "assets";
        SDL_free(base);
        std::error_code ec;
        if (std::filesystem::is_directory(dir, ec)) {
            return dir;
        }
    }
#endif
#ifdef KELVORA_BUILD_ASSETS
    return KELVORA_BUILD_ASSETS;
#else
    return "assets";
#endif
}

// Compares whole path components, so "a..b/c" passes and "a/../b" is refused.
bool is_safe_relative(const std::string& rel) {
    if (rel.empty() || rel.front() == '/' || rel.find('\\') != std::string::npos) {
        return false;
    }
    for (const auto& part : std::filesystem::path(rel)) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}

bool file_exists(const std::string& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

constexpr std::string_view PICTURE_PREFIX = "Assets/Imgs/";

}  // namespace

std::string Assets::root() {
    auto& s = state();
    // An empty root counts as not chosen yet, so setting an empty one brings the search back.
    if (s.root.empty()) {
        s.root = find_root();
    }
    return s.root;
}

void Assets::set_root(const std::string& dir) {
    state().root = dir;
}

std::string Assets::path(const std::string& relative) {
    return root() + "/" + relative;
}

std::string Assets::picture_file(const std::string& name) {
    auto& s = state();
    if (auto it = s.aliases.find(name); it != s.aliases.end()) {
        return it->second;  // set by code, not by content: trusted as given
    }
    std::string rel = name;
    if (!is_safe_relative(rel)) {
        return {};
    }
    if (rel.starts_with(PICTURE_PREFIX)) {
        // "Assets/Imgs/ui/a.png" becomes "art/ui/a.png" when that file exists, else
        // "art/ui/a.svg"; other extensions are kept.
        rel = "art/" + rel.substr(PICTURE_PREFIX.size());
        if (rel.ends_with(".png")) {
            std::string svg = rel.substr(0, rel.size() - 4) + ".svg";
            // Our art is SVG; a bitmap of the same name wins only when it exists.
            if (!file_exists(path(rel))) {
                rel = svg;
            }
        }
    }
    return is_safe_relative(rel) ? rel : std::string{};
}

std::string Assets::resolve_picture(const std::string& name) {
    std::string rel = picture_file(name);
    if (rel.empty()) {
        return {};
    }
    // A leading slash can only come from an alias, since picture_file() refuses it in a plain
    // name.
    std::string full = rel.front() == '/' ? rel : path(rel);
    return file_exists(full) ? full : std::string{};
}

void Assets::add_alias(const std::string& name, const std::string& file) {
    state().aliases[name] = file;
}

void Assets::clear_aliases() {
    state().aliases.clear();
}

}  // namespace kv
