// A headless start of the game program with consent refused: the device's identifiers stay out of
// every file under the data folder's logs and out of what the program prints. With consent given,
// the same run does send them (masked in the logs), so the search looks where they would be.

#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kDeviceId = "d3v1ce1d00c0ffee";
constexpr const char* kAdvertisingId = "a0a0a0a0-1111-2222-3333-444455556666";
constexpr const char* kAttributionId = "1700000000000-987654321";

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every file under the logs folder that holds one of the ids.
std::vector<std::string> FilesWithIds(const fs::path& logs) {
    std::vector<std::string> found;
    if (!fs::exists(logs)) return found;
    for (const auto& entry : fs::recursive_directory_iterator(logs)) {
        if (!entry.is_regular_file()) continue;
        const std::string text = ReadAll(entry.path());
        for (const char* id : {kDeviceId, kAdvertisingId, kAttributionId})
            if (text.find(id) != std::string::npos) found.push_back(entry.path().string() + ": " + id);
    }
    return found;
}

class HeadlessConsentTest : public ::testing::Test {
protected:
    test_support::ProgramOutcome Run(const std::string& consent) {
        const fs::path data = m_folder.Path() / consent;
        fs::create_directories(data);
        std::ofstream(data / "device-id") << kDeviceId << "\n";
        std::ofstream(data / "advertising-id") << kAdvertisingId << "\n";
        std::ofstream(data / "attribution-id") << kAttributionId << "\n";
        return test_support::RunProgram(
            GAME_PROGRAM, {"--headless", "--virtual-clock", "--data-dir", data.string(), "--frames", "10",
                           "--set", "consent=" + consent});
    }
    fs::path Logs(const std::string& consent) const { return m_folder.Path() / consent / "platform-logs"; }

    test_support::TempFolder m_folder;
};

TEST_F(HeadlessConsentTest, RefusedConsentKeepsEveryIdentifierOutOfTheLogs) {
    const auto refused = Run("no");
    ASSERT_EQ(refused.exitCode, 0) << refused.output;
    ASSERT_TRUE(fs::exists(Logs("no") / "sdk.jsonl"));
    EXPECT_EQ(FilesWithIds(Logs("no")), std::vector<std::string>{});
    for (const char* id : {kDeviceId, kAdvertisingId, kAttributionId})
        EXPECT_EQ(refused.output.find(id), std::string::npos) << id;
    const std::string calls = ReadAll(Logs("no") / "sdk.jsonl");
    EXPECT_NE(calls.find("showGDPRDialog"), std::string::npos);
    EXPECT_EQ(calls.find("setAttributionDeviceId"), std::string::npos);
    EXPECT_EQ(calls.find("getDeviceAdIdFromEngine"), std::string::npos);

    const auto agreed = Run("yes");
    ASSERT_EQ(agreed.exitCode, 0) << agreed.output;
    const std::string agreedCalls = ReadAll(Logs("yes") / "sdk.jsonl");
    EXPECT_NE(agreedCalls.find("setAttributionDeviceId"), std::string::npos);
    EXPECT_NE(agreedCalls.find("getDeviceAdIdFromEngine"), std::string::npos);
    EXPECT_EQ(FilesWithIds(Logs("yes")), std::vector<std::string>{});
    for (const char* id : {kDeviceId, kAdvertisingId, kAttributionId})
        EXPECT_EQ(agreed.output.find(id), std::string::npos) << id;
}

}  // namespace
