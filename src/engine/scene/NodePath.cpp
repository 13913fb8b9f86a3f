/*
 * Splits a path into names once and can join them again in a tidied form, so "/a//./b/" comes back
 * as "/a/b".
 */
#include "engine/scene/NodePath.h"

namespace kv {

NodePath::NodePath(const std::string& path) {
    std::size_t i = 0;
    if (!path.empty() && path[0] == '/') {
        absolute_ = true;
        i = 1;
    }
    while (i <= path.size()) {
        std::size_t j = path.find('/', i);
        if (j == std::string::npos) {
            j = path.size();
        }
        if (j > i) {
            std::string part = path.substr(i, j - i);
            if (part != ".") {
                names_.push_back(std::move(part));
            }
        }
        // Once j is the path's end, this puts i past size() and ends the loop.
        i = j + 1;
    }
}

std::string NodePath::to_string() const {
    std::string s = absolute_ ? "/" : "";
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (i) {
            s += '/';
        }
        s += names_[i];
    }
    // Only a relative path without names gives "."; the bare root gives "/".
    return s.empty() ? "." : s;
}

}  // namespace kv
