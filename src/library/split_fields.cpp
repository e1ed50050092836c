#include "library/split_fields.h"

#include "base/utf8_text.h"

namespace tovenka {
namespace {

// The rest after each separator is cut to this many characters (UTF-16 units) before the
// next field is looked for; no real line comes near it.
constexpr std::size_t restLimit = 5000;

FieldSlots Split(std::string_view text, std::string_view separator, std::size_t limit) {
    FieldSlots out;
    if (separator.empty()) separator = ",";
    const auto store = [&out](int n, std::string_view piece) {
        if (n <= fieldSlotCount) out[n] = std::string(piece);
    };
    std::string_view rest = text;
    int n = 0;
    for (std::size_t p = rest.find(separator); p != std::string_view::npos; p = rest.find(separator)) {
        ++n;
        store(n, p == 0 ? std::string_view("0") : TrimControls(rest.substr(0, p)));
        rest = rest.substr(p + separator.size());
        rest = TrimControls(limit == std::string_view::npos ? rest : Utf16Prefix(rest, limit));
    }
    ++n;
    store(n, rest.empty() ? std::string_view("0") : rest);
    out.fieldCount = n;
    return out;
}

}  // namespace

FieldSlots SplitFields(std::string_view text, std::string_view separator) { return Split(text, separator, restLimit); }

FieldSlots SplitWholeFields(std::string_view text, std::string_view separator) {
    return Split(text, separator, std::string_view::npos);
}

bool FieldsSurviveTheCut(std::string_view text, int count) {
    if (text.size() <= restLimit) return true;  // never more UTF-16 units than bytes: nothing is cut
    const FieldSlots cut = SplitFields(text), whole = SplitWholeFields(text);
    for (int n = 1; n <= count && n <= fieldSlotCount; ++n) {
        if (cut[n] != whole[n]) return false;
    }
    return true;
}

std::string JoinFields(const FieldSlots& fields, int count) {
    std::string line;
    for (int n = 1; n <= count && n <= fieldSlotCount; ++n) {
        if (n > 1) line += ',';
        line += fields[n];
    }
    return line;
}

}  // namespace tovenka
