#pragma once

#include <string>
#include <vector>

namespace kv {

/// A path to a node: names separated by "/", ".." for the parent, "." for self;
/// a leading "/" starts at the tree's root (named "root").
class NodePath {
  public:
    NodePath() = default;
    NodePath(const char* path) : NodePath(std::string(path)) {}  // NOLINT: paths read as strings
    NodePath(const std::string& path);                           // NOLINT

    bool is_absolute() const { return absolute_; }
    bool is_empty() const { return names_.empty() && !absolute_; }
    const std::vector<std::string>& names() const { return names_; }
    std::string to_string() const;

  private:
    bool absolute_ = false;
    std::vector<std::string> names_;
};

}  // namespace kv
