/*
 * Checks that JSON parsing reports bad text as an error value and that dumping keeps member order
 * and copes with invalid UTF-8.
 */
#include "engine/io/Io.h"

#include <gtest/gtest.h>

namespace engine::io {
namespace {

TEST(JsonTest, ParseKeepsMemberOrderAndDumpIsCompact) {
    Result<nlohmann::ordered_json> json =
        ParseJson(" { \"z\" : 1, \"a\" : [true, null, \"t\"], \"m\": 1.5 } ");
    ASSERT_TRUE(json);
    EXPECT_EQ(DumpJson(*json), "{\"z\":1,\"a\":[true,null,\"t\"],\"m\":1.5}");
    // The brace is at index 0, so the line break before the first member is at 1.
    EXPECT_EQ(DumpJson(*json, JsonLayout::Indented).find("\n  \"z\": 1"), 1u);
}

TEST(JsonTest, MalformedTextIsAnErrorValue) {
    for (const char* text : {"", "{", "{\"a\":}", "[1,2", "nul", "{\"a\":1} trailing", "\"\xFF\""}) {
        Result<nlohmann::ordered_json> json = ParseJson(text);
        EXPECT_FALSE(json) << text;
        if (!json) {
            EXPECT_NE(json.GetError().Message().find("invalid JSON"), std::string::npos);
        }
    }
}

TEST(JsonTest, DumpReplacesInvalidUtf8InsteadOfThrowing) {
    nlohmann::ordered_json json;
    // 0xC3 opens a two-byte sequence that the space does not continue, so U+FFFD, the bytes EF BF
    // BD, takes its place.
    json["name"] = std::string("bad \xC3 byte");
    EXPECT_EQ(DumpJson(json), "{\"name\":\"bad \xEF\xBF\xBD byte\"}");
    nlohmann::json plain = {{"k", std::string("\xFF")}};
    EXPECT_EQ(DumpJson(plain), "{\"k\":\"\xEF\xBF\xBD\"}");
}

}  // namespace
}  // namespace engine::io
