#pragma once

#include <string>

namespace kv {

/// Where content lives and how picture names map to files.
///
/// The asset folder is `<executable dir>/assets` when it exists, else the
/// build's asset folder (KELVORA_BUILD_ASSETS), unless `set_root` chose one.
/// Picture names follow one convention, so adding art needs no list:
/// "Assets/Imgs/<path>.png" → "art/<path>.svg" (or "art/<path>.png" when
/// that exists). Other names are asset-relative paths. Names with ".."
/// components are refused (they come from level documents).
class Assets {
  public:
    /// The asset folder (no trailing slash).
    static std::string root();
    static void set_root(const std::string& dir);
    /// `root()/relative`.
    static std::string path(const std::string& relative);
    /// Asset-relative file for a picture name (after aliases), or "" when the
    /// name is malformed. Does not check that the file exists.
    static std::string picture_file(const std::string& name);
    /// Full path of an existing file for the picture name, or "".
    static std::string resolve_picture(const std::string& name);
    /// Makes `name` load `file` instead: asset-relative, or an absolute path.
    static void add_alias(const std::string& name, const std::string& file);
    static void clear_aliases();
};

}  // namespace kv
