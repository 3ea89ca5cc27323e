#pragma once
// What a game run reported saved (the JSON lines of its logs folder) against what its data folder
// holds, for the kill tests.

#include "tests/support/KillLanes.h"

#include "engine/prefs/PreferenceStore.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace test_support {

// The lines of a report file of the data folder's logs, as written (a kill may cut the last short).
inline std::vector<std::string> ReportLines(const std::filesystem::path& data, const char* log) {
    std::vector<std::string> lines;
    std::ifstream file(data / "platform-logs" / log);
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

// A comma-separated id list of the store.
inline std::vector<std::string> StoredList(const engine::PreferenceStore& store, const std::string& key) {
    std::vector<std::string> ids;
    std::stringstream list(store.GetString(key));
    for (std::string id; std::getline(list, id, ',');) ids.push_back(id);
    return ids;
}

// Every completion reported saved (completions.jsonl) is in the account's stored completion
// lists; counted as "completions".
inline void CheckReportedCompletions(const std::filesystem::path& data, const engine::PreferenceStore& store,
                                     LaneTally& tally) {
    std::size_t completions = 0;
    for (const std::string& line : ReportLines(data, "completions.jsonl")) {
        const auto report = nlohmann::json::parse(line, nullptr, false);
        if (report.is_discarded()) continue;  // a line the kill cut short reports nothing
        ++completions;
        const std::string picture = report["completed"];
        for (const char* list : {"CompletedPictureID", "CompletedHistory"}) {
            const std::vector<std::string> stored = StoredList(store, list);
            if (std::ranges::find(stored, picture) == stored.end())
                tally.problems.push_back("lost the completion of " + picture + " from " + list);
        }
    }
    tally.counts["completions"] = completions;
}

}  // namespace test_support
