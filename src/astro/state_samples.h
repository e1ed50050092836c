#pragma once
// Slowly changing states of the precise model (the Earth's place and the precession-nutation,
// the Moon's geocentric place) taken at fixed steps of TT and kept, so that a search computes
// each only once and interpolates between them.
#include <array>
#include <cmath>
#include <functional>
#include <unordered_map>

#include "astro/time_scales.h"

namespace tovenka {

// Days from J2000.0 TT.
inline double DaysFromJ2000(const JulianDate& jd) { return (jd.whole - 2451545.0) + jd.fraction; }

template <class State>
class StateSamples {
public:
    using Compute = std::function<State(const JulianDate& tt)>;

    // The four samples at -1, 0, 1 and 2 steps around an instant, and the instant's place
    // between the middle two, in steps (0 to 1).
    struct Around {
        std::array<const State*, 4> samples{};
        double p = 0.0;
    };

    StateSamples(double stepDays, Compute compute) : stepDays_(stepDays), compute_(std::move(compute)) {}
    // A copy's pointers would still point into the original's map; a move keeps them valid.
    StateSamples(const StateSamples&) = delete;
    StateSamples& operator=(const StateSamples&) = delete;
    StateSamples(StateSamples&&) noexcept = default;
    StateSamples& operator=(StateSamples&&) noexcept = default;

    Around Near(const JulianDate& tt) {
        const double steps = DaysFromJ2000(tt) / stepDays_;
        const double base = std::floor(steps);
        const auto index = static_cast<long long>(base);
        if (last_[0] == nullptr || index != lastIndex_) {
            // References into the map stay valid as it grows.
            last_ = {&Sample(index - 1), &Sample(index), &Sample(index + 1), &Sample(index + 2)};
            lastIndex_ = index;
        }
        return {last_, steps - base};
    }

    double stepDays() const { return stepDays_; }
    int computedSamples() const { return computed_; }

    // Computes every sample whose interpolation an instant between `from` and `to` needs.
    void Prepare(const JulianDate& from, const JulianDate& to) {
        const auto first = static_cast<long long>(std::floor(DaysFromJ2000(from) / stepDays_)) - 1;
        const auto last = static_cast<long long>(std::floor(DaysFromJ2000(to) / stepDays_)) + 2;
        for (long long index = first; index <= last; ++index) Sample(index);
    }
    // Samples `shared` holds (of the same step and computation) are read from it, not computed
    // again; it is only read, so many threads may share it, and it must outlive this.
    void ShareWith(const StateSamples* shared) { shared_ = shared; }

private:
    const State& Sample(long long index) {
        const auto found = samples_.find(index);
        if (found != samples_.end()) return found->second;
        if (shared_ != nullptr) {
            const auto kept = shared_->samples_.find(index);
            if (kept != shared_->samples_.end()) return kept->second;
        }
        ++computed_;
        return samples_.emplace(index, compute_({2451545.0, static_cast<double>(index) * stepDays_})).first->second;
    }

    double stepDays_;
    Compute compute_;
    std::unordered_map<long long, State> samples_;  // by steps from J2000.0 TT
    long long lastIndex_ = 0;                       // the four samples the last instant used
    std::array<const State*, 4> last_{};
    int computed_ = 0;
    const StateSamples* shared_ = nullptr;
};

// Weights of the cubic through the samples at -1, 0, 1 and 2 steps, at `p` steps.
inline std::array<double, 4> CubicWeights(double p) {
    return {-p * (p - 1) * (p - 2) / 6, (p + 1) * (p - 1) * (p - 2) / 2, -(p + 1) * p * (p - 2) / 2,
            (p + 1) * p * (p - 1) / 6};
}

}  // namespace tovenka
