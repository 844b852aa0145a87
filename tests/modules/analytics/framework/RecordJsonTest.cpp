/*
 * Checks how records turn into JSON text and back through one description of their fields. A
 * record passes its members to a FieldVisitor in VisitFields, and both writing (ToJson,
 * RecordJson::Write) and RecordJson::Read work from that list, so names and order cannot drift
 * apart. The first tests cover stored order, round trips and lenient reading, the middle ones
 * refusal with an error message, and the later ones the exact output for difficult texts, numbers
 * and repeated keys.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "modules/analytics/framework/AUserData.h"
#include "modules/analytics/framework/RecordJson.h"

namespace MirelModules::Analytics {
namespace {

struct Cost final : ISerializableRecord {
    std::optional<std::string> currency;
    double amount = 0.0;
    void VisitFields(FieldVisitor& fields) override {
        fields.Field("currency", currency);
        fields.Field("amount", amount);
    }
};

// Declared out of alphabetical order on purpose: the stored order must follow the declaration.
struct SampleRecord final : AUserData {
    std::string zName;
    std::int32_t count = 0;
    std::int64_t ticks = 0;
    bool flag = false;
    float ratio = 0.0f;
    Cost cost;
    std::vector<std::string> keys;

    void InitializeUserData() override {}
    bool IsValid() const override { return true; }
    void Populate(ParameterMap&) const override {}
    void VisitFields(FieldVisitor& fields) override {
        // The base call has to come first: it lists prefsKey, and the stored order is the order of
        // these calls.
        AUserData::VisitFields(fields);
        fields.Field("zName", zName);
        fields.Field("count", count);
        fields.Field("ticks", ticks);
        fields.Field("flag", flag);
        fields.Field("ratio", ratio);
        fields.Field("cost", cost);
        // Reading accepts these names when "keys" is absent; writing uses "keys" alone.
        static constexpr std::string_view kOlderKeys[] = {"cachedKeys", "m_cachedKeys"};
        fields.Field({"keys", kOlderKeys}, keys);
    }
};

SampleRecord FilledRecord() {
    SampleRecord record;
    record.prefsKey = "Sample_Key";
    record.zName = "caf\xC3\xA9";
    record.count = -7;
    record.ticks = 5249100000000000000;  // beyond what a double holds exactly
    record.flag = true;
    record.ratio = 0.1f;
    record.cost.currency = "EUR";
    record.cost.amount = 1.25;
    record.keys = {"a", "b"};
    return record;
}

TEST(RecordJson, WritesBaseFieldsFirstThenDeclarationOrderWithExactValues) {
    EXPECT_EQ(
        FilledRecord().ToJson(),
        "{\"prefsKey\":\"Sample_Key\",\"zName\":\"caf\xC3\xA9\",\"count\":-7,\"ticks\":5249100000000000000,"
        "\"flag\":true,\"ratio\":0.1,\"cost\":{\"currency\":\"EUR\",\"amount\":1.25},\"keys\":[\"a\",\"b\"]"
        "}");
}

TEST(RecordJson, ReadsBackWhatItWrote) {
    const SampleRecord original = FilledRecord();
    SampleRecord copy;
    ASSERT_TRUE(RecordJson::Read(original.ToJson(), copy));
    // Comparing the texts covers the fields all at once; ticks and ratio are then compared as
    // values, so that a loss hidden by the text form would still show.
    EXPECT_EQ(copy.ToJson(), original.ToJson());
    EXPECT_EQ(copy.ticks, original.ticks);
    EXPECT_EQ(copy.ratio, original.ratio);
}

TEST(RecordJson, MissingKeysKeepTheirValuesAndUnknownKeysAreIgnored) {
    SampleRecord record;
    record.count = 99;
    record.cost.currency = "USD";
    // Reading merges into the record it is given, also inside nested objects: cost carries just an
    // amount, so currency keeps "USD". The integer 3 is accepted for the double.
    ASSERT_TRUE(RecordJson::Read(R"({"zName":"x","unknown":[1,2],"cost":{"amount":3}})", record));
    EXPECT_EQ(record.zName, "x");
    EXPECT_EQ(record.count, 99);
    EXPECT_EQ(record.cost.currency, "USD");
    EXPECT_EQ(record.cost.amount, 3.0);
}

TEST(RecordJson, AcceptsOlderFieldNamesAndPrefersTheCurrentOne) {
    SampleRecord older;
    ASSERT_TRUE(RecordJson::Read(R"({"m_cachedKeys":["old"]})", older));
    EXPECT_EQ(older.keys, std::vector<std::string>{"old"});

    SampleRecord both;
    // The older name stands first here, so taking the first match in the text would give "old";
    // the current name must win.
    ASSERT_TRUE(RecordJson::Read(R"({"cachedKeys":["old"],"keys":["new"]})", both));
    EXPECT_EQ(both.keys, std::vector<std::string>{"new"});
}

TEST(RecordJson, NullTextsReadAsEmptyAndWholeFloatsAsIntegers) {
    SampleRecord record;
    record.zName = "set";
    // null empties a text, here replacing "set", and does the same for an element inside a list.
    // 3.0 has no fraction, so it fits an integer field; 2.5 is refused in a later test.
    ASSERT_TRUE(RecordJson::Read(R"({"zName":null,"count":3.0,"keys":["a",null]})", record));
    EXPECT_EQ(record.zName, "");
    EXPECT_EQ(record.count, 3);
    EXPECT_EQ(record.keys, (std::vector<std::string>{"a", ""}));
    // The ends of each integer's range, written as whole floats, still read.
    ASSERT_TRUE(RecordJson::Read(R"({"count":-2147483648.0,"ticks":-9223372036854775808.0})", record));
    EXPECT_EQ(record.count, std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(record.ticks, std::numeric_limits<std::int64_t>::min());
    ASSERT_TRUE(RecordJson::Read(R"({"count":2147483647.0})", record));
    EXPECT_EQ(record.count, std::numeric_limits<std::int32_t>::max());
}

TEST(RecordJson, RefusesTextsNestedDeeperThanAnyRecord) {
    // The nesting is far past the limit of 100 levels and is also the wrong shape for cost; the
    // exact error text below shows that depth is what gets reported.
    const std::string deep = R"({"cost":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    SampleRecord record;
    std::string error;
    EXPECT_FALSE(RecordJson::Read(deep, record, &error));
    EXPECT_EQ(error, "the text nests arrays and objects deeper than 100 levels");
    // Brackets inside texts are no nesting.
    EXPECT_TRUE(RecordJson::Read(R"({"zName":")" + std::string(500, '[') + R"("})", record));
    EXPECT_EQ(record.zName, std::string(500, '['));
}

TEST(RecordJson, RefusesTextsThatAreNotARecordOfThisShape) {
    // Whole-float bounds turn on rounding: 9223372036854775807.0 becomes the double 2^63, one more
    // than an int64 holds, while -2^63 is exact and accepted in an earlier test. 4294967296 is
    // 2^32, which would turn into 0 if it were cut to 32 bits. 1e39 exceeds the float maximum of
    // about 3.4e38, and 1e999 exceeds even a double.
    const char* refused[] = {
        "",
        "not json",
        "null",
        "[1,2]",
        "\"text\"",
        R"({"count":"seven"})",
        R"({"count":2.5})",
        R"({"count":4294967296})",
        R"({"flag":1})",
        R"({"zName":12})",
        R"({"keys":"a"})",
        R"({"keys":[1]})",
        R"({"cost":"cheap"})",
        R"({"ratio":"0.1"})",
        // Numbers no field of its type holds are refused before any conversion.
        R"({"ticks":9223372036854775807.0})",
        R"({"ticks":-1e19})",
        R"({"ticks":1e300})",
        R"({"count":2147483648.0})",
        R"({"count":-2147483649.0})",
        R"({"ratio":1e39})",
        R"({"cost":{"amount":1e999}})",
    };
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        SampleRecord record;
        std::string error;
        EXPECT_FALSE(RecordJson::Read(text, record, &error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(RecordJson, TextsThatMayBeNoneAreWrittenEmptyAndReadBackFromNull) {
    Cost cost;
    // No text and an empty text share one written form, so a currency of nullopt written and read
    // back becomes an empty text, not nullopt; a stored null is what clears it.
    EXPECT_EQ(RecordJson::Write(cost), R"({"currency":"","amount":0.0})");
    cost.currency = "EUR";
    ASSERT_TRUE(RecordJson::Read(R"({"currency":null})", cost));
    EXPECT_FALSE(cost.currency.has_value());
    ASSERT_TRUE(RecordJson::Read(R"({"currency":""})", cost));
    EXPECT_EQ(cost.currency, std::optional<std::string>(""));
}

// The stored form is the JSON library's compact dump (invalid UTF-8 replaced), whatever the texts
// and numbers hold; the reference is built as a library tree of the same fields.
TEST(RecordJson, WritesTheLibrarysCompactFormForAwkwardTextsAndNumbers) {
    struct Case {
        std::string text;
        std::int64_t ticks;
        float ratio;
        double ratioAsWritten;  // a float is written with its shortest digits
        double amount;
    };
    const Case cases[] = {
        {"", 0, 0.0f, 0.0, 0.0},
        {"quote\" back\\slash /", std::numeric_limits<std::int64_t>::min(), -0.0f, -0.0, -0.0},
        {"lines\n\r\ttabs\b\f\x01\x1F\x7F", std::numeric_limits<std::int64_t>::max(), 1e-7f, 1e-7, 1e300},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", -1, 3.4e38f, 3.4e38, 0.0001},
        {"bad \xFF\xFE and cut \xC3", 42, std::numeric_limits<float>::infinity(),
         std::numeric_limits<double>::infinity(), std::nan("")},
        {"overlong \xC0\xAF, lone \xED\xA0\x80", 7, 123456.79f, 123456.79, 1e15},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.text);
        SampleRecord record;
        record.prefsKey = item.text;
        record.zName = item.text;
        record.ticks = item.ticks;
        record.count = std::numeric_limits<std::int32_t>::min();
        record.ratio = item.ratio;
        record.cost.currency = item.text;
        record.cost.amount = item.amount;
        record.keys = {item.text, "", "plain"};

        using Json = nlohmann::ordered_json;
        // ordered_json keeps insertion order, where plain nlohmann::json sorts its keys, so these
        // assignments have to follow the order of the VisitFields calls.
        Json expected = Json::object();
        expected["prefsKey"] = item.text;
        expected["zName"] = item.text;
        expected["count"] = record.count;
        expected["ticks"] = record.ticks;
        expected["flag"] = false;
        // Assigning item.ratio itself would widen the float and dump the digits of a double:
        // 123456.7890625 in the last case, where Write gives 123456.79.
        expected["ratio"] = item.ratioAsWritten;
        expected["cost"] = Json::object({{"currency", item.text}, {"amount", item.amount}});
        expected["keys"] = record.keys;
        // An indent of -1 gives the compact form, false leaves valid UTF-8 unescaped, and replace
        // substitutes U+FFFD where the default handler would throw. Infinity and NaN come out as
        // null.
        EXPECT_EQ(RecordJson::Write(record), expected.dump(-1, ' ', false, Json::error_handler_t::replace));
    }
}

// Plain texts are copied eight bytes at a time: a byte that needs escaping (or is not ASCII) must be
// found wherever it stands in such a run, and at the ends of the text.
TEST(RecordJson, EscapesAnAwkwardByteWhereverItStandsInALongText) {
    for (const std::string awkward : {"\"", "\\", "\n", "\x01", "\x1F", "\xC3\xA9", "\x7F"}) {
        for (std::size_t at = 0; at <= 20; ++at) {
            std::string text(20, 'a');
            // Replacing zero characters inserts, and at == 20 appends. The resulting 21 or 22
            // bytes cover two full runs of eight and a shorter tail, with the awkward byte once at
            // every place.
            text.replace(at, 0, awkward);
            SCOPED_TRACE(::testing::Message()
                         << "byte " << static_cast<int>(static_cast<unsigned char>(awkward[0])) << " at "
                         << at);
            SampleRecord record;
            record.zName = text;
            // parse throws on malformed output, for example a raw control byte inside a string, so
            // both the syntax and the value are checked.
            const auto written = nlohmann::json::parse(RecordJson::Write(record));
            EXPECT_EQ(written.at("zName"), text);
        }
    }
}

// A record that lists a key twice keeps it once, at its first place, with the last value.
TEST(RecordJson, AKeyListedTwiceIsWrittenOnceWithTheLastValue) {
    struct Twice final : ISerializableRecord {
        std::int32_t first = 1;
        std::string middle = "m";
        std::int32_t second = 2;
        Cost nested;
        void VisitFields(FieldVisitor& fields) override {
            fields.Field("n", first);
            fields.Field("middle", middle);
            // Same key as first: the 1 is dropped and the 2 takes its place ahead of middle, as
            // repeated assignment to an ordered JSON object would give.
            fields.Field("n", second);
            fields.Field("nested", nested);
        }
    };
    EXPECT_EQ(RecordJson::Write(Twice()), R"({"n":2,"middle":"m","nested":{"currency":"","amount":0.0}})");

    // The same name in a nested object is no repetition.
    struct Shadow final : ISerializableRecord {
        std::string currency = "outer";
        Cost nested;
        void VisitFields(FieldVisitor& fields) override {
            fields.Field("currency", currency);
            fields.Field("nested", nested);
        }
    };
    EXPECT_EQ(RecordJson::Write(Shadow()), R"({"currency":"outer","nested":{"currency":"","amount":0.0}})");

    // A long record comes out whole, in order.
    struct Long final : ISerializableRecord {
        std::vector<std::string> names;
        std::vector<std::int32_t> values;
        Long() {
            for (int i = 0; i < 100; ++i) {
                // The record owns the name strings, since VisitFields hands out views of them that
                // must stay valid during the write.
                names.push_back("f" + std::to_string(i));
                values.push_back(i);
            }
        }
        void VisitFields(FieldVisitor& fields) override {
            for (std::size_t i = 0; i < names.size(); ++i)
                fields.Field(std::string_view(names[i]), values[i]);
        }
    };
    std::string expected = "{";
    for (int i = 0; i < 100; ++i)
        expected += (i > 0 ? ",\"f" : "\"f") + std::to_string(i) + "\":" + std::to_string(i);
    EXPECT_EQ(RecordJson::Write(Long()), expected + "}");
}

TEST(RecordJson, DebugTextIsTheQualifiedTypeName) {
    // Namespaces are joined with dots in this text, not with double colons.
    EXPECT_EQ(EmptyUserData().DebugText(), "MirelModules.Analytics.EmptyUserData");
}

}  // namespace
}  // namespace MirelModules::Analytics
