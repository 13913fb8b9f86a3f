#include "engine/io/AtomicFile.h"

#include "engine/core/Log.h"

namespace kv {

std::string AtomicFile::temp_path(const std::string& path) {
    return path + ".tmp";
}

bool AtomicFile::replace(FileSystem& fs, const std::string& path, std::string_view data) {
    const std::string temp = temp_path(path);
    if (!fs.write_file(temp, data)) {
        fs.remove(temp);
        log_error("could not save {}; the previous file is kept", path);
        return false;
    }
    if (!fs.rename(temp, path)) {
        fs.remove(temp);
        log_error("could not replace {}; the previous file is kept", path);
        return false;
    }
    // The new content is in place; a failed folder flush only weakens durability.
    fs.sync_directory(parent_directory(path));
    return true;
}

void AtomicFile::remove_stale_temp(FileSystem& fs, const std::string& path) {
    const std::string temp = temp_path(path);
    if (fs.exists(temp)) {
        log_info("removing {} left by an interrupted save", temp);
        fs.remove(temp);
    }
}

}  // namespace kv
