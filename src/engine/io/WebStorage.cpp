#include "engine/io/WebStorage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// Module.kvStorage is set up by web/pre.js together with the mount.
EM_JS(void, kv_web_persist, (), {
    if (Module.kvStorage) {
        Module.kvStorage.persist();
    }
});
#endif

namespace kv {

bool WebStorage::is_web() {
#ifdef __EMSCRIPTEN__
    return true;
#else
    return false;
#endif
}

void WebStorage::persist() {
#ifdef __EMSCRIPTEN__
    kv_web_persist();
#endif
}

}  // namespace kv
