/*
 * Turns the library into an iCalendar text of alignment days. CollectCalendarEntries reads each
 * line's position, runs the sun search and then, if given, the moon search over every usable
 * viewpoint on SearchAll's threads, and keeps only entries that got at least one day.
 * AlignmentCalendar then writes a fixed header with a Tokyo time zone, one VEVENT per sun or moon
 * day, and the closing line. Helpers escape TEXT values, fold lines, format dates and clock times
 * and derive UIDs from a name hash. A shared atomic flag lets the progress callback cancel the
 * searches still to run.
 */
#include "library/alignment_calendar.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <atomic>
#include <map>
#include <mutex>
#include <tuple>

#include "base/date_value.h"
#include "base/decimal_text.h"
#include "library/entry_fields.h"
#include "library/split_fields.h"
#include "base/utf8_text.h"

namespace tovenka {
namespace {

// Longest content line in octets before it is folded.
constexpr std::size_t foldLength = 75;

// Escapes a TEXT value: backslash, semicolon, comma and line breaks.
std::string EscapeText(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '\\' || c == ';' || c == ',') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c != '\r') {
            out += c;
        }
    }
    return out;
}

// Appends one content line, folded so no line exceeds 75 octets and no character is split.
void AppendLine(std::string& out, std::string_view line) {
    std::size_t limit = foldLength;
    while (line.size() > limit) {
        std::size_t cut = limit;
        while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
        out.append(line.substr(0, cut)).append("\r\n ");
        line.remove_prefix(cut);
        // A continuation line starts with a blank, so 74 octets plus the blank keep it at 75.
        limit = foldLength - 1;  // the leading blank of a continuation line counts
    }
    out.append(line).append("\r\n");
}

// "20140403" of a date value.
std::string BasicDate(double date) {
    const CivilDate d = DecodeDate(date);
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", d.year, d.month, d.day);
    return text;
}

// "20140403T174700" of a day and a time of day (whole minutes, or seconds: "20140403T174712").
std::string BasicDateTime(double date, double time, bool toTheSecond) {
    char text[24];
    if (toTheSecond) {
        // The time is a fraction of a day: 0.7411 × 86400 rounds to 64031 seconds, which gives 17,
        // 47 and 11, so "T174711".
        const long seconds = std::lround(time * 86400.0);
        std::snprintf(text, sizeof text, "%sT%02ld%02ld%02ld", BasicDate(date).c_str(), seconds / 3600 % 24,
                      seconds / 60 % 60, seconds % 60);
        return text;
    }
    // 0.7411 × 1440 rounds to 1067 minutes, which gives 17:47, written "T174700" with the seconds
    // fixed at 00.
    const long minutes = std::lround(time * 1440.0);
    std::snprintf(text, sizeof text, "%sT%02ld%02ld00", BasicDate(date).c_str(), minutes / 60 % 24, minutes % 60);
    return text;
}

// "17:47" of a time of day (whole minutes), or "17:47:12" (seconds).
std::string ClockText(double time, bool toTheSecond) {
    char text[16];
    if (toTheSecond) {
        const long seconds = std::lround(time * 86400.0);
        // Unlike BasicDateTime, the hour is not zero-padded, so a morning time reads "9:05".
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", seconds / 3600 % 24, seconds / 60 % 60, seconds % 60);
        return text;
    }
    const long minutes = std::lround(time * 1440.0);
    std::snprintf(text, sizeof text, "%ld:%02ld", minutes / 60 % 24, minutes % 60);
    return text;
}

// A short stable fingerprint of a name, so the same entry's day keeps its UID from one export
// to the next (FNV-1a, 32 bits).
std::string NameHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    // Each byte is XORed in and then multiplied by the FNV prime; uint32_t arithmetic wraps modulo
    // 2^32.
    for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    char text[16];
    std::snprintf(text, sizeof text, "%08x", hash);
    return text;
}

