/*
 * Saves go to a temporary sibling file that is then renamed over the target, with all file work
 * done through the FileSystem passed in. temp_path makes the names and is_temp_of recognises them
 * in a later cleanup, so a change to one pattern needs the same change in the other.
 */
#include "engine/io/AtomicFile.h"

#include <unistd.h>

#include <atomic>

#include "engine/core/Log.h"

namespace kv {

namespace {

std::string file_name(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string AtomicFile::temp_path(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    // The third call in process 812 for "save.dat" gives "save.dat.812-3.tmp"; the atomic counter
    // keeps names apart between threads.
    return path + "." + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".tmp";
}

bool AtomicFile::is_temp_of(const std::string& path, std::string_view name) {
    const std::string base = file_name(path);
    // The shortest match for "save.dat" is "save.dat.tmp" (8 + 4 characters), where one dot serves
    // both tests.
    return name.size() >= base.size() + 4 && name.starts_with(base + ".") && name.ends_with(".tmp");
}

bool AtomicFile::replace(FileSystem& fs, const std::string& path, std::string_view data,
                         std::string* error) {
    auto fail = [&](std::string why) {
        if (error) {
            *error = std::move(why);
        } else {
            log_error("could not save {} ({}); the previous file is kept", path, why);
        }
        return false;
    };
    if (fs.exists(path) && !fs.is_file(path)) {
        return fail(path + " is not a plain file");
    }
    const std::string temp = temp_path(path);
    if (!fs.write_file(temp, data)) {
        // Copied before the cleanup, which is a file system call too and could change the last
        // error.
        std::string why = fs.last_error();
        fs.remove(temp);
        return fail(why);
    }
    if (!fs.rename(temp, path)) {
        std::string why = fs.last_error();
        fs.remove(temp);
        return fail(why);
    }
    // The new content is in place; a failed folder flush only weakens durability.
    fs.sync_directory(parent_directory(path));
    return true;
}

void AtomicFile::remove_abandoned_temps(FileSystem& fs, const std::string& path) {
    const std::string dir = parent_directory(path);
    if (!fs.is_directory(dir)) {
        return;  // nothing saved there yet
    }
    auto names = fs.list_directory(dir);
    if (!names) {
        return;
    }
    for (const std::string& name : *names) {
        // The name is tested first, so the target itself and unrelated files never reach the
        // deletion.
        if (is_temp_of(path, name) && fs.remove_abandoned(join_path(dir, name), ABANDONED_AFTER)) {
            log_info("removed {} left by an interrupted save", join_path(dir, name));
        }
    }
}

}  // namespace kv
