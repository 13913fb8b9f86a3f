#include "engine/platform/DeviceId.h"

#include <unistd.h>

#include <fstream>
#include <functional>

#include "engine/core/Log.h"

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

}  // namespace

std::string machine_device_id() {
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
