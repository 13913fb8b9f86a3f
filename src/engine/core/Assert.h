#pragma once

#include <fmt/format.h>
#include <string>

namespace kv {

/// Reports a broken programmer's promise (see KV_ASSERT) and stops the program when
/// checks are fatal.
void assert_failed(const char* condition, const char* file, int line, const std::string& message);
/// Logs the failure and stops the program in every build: for promises nothing can go on
/// without (a reference to a node that is not there).
[[noreturn]] void fatal_error(const std::string& message);
/// True in debug builds (and so in tests): a failed KV_ASSERT stops the program there,
/// while a release build logs it and goes on.
bool asserts_are_fatal();

}  // namespace kv

/// Checks what only a programming error can break (a template missing a part it builds, a
/// layout naming no control): `KV_ASSERT(found, "no control '{}'", path)`. Fails loudly in
/// debug builds and tests, logs in release; evaluates to the condition, so a release build
/// can step round the fault: `if (!KV_ASSERT(p, "...")) return;`.
#define KV_ASSERT(condition, ...)                                                            \
    (static_cast<bool>(condition)                                                            \
         ? true                                                                              \
         : (::kv::assert_failed(#condition, __FILE__, __LINE__, ::fmt::format(__VA_ARGS__)), \
            false))
