/*
 * Checks what Attribution writes to attribution.jsonl and how it picks a device id. Each set-up
 * call or event leaves one line, with the developer key and identifier values masked. The id comes
 * from a setting if there is one, otherwise from a file in the data folder, which is created or
 * replaced when needed.
 */
#include "platform/attribution/Attribution.h"

#include "tests/platform/support/StandInFixture.h"

namespace platform {
namespace {

class AttributionTest : public testing::StandInFixture {
protected:
    void SetUp() override {
        StandInFixture::SetUp();
        attribution.Reset();
    }
    Attribution attribution;
};

TEST_F(AttributionTest, SetUpStartAndRichEventsAreRecordedWithTheKeyMasked) {
    // An event sent before Start is not lost; it is recorded with "started" false.
    attribution.TrackRichEvent("af_early", {});
    attribution.SetDeveloperKey("devkey-22-characters-x");
    attribution.SetAppId("com.oakfable.dostrel.lumaroll");
    attribution.Start("devkey-22-characters-x");
    EXPECT_TRUE(attribution.IsStarted());
    attribution.TrackRichEvent("af_d2actnew", {{"timestamp", "1700000000"}});
    attribution.TrackRichEvent("af_ads_value1f2", {{"af_revenue", "2"}});

    const auto lines = Recorded("attribution.jsonl");
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0]["started"], false);
    EXPECT_EQ(lines[3]["appId"], "com.oakfable.dostrel.lumaroll");
    EXPECT_EQ(lines[4]["event"], "af_d2actnew");
    EXPECT_EQ(lines[4]["values"], (nlohmann::json{{"timestamp", "1700000000"}}));
    EXPECT_EQ(lines[5]["values"]["af_revenue"], "2");
    EXPECT_EQ(FileText(LogFolder() / "attribution.jsonl").find("devkey-22-characters-x"), std::string::npos);
}

TEST_F(AttributionTest, IdentifierValuesOfRichEventsAreRecordedMasked) {
    const std::string gaid = "38400000-8cf0-11bd-b23e-10b96e40000d";
    attribution.TrackRichEvent("af_login",
                               {{"af_customer_user_id", "777"}, {"ref", gaid}, {"af_level", "3"}});
    const auto lines = Recorded("attribution.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["values"]["af_customer_user_id"], MaskId("777"));
    EXPECT_EQ(lines[0]["values"]["ref"], MaskId(gaid));
    EXPECT_EQ(lines[0]["values"]["af_level"], "3");
}

TEST_F(AttributionTest, DeviceIdIsMadeOnceAndKept) {
    const std::string id = attribution.DeviceId();
    EXPECT_FALSE(id.empty());
    // A second object has nothing in memory from the first, so an equal id must come from what was
    // kept.
    EXPECT_EQ(Attribution().DeviceId(), id);
    EXPECT_TRUE(std::filesystem::exists(DataFolder() / "attribution-id"));
}

TEST_F(AttributionTest, ARandomBytesIdIsReplacedAndASetIdIsUsedAsGiven) {
    // The length is given because the second byte is zero; without it the string would end after
    // one byte.
    ASSERT_TRUE(engine::io::WriteText(DataFolder() / "attribution-id", std::string("\x9c\x00\xff\x12", 4)));
    const std::string id = attribution.DeviceId();
    EXPECT_NE(id.find('-'), std::string::npos) << id;
    EXPECT_EQ(FileText(DataFolder() / "attribution-id"), id + "\n");
    // The setting wins over the id already in the file.
    engine::Settings::Instance().Set("attribution.id", "1700000000000-42");
    EXPECT_EQ(attribution.DeviceId(), "1700000000000-42");
}

}  // namespace
}  // namespace platform
