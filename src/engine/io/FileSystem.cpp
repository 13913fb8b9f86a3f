/*
 * Path helpers that work on the text alone and never look at the disk, plus the shared local
 * instance, built on first use.
 */
#include "engine/io/FileSystem.h"

#include "engine/io/LocalFileSystem.h"

namespace kv {

FileSystem& FileSystem::local() {
    static LocalFileSystem fs;
    return fs;
}

std::string join_path(std::string_view dir, std::string_view name) {
    std::string out(dir);
    if (!out.empty() && out.back() != '/') {
        out += '/';
    }
    out += name;
    return out;
}

// Only the last slash counts: "a/b" gives "a" and "a/" also gives "a".
std::string parent_directory(std::string_view path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string_view::npos) {
        return ".";
    }
    if (slash == 0) {
        return "/";
    }
    return std::string(path.substr(0, slash));
}

}  // namespace kv
