#include "library/library_entry.h"

#include "base/date_value.h"
#include "base/utf8_text.h"
#include "library/cp932_text.h"
#include "library/entry_fields.h"
#include "library/split_fields.h"

namespace tovenka {
namespace {

// Where each comma of the line stands. Commas never occur inside a code page 932 character,
// so a line's text and its bytes have the same commas in the same order.
std::vector<std::size_t> Commas(std::string_view line) {
    std::vector<std::size_t> at;
    for (std::size_t p = line.find(','); p != std::string_view::npos; p = line.find(',', p + 1)) at.push_back(p);
    return at;
}

bool IsDateField(std::string_view field) {
    field = TrimControls(field);
    return field.empty() || field == "0" || field == "OB" || ParseShortDate(field).has_value();
}

// The comma before the first field after the dates (as an index into Commas), or the number of
// commas when the dates end the line.
std::size_t RestComma(std::string_view line, const std::vector<std::size_t>& commas) {
    const std::size_t firstDateComma = entry_field::lastPositionField - 1;  // the comma before field 7
    if (commas.size() <= firstDateComma) return commas.size();
    // Field 7 is the first date whatever it holds; the fields after it while they are dates.
    for (std::size_t c = firstDateComma + 1; c < commas.size(); ++c) {
        const std::size_t from = commas[c] + 1;
        const std::size_t to = c + 1 < commas.size() ? commas[c + 1] : line.size();
        if (!IsDateField(line.substr(from, to - from))) return c;
    }
    return commas.size();
}

// The line from its comma number `c` to the end; empty when it has no such comma.
std::string_view From(std::string_view line, const std::vector<std::size_t>& commas, std::size_t c) {
    return c < commas.size() ? line.substr(commas[c]) : std::string_view();
}

}  // namespace

LibraryEntry ParseLibraryEntry(std::string_view line) {
    LibraryEntry entry;
    const FieldSlots fields = SplitFields(line);
    std::string* const kept[] = {&entry.name,     &entry.reading,  &entry.description,
                                 &entry.latitude, &entry.longitude, &entry.elevation};
    for (int n = 1; n <= entry_field::lastPositionField; ++n) *kept[n - 1] = fields[n];
    entry.whole = FieldsSurviveTheCut(line, entry_field::lastPositionField);
    const std::vector<std::size_t> commas = Commas(line);
    const std::size_t restComma = RestComma(line, commas);
    for (std::size_t c = entry_field::lastPositionField - 1; c < restComma; ++c) {
        const std::size_t to = c + 1 < commas.size() ? commas[c + 1] : line.size();
        entry.dates.emplace_back(TrimControls(line.substr(commas[c] + 1, to - commas[c] - 1)));
    }
    entry.rest = std::string(From(line, commas, restComma));
    return entry;
}

std::string EntryText(const LibraryEntry& entry) {
    std::string text = entry.name + "," + entry.reading + "," + entry.description + "," + entry.latitude + "," +
                       entry.longitude + "," + entry.elevation;
    for (const std::string& date : entry.dates) text.append(",").append(date);
    return text + entry.rest;
}

LibraryLine WithDates(const LibraryLine& line, std::string_view dates) {
    if (!FieldsSurviveTheCut(line.text, entry_field::lastPositionField)) return line;
    const auto rebuild = [&](std::string_view whole, const FieldSlots& fields) {
        const std::vector<std::size_t> commas = Commas(whole);
        return JoinFields(fields, entry_field::lastPositionField)
            .append(dates)
            .append(From(whole, commas, RestComma(whole, commas)));
    };
    std::string text = rebuild(line.text, SplitFields(line.text));
    if (!line.fromFile) return LibraryLine::Built(std::move(text));
    // The bytes are split without the splitter's cut, which counts characters that bytes cannot
    // tell: the kept fields are whole in the text too.
    std::string bytes = rebuild(line.fileBytes, SplitWholeFields(line.fileBytes));
    if (DecodeCp932(bytes) != text) return line;  // the two must agree, or nothing changes
    return LibraryLine{std::move(text), std::move(bytes), true};
}

LibraryLine WithFields(const LibraryLine& line, std::string_view fields) {
    const auto tail = [](std::string_view whole) {
        return From(whole, Commas(whole), entry_field::lastPositionField - 1);
    };
    std::string text = std::string(fields).append(tail(line.text));
    if (line.fromFile) {
        const Cp932Encoding encoded = EncodeCp932(fields, false);
        std::string bytes = encoded.bytes + std::string(tail(line.fileBytes));
        if (encoded.ok() && DecodeCp932(bytes) == text) return LibraryLine{std::move(text), std::move(bytes), true};
    }
    return LibraryLine::Built(std::move(text));
}

}  // namespace tovenka
