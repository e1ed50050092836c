/*
 * Searches a window of days for alignment days, either with the minute-by-minute reference scan or
 * with the fast per-day model. Both feed each day's miss, in date order, into a MinimaCollector,
 * which keeps strict local minima below the limit and fills the result slots. The two public fast
 * overloads differ only in whether Search gets a noon table or nullptr.
 */
#include "alignment/alignment_search.h"

#include "alignment/day_crossing.h"
#include "alignment/fast_day_crossing.h"
#include "base/date_value.h"
#include "base/vector_state.h"

namespace tovenka {

using namespace alignment_detail;

AlignmentResults SearchAlignmentDatesMinuteScan(const AlignmentSearchInput& input, double today,
                                                const std::array<double, 2>& previousPending) {
    // Days run from start - 10 (SearchDay), so with today 100.6 the start is 93 and the first day
    // 83; earlier days only prime the three-day history.
    ClearUpperVectorState();  // see vector_state.h
    const double start = SearchStartDate(today);
    MinimaCollector collector(start, previousPending);
    for (int i = 0; i < searchDays; ++i) {
        const double day = SearchDay(start, i);
        // The collector compares each day with its neighbours, so days must arrive in this order.
        collector.Add(MissOfCrossing(ScanDayByMinutes(DecodeDate(day), input), day, input));
    }
    return collector.Finish();
}

namespace {

AlignmentResults Search(const AlignmentSearchInput& input, double today, const std::array<double, 2>& previousPending,
                        const NoonSunTable* noonTable) {
    ClearUpperVectorState();  // see vector_state.h
    const double start = SearchStartDate(today);
    MinimaCollector collector(start, previousPending);
    // Built once for the whole window; noonTable is nullptr when the overload without a table is
    // used.
    const FastDayModel model(input, noonTable);
    for (int i = 0; i < searchDays; ++i) {
        const double day = SearchDay(start, i);
        collector.Add(model.DayMissOf(day));
    }
    return collector.Finish();
}

}  // namespace

AlignmentResults SearchAlignmentDates(const AlignmentSearchInput& input, double today,
                                      const std::array<double, 2>& previousPending) {
    return Search(input, today, previousPending, nullptr);
}

AlignmentResults SearchAlignmentDates(const AlignmentSearchInput& input, double today,
                                      const std::array<double, 2>& previousPending, const NoonSunTable& noonTable) {
    return Search(input, today, previousPending, &noonTable);
}

}  // namespace tovenka
