#pragma once

#include <fmt/format.h>
#include <string>
#include <string_view>

namespace kv {

enum class LogLevel { Debug, Info, Warning, Error };

/// Writes one line to the log (stderr unless a sink is installed).
void log_write(LogLevel level, std::string_view message);
/// Logs `message` only the first time this exact `key` is seen in the run.
void log_once(LogLevel level, const std::string& key, std::string_view message);

/// Replaces where log lines go; nullptr restores stderr. Used by the platform and tests.
using LogSink = void (*)(LogLevel, std::string_view);
void set_log_sink(LogSink sink);
/// Lines below this level are dropped (default Info).
void set_log_level(LogLevel level);

template <class... A>
void log_info(fmt::format_string<A...> f, A&&... a) {
    log_write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void log_warn(fmt::format_string<A...> f, A&&... a) {
    log_write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void log_error(fmt::format_string<A...> f, A&&... a) {
    log_write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void log_debug(fmt::format_string<A...> f, A&&... a) {
    log_write(LogLevel::Debug, fmt::format(f, std::forward<A>(a)...));
}

}  // namespace kv
