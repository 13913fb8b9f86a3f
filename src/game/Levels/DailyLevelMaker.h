#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace kv {

class LevelGenerator;

/// Makes a generated level (LevelGenerator) without holding up the frames. Where
/// the platform can fork, a worker process does the whole search on two cores and
/// streams its progress and then the level back through a pipe; `poll` only reads
/// what has come. Without one (the browser build), `poll` does steps of the search
/// for a few milliseconds every frame. The level is the same either way: the search
/// does not depend on how it is cut.
class DailyLevelMaker {
  public:
    /// Longest a frame spends on the search when it runs in this process.
    static constexpr double SLICE_MS = 12.0;

    DailyLevelMaker(std::uint64_t seed, int difficulty);
    /// Stops a worker still searching (the level is no longer wanted).
    ~DailyLevelMaker();
    DailyLevelMaker(const DailyLevelMaker&) = delete;
    DailyLevelMaker& operator=(const DailyLevelMaker&) = delete;

    /// Moves the work on; true once it is finished (made or failed).
    bool poll();
    bool done() const { return done_; }
    /// 0 to 1.
    double progress() const { return progress_; }
    /// The level's and the hint's text, once done; empty when no level was made.
    const std::optional<std::string>& level() const { return level_; }
    const std::optional<std::string>& hint() const { return hint_; }

  private:
    bool start_worker();
    void read_worker();
    void step_here();
    void finish(std::optional<std::string> level, std::optional<std::string> hint);

    std::uint64_t seed_;
    int difficulty_;
    pid_t worker_ = -1;
    int pipe_ = -1;
    std::string received_;
    std::unique_ptr<LevelGenerator> here_;
    bool done_ = false;
    double progress_ = 0.0;
    std::optional<std::string> level_;
    std::optional<std::string> hint_;
};

}  // namespace kv
