#include "library/split_fields.h"

#include <gtest/gtest.h>

#include <vector>

namespace tovenka {
namespace {

struct SplitCase {
    const char* text;
    std::vector<std::string> slots;  // slots 1.. as expected; the rest must be empty
    int fieldCount;
};

class SplitFieldsTable : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitFieldsTable, FillsTheSlots) {
    const SplitCase& c = GetParam();
    const FieldSlots fields = SplitFields(c.text);
    for (int n = 1; n <= fieldSlotCount; ++n) {
        const std::string expected = n <= static_cast<int>(c.slots.size()) ? c.slots[n - 1] : "";
        EXPECT_EQ(fields[n], expected) << "slot " << n << " of \"" << c.text << "\"";
    }
    EXPECT_EQ(fields.fieldCount, c.fieldCount);
}

INSTANTIATE_TEST_SUITE_P(
    Slots, SplitFieldsTable,
    ::testing::Values(
        SplitCase{"a,,c", {"a", "0", "c"}, 3},                              // empty middle field reads "0"
        SplitCase{" a , b ", {"a", "b"}, 2},                                // blanks around fields go
        SplitCase{"a,\t ,b", {"a", "0", "b"}, 3},                           // a blank field reads "0"
        SplitCase{",x", {"0", "x"}, 2},                                     // separator first: slot 1 "0"
        SplitCase{"  ,x", {"", "x"}, 2},                                    // blanks then separator: slot 1 empty
        SplitCase{"n,r,d,1,2,3", {"n", "r", "d", "1", "2", "3"}, 6},        // slots 7..10 empty: no date
        SplitCase{"n,r,d,1,2,3,", {"n", "r", "d", "1", "2", "3", "0"}, 7},  // trailing comma: slot 7 "0"
        SplitCase{"", {"0"}, 1},
        SplitCase{"  only  ", {"  only  "}, 1},                             // no separator: kept as it stands
        SplitCase{"名,　読み　", {"名", "　読み　"}, 2},                      // the full-width blank stays
        SplitCase{"富士,見台,ふじ,x", {"富士", "見台", "ふじ", "x"}, 4},      // a comma in a name shifts the rest
        SplitCase{"1,2,3,4,5,6,7,8,9,10,11,12", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, 12}));

TEST(SplitFields, OtherSeparatorsAndTheRestLimit) {
    const FieldSlots tabs = SplitFields("a<>b<>", "<>");
    EXPECT_EQ(tabs[1], "a");
    EXPECT_EQ(tabs[2], "b");
    EXPECT_EQ(tabs[3], "0");

    // The rest after a separator is looked at up to 5000 characters.
    const FieldSlots longLine = SplitFields("a," + std::string(5001, 'x') + ",b");
    EXPECT_EQ(longLine[2], std::string(5000, 'x'));
    EXPECT_EQ(longLine[3], "");
}

TEST(JoinFields, JoinsTheFirstFieldsWithMissingOnesEmpty) {
    EXPECT_EQ(JoinFields(SplitFields(" a , b ,c,d"), 3), "a,b,c");
    EXPECT_EQ(JoinFields(SplitFields("a,b"), 4), "a,b,,");
}

}  // namespace
}  // namespace tovenka
