/*
 * Supplies the current time through one replaceable global pointer, falling back to a system clock
 * built on first use. Elapsed time comes from the steady clock, so changes to the system's date do
 * not disturb it.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace kv {

namespace {
Clock* g_installed = nullptr;

std::int64_t steady_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

Clock& Clock::current() {
    static SystemClock system;
    return g_installed ? *g_installed : system;
}

void Clock::install(Clock* clock) {
    g_installed = clock;
}

SystemClock::SystemClock() : start_ns_(steady_ns()) {}

std::uint64_t SystemClock::ticks_msec() const {
    return static_cast<std::uint64_t>((steady_ns() - start_ns_) / 1'000'000);
}

std::int64_t SystemClock::unix_time() const {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

DateTime SystemClock::local_datetime() const {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    // The C library counts years from 1900 and months from 0.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_wday,
            tm.tm_hour,        tm.tm_min,     tm.tm_sec};
}

FakeClock::FakeClock(std::uint64_t ticks_msec, std::int64_t unix_time)
    : ticks_(ticks_msec), unix_(unix_time) {
    install(this);
}

FakeClock::~FakeClock() {
    // A clock installed later by someone else stays in place.
    if (&Clock::current() == this) {
        install(nullptr);
    }
}

void FakeClock::advance_seconds(double s) {
    fraction_ms_ += s * 1000.0;
    // The small allowance stops rounding from losing a millisecond: a sum of 999.9999999 counts as
    // 1000. The remainder may then dip just below zero, and the next call makes up for it.
    double whole = std::floor(fraction_ms_ + 1e-6);
    if (whole > 0.0) {
        ticks_ += static_cast<std::uint64_t>(whole);
        fraction_ms_ -= whole;
    }
}

}  // namespace kv