// The moon's searches on SearchAll's threads: it hands back the sun's kind of days, so each
// search leaves its moon days under its viewpoint (one viewpoint, one result: entries at the
// same place share them).
std::vector<std::vector<MoonCalendarDay>> SearchAllMoonDays(const std::vector<GeoPoint>& viewpoints, double today,
                                                            const EntryMoonSearch& search, unsigned threads,
                                                            const RefreshProgress& progress) {
    const auto key = [](const GeoPoint& v) { return std::tuple(v.latitude, v.longitude, v.elevation); };
    std::map<std::tuple<float, float, float>, std::vector<MoonCalendarDay>> found;
    std::mutex mutex;
    SearchAll(viewpoints, today,
              [&](const GeoPoint& viewpoint, double day) {
                  std::vector<MoonCalendarDay> days = search(viewpoint, day);
                  const std::lock_guard lock(mutex);
                  // The search runs on several threads at once, so the map is written only under
                  // the lock.
                  found[key(viewpoint)] = std::move(days);
                  // SearchAll's own result is empty and unused; the moon days travel only through
                  // `found`.
                  return std::vector<AlignmentDay>();
              },
              progress, threads);
    std::vector<std::vector<MoonCalendarDay>> days;
    // Read back in viewpoint order so index i matches candidates[i]; operator[] gives an empty
    // list for a viewpoint whose search left nothing.
    for (const GeoPoint& v : viewpoints) days.push_back(found[key(v)]);
    return days;
}

// The calendar's name after whose days it holds.
const char* CalendarName(CalendarBodies bodies) {
    switch (bodies) {
        case CalendarBodies::moon: return "X-WR-CALNAME:パール富士";
        case CalendarBodies::both: return "X-WR-CALNAME:ダイヤモンド富士・パール富士";
        case CalendarBodies::sun: break;
    }
    // Reached for sun, and for any value outside the three enumerators.
    return "X-WR-CALNAME:ダイヤモンド富士";
}

}  // namespace

CalendarEntries CollectCalendarEntries(const ViewpointLibrary& library, double today,
                                       const EntryAlignmentSearch& search, unsigned threads) {
    // An empty moon search, so only the sun's days are searched and no progress is reported.
    return CollectCalendarEntries(library, today, search, EntryMoonSearch(), threads);
}

CalendarEntries CollectCalendarEntries(const ViewpointLibrary& library, double today,
                                       const EntryAlignmentSearch& sunSearch, const EntryMoonSearch& moonSearch,
                                       unsigned threads, const CalendarProgress& progress) {
    CalendarEntries collected;
    std::vector<CalendarEntry> candidates;
    for (int entry = 1; entry <= library.libraryCount(); ++entry) {
        const FieldSlots fields = SplitFields(library.Line(entry));
        const EntryPosition position = ReadEntryPosition(fields);
        if (!position.error.empty()) {
            // A position field that is not a number is reported with the entry's number and name,
            // and the entry is not searched.
            collected.problems.push_back({entry, fields[entry_field::name], position.error});
            continue;
        }
        // A position that parses but fails the usable test, such as a missing latitude left at 0,
        // is skipped without a problem.
        if (!position.usable()) continue;
        // The search reads the float32 viewpoint, while the GEO property reads the latitude and
        // longitude texts again as decimals.
        candidates.push_back({entry, fields[entry_field::name], fields[entry_field::description], position.viewpoint, FieldDecimalValue(fields[entry_field::latitude]),
                              FieldDecimalValue(fields[entry_field::longitude]), {}, {}});
    }
    std::vector<GeoPoint> viewpoints;
    for (const CalendarEntry& c : candidates) viewpoints.push_back(c.viewpoint);
    // Progress over both bodies' searches; once cancelled, the searches left return at once.
    std::atomic<bool> cancelled{false};
    // One unit per viewpoint per body searched: 10 viewpoints with both searches give 20.
    const int total = static_cast<int>(viewpoints.size()) * ((sunSearch ? 1 : 0) + (moonSearch ? 1 : 0));
    // `before` offsets each body's count: with 10 viewpoints and both searches, the moon's third
    // finished search is reported as 13 of 20.
    const auto reporter = [&](int before) -> RefreshProgress {
        if (!progress) return {};
        return [&, before](int done, int) {
            // After the first false, progress is never called again.
            if (!cancelled && !progress(before + done, total)) cancelled = true;
        };
    };
    if (sunSearch) {
        const EntryAlignmentSearch search = [&](const GeoPoint& v, double day) {
            // The flag is checked before each viewpoint's search, so after cancelling the
            // remaining ones return empty at once.
            return cancelled ? std::vector<AlignmentDay>() : sunSearch(v, day);
        };
        const auto days = SearchAll(viewpoints, today, search, reporter(0), threads);
        // days[i] belongs to candidates[i] because `viewpoints` was built in candidate order.
        for (std::size_t i = 0; i < candidates.size(); ++i) candidates[i].days = days[i];
    }
    // When the sun's searches were cancelled, the moon is not searched at all.
    if (moonSearch && !cancelled) {
        const EntryMoonSearch search = [&](const GeoPoint& v, double day) {
            return cancelled ? std::vector<MoonCalendarDay>() : moonSearch(v, day);
        };
        const auto moonDays =
            SearchAllMoonDays(viewpoints, today, search, threads, reporter(sunSearch ? static_cast<int>(viewpoints.size()) : 0));
        for (std::size_t i = 0; i < candidates.size(); ++i) candidates[i].moonDays = moonDays[i];
    }
    // Days already found are dropped, but the problems gathered above are still returned.
    if (cancelled) {
        collected.cancelled = true;
        return collected;
    }
    for (CalendarEntry& c : candidates) {
        if (!c.days.empty() || !c.moonDays.empty()) collected.entries.push_back(std::move(c));
    }
    return collected;
}

