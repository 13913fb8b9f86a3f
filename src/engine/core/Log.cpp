/*
 * Drops lines below the current level, then hands the rest to the installed sink or, without one,
 * to stderr.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <unordered_set>

namespace kv {

namespace {
LogSink g_sink = nullptr;
LogLevel g_level = LogLevel::Info;

const char* level_name(LogLevel l) {
    switch (l) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}
}  // namespace

void log_write(LogLevel level, std::string_view message) {
    if (level < g_level) {
        return;
    }
    if (g_sink) {
        g_sink(level, message);
        return;
    }
    // A string_view need not end in a null character, so the precision carries its length.
    std::fprintf(stderr, "kelvora %s: %.*s\n", level_name(level), static_cast<int>(message.size()),
                 message.data());
}

void log_once(LogLevel level, const std::string& key, std::string_view message) {
    static std::unordered_set<std::string> seen;
    // The key is recorded before log_write checks the level, so a message dropped there still uses
    // up its one chance.
    if (seen.insert(key).second) {
        log_write(level, message);
    }
}

void set_log_sink(LogSink sink) {
    g_sink = sink;
}
void set_log_level(LogLevel level) {
    g_level = level;
}

}  // namespace kv
