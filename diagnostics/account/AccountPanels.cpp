/*
 * Turns the account library's answers into redacted text and counts the panels that hold the
 * library. Both redactors parse the data and fall back to its byte count when it has another
 * shape; the callback lines are built on them. TakeAccountLibrary and ReleaseAccountLibrary share
 * one counter and must be called in pairs.
 */
#include "diagnostics/account/AccountPanels.h"

#include "data/account/OfflineAccountManager.h"

#include "engine/core/ProcessState.h"
#include "engine/io/Io.h"
#include "platform/common/Common.h"

#include <fmt/format.h>

namespace diagnostics {
namespace {

int g_panels = 0;
// A count left from before a process reset would make the next first panel look like a second one,
// and the offline account would go on hearing events.
[[maybe_unused]] const bool kResetRegistered =
    engine::RegisterProcessReset(engine::ResetStage::Values, [] { g_panels = 0; });

std::string BySize(std::string_view data) {
    return data.empty() ? std::string("(empty)") : fmt::format("({} bytes)", data.size());
}

}  // namespace

std::string RedactedLoginData(std::string_view data) {
    auto json = engine::io::ParseJson(data);
    // The raw text is not echoed on a mismatch, since it could still contain a token.
    if (!json || !json->is_object() || !json->contains("userId") || !(*json)["userId"].is_string())
        return BySize(data);
    const std::string sceneId = json->contains("sceneId") && (*json)["sceneId"].is_string()
                                    ? (*json)["sceneId"].get<std::string>()
                                    : "";
    return fmt::format("userId {} sceneId {} token hidden",
                       platform::MaskId((*json)["userId"].get<std::string>()), sceneId);
}

std::string RedactedGameData(std::string_view data) {
    auto json = engine::io::ParseJson(data);
    if (!json || !json->is_object()) return BySize(data);
    std::string names;
    for (const auto& [name, value] : json->items()) {
        if (!names.empty()) names += ", ";
        // For example {"1":400,"2":400} gives "17 bytes, members: 1, 2", and {} gives "2 bytes,
        // members: none".
        names += name;
    }
    return fmt::format("{} bytes, members: {}", data.size(), names.empty() ? "none" : names);
}

std::string GameDataCallbackLine(const GameDataResponse& response) {
    return fmt::format("GameData Callback : {} {} {}", response.code, RedactedGameData(response.data),
                       response.message);
}

std::string LoginCallbackLine(const GameDataResponse& response) {
    return fmt::format("LoginData Callback : {} {} {}", response.code, RedactedLoginData(response.data),
                       response.message);
}

void TakeAccountLibrary() {
    if (g_panels++ > 0) return;
    if (OfflineAccountManager* account = OfflineAccountManager::Instance()) account->HearLibraryEvents(false);
}

void ReleaseAccountLibrary() {
    // The zero test comes first, so an extra release cannot take the count below 0. With two
    // panels the count goes 2 to 1 and returns, then 1 to 0 and hands the events back.
    if (g_panels == 0 || --g_panels > 0) return;
    if (OfflineAccountManager* account = OfflineAccountManager::Instance()) account->HearLibraryEvents(true);
}

}  // namespace diagnostics