std::string AlignmentCalendar(const std::vector<CalendarEntry>& entries, double today, bool toTheSecond,
                              CalendarBodies bodies) {
    std::string out;
    // The time zone block is a fixed +0900 with no daylight saving, and every DTSTART refers to
    // it.
    for (const char* line : {"BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//Tovenka//Diamond Fuji days//JA",
                             "CALSCALE:GREGORIAN", CalendarName(bodies), "BEGIN:VTIMEZONE",
                             "TZID:Asia/Tokyo", "BEGIN:STANDARD", "DTSTART:19700101T000000", "TZOFFSETFROM:+0900",
                             "TZOFFSETTO:+0900", "TZNAME:JST", "END:STANDARD", "END:VTIMEZONE"}) {
        AppendLine(out, line);
    }
    // DTSTAMP is today's date at midnight UTC and is the same for every event.
    const std::string stamp = BasicDate(today) + "T000000Z";
    for (const CalendarEntry& entry : entries) {
        // iCalendar text holds no control characters: a name's ESC or BEL is dropped.
        const std::string name = DropControls(entry.name), place = DropControls(entry.description);
        char geo[64];
        // Six decimals of the stored coordinates, with latitude first and separated by ";".
        std::snprintf(geo, sizeof geo, "GEO:%.6f;%.6f", entry.geoLatitude, entry.geoLongitude);
        const auto event = [&](const std::string& uid, const std::string& start, const std::string& summary,
                               const std::string& description) {
            AppendLine(out, "BEGIN:VEVENT");
            // The date plus the name hash yields the same UID for the same entry's day in each
            // export.
            AppendLine(out, "UID:" + uid + "@tovenka");
            AppendLine(out, "DTSTAMP:" + stamp);
            AppendLine(out, "DTSTART;TZID=Asia/Tokyo:" + start);
            AppendLine(out, "SUMMARY:" + EscapeText(name + " " + summary));
            // EscapeText turns this line break into a literal "\n", which puts the place on the
            // description's second line.
            AppendLine(out, "DESCRIPTION:" + EscapeText(description + "\n" + place));
            AppendLine(out, "LOCATION:" + EscapeText(name));
            AppendLine(out, geo);
            AppendLine(out, "END:VEVENT");
        };
        for (const AlignmentDay& day : entry.days) {
            // A time before 0.5 (noon) is a sunrise alignment (朝日); noon and after is a sunset
            // alignment (夕日).
            const char* side = day.time < 0.5 ? "朝日" : "夕日";
            event(BasicDate(day.date) + "-" + NameHash(entry.name), BasicDateTime(day.date, day.time, toTheSecond),
                  "ダイヤモンド富士", std::string(side) + "のダイヤモンド富士 " + ClockText(day.time, toTheSecond));
        }
        for (const MoonCalendarDay& day : entry.moonDays) {
            // "-moon-" keeps a moon event's UID apart from a sun event of the same entry on the
            // same day; moon times always carry seconds.
            event(BasicDate(day.date) + "-moon-" + NameHash(entry.name), BasicDateTime(day.date, day.time, true),
                  "パール富士",
                  std::string(day.setting ? "月の入り" : "月の出") + "のパール富士 " + ClockText(day.time, true) +
                      " (輝面比 " + std::to_string(std::lround(day.illuminated * 100)) + "%)");
        }
    }
    AppendLine(out, "END:VCALENDAR");
    return out;
}

}  // namespace tovenka
