/*
 * Logs broken promises and aborts: fatal_error in every build, assert_failed just where NDEBUG is
 * not defined; elsewhere assert_failed returns and the caller goes on.
 */
#include "engine/core/Assert.h"

#include <cstdlib>

#include "engine/core/Log.h"

namespace kv {

bool asserts_are_fatal() {
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

void assert_failed(const char* condition, const char* file, int line, const std::string& message) {
    log_error("{}:{}: {} (failed: {})", file, line, message, condition);
    if (asserts_are_fatal()) {
        std::abort();
    }
}

void fatal_error(const std::string& message) {
    log_error("{}", message);
    std::abort();
}

}  // namespace kv
