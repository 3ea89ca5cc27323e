/*
 * Checks JSON decoding and encoding through the static FCJson functions, then the mapping of
 * decoded records into typed rows by AssetData. Success flag, error index and error snippet are
 * kept between calls, so a test reads them right after the decode they belong to. The fixture
 * clears that state before each FCJsonTest case, while the AssetDataTest cases run without it and
 * judge by the returned Status, the rows and the captured log. ConfigRow supplies the field table
 * that the mapping cases rely on.
 */
#include "core/FCJson.h"

#include "core/AssetData.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <typeindex>

using Vtl_Utils::FCJson;
using Vtl_Utils::JsonHashtable;
using Vtl_Utils::JsonKind;
using Vtl_Utils::JsonList;
using Vtl_Utils::JsonValue;

using engine::Status;

namespace {

class FCJsonTest : public ::testing::Test {
protected:
    // The snippet test expects an empty result before its first decode, so an index left by an
    // earlier test would make it depend on the run order.
    void SetUp() override { engine::ResetProcessState(); }
};

TEST_F(FCJsonTest, ObjectCommasAreOptionalAndRepeatedNamesKeepTheLastValue) {
    const JsonValue noComma = FCJson::jsonDecode(R"({"a":1 "b":2})");
    ASSERT_TRUE(FCJson::lastDecodeSuccessful());
    ASSERT_NE(noComma.AsTable(), nullptr);
    EXPECT_EQ(*noComma.AsTable()->Find("a")->AsInt(), 1);
    EXPECT_EQ(*noComma.AsTable()->Find("b")->AsInt(), 2);

    // Stray commas before, between and after members are skipped and add no entries, so the count
    // stays 1.
    const JsonValue framed = FCJson::jsonDecode(R"({ , "only":true ,, })");
    ASSERT_NE(framed.AsTable(), nullptr);
    EXPECT_EQ(framed.AsTable()->Count(), 1u);
    EXPECT_TRUE(*framed.AsTable()->Find("only")->AsBool());

    // Lookup and count see one entry per name, but ValueList keeps a value for each occurrence in
    // text order. Here Count() is 1 while ValueList() holds 1 and then 2, so the two sizes must
    // not be used interchangeably.
    const JsonValue repeated = FCJson::jsonDecode(R"({"a":1,"a":2})");
    const JsonHashtable& table = *repeated.AsTable();
    EXPECT_EQ(table.Count(), 1u);
    EXPECT_EQ(*table.Find("a")->AsInt(), 2);
    ASSERT_EQ(table.ValueList().size(), 2u);
    EXPECT_EQ(*table.ValueList()[0].AsInt(), 1);
    EXPECT_EQ(*table.ValueList()[1].AsInt(), 2);
}

// Each nested object is stored once: 60 levels decode at once (held twice per level, they took
// time and memory growing as two to the depth).
TEST_F(FCJsonTest, NestedObjectsCostTheirSizeNotTwoToTheirDepth) {
    std::string text;
    for (int i = 0; i < 60; ++i) text += R"({"a":)";
    text += "1";
    for (int i = 0; i < 60; ++i) text += "}";
    JsonValue value = FCJson::jsonDecode(text);
    ASSERT_TRUE(FCJson::lastDecodeSuccessful());
    // The walk moves a pointer down inside the decoded tree without copying a level, so value has
    // to outlive inner.
    const JsonValue* inner = &value;
    for (int i = 0; i < 60; ++i) {
        ASSERT_NE(inner->AsTable(), nullptr);
        // One stored value per level is what keeps the cost linear. With two per level, 60 levels
        // would mean 2^60 innermost values.
        ASSERT_EQ(inner->AsTable()->ValueList().size(), 1u);
        inner = inner->AsTable()->Find("a");
    }
    EXPECT_EQ(*inner->AsInt(), 1);
}

TEST_F(FCJsonTest, ArrayElementsDecodeToTheirKinds) {
    const JsonValue value = FCJson::jsonDecode(R"([1, 2.5, "text", true, null])");
    ASSERT_TRUE(FCJson::lastDecodeSuccessful());
    const JsonList& list = *value.AsList();
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(*list[0].AsInt(), 1);
    // 2.5 has an exact float form, so comparing with equality is sound here.
    EXPECT_EQ(*list[1].AsFloat(), 2.5f);
    EXPECT_EQ(*list[2].AsString(), "text");
    EXPECT_TRUE(*list[3].AsBool());
    EXPECT_TRUE(list[4].IsNull());
}

TEST_F(FCJsonTest, StringEscapes) {
    engine::ScopedLogCapture capture;
    // Raw literals hand the backslashes to the decoder untouched, and the expected side is UTF-8.
    // For the pair D83D DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which is the four bytes F0
    // 9F 98 80.
    const struct {
        const char* json;
        const char* expected;
    } cases[] = {
        {R"("\u0041")", "A"},
        {R"("\u00e9")", "\xC3\xA9"},
        {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},  // a surrogate pair joins into one character
        {R"("a\"b\\c\/d\n\t")", "a\"b\\c/d\n\t"},
        {R"("x\qy")", "xy"},  // an unknown escape appends nothing
    };
    for (const auto& c : cases) {
        const JsonValue value = FCJson::jsonDecode(c.json);
        ASSERT_NE(value.AsString(), nullptr) << c.json;
        EXPECT_EQ(*value.AsString(), c.expected) << c.json;
    }
}

