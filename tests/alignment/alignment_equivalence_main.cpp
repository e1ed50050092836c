// The fast alignment search against the minute scan over many random viewpoints across Japan.
// Usage: alignment_equivalence [COUNT [SEED]]; prints one line per mismatch and a summary, exits 1
// on any mismatch. A long run, not part of the test suite.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "random_viewpoints.h"

using namespace tovenka;


int main(int argc, char** argv) {
    // The seed fixes the drawn viewpoints, so the same COUNT and SEED reproduce the same cases and
    // mismatches.
    const long count = argc > 1 ? std::atol(argv[1]) : 20000;
    const unsigned long long seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 20130101;
    std::mt19937_64 rng(seed);
    long mismatches = 0, withDays = 0, days = 0;
    double fastSeconds = 0, scanSeconds = 0;
    using Clock = std::chrono::steady_clock;
    for (long n = 0; n < count; ++n) {
        const testing::RandomCase c = testing::DrawRandomCase(rng);
        // Only the fast search and the minute scan are timed; the tabled search below is compared
        // but not timed.
        const auto t0 = Clock::now();
        const AlignmentResults fast = SearchAlignmentDates(c.input, c.today);
        const auto t1 = Clock::now();
        const AlignmentResults scan = SearchAlignmentDatesMinuteScan(c.input, c.today);
        const auto t2 = Clock::now();
        fastSeconds += std::chrono::duration<double>(t1 - t0).count();
        scanSeconds += std::chrono::duration<double>(t2 - t1).count();
        // The minute scan is the reference, so the days counted in the summary are its days.
        if (scan.alignmentCount > 0) ++withDays;
        days += scan.alignmentCount;
        // As a refresh searches: the noon positions from a table of the window's days.
        const AlignmentResults tabled =
            SearchAlignmentDates(c.input, c.today, {noAlignmentDate, noAlignmentDate}, NoonSunTable(c.today));
        // A viewpoint counts once as a mismatch whether the fast result, the tabled result or both
        // differ from the scan, but the rows printed compare only the fast result with the scan.
        if (fast != scan || tabled != scan) {
            ++mismatches;
            std::printf("MISMATCH %ld: %.9g %.9g %.9g az %.9g alt %.9g today %s: fast %d, scan %d\n", n,
                        c.input.viewpoint.latitude, c.input.viewpoint.longitude, c.input.viewpoint.elevation,
                        c.input.summitAzimuth, c.input.summitAltitude, FormatShortDate(c.today).c_str(),
                        fast.alignmentCount, scan.alignmentCount);
            // Rows run to the larger of the two counts and stop at alignmentSlots, the number of
            // slots the results hold.
            for (int i = 0; i < std::max(fast.alignmentCount, scan.alignmentCount) && i < alignmentSlots; ++i) {
                std::printf("  %s %s | %s %s\n", FormatShortDate(fast.alignmentDates[i]).c_str(),
                            FormatLongTime(fast.alignmentTimes[i]).c_str(), FormatShortDate(scan.alignmentDates[i]).c_str(),
                            FormatLongTime(scan.alignmentTimes[i]).c_str());
            }
        }
        // Progress every 1000 viewpoints, flushed so that it appears during a long run even when
        // the output goes to a file.
        if ((n + 1) % 1000 == 0) {
            std::printf("%ld viewpoints, %ld mismatches\n", n + 1, mismatches);
            std::fflush(stdout);
        }
    }
    std::printf("viewpoints %ld (seed %llu), with days %ld, days %ld, mismatches %ld\n", count, seed, withDays, days,
                mismatches);
    // The ratio is scan time over fast time: 10.0 means the fast search took a tenth of the scan's
    // time.
    std::printf("mean per viewpoint: fast %.3f ms, minute scan %.3f ms, ratio %.1f\n", 1e3 * fastSeconds / count,
                1e3 * scanSeconds / count, scanSeconds / fastSeconds);
    return mismatches == 0 ? 0 : 1;
}
