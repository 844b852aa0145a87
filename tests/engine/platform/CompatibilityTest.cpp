// The browser build's stand-ins for what its standard library lacks, checked here against this
// standard library's own: the same text out, the same values and errors in.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/compat/FloatChars.h"
#include "engine/platform/compat/RangeAlgorithms.h"

namespace {

// The shortest text of a double takes at most 24 characters, so 64 leave room. The end comes from
// result.ptr, as no terminating zero is written. A failed check here is reported but doesn't stop
// the calling test.
template <typename Floating>
std::string Ours(Floating value) {
    char buffer[64];
    const auto result = siege::compat::ToChars(buffer, buffer + sizeof buffer, value);
    EXPECT_EQ(result.ec, std::errc());
    return std::string(buffer, result.ptr);
}

// The reference for Ours, built the same way so that the two strings can be compared directly.
template <typename Floating>
std::string Standard(Floating value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The values that the writing tests share: first hand-picked edges, then a wide random spread.
// They are all finite, so callers can compare them with == and check infinity and NaN apart.
template <typename Floating>
std::vector<Floating> Samples() {
    using Limits = std::numeric_limits<Floating>;
    // Both zeros are here because the text must keep the sign of -0. The float literals are
    // widened when Floating is double: 0.1f becomes a value near 0.10000000149, which needs many
    // more digits than 0.1. The limits add the largest, the smallest normal and the smallest
    // subnormal value.
    std::vector<Floating> values = {0,
                                    -0.0f,
                                    1,
                                    -1,
                                    0.1f,
                                    0.5f,
                                    2.5f,
                                    10,
                                    100,
                                    1e6f,
                                    1.5e7f,
                                    123456.789f,
                                    1e-5f,
                                    3e-7f,
                                    0.3f,
                                    33.33f,
                                    Limits::max(),
                                    Limits::lowest(),
                                    Limits::min(),
                                    Limits::denorm_min(),
                                    Limits::epsilon(),
                                    static_cast<Floating>(1e21),
                                    static_cast<Floating>(1e22),
                                    static_cast<Floating>(12345678901234567890.0),
                                    static_cast<Floating>(0.000123),
                                    static_cast<Floating>(1.0 / 3.0),
                                    static_cast<Floating>(2.0 / 3.0)};
    // A fixed seed makes a failing value come back on the next run.
    std::mt19937_64 random(20270102);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    // The exponent is drawn evenly, not the value itself, so tiny and huge magnitudes turn up as
    // often as ordinary ones. The mantissa stays within 1 in size, so stopping one below
    // max_exponent10 keeps the product finite: for float at most about 1e37, under the maximum
    // near 3.4e38.
    std::uniform_int_distribution<int> exponent(Limits::min_exponent10, Limits::max_exponent10 - 1);
    for (int i = 0; i < 4000; ++i)
        values.push_back(static_cast<Floating>(mantissa(random) * std::pow(10.0, exponent(random))));
    return values;
}

TEST(CompatibilityTest, ShortestTextMatchesTheStandardLibrary) {
    for (const float value : Samples<float>()) EXPECT_EQ(Ours(value), Standard(value)) << "float " << value;
    for (const double value : Samples<double>())
        EXPECT_EQ(Ours(value), Standard(value)) << "double " << value;
    // Infinity and NaN are not among the samples, so their texts are written out here.
    EXPECT_EQ(Ours(std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(Ours(-std::numeric_limits<float>::infinity()), "-inf");
    EXPECT_EQ(Ours(std::numeric_limits<double>::quiet_NaN()), "nan");
}

TEST(CompatibilityTest, GeneralTextWithPrecisionMatchesTheStandardLibrary) {
    // One digit forces heavy rounding and the switch to an exponent at small sizes: 10 becomes
    // 1e+01. Fifteen digits survive a trip from text to double and back, and seventeen are enough
    // to tell any two doubles apart.
    for (const int precision : {1, 6, 7, 15, 17}) {
        for (const double value : Samples<double>()) {
            char ours[128];
            char standard[128];
            const auto a = siege::compat::ToCharsGeneral(ours, ours + sizeof ours, value, precision);
            const auto b = std::to_chars(standard, standard + sizeof standard, value,
                                         std::chars_format::general, precision);
            EXPECT_EQ(std::string(ours, a.ptr), std::string(standard, b.ptr)) << value << " at " << precision;
        }
    }
}

// The text 123.456 needs seven characters and three are offered. The fourth byte lies outside the
// range handed over and acts as a guard: it must still be 'x' afterwards. On failure the returned
// pointer is the end of the range, as with std::to_chars.
TEST(CompatibilityTest, TooSmallABufferIsRefusedWithoutWritingPastIt) {
    char buffer[4] = {'x', 'x', 'x', 'x'};
    const auto result = siege::compat::ToChars(buffer, buffer + 3, 123.456);
    EXPECT_EQ(result.ec, std::errc::value_too_large);
    EXPECT_EQ(result.ptr, buffer + 3);
    EXPECT_EQ(buffer[3], 'x');
}

// The same error, the same characters taken and, for a number, the same value as the standard
// library's reading of `text`; what is not read leaves the value as it was.
template <typename Floating>
void ExpectReadLikeTheStandardLibrary(const std::string& text, const char* type) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // Both start from the same value, which no text in the list spells, so a reader that writes on
    // failure shows up as a difference.
    Floating ours = 42;
    Floating standard = 42;
    const auto a = siege::compat::FromChars(first, last, ours);
    const auto b = std::from_chars(first, last, standard);
    EXPECT_EQ(a.ec, b.ec) << type << " \"" << text << '"';
    // Offsets show how much was taken: "12abc" stops after 2 characters, and "1e" after 1, since
    // an exponent without digits is not part of the number.
    EXPECT_EQ(a.ptr - first, b.ptr - first) << type << " \"" << text << '"';
    // NaN is unequal even to itself, so for it the error and the length have to do.
    if (!std::isnan(standard)) {
        EXPECT_EQ(ours, standard) << type << " \"" << text << '"';
    }
}

TEST(CompatibilityTest, ReadingMatchesTheStandardLibrary) {
    // Besides plain numbers, the list holds texts that std::from_chars refuses, such as a leading
    // plus or space, and ones it reads in part: "0x1p3" gives 0 and stops at the x, "1,5" stops at
    // the comma. Others sit at the edges of a type: 1e39 fits a double but not a float, and
    // 4.9e-324 is the smallest subnormal double.
    const std::vector<std::string> texts = {"0",
                                            "-0",
                                            "1",
                                            "1.5",
                                            "-2.25",
                                            ".5",
                                            "5.",
                                            "1e10",
                                            "1E-3",
                                            "1e",
                                            "1e+",
                                            "12abc",
                                            "3.14159265358979323846",
                                            "1e999",
                                            "-1e999",
                                            "1e-400",
                                            "1e-310",
                                            "4.9e-324",
                                            "inf",
                                            "-infinity",
                                            "nan",
                                            "+1",
                                            " 1",
                                            "",
                                            "-",
                                            ".",
                                            "e5",
                                            "0x1p3",
                                            "-0x10",
                                            "1,5",
                                            "0.1f",
                                            "340282346638528859811704183484516925440",
                                            "1e39",
                                            "1.17549435e-38"};
    for (const std::string& text : texts) {
        ExpectReadLikeTheStandardLibrary<double>(text, "double");
        ExpectReadLikeTheStandardLibrary<float>(text, "float");
    }
}

TEST(CompatibilityTest, TextsWrittenReadBackAsTheSameValue) {
    for (const double value : Samples<double>()) {
        const std::string text = Ours(value);
        double read = 0;
        siege::compat::FromChars(text.data(), text.data() + text.size(), read);
        EXPECT_EQ(read, value) << text;
    }
}

// Something with two members to project on. In the list below two items share a name, so the first
// match and the number of matches can be told apart.
struct Item {
    int id;
    std::string name;
};

// Expected answers are mostly written out by hand. Calls given a member pointer test that member,
// yet the searches must return an iterator to the whole Item.
TEST(CompatibilityTest, RangeAlgorithmsAnswerAsTheStandardOnes) {
    namespace ours = siege::compat::ranges;
    const std::vector<Item> items = {{1, "a"}, {2, "b"}, {3, "b"}};
    EXPECT_EQ(ours::find(items, 2, &Item::id), items.begin() + 1);
    EXPECT_EQ(ours::find(items, 9, &Item::id), items.end());
    EXPECT_EQ(ours::find_if(items, [](const Item& i) { return i.name == "b"; }), items.begin() + 1);
    EXPECT_TRUE(ours::any_of(
        items, [](int id) { return id == 3; }, &Item::id));
    EXPECT_FALSE(ours::all_of(
        items, [](const std::string& n) { return n == "b"; }, &Item::name));
    // With no elements there is nothing to fail, so the answer is true even for a predicate that
    // is always false.
    EXPECT_TRUE(ours::all_of(std::vector<int>{}, [](int) { return false; }));
    EXPECT_EQ(ours::count_if(items, [](const Item& i) { return i.name == "b"; }), 2);
    std::string text = "MiXeD";
    // Output goes over the input, which works as each character is read before it is written. The
    // parameter is unsigned because std::tolower is undefined for negative values other than EOF.
    const auto result = ours::transform(text, text.begin(),
                                        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    EXPECT_EQ(text, "mixed");
    EXPECT_EQ(result.in, text.end());
    const auto caseless = [](char a, char b) { return std::tolower(a) == std::tolower(b); };
    EXPECT_TRUE(ours::equal(std::string("Content-Type"), std::string("content-type"), caseless));
    // The shorter text matches as far as it goes, so only the length can make these unequal.
    EXPECT_FALSE(ours::equal(std::string("Content-Type"), std::string("content-typ"), caseless));
    EXPECT_FALSE(ours::equal(std::string("ab"), std::string("abc")));
    EXPECT_TRUE(ours::none_of(
        items, [](int id) { return id > 3; }, &Item::id));
    std::vector<int> values = {3, 1, 2};
    EXPECT_EQ(ours::find(values, 1), std::ranges::find(values, 1));
}

}  // namespace
