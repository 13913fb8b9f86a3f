/*
 * Keeps the one process-wide platform pointer and falls back to a headless platform, built on the
 * first `current()` call that finds nothing installed.
 */
#include "engine/platform/Platform.h"

#include "BuildSettings.h"
#include "engine/platform/HeadlessPlatform.h"

namespace kv {

namespace {

Platform*& installed() {
    static Platform* p = nullptr;
    return p;
}

}  // namespace

Platform& Platform::current() {
    if (Platform* p = installed()) {
        return *p;
    }
    static HeadlessPlatform fallback;
    return fallback;
}

void Platform::install(Platform* platform) {
    installed() = platform;
}

bool Platform::is_debug_build() const {
    return build::IS_DEBUG;
}

}  // namespace kv
