/*
 * Decides whether to show the new-build dialog by comparing the global configuration with the
 * running build's version code. Start launches a task that polls each frame until the login's data
 * is in, then passes the table to SetCurrentBuildVersion, which opens the page. CheckBuildVersion
 * is a separate path: it reads version data from a package into newBuildVersionObj and logs it,
 * without opening a dialog.
 */
#include "data/BuildVersionChecker.h"

#include "data/AssetProvider.h"

#include "ui/Dialogs.h"

#include "core/CatalogueSource.h"
#include "core/GameConfig.h"
#include "core/Login.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <string>

namespace {

// The whole text has to be one integer in int range: "12" gives 12, while "", "12a", " 12" and
// "+12" give none.
std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

constexpr std::uint64_t kMaxVersionBytes = 64 * 1024;

}  // namespace

void BuildVersionChecker::SetCurrentBuildVersion(const std::vector<GlobalConfigVo>& gcs) {
    if (gcs.empty()) return;
    // Entries may come in either order; if an id occurs twice, the last readable value wins.
    for (const GlobalConfigVo& entry : gcs) {
        const std::optional<int> id = ParseInt(entry.id);
        if (!id || (*id != kNewestVersionConfigId && *id != kMustUpdateConfigId)) continue;
        // The table comes from outside: an entry that is not a number is skipped.
        const std::optional<int> value = ParseInt(entry.var);
        if (!value) {
            engine::Log::Warning("global configuration {} = \"{}\" is not an integer; skipped", *id,
                                 entry.var);
            continue;
        }
        (*id == kNewestVersionConfigId ? newestVersionCode : mustUpdate) = *value;
    }
    // -1 counts as not set, so both values are needed. With build 118, a newest version of 119
    // opens the dialog and 118 does not; mustUpdate never decides this, it is only passed to the
    // page.
    if (newestVersionCode != -1 && mustUpdate != -1 &&
        newestVersionCode > GameConfig::CurrentBuildVersionCode)
        NotifyHasNewBuild(mustUpdate);
}

void BuildVersionChecker::NotifyHasNewBuild(int mustUpdateValue) {
    engine::Log::Info("NotifyHasNewBuild , must update :{}", mustUpdateValue);
    UIPage::ShowPage<UIVersionCheck>(mustUpdateValue);
}

void BuildVersionChecker::Start() {
    // The main menu, whose view carries the checker, is made on the login's event itself.
    const Login* login = Login::MainObject();
    // Covers an event raised before this subscription, which the handler would miss, leaving the
    // task waiting forever.
    m_dataLoaded = login && login->HasRaisedAllDataLoaded();
    Login::AllDataLoaded.Subscribe(this, [this] { m_dataLoaded = true; });
    StartTask(WaitForConfiguration());
}

// The handler captures this, so it must not outlive the component.
void BuildVersionChecker::OnDestroy() { Login::AllDataLoaded.Unsubscribe(this); }

engine::Task<> BuildVersionChecker::WaitForConfiguration() {
    // The start's data is in once the login raised AllDataLoaded (the splash then opens the main
    // menu, over which the dialog shows) and its flag is clear again.
    while (true) {
        // Looked up anew each frame, since the login object may change while the task is
        // suspended. No login counts as a clear flag, but m_dataLoaded is still required.
        const Login* login = Login::MainObject();
        if (m_dataLoaded && (!login || !login->isLoadUIEnd)) break;
        co_await engine::NextFrame();
    }
    SetCurrentBuildVersion(CatalogueSource::Get().GlobalConfig());
}

std::optional<BuildVersion> BuildVersionChecker::ParseBuildVersion(std::string_view text) {
    // With exceptions turned off, malformed text yields a discarded value, which is no object and
    // so ends in the same empty result.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    BuildVersion version;
    // A missing key, or a value such as "12" or 1.5 that is not a JSON integer, leaves the field
    // at its default.
    const auto read = [&json](const char* key, int& into) {
        if (const auto it = json.find(key); it != json.end() && it->is_number_integer())
            into = it->get<int>();
    };
    read("newestVersionCode", version.newestVersionCode);
    read("mustUpdate", version.mustUpdate);
    return version;
}

engine::Task<> BuildVersionChecker::CheckBuildVersion() {
    AssetProvider* provider = AssetProvider::Instance();
    if (!provider) co_return;
    engine::Task<engine::PackagePtr> loading = provider->GetBundleAsync("version");
    const engine::PackagePtr package = co_await std::move(loading);
    if (!package) co_return;
    // The first entry that can be read ends the search, even if its text does not parse;
    // newBuildVersionObj is then empty. If none can be read, it keeps its previous value.
    for (const std::string_view entry : {"version", "version.json", "version.txt"}) {
        auto bytes = package->ReadFile(entry, kMaxVersionBytes);
        if (!bytes) continue;
        const std::string text(bytes.Value().begin(), bytes.Value().end());
        newBuildVersionObj = ParseBuildVersion(text);
        if (newBuildVersionObj)
            engine::Log::Info("newestVersionCode:{}, CurrentBuildVersionCode:{}",
                              newBuildVersionObj->newestVersionCode, GameConfig::CurrentBuildVersionCode);
        break;
    }
    // The bytes were copied into a string and parsed, so nothing here needs the package any
    // longer.
    provider->ForceUnloadAll(package);
}