TEST_F(FCJsonTest, LoneSurrogateIsDroppedAndLogged) {
    engine::ScopedLogCapture capture;
    // Half of a surrogate pair names no character. It is left out of the text, but the value
    // remains a string and the decode still counts as successful.
    const JsonValue value = FCJson::jsonDecode(R"("\uD83D")");
    ASSERT_NE(value.AsString(), nullptr);
    EXPECT_EQ(*value.AsString(), "");
    EXPECT_TRUE(capture.Contains("[json] Not supported Unicode character: D83D"));
    EXPECT_TRUE(FCJson::lastDecodeSuccessful());
}

TEST_F(FCJsonTest, FailuresReportWhereDecodingStopped) {
    // An errorIndex of -1 goes with success. Only a failure of the outermost value sets the flag
    // and index; one inside an object or an unfinished string comes back as null with the flag
    // still true, so callers have to check the value as well as the flag.
    const struct {
        const char* json;
        bool successful;
        int errorIndex;
    } cases[] = {
        {"tru", false, 0},        // too short to be a literal: no token
        {"  ]", false, 0},        // a closing bracket is no value; look-ahead does not move
        {R"({"a":})", true, -1},  // the failure is inside the object: null, but reported as success
        {R"({"a":1)", true, -1},  // unfinished object
        {R"("open)", true, -1},   // unfinished string
        {"", false, 0},          {"[1,2] trailing", true, -1},  // text after the first value is ignored
        {"[1,]]", true, -1},
    };
    for (const auto& c : cases) {
        const JsonValue value = FCJson::jsonDecode(c.json);
        EXPECT_EQ(FCJson::lastDecodeSuccessful(), c.successful) << c.json;
        EXPECT_EQ(FCJson::getLastErrorIndex(), c.errorIndex) << c.json;
        // The two inputs starting with "[1" do produce a list, in spite of trailing text, a
        // trailing comma or an extra bracket. The other rows must give null.
        if (std::string_view(c.json).starts_with("[1"))
            EXPECT_NE(value.AsList(), nullptr);
        else
            EXPECT_TRUE(value.IsNull()) << c.json;
    }
}

