#pragma once
#include "astro/precise_sun.h"
#include "base/date_value.h"

namespace tovenka {

// The sun's samples a search takes over a window of days, computed once ahead and then only
// read, so that the searches of many viewpoints over the same days (a library's calendar, on
// several threads) share them; the results are the same as without.
class SharedSunSamples {
public:
    SharedSunSamples(const CivilDate& firstDay, int days);
    const SunSamples& daily() const { return daily_; }
    const SunSamples& rough() const { return rough_; }

private:
    SunSamples daily_, rough_;
};

}  // namespace tovenka
