/*
 * Checks how DataNode turns JSON text into engine types and how it words its faults. Most tests
 * parse a text held in the test itself under one made-up file name, read fields by name and
 * compare the values. Reads that should fail go through FailureOf, which turns the DataError into
 * its message so that the whole wording can be compared. Load takes its texts from scoped resource
 * overrides instead.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/data/DataNode.h"
#include "engine/platform/Resources.h"

namespace engine {
namespace {

constexpr const char* kFile = "Scene/Test.json";

// Parsing happens inside the try as well, so a fault in the text and a fault in a later read come
// back in the same way. If nothing is thrown the result is "no failure", which equals none of the
// expected messages, so a fault that goes unnoticed shows up as a mismatch.
std::string FailureOf(const std::string& text, const std::function<void(const DataNode&)>& read) {
    try {
        read(DataNode::Parse(kFile, text));
    } catch (const DataError& error) {
        return error.what();
    }
    return "no failure";
}

TEST(DataNode, ReadsTheEngineTypesAndFallsBackOnlyForMissingFields) {
    const DataNode file = DataNode::Parse(kFile, R"({"speed": 0.85, "count": 7, "on": true, "name": "Rock",
        "at": [1.5, -2], "place": [1, 2, 3], "tint": [0.2, 0.4, 0.6], "list": [{"size": [1, 2]}, {"size": [3, 4]}],
        "names": ["a", "b"], "points": [[0, 1], [2, 3]], "inner": {"x": 4}})");
    EXPECT_EQ(file.Number("speed"), 0.85f) << "the same float as the literal in code";
    EXPECT_EQ(file.Number("missing", 2.5f), 2.5f);
    // The 1 is the least value allowed and not a fallback: a count of 0 read with the same
    // argument is a fault in the next test.
    EXPECT_EQ(file.Integer("count", 1), 7);
    EXPECT_TRUE(file.Flag("on", false));
    EXPECT_EQ(file.Text("name"), "Rock");
    EXPECT_EQ(file.Vector2("at"), (Vec2{1.5f, -2.0f}));
    EXPECT_EQ(file.Vector3("place").z, 3.0f);
    EXPECT_EQ(file.Vector3("at").z, 0.0f) << "two numbers are a place on the field";
    EXPECT_EQ(file.Colour("tint"), (Color{0.2f, 0.4f, 0.6f, 1.0f})) << "opaque unless said otherwise";
    const auto list = file.Objects("list");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].Vector2("size"), (Vec2{3.0f, 4.0f}));
    // List items are numbered from zero, and each carries its own path, so a later fault inside
    // one can say which item it was in.
    EXPECT_EQ(list[1].Path(), "list[1]");
    EXPECT_EQ(file.Texts("names"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(file.Vector2s("points").size(), 2u);
    EXPECT_EQ(file.Object("inner").Number("x"), 4.0f);
    // Sorted by name, "at" would come first, so this fails if the keys are kept in a sorted map.
    EXPECT_EQ(file.Keys().front(), "speed") << "in the file's order";
}

TEST(DataNode, AFaultNamesTheFileTheFieldAndWhatWasExpected) {
    struct Case {
        const char* text;
        std::function<void(const DataNode&)> read;
        const char* message;
    };
    // Messages are compared whole, so a change of wording in DataNode has to be made here too. The
    // text "fast" is read twice, once with a fallback and once without, and fails both times: a
    // fallback stands in for a missing field, not for one of the wrong type.
    const Case cases[] = {
        {R"({})", [](const DataNode& n) { n.Number("speed"); },
         R"(Scene/Test.json: field "speed": expected a value, found none (the field is missing))"},
        {R"({"speed": "fast"})", [](const DataNode& n) { n.Number("speed"); },
         R"(Scene/Test.json: field "speed": expected a number, found "fast")"},
        {R"({"speed": "fast"})", [](const DataNode& n) { n.Number("speed", 1.0f); },
         R"(Scene/Test.json: field "speed": expected a number, found "fast")"},
        {R"({"speed": 1e300})", [](const DataNode& n) { n.Number("speed"); },
         R"(Scene/Test.json: field "speed": expected a number within the range of a float, found 1e+300)"},
        {R"({"count": 0})", [](const DataNode& n) { n.Integer("count", 1); },
         R"(Scene/Test.json: field "count": expected a whole number of at least 1, found 0)"},
        {R"({"count": 2.5})", [](const DataNode& n) { n.Integer("count", 1); },
         R"(Scene/Test.json: field "count": expected a whole number of at least 1, found 2.5)"},
        {R"({"on": "yes"})", [](const DataNode& n) { n.Flag("on", false); },
         R"(Scene/Test.json: field "on": expected true or false, found "yes")"},
        {R"({"name": 3})", [](const DataNode& n) { n.Text("name"); },
         R"(Scene/Test.json: field "name": expected a text in double quotes, found 3)"},
        {R"({"at": [1]})", [](const DataNode& n) { n.Vector2("at"); },
         R"(Scene/Test.json: field "at": expected an array of 2 numbers [x, y], found [1])"},
        {R"({"at": [1, "2"]})", [](const DataNode& n) { n.Vector2("at"); },
         R"(Scene/Test.json: field "at[1]": expected a number, found "2")"},
        {R"({"at": [1, 2, 3, 4]})", [](const DataNode& n) { n.Vector3("at"); },
         R"(Scene/Test.json: field "at": expected an array of 2 or 3 numbers [x, y] or [x, y, z], found [1,2,3,4])"},
        {R"({"tint": [1, 0.5, 2]})", [](const DataNode& n) { n.Colour("tint"); },
         R"(Scene/Test.json: field "tint": expected a colour: an array of 3 or 4 numbers from 0 to 1 [r, g, b, a], found [1,0.5,2])"},
        {R"({"inner": [1]})", [](const DataNode& n) { n.Object("inner"); },
         R"(Scene/Test.json: field "inner": expected an object in braces, found [1])"},
        {R"({"list": [{"size": [1, 2]}, {"size": "big"}]})",
         [](const DataNode& n) {
             // The first item reads well, so the fault has to come from the second one and name it
             // as list[1].size.
             for (const DataNode& item : n.Objects("list")) item.Vector2("size");
         },
         R"(Scene/Test.json: field "list[1].size": expected an array of 2 numbers [x, y], found "big")"},
        {R"({"list": [{}, 3]})", [](const DataNode& n) { n.Objects("list"); },
         R"(Scene/Test.json: field "list[1]": expected an object in braces, found 3)"},
        {R"({"inner": {"size": 1, "colur": [1, 1, 1]}})",
         [](const DataNode& n) {
             const DataNode inner = n.Object("inner");
             // The node remembers which names it was asked for, and ExpectNoOtherFields lists them
             // in its message, so the reads must come first. Asking for "colour" alone does not
             // show the misspelt "colur", because the fallback quietly takes its place.
             inner.Number("size");
             inner.Colour("colour", Color::White());
             inner.ExpectNoOtherFields();
         },
         R"(Scene/Test.json: field "inner.colur": expected no other field here than size, colour, found [1,1,1])"},
        {R"({"size": -1})", [](const DataNode& n) { n.Fail("size", "a size above 0"); },
         R"(Scene/Test.json: field "size": expected a size above 0, found -1)"},
        {R"([1, 2])", [](const DataNode&) {},
         R"(Scene/Test.json: expected a JSON object at the top, found [1,2])"},
    };
    for (const Case& c : cases) EXPECT_EQ(FailureOf(c.text, c.read), c.message) << c.text;
}

TEST(DataNode, AFileThatIsNotJsonOrIsMissingIsNamed) {
    const std::string broken = FailureOf(R"({"speed": 1,)", [](const DataNode&) {});
    // A position of 0 means that the message starts with this text. Only the start is compared, as
    // the part in brackets is the parser's own wording.
    EXPECT_EQ(broken.rfind("Scene/Test.json: expected a JSON text, found a fault (", 0), 0u) << broken;
    EXPECT_NE(broken.find("line 1"), std::string::npos) << "the parser's place of the fault: " << broken;

    // An override without a text makes the path count as missing while this object lives.
    const Resources::ScopedOverride hidden("Scene/Missing.json", std::nullopt);
    try {
        DataNode::Load("Scene/Missing.json");
        ADD_FAILURE() << "a missing file is a fault";
    } catch (const DataError& error) {
        EXPECT_STREQ(error.what(),
                     "Scene/Missing.json: expected a file under the built-in resources, found none");
        EXPECT_EQ(error.File(), "Scene/Missing.json");
        // The fault concerns the file as a whole, so there is no field to name.
        EXPECT_EQ(error.Field(), "");
    }
    const Resources::ScopedOverride present("Scene/Present.json", std::string(R"({"x": 2})"));
    EXPECT_EQ(DataNode::Load("Scene/Present.json").Number("x"), 2.0f);
}

TEST(DataNode, NodesOutliveTheHandleTheyWereReadFrom) {
    // The node returned by Parse is a temporary and is gone at the end of this statement. The
    // inner node must keep the parsed data and the file name alive by itself for the two checks
    // below.
    DataNode inner = DataNode::Parse(kFile, R"({"inner": {"x": 4}})").Object("inner");
    EXPECT_EQ(inner.Number("x"), 4.0f);
    EXPECT_EQ(inner.File(), kFile);
}

}  // namespace
}  // namespace engine
