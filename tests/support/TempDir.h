#pragma once

#include <string>

namespace kv::test {

/// A fresh folder "<prefix>-XXXXXX" under the system's temporary folder, removed with
/// everything in it when this goes. Throws when the folder cannot be made.
class TempDir {
  public:
    explicit TempDir(const std::string& prefix = "kelvora-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace kv::test
