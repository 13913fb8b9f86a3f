#pragma once

#include <string>

namespace kv {

/// The folder where the game keeps its save file and screenshots: the
/// platform's preference path unless `--data-dir` overrode it. Paths carry no
/// trailing '/'.
class UserDataDir {
  public:
    /// Uses `dir` instead of the platform's path (the `--data-dir` flag); "" restores the default.
    static void set_override(std::string dir);
    /// The user-data folder. The platform's folder is created by the platform; an
    /// override is created by the first save into it.
    static std::string path();
};

}  // namespace kv
