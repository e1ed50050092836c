// Fuzz target: the field splitter on any text, with "," and with a separator taken from the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "library/split_fields.h"
#include "base/utf8_text.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

void Check(std::string_view text, std::string_view separator) {
    const tovenka::FieldSlots fields = tovenka::SplitFields(text, separator);
    Require(fields.fieldCount >= 1);
    for (int n = 1; n <= tovenka::fieldSlotCount; ++n) {
        const std::string& slot = fields[n];
        // Slots past the last field are empty; every field after the first is trimmed and never empty.
        if (n > fields.fieldCount) Require(slot.empty());
        if (n >= 2 && n <= fields.fieldCount) {
            Require(!slot.empty());
            Require(tovenka::TrimControls(slot) == std::string_view(slot));
        }
        Require(slot.size() <= text.size() || slot == "0");
    }
    if (text.find(separator) == std::string_view::npos) {
        Require(fields[1] == (text.empty() ? std::string_view("0") : text));
    }
    (void)tovenka::JoinFields(fields, tovenka::fieldSlotCount);
    // Without the cut the fields are the same wherever the cut leaves them whole.
    const tovenka::FieldSlots whole = tovenka::SplitWholeFields(text, separator);
    if (separator == ",") {
        for (int count = 1; count <= tovenka::fieldSlotCount; ++count) {
            if (tovenka::FieldsSurviveTheCut(text, count)) Require(whole[count] == fields[count]);
        }
    }
    if (text.size() <= 5000) Require(whole.slots == fields.slots && whole.fieldCount == fields.fieldCount);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    Check(input, ",");
    if (size >= 2) Check(input.substr(2), input.substr(0, 1 + data[0] % 2));
    return 0;
}
