#include "engine/platform/TextForm.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

namespace engine {
namespace {

TEST(TextForm, IntegersAndBooleans) {
    EXPECT_EQ(TextForm::Of(true), "True");
    EXPECT_EQ(TextForm::Of(false), "False");
    EXPECT_EQ(TextForm::Of(std::int32_t{-42}), "-42");
    EXPECT_EQ(TextForm::Of(std::numeric_limits<std::int32_t>::min()), "-2147483648");
    EXPECT_EQ(TextForm::Of(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(TextForm::Of(std::numeric_limits<std::uint32_t>::max()), "4294967295");
    EXPECT_EQ(TextForm::Of(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
    EXPECT_EQ(TextForm::Of("text"), "text");
    EXPECT_EQ(TextForm::Of(static_cast<const char*>(nullptr)), "");
}

// General format: fixed notation while the exponent is within the precision, exponent notation
// otherwise, no trailing zeros; values that strtod reads back for the non-finite ones.
TEST(TextForm, FloatsInGeneralFormatWithSevenDigits) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.0f, "0"},
        {-0.0f, "-0"},
        {1.0f, "1"},
        {0.1f, "0.1"},
        {0.5f, "0.5"},
        {-2.25f, "-2.25"},
        {1.0f / 3.0f, "0.3333333"},
        {1e-05f, "1e-05"},
        {0.0001f, "0.0001"},
        {1234567.0f, "1234567"},
        {12345678.0f, "1.234568e+07"},
        {3.4028235e38f, "3.402823e+38"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
    };
    for (const auto& entry : cases) EXPECT_EQ(TextForm::Of(entry.value), entry.text) << entry.text;
}

TEST(TextForm, DoublesInGeneralFormatWithFifteenDigits) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.1, "0.1"},
        {1.0 / 3.0, "0.333333333333333"},
        {123456789012345.0, "123456789012345"},
        {1234567890123456.0, "1.23456789012346e+15"},
        {1e-05, "1e-05"},
        {-0.0, "-0"},
        {std::nan(""), "NaN"},
    };
    for (const auto& entry : cases) EXPECT_EQ(TextForm::Of(entry.value), entry.text) << entry.text;
}

TEST(TextForm, DecimalPointIgnoresTheCLocale) {
    const char* changed = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    if (!changed) changed = std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
    if (!changed) GTEST_SKIP() << "no locale with a decimal comma is installed";
    EXPECT_EQ(TextForm::Of(2.5f), "2.5");
    EXPECT_EQ(TextForm::Of(0.125), "0.125");
    std::setlocale(LC_NUMERIC, "C");
}

}  // namespace
}  // namespace engine
