#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace kv {

/// Reads a file handed to the program from outside (a level document, an input script,
/// a save): only a plain file, at most `max_bytes`, never blocking on a pipe or reading a
/// device without end. On failure `error` completes a sentence about the file, as in
/// `input script "x" is not a plain file`: "cannot be opened (No such file or directory)",
/// "is a folder, not a file", "is not a plain file", "is larger than N bytes",
/// "cannot be read (…)".
class InputFile {
  public:
    static std::optional<std::string> read(const std::string& path, std::size_t max_bytes,
                                           std::string& error);
};

}  // namespace kv
