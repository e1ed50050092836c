/*
 * Writes phase timings to stderr when the environment variable TOVENKA_TIMINGS is exactly "1"; the
 * variable is read once. PhaseTimer logs the time from its construction to its destruction under
 * its name. The program-start mark is a steady-clock tick count held in an atomic and set by the
 * first call that finds it 0.
 */
#include "base/phase_timing.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace tovenka {
namespace {

using Clock = std::chrono::steady_clock;

std::atomic<Clock::rep> programStart{0};  // ticks of the steady clock; 0: not marked yet

double MillisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

}  // namespace

bool TimingsEnabled() {
    static const bool enabled = [] {
        const char* value = std::getenv("TOVENKA_TIMINGS");
        return value != nullptr && std::strcmp(value, "1") == 0;
    }();
    return enabled;
}

void LogPhase(std::string_view name, double milliseconds) {
    if (!TimingsEnabled()) return;
    // One write per line, so that lines from several threads never interleave.
    char number[32];
    std::snprintf(number, sizeof number, "%.3f", milliseconds);
    std::string line = "phase=";
    line.append(name).append(" ms=").append(number).append("\n");
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

void MarkProgramStart() {
    Clock::rep expected = 0;
    // compare_exchange replaces only 0, so when several calls race, just one of them sets the
    // mark.
    programStart.compare_exchange_strong(expected, Clock::now().time_since_epoch().count());
}

double MillisecondsSinceProgramStart() {
    MarkProgramStart();  // no-op once marked
    const Clock::time_point start{Clock::duration{programStart.load()}};
    return MillisecondsBetween(start, Clock::now());
}

// enabled_ is fixed at construction, so the destructor logs only if timings were on at that
// moment; start_ is read only when enabled_ is set.
PhaseTimer::PhaseTimer(std::string_view name) : name_(name), start_(), enabled_(TimingsEnabled()) {
    if (enabled_) start_ = Clock::now();
}

PhaseTimer::~PhaseTimer() {
    if (enabled_) LogPhase(name_, MillisecondsBetween(start_, Clock::now()));
}

}  // namespace tovenka
