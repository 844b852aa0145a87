/*
 * Compares the text that TextForm::Of gives for booleans, integers, C strings, floats and doubles
 * with fixed expectations, the floating-point ones held in tables. The last test repeats three
 * conversions while the C locale uses a decimal comma, which a scoped helper switches on and off
 * again. The locale belongs to the whole process, so the helper has to put "C" back before other
 * tests run.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "engine/platform/TextForm.h"

namespace engine {
namespace {

TEST(TextForm, IntegersAndBooleans) {
    EXPECT_EQ(TextForm::Of(true), "True");
    EXPECT_EQ(TextForm::Of(false), "False");
    EXPECT_EQ(TextForm::Of(std::int32_t{-42}), "-42");
    // The magnitude 2147483648 does not fit in an int32_t, so a conversion that negated the value
    // first would overflow; the 64-bit minimum has the same edge.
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
    // With seven digits, 1234567 has exponent 6 and stays fixed, while 12345678 has exponent 7 and
    // is rounded to 1.234568e+07. At the small end the switch lies between 0.0001 and 1e-05.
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

// A C locale with a decimal comma: an installed one, or one compiled into a scratch folder when the
// machine has the locale sources but no compiled locales (as minimal images do).
class DecimalCommaLocale {
public:
    DecimalCommaLocale() {
        // Returning here leaves m_compiled empty, which tells the destructor that there is no
        // folder or variable to undo.
        if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) return;
        m_compiled = std::filesystem::path(::testing::TempDir()) /
                     ("siege_platform_locale_" + std::to_string(getpid()));
        std::filesystem::create_directories(m_compiled);
        const std::string command =
            "localedef -i de_DE -f UTF-8 '" + (m_compiled / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) return;
        // glibc looks for locales in LOCPATH, so it must be set before setlocale is tried again.
        setenv("LOCPATH", m_compiled.c_str(), 1);
        std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    }
    ~DecimalCommaLocale() {
        std::setlocale(LC_NUMERIC, "C");
        if (!m_compiled.empty()) {
            unsetenv("LOCPATH");
            std::filesystem::remove_all(m_compiled);
        }
    }
    // Asks the locale in force, so it answers correctly whichever way the constructor ended.
    bool Active() const { return std::localeconv()->decimal_point[0] == ','; }

private:
    std::filesystem::path m_compiled;
};

TEST(TextForm, DecimalPointIgnoresTheCLocale) {
    const DecimalCommaLocale locale;
    if (!locale.Active()) GTEST_SKIP() << "no locale with a decimal comma can be used here";
    EXPECT_EQ(TextForm::Of(2.5f), "2.5");
    EXPECT_EQ(TextForm::Of(0.125), "0.125");
    EXPECT_EQ(TextForm::Of(1e-05f), "1e-05");
}

}  // namespace
}  // namespace engine