// Server rows and stored texts carry these; each must fail the value, never end the process.
TEST_F(FCJsonTest, MalformedNumbersFailTheValue) {
    // Text without a dot has to be a plain 32-bit integer: 1e5 fails although 1.5e3 further down
    // is a valid float, and 2147483648 is one past the largest value. 1.0e99 has a dot but exceeds
    // the float range, which ends near 3.4e38.
    const struct {
        const char* json;
        bool successful;
    } bad[] = {{"1e5", false},        {"--5", false},
               {"1-2", false},        {"-", false},
               {"2147483648", false}, {"-2147483649", false},
               {"1.2.3", false},      {"1.5e", false},
               {"1.0e99", false},     {"99999999999999999999", false},
               {"[1, 9e9]", true},    {R"({"n":1e5})", true}};  // inside a container: a null container
    for (const auto& c : bad) {
        const JsonValue value = FCJson::jsonDecode(c.json);
        EXPECT_TRUE(value.IsNull()) << c.json;
        // The same bad number gives false on its own and true inside a list or object, where the
        // container turns null instead.
        EXPECT_EQ(FCJson::lastDecodeSuccessful(), c.successful) << c.json;
    }
    // Both ends of the 32-bit range must still decode as integers, so the range check may not be
    // off by one on either side.
    const struct {
        const char* json;
        JsonKind kind;
    } good[] = {{"-2147483648", JsonKind::Int},
                {"2147483647", JsonKind::Int},
                {"1.5e3", JsonKind::Float},
                {"-0.25", JsonKind::Float},
                {"7", JsonKind::Int}};
    for (const auto& c : good) {
        EXPECT_EQ(FCJson::jsonDecode(c.json).Kind(), c.kind) << c.json;
        EXPECT_TRUE(FCJson::lastDecodeSuccessful()) << c.json;
    }
}

TEST_F(FCJsonTest, DeepNestingFailsInsteadOfExhaustingTheStack) {
    // The nesting limit has to lie between the two inputs: 100 levels must decode, while 100000
    // must return null without a crash from recursion.
    const std::string deep(100000, '[');
    EXPECT_TRUE(FCJson::jsonDecode(deep).IsNull());
    const std::string fine = std::string(100, '[') + std::string(100, ']');
    EXPECT_NE(FCJson::jsonDecode(fine).AsList(), nullptr);
}

TEST_F(FCJsonTest, ErrorSnippetIsTheTextAroundTheErrorIndex) {
    EXPECT_EQ(FCJson::getLastErrorSnippet(), "");
    (void)FCJson::jsonDecode("0123456789:");
    EXPECT_TRUE(FCJson::lastDecodeSuccessful());
    // A successful decode leaves no snippet, even with text after the value such as the colon
    // here.
    EXPECT_EQ(FCJson::getLastErrorSnippet(), "");
    (void)FCJson::jsonDecode("          1e5abcdefghijklmnopqrstuvwxyz");
    ASSERT_FALSE(FCJson::lastDecodeSuccessful());
    const int e = FCJson::getLastErrorIndex();
    // Ten blanks fill positions 0 to 9 and "1e5" fills 10 to 12. The number's run ends at the
    // letter a, so the index is 13.
    EXPECT_EQ(e, 13);  // after the number's run
    // The snippet reaches from 5 characters before the index to 15 after it: positions 8 to 28,
    // which is 21 characters.
    EXPECT_EQ(FCJson::getLastErrorSnippet(), "  1e5abcdefghijklmnop");
    (void)FCJson::jsonDecode("12e");
    // The index is 3, so the window would run from -2 to 18. It is cut to the text at both ends.
    EXPECT_EQ(FCJson::getLastErrorSnippet(), "12e");
    (void)FCJson::jsonDecode(nullptr);
    EXPECT_EQ(FCJson::getLastErrorIndex(), 3);  // an absent text leaves the index alone
}

