#include "alignment/alignment_search.h"

#include "alignment/day_crossing.h"
#include "alignment/fast_day_crossing.h"
#include "base/date_value.h"

namespace tovenka {

using namespace alignment_detail;

AlignmentResults SearchAlignmentDatesMinuteScan(const AlignmentSearchInput& input, double today,
                                                const std::array<double, 2>& previousPending) {
    const double start = SearchStartDate(today);
    MinimaCollector collector(start, previousPending);
    for (int i = 0; i < searchDays; ++i) {
        const double day = SearchDay(start, i);
        collector.Add(MissOfCrossing(ScanDayByMinutes(DecodeDate(day), input), day, input));
    }
    return collector.Finish();
}

AlignmentResults SearchAlignmentDates(const AlignmentSearchInput& input, double today,
                                      const std::array<double, 2>& previousPending) {
    const double start = SearchStartDate(today);
    MinimaCollector collector(start, previousPending);
    const FastDayModel model(input);
    for (int i = 0; i < searchDays; ++i) {
        const double day = SearchDay(start, i);
        collector.Add(model.DayMissOf(day));
    }
    return collector.Finish();
}

}  // namespace tovenka
