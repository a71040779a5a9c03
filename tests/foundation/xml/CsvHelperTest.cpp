/*
 * Fixes how separated lists and single numbers are read from text: one number format, blanks
 * around a piece ignored, and the program's global locale without influence. The list readers come
 * first, then the number parser, then both under a locale that swaps the roles of point and comma.
 * Failures come in two kinds that callers can tell apart: std::invalid_argument for text of the
 * wrong form, and std::out_of_range for a number that does not fit its type or a vector with too
 * few components.
 */
#include "foundation/xml/CsvHelper.h"

#include <gtest/gtest.h>
#include <limits>
#include <locale>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/xml/InvariantNumber.h"

using Corvane::Xml::Utils::CsvHelper;
using Corvane::Xml::Utils::InvariantNumber;

TEST(CsvHelper, BlankTextGivesNothing)
{
    // Absent text and text made of blanks both give an empty result, not a list with one blank
    // piece.
    for (std::optional<std::string_view> csv : {std::optional<std::string_view>(), std::optional<std::string_view>(""),
                                                std::optional<std::string_view>("  \t ")}) {
        EXPECT_TRUE(CsvHelper::GetIntegers(csv).empty());
        EXPECT_TRUE(CsvHelper::GetStrings(csv).empty());
        EXPECT_TRUE(CsvHelper::GetFloats(csv).empty());
        EXPECT_TRUE(CsvHelper::GetStringsSet(csv).empty());
        EXPECT_EQ(CsvHelper::GetRangeSet(csv).Count(), 0);
    }
}