TEST_F(FCJsonTest, EncodeWritesFloatsWidenedAndEscapesNonAscii) {
    // 1.1 is held as a float. Widened to double it is 1.100000023841857..., and 15 significant
    // digits of that give the expected text.
    EXPECT_EQ(FCJson::jsonEncode(FCJson::jsonDecode("1.1")), "1.10000002384186");
    EXPECT_EQ(FCJson::jsonEncode(JsonValue("caf\xC3\xA9")), "\"caf\\u00e9\"");
    EXPECT_EQ(FCJson::jsonEncode(JsonValue("a/b\"\\\b\f\n\r\t\x01")), R"("a/b\"\\\b\f\n\r\t\u0001")");
    EXPECT_EQ(FCJson::jsonEncode(JsonValue("\xF0\x9F\x98\x80")), R"("\ud83d\ude00")");
    // The double is not narrowed on the way: as a float, 1e20 would print as 1.00000002004088E+20.
    EXPECT_EQ(FCJson::jsonEncode(JsonValue(1e20)), "1E+20");
    EXPECT_EQ(FCJson::jsonEncode(JsonValue(std::nan(""))), std::nullopt);
    // NaN has no JSON form. One such element fails the whole list rather than leaving a gap or
    // partial text.
    EXPECT_EQ(FCJson::jsonEncode(JsonValue(JsonList{JsonValue(1), JsonValue(std::nan(""))})), std::nullopt);
}

TEST_F(FCJsonTest, EncodeRoundTripsATree) {
    const JsonValue value = FCJson::jsonDecode(R"({"b":[1,2.5,"x",false,null],"a":{"n":-3}})");
    // Members keep the order of the source text, b before a, and are not sorted. Items are
    // separated by a comma and a blank, with no blank after the colon.
    EXPECT_EQ(FCJson::jsonEncode(value), R"({"b":[1, 2.5, "x", false, null], "a":{"n":-3}})");
    std::string buffer;
    EXPECT_FALSE(FCJson::serializeObjectOrArray(JsonValue("text"), buffer));
    EXPECT_FALSE(FCJson::serializeObjectOrArray(JsonValue(), buffer));
    EXPECT_TRUE(FCJson::serializeObjectOrArray(JsonValue(JsonList{}), buffer));
    // Only an object or a list is accepted at the top, an empty one included. The two refused
    // calls must leave nothing in the buffer ahead of this result.
    EXPECT_EQ(buffer, "[]");
}

// A row with one member of each kind the mapping tests convert: text, integer, float, flag and
// lists. The class name is the prefix of the message logged for unknown names.
struct ConfigRow {
    static constexpr std::string_view kClassName = "ConfigRow";
    std::string id;
    std::int32_t count = 0;
    float weight = 0.0f;
    bool enabled = false;
    std::vector<std::string> names;
    std::vector<std::int32_t> levels;
    std::vector<float> ratios;
    std::string Caption;

    // Ties JSON names to members. An alias is a second accepted name, not a replacement: count is
    // filled from "cnt" in one record and from "count" in another. A name missing from this table
    // is reported as unknown.
    static constexpr auto kFields = std::array{
        JsonField<ConfigRow>("id", &ConfigRow::id),
        JsonField<ConfigRow>("count", &ConfigRow::count, FieldAliasAttribute("cnt")),
        JsonField<ConfigRow>("weight", &ConfigRow::weight),
        JsonField<ConfigRow>("enabled", &ConfigRow::enabled),
        JsonField<ConfigRow>("names", &ConfigRow::names),
        JsonField<ConfigRow>("levels", &ConfigRow::levels),
        JsonField<ConfigRow>("ratios", &ConfigRow::ratios),
        JsonField<ConfigRow>("Caption", &ConfigRow::Caption, FieldAliasAttribute("caption")),
    };
};

class ConfigTable : public AssetData<ConfigRow> {};

