#pragma once

#include <cstdint>

namespace kv {

/// Local calendar date and time.
struct DateTime {
    int year = 1970, month = 1, day = 1, weekday = 4, hour = 0, minute = 0, second = 0;
};

/// Every read of time goes through here. The millisecond counter starts at
/// process start and keeps running while the game is paused.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual std::uint64_t ticks_msec() const = 0;
    virtual std::int64_t unix_time() const = 0;
    virtual DateTime local_datetime() const = 0;

    /// The process-wide clock (the system clock unless a test installed another).
    static Clock& current();
    /// Installs `clock` as the current clock; nullptr restores the system clock.
    /// The caller keeps ownership and must uninstall it before destroying it.
    static void install(Clock* clock);
};

/// The real clock.
class SystemClock final : public Clock {
  public:
    SystemClock();
    std::uint64_t ticks_msec() const override;
    std::int64_t unix_time() const override;
    DateTime local_datetime() const override;

  private:
    std::int64_t start_ns_;
};

/// A clock that moves only when told to; installs itself while it lives.
class FakeClock final : public Clock {
  public:
    explicit FakeClock(std::uint64_t ticks_msec = 0, std::int64_t unix_time = 1'700'000'000);
    ~FakeClock() override;
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    std::uint64_t ticks_msec() const override { return ticks_; }
    std::int64_t unix_time() const override {
        return unix_ + static_cast<std::int64_t>(ticks_ / 1000);
    }
    DateTime local_datetime() const override { return datetime_; }

    void advance_msec(std::uint64_t ms) { ticks_ += ms; }
    /// Advances by seconds, keeping sub-millisecond remainders so 60 steps of 1/60 s make 1000 ms.
    void advance_seconds(double s);
    void set_ticks_msec(std::uint64_t ms) { ticks_ = ms; }
    void set_unix_time(std::int64_t t) { unix_ = t - static_cast<std::int64_t>(ticks_ / 1000); }
    void set_local_datetime(const DateTime& dt) { datetime_ = dt; }

  private:
    std::uint64_t ticks_;
    std::int64_t unix_;
    double fraction_ms_ = 0.0;
    DateTime datetime_;
};

}  // namespace kv
