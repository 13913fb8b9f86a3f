#pragma once

#include <chrono>
#include <limits>

#include "engine/io/FileSystem.h"

namespace kv {

/// Wraps a file system and simulates the process dying after a chosen number
/// of write steps: from then on every change is refused and has no effect.
/// A file write counts three steps (file created empty, half the data written,
/// all data written and flushed), so a crash can tear a write. Rename, folder
/// flush, remove and directory creation count one step each. Reads pass through.
/// A step delay makes a writer slow, to let other processes run into its save.
class FaultInjectingFileSystem final : public FileSystem {
  public:
    explicit FaultInjectingFileSystem(FileSystem& inner) : inner_(inner) {}

    /// The "crash" happens once `steps` more steps have completed (0: before the next one).
    void crash_after_steps(int steps) {
        budget_ = steps;
        crashed_ = steps <= 0;
    }
    /// Sleeps this long before every step.
    void set_step_delay(std::chrono::milliseconds delay) { delay_ = delay; }
    /// True once the simulated crash has happened.
    bool crashed() const { return crashed_; }
    /// Steps completed so far, to learn how many a whole operation takes.
    int steps_taken() const { return taken_; }

    bool exists(const std::string& path) const override { return inner_.exists(path); }
    bool is_directory(const std::string& path) const override { return inner_.is_directory(path); }
    bool is_file(const std::string& path) const override { return inner_.is_file(path); }
    bool is_symlink(const std::string& path) const override { return inner_.is_symlink(path); }
    std::optional<std::string> read_file(const std::string& path,
                                         std::size_t max_bytes) const override {
        return inner_.read_file(path, max_bytes);
    }
    bool write_file(const std::string& path, std::string_view data) override;
    bool rename(const std::string& from, const std::string& to) override;
    std::string last_error() const override {
        return crashed_ ? std::string("the program stopped (a simulated crash)")
                        : inner_.last_error();
    }
    bool sync_directory(const std::string& dir) override;
    bool remove(const std::string& path) override;
    bool remove_abandoned(const std::string& path, std::chrono::seconds min_age) override;
    bool make_directories(const std::string& dir) override;
    std::optional<std::vector<std::string>> list_directory(const std::string& dir) const override {
        return inner_.list_directory(dir);
    }

  private:
    /// Takes one step when the budget allows; false once crashed.
    bool step();

    FileSystem& inner_;
    int budget_ = std::numeric_limits<int>::max();
    int taken_ = 0;
    bool crashed_ = false;
    std::chrono::milliseconds delay_{0};
};

}  // namespace kv
