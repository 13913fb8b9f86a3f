#pragma once

namespace kv {

/// The browser's persistent storage (IndexedDB) behind the user-data folder of
/// web builds. The page mounts it at DATA_DIR and loads it before the game
/// starts (web/pre.js); files written there live in memory until `persist`
/// copies them back. Off the web every operation does nothing.
class WebStorage {
  public:
    /// The folder the page mounts the storage at.
    static constexpr const char* DATA_DIR = "/userdata";

    /// True in a web build.
    static bool is_web();
    /// Starts copying the in-memory files to the browser's storage. Copies asked
    /// for while one runs are folded into one more copy after it.
    static void persist();
};

}  // namespace kv