TEST(CsvHelper, TypedPieces)
{
    EXPECT_EQ(CsvHelper::GetIntegers(" 1, 2 ,3 "), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(CsvHelper::GetIntegers("-7,+8"), (std::vector<int>{-7, 8}));
    EXPECT_EQ(CsvHelper::GetLowerStrings("A, b"), (std::vector<std::string>{"a", "b"}));
    // The gap between two commas stays as an empty string, so later pieces keep their positions.
    // The integer reader rejects the same gap, as the next test shows.
    EXPECT_EQ(CsvHelper::GetStrings("a,,b"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(CsvHelper::GetFloats("1.5, -2, 3e2"), (std::vector<float>{1.5f, -2.0f, 300.0f}));
    EXPECT_EQ(CsvHelper::GetDoubles("0.1"), (std::vector<double>{0.1}));
    EXPECT_EQ(CsvHelper::GetIntegersSet("3,1,3"), (std::set<int>{1, 3}));
    EXPECT_EQ(CsvHelper::GetLowerStringsSet("A,a,B"), (std::set<std::string>{"a", "b"}));
    // A fourth component is ignored, but a missing third one throws.
    EXPECT_EQ(CsvHelper::GetVector3("1, 2, 3, 4"), glm::vec3(1, 2, 3));
    EXPECT_THROW(CsvHelper::GetVector3("1,2"), std::out_of_range);
    auto semis = CsvHelper::Split<std::string>("a;b", ';', [](std::string_view p) { return std::string(p); });
    EXPECT_EQ(semis, (std::vector<std::string>{"a", "b"}));
}

TEST(CsvHelper, UnreadablePiecesFail)
{
    EXPECT_THROW(CsvHelper::GetIntegers("1,,2"), std::invalid_argument);
    EXPECT_THROW(CsvHelper::GetIntegers("1,x"), std::invalid_argument);
    // The text is a proper number but exceeds a 32-bit int, hence the other exception type.
    EXPECT_THROW(CsvHelper::GetIntegers("99999999999"), std::out_of_range);
    // One fixed format: a decimal comma is not a decimal point.
    EXPECT_THROW(CsvHelper::GetFloats("1;5"), std::invalid_argument);
}

TEST(CsvHelper, RangeSets)
{
    auto set = CsvHelper::GetRangeSet("1-3, 5");
    EXPECT_EQ(std::vector<int>(set.begin(), set.end()), (std::vector<int>{1, 2, 3, 5}));
    // The ranges overlap in 4 and 5, which count once: together they hold 1 to 6, so 6 and not 3 +
    // 5 = 8.
    EXPECT_EQ(CsvHelper::GetRangeSet("4-6,1-5").Count(), 6);
    // For "1,,2" the message quotes the whole input and not just the empty piece that failed.
    struct Row
    {
        const char* csv;
        const char* message;
    } rows[] = {
        {"1,,2", "Invalid range format: 1,,2"},
        {"1-2-3", "Invalid range format: 1-2-3"},
    };
    for (const Row& r : rows) {
        try {
            CsvHelper::GetRangeSet(r.csv);
            ADD_FAILURE() << r.csv;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), r.message);
        }
    }
    // A dash separates the two ends of a range and cannot be a minus sign, so "-5" lacks its
    // start. The line below shows that a range may not run backwards.
    EXPECT_THROW(CsvHelper::GetRangeSet("-5"), std::invalid_argument);
    EXPECT_THROW(CsvHelper::GetRangeSet("3-2"), std::invalid_argument);
}

TEST(InvariantNumber, FixedFormatWhateverTheLocale)
{
    // A value too small for a double, such as 1e-400, becomes 0, while one too large throws
    // further down. Digits may be absent on one side of the point.
    struct Good
    {
        const char* text;
        double value;
    } good[] = {{"0", 0},  {" 12 ", 12},  {"-1.25", -1.25}, {"+3", 3},    {".5", 0.5},
                {"5.", 5}, {"1e3", 1000}, {"2.5E-1", 0.25}, {"1e-400", 0}};
    for (const Good& g : good)
        EXPECT_DOUBLE_EQ(InvariantNumber::ParseDouble(g.text), g.value) << g.text;
    // The C function strtod would accept "0x10", "inf" and "nan"; this parser refuses them, as it
    // does digits outside ASCII.
    for (const char* bad : {"", " ", "-", "1,5", "1.2.3", "0x10", "inf", "nan", "1e", "e5", "--1", "1 2", "٣"})
        EXPECT_THROW(InvariantNumber::ParseDouble(bad), std::invalid_argument) << bad;
    EXPECT_THROW(InvariantNumber::ParseDouble("1e400"), std::out_of_range);
    // 1e39 fits a double, but the largest float is about 3.4e38.
    EXPECT_THROW(InvariantNumber::ParseFloat("1e39"), std::out_of_range);

    // The limits are tested from both sides: the smallest value is accepted, and one above the
    // largest is refused.
    EXPECT_EQ(InvariantNumber::ParseInt32("-2147483648"), std::numeric_limits<int>::min());
    EXPECT_THROW(InvariantNumber::ParseInt32("2147483648"), std::out_of_range);
    EXPECT_EQ(InvariantNumber::ParseInt64("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
    EXPECT_THROW(InvariantNumber::ParseInt64("9223372036854775808"), std::out_of_range);
    EXPECT_THROW(InvariantNumber::ParseInteger<std::uint8_t>("256"), std::out_of_range);
    // A negative number for an unsigned type is refused and does not wrap round to a huge value.
    EXPECT_THROW(InvariantNumber::ParseInteger<unsigned>("-1"), std::out_of_range);
    EXPECT_THROW(InvariantNumber::ParseInt32("1.0"), std::invalid_argument);
    EXPECT_TRUE(InvariantNumber::ParseBool(" TRUE "));
    EXPECT_FALSE(InvariantNumber::ParseBool("false"));
    EXPECT_THROW(InvariantNumber::ParseBool("1"), std::invalid_argument);
}

namespace {

// A program locale that writes numbers the continental way: ',' as the decimal point, '.' between
// thousands.
struct CommaDecimal : std::numpunct<char>
{
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The character with code 3, not the digit '3', means groups of three, so this locale would
    // write 1000 as 1.000.
    std::string do_grouping() const override { return "\3"; }
};

class ScopedGlobalLocale
{
public:
    // std::locale::global returns the locale it replaces, which old_ keeps for the destructor. The
    // restore thus happens even when a test leaves early, and later tests see the usual locale.
    explicit ScopedGlobalLocale(const std::locale& locale) : old_(std::locale::global(locale)) {}
    ~ScopedGlobalLocale() { std::locale::global(old_); }

private:
    std::locale old_;
};

} // namespace

TEST(InvariantNumber, TheProgramsLocaleChangesNothing)
{
    // The new locale owns the facet and deletes it, so the bare new needs no matching delete.
    ScopedGlobalLocale scoped(std::locale(std::locale::classic(), new CommaDecimal));
    EXPECT_EQ(CsvHelper::GetFloats("1.5, 2.25"), (std::vector<float>{1.5f, 2.25f}));
    EXPECT_DOUBLE_EQ(InvariantNumber::ParseDouble("1234.5"), 1234.5);
    EXPECT_THROW(InvariantNumber::ParseDouble("1,5"), std::invalid_argument);
    // Read by this locale's rules the text would mean one thousand. It must fail as it would
    // anywhere else, because a point is not allowed in a whole number.
    EXPECT_THROW(InvariantNumber::ParseInt32("1.000"), std::invalid_argument);
    EXPECT_EQ(CsvHelper::GetIntegers("1000"), std::vector<int>{1000});
}