TEST(AssetDataTest, RecordsMapByNameOrAliasInDocumentOrder) {
    engine::ScopedLogCapture capture;
    ConfigTable table;
    // Each member of the outer object is one record. Its key, such as r1, does not reach the row;
    // id comes from the record's own content.
    const Status parsed = table.ParseRawManual(R"({
        "r1": {"id":"a", "cnt":3, "weight":2, "enabled":true, "names":["x", 5, null], "levels":["7", 2.5],
               "ratios":[1, 0.5], "caption":"by alias", "unknown":1},
        "r2": {"id":"b", "count":4, "Caption":"by name"}
    })");
    ASSERT_TRUE(parsed) << parsed.GetError().Message();
    ASSERT_EQ(table.dataList.size(), 2u);
    const ConfigRow& first = table.dataList[0];
    EXPECT_EQ(first.id, "a");
    EXPECT_EQ(first.count, 3);
    EXPECT_EQ(first.weight, 2.0f);  // an integer widens into a float field
    EXPECT_TRUE(first.enabled);
    // Elements of a text list are converted one by one: the number 5 becomes "5" and null becomes
    // an empty text.
    EXPECT_EQ(first.names, (std::vector<std::string>{"x", "5", ""}));
    // An integer list accepts the text "7" and drops the fraction of 2.5.
    EXPECT_EQ(first.levels, (std::vector<std::int32_t>{7, 2}));
    EXPECT_EQ(first.ratios, (std::vector<float>{1.0f, 0.5f}));
    EXPECT_EQ(first.Caption, "by alias");
    // An unknown name is logged as an error, yet parsing goes on and still succeeds.
    EXPECT_TRUE(
        capture.ContainsAt(engine::LogLevel::Error,
                           "ConfigRow has no field named unknown !(Did you use a correct FieldAlias?)"));
    EXPECT_EQ(table.dataList[1].Caption, "by name");

    EXPECT_EQ(*table.IsHave("id", "b"), 1);
    // The search value is text even for an integer field. The result is the row's position, -1
    // when no row matches, and no value at all when the field name is unknown.
    EXPECT_EQ(*table.IsHave("count", "3"), 0);
    EXPECT_EQ(*table.IsHave("id", "zzz"), -1);
    EXPECT_FALSE(table.IsHave("missing", "a"));
    EXPECT_EQ(table.DataType(), std::type_index(typeid(ConfigRow)));
}

TEST(AssetDataTest, NamesMatchExactlyAndOnlyAliasesBridgeLetterCase) {
    engine::ScopedLogCapture capture;
    ConfigTable table;
    // "ID" matches neither a name nor an alias, so id keeps its default while the record itself is
    // still added.
    ASSERT_TRUE(table.ParseRawManual(R"({"r":{"ID":"x","caption":"c"}})"));
    EXPECT_EQ(table.dataList[0].id, "");
    EXPECT_EQ(table.dataList[0].Caption, "c");
    EXPECT_TRUE(capture.Contains("has no field named ID"));
}

TEST(AssetDataTest, BadInputFailsAndKeepsEarlierRecords) {
    engine::ScopedLogCapture capture;
    ConfigTable table;
    table.FillWithList({ConfigRow{}});
    EXPECT_FALSE(table.ParseRawManual("[1,2]"));
    // The row put in beforehand is gone although the parse failed, so a failed call does not
    // restore the previous content.
    EXPECT_TRUE(table.dataList.empty());
    // Records are taken in order and the first bad one ends the parse: a stays, b fails on the
    // text "x", and c is not added.
    EXPECT_FALSE(table.ParseRawManual(R"({"a":{"id":"ok"},"b":{"levels":["x"]},"c":{"id":"never"}})"));
    ASSERT_EQ(table.dataList.size(), 1u);
    EXPECT_EQ(table.dataList[0].id, "ok");
    // Conversion is stricter here than in lists: "3" fails a single integer field, while "7" was
    // accepted as an element of levels.
    EXPECT_FALSE(table.ParseRawManual(R"({"a":{"count":"3"}})"));  // a text into an integer field
    EXPECT_FALSE(table.ParseRawManual(R"({"a":{"names":"x"}})"));  // a text into a list field
    ASSERT_TRUE(table.ParseRawManual(R"({"a":{"id":[1,2]}})"));    // a list into a text field is skipped
    EXPECT_EQ(table.dataList[0].id, "");
}

}  // namespace
