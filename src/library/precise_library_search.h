#pragma once
// The library's alignment days from the precise model: the best day of each run of days on
// which the sun rises or sets within 30' of the skyline's top, at the second.
#include "library/alignment_calendar.h"
#include "library/library_refresh.h"

namespace tovenka {

// Searches a year from `today` (its 0:00 JST) with the skyline as target (default refraction
// coefficient and temperature); a viewpoint on the terrain grid aims at the summit point
// (3750 m) instead. The days' times are whole seconds.
EntryAlignmentSearch PreciseLibraryAlignmentSearch();

// The moon's days the same way: the best of each run of days on which the moon rises or sets
// within 30' of the skyline's top, a year from `today`, at the second, with its lit fraction.
EntryMoonSearch PreciseLibraryMoonSearch();

}  // namespace tovenka
