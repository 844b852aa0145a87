#include <gtest/gtest.h>

#include <limits>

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
        AUserData::VisitFields(fields);
        fields.Field("zName", zName);
        fields.Field("count", count);
        fields.Field("ticks", ticks);
        fields.Field("flag", flag);
        fields.Field("ratio", ratio);
        fields.Field("cost", cost);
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
    EXPECT_EQ(FilledRecord().ToJson(),
              "{\"prefsKey\":\"Sample_Key\",\"zName\":\"caf\xC3\xA9\",\"count\":-7,\"ticks\":5249100000000000000,"
              "\"flag\":true,\"ratio\":0.1,\"cost\":{\"currency\":\"EUR\",\"amount\":1.25},\"keys\":[\"a\",\"b\"]}");
}

TEST(RecordJson, ReadsBackWhatItWrote) {
    const SampleRecord original = FilledRecord();
    SampleRecord copy;
    ASSERT_TRUE(RecordJson::Read(original.ToJson(), copy));
    EXPECT_EQ(copy.ToJson(), original.ToJson());
    EXPECT_EQ(copy.ticks, original.ticks);
    EXPECT_EQ(copy.ratio, original.ratio);
}

TEST(RecordJson, MissingKeysKeepTheirValuesAndUnknownKeysAreIgnored) {
    SampleRecord record;
    record.count = 99;
    record.cost.currency = "USD";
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
    ASSERT_TRUE(RecordJson::Read(R"({"cachedKeys":["old"],"keys":["new"]})", both));
    EXPECT_EQ(both.keys, std::vector<std::string>{"new"});
}

TEST(RecordJson, NullTextsReadAsEmptyAndWholeFloatsAsIntegers) {
    SampleRecord record;
    record.zName = "set";
    ASSERT_TRUE(RecordJson::Read(R"({"zName":null,"count":3.0,"keys":["a",null]})", record));
    EXPECT_EQ(record.zName, "");
    EXPECT_EQ(record.count, 3);
    EXPECT_EQ(record.keys, (std::vector<std::string>{"a", ""}));
}

TEST(RecordJson, RefusesTextsThatAreNotARecordOfThisShape) {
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
    EXPECT_EQ(RecordJson::Write(cost), R"({"currency":"","amount":0.0})");
    cost.currency = "EUR";
    ASSERT_TRUE(RecordJson::Read(R"({"currency":null})", cost));
    EXPECT_FALSE(cost.currency.has_value());
    ASSERT_TRUE(RecordJson::Read(R"({"currency":""})", cost));
    EXPECT_EQ(cost.currency, std::optional<std::string>(""));
}

TEST(RecordJson, DebugTextIsTheQualifiedTypeName) {
    EXPECT_EQ(EmptyUserData().DebugText(), "MirelModules.Analytics.EmptyUserData");
}

}  // namespace
}  // namespace MirelModules::Analytics
