// A process applying server batches over and over, killed at random moments: every kind's live
// file is afterwards whole, and holds one batch's content or the other's, never neither; once the
// next start has finished an interrupted batch, every kind holds the same batch.

#include "CatalogueFixture.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

namespace datatest {
namespace {

using Json = nlohmann::json;

constexpr int kRounds = 30;

struct Kind {
    DataType type;
    std::string_view file;
    std::string_view member;
};
constexpr Kind kKinds[] = {{DataType::Cards, CardSaveManager::CardName, "cardsConfig"},
                           {DataType::Category, CardSaveManager::CategoryName, "categoryConfig"},
                           {DataType::GlobalConfig, CardSaveManager::GlobalConfigName, "globalConfigs"},
                           {DataType::Banner, CardSaveManager::cacheBannerFile, "bannerConfig"}};

// Batch `which` (0 or 1): every kind's rows carry the mark, and the catalogue is large enough that
// a write takes a while.
std::string Text(DataType kind, int which) {
    const std::string mark = "m" + std::to_string(which);
    Json rows = Json::array();
    switch (kind) {
        case DataType::Cards:
            for (int i = 0; i < 400; ++i)
                rows.push_back(Json{{"id", mark + "_" + std::to_string(i)}, {"categoryId", "3"}}.dump());
            break;
        case DataType::Category:
            rows.push_back(Json{{"id", "3"}, {"index", "1"}, {"category", mark}}.dump());
            break;
        case DataType::GlobalConfig:
            rows.push_back(Json{{"id", "1"}, {"var", mark}}.dump());
            break;
        default:
            rows.push_back(Json{{"id", mark}, {"type", "0"}}.dump());
    }
    return rows.dump();
}

void ApplyBatch(int which) {
    GameDataManager& hub = GameDataManager::Instance();
    hub.ClearData();
    for (DataType kind : kAwaitableKinds) hub.SetLoadServerData(kind, true);
    for (const Kind& kind : kKinds) {
        hub.AddNeedDataType(kind.type);
        hub.AddDataToCache(kind.type, Text(kind.type, which));
    }
    hub.UpdateServerData(true);
}

// The batch mark a live file holds, or none when it is torn, missing or foreign.
std::optional<int> Mark(const Kind& kind) {
    auto text = engine::io::ReadText(CardSaveManager::LivePath(kind.file));
    if (!text) return std::nullopt;
    const Json parsed = Json::parse(*text, nullptr, false);
    if (!parsed.is_object() || !parsed.contains(kind.member) || !parsed[kind.member].is_array() ||
        parsed[kind.member].empty())
        return std::nullopt;
    const std::string dumped = parsed[kind.member].dump();
    const bool first = dumped.find("m0") != std::string::npos;
    const bool second = dumped.find("m1") != std::string::npos;
    if (first == second) return std::nullopt;
    if (kind.type == DataType::Cards && parsed[kind.member].size() != 400) return std::nullopt;
    return first ? 0 : 1;
}

using BatchKillLoopTest = CatalogueTest;

TEST_F(BatchKillLoopTest, AKilledApplyNeverLeavesALiveFileTornOrMissing) {
    ApplyBatch(0);
    for (const Kind& kind : kKinds) ASSERT_EQ(Mark(kind), 0) << kind.file;
    std::mt19937 random(20261228);
    std::uniform_int_distribution<int> delay(0, 400000);
    int changed = 0;
    for (int round = 0; round < kRounds; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 1;; ++i) ApplyBatch(i % 2);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        for (const Kind& kind : kKinds)
            ASSERT_TRUE(Mark(kind).has_value())
                << "round " << round << ": " << kind.file << " torn or missing";
        // The next start finishes a batch the kill cut short: one generation is live, not two.
        GameDataManager::Instance().FinishInterruptedBatch();
        for (const Kind& kind : kKinds)
            ASSERT_EQ(Mark(kind), Mark(kKinds[0]))
                << "round " << round << ": " << kind.file << " of another batch";
        changed += Mark(kKinds[0]) == 1 ? 1 : 0;
    }
    // The kills landed while batches were being applied, not only before the first.
    EXPECT_GT(changed, 0);
}

}  // namespace
}  // namespace datatest
