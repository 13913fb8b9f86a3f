#include "engine/platform/DeviceId.h"

#include <unistd.h>

#include <fstream>
#include <functional>
#include <random>

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/FileSystem.h"
#include "engine/io/UserDataDir.h"
#include "engine/io/WebStorage.h"

namespace kv {

namespace {

std::string read_first_line(const char* path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\n' || line.back() == ' ' || line.back() == '\r')) {
        line.pop_back();
    }
    return line;
}

bool is_kept_id(const std::string& id) {
    return id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// A browser shows no machine id to a page: one is made once and kept in the
// browser's storage beside the save file, so the save stays readable there.
std::string browser_device_id() {
    static std::string kept;
    if (!kept.empty()) {
        return kept;
    }
    FileSystem& fs = FileSystem::local();
    const std::string path = join_path(UserDataDir::path(), "device-id");
    if (fs.exists(path)) {
        if (auto text = fs.read_file(path, 64); text && is_kept_id(*text)) {
            kept = *text;
            return kept;
        }
        log_warn("Platform: the kept device id is unreadable; making a new one");
    }
    std::random_device random;
    static constexpr char HEX[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) {
        id += HEX[random() % 16];
    }
    if (!AtomicFile::replace(fs, path, id)) {
        log_warn("Platform: the new device id could not be kept; saves will not survive a reload");
    }
    kept = id;
    return kept;
}

}  // namespace

std::string machine_device_id() {
    if (WebStorage::is_web()) {
        return browser_device_id();
    }
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::string id = read_first_line(path);
        if (!id.empty()) {
            return id;
        }
    }
    // No machine id: the host name still ties the id to this machine.
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    log_once(LogLevel::Warning, "no machine id",
             "Platform: no machine id found; using a host-derived device id");
    return "host-" + std::to_string(std::hash<std::string>{}(host));
}

}  // namespace kv
