#pragma once
// The timing log: with TOVENKA_TIMINGS=1 in the environment the program writes one line per
// phase of its start-up and per user command to standard error,
//     phase=<name> ms=<number>
// so that anyone can see where the time goes on their machine. Without it nothing is written
// and a phase costs one test of a flag.
#include <chrono>
#include <string_view>

namespace tovenka {

// True when TOVENKA_TIMINGS is set to 1 (read once).
bool TimingsEnabled();

// Writes "phase=<name> ms=<milliseconds>" when the log is on.
void LogPhase(std::string_view name, double milliseconds);

// Milliseconds since the program's start was marked (the first call of MarkProgramStart, made
// at the top of main()), or since this was first asked when none was marked.
void MarkProgramStart();
double MillisecondsSinceProgramStart();

// Logs the time from its construction to its destruction as one phase.
class PhaseTimer {
public:
    explicit PhaseTimer(std::string_view name);
    ~PhaseTimer();
    PhaseTimer(const PhaseTimer&) = delete;
    PhaseTimer& operator=(const PhaseTimer&) = delete;

private:
    std::string_view name_;
    std::chrono::steady_clock::time_point start_;
    bool enabled_;
};

}  // namespace tovenka
