/*
 * Keeps the list of filled uids and moves it to and from its JSON file. The ordered list is what
 * is saved and counted; the hash set answers lookups and matches the list only after ToHash.
 * Loading turns every failure into an empty progress, so a caller always gets a usable object,
 * while saving hands its status back.
 */
#include "paint/canvas/FillProgress.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/io/Io.h"
#include "paint/canvas/ArtRawData.h"

#include <nlohmann/json.hpp>

void FillProgress::ToHash() {
    hashRegions = std::unordered_set<int>(filledRegions.begin(), filledRegions.end());
}

// The coordinates are not stored. Repeats are not filtered here, and HasCompleted counts list
// entries, so callers must add each region once.
void FillProgress::AddStep(int uid, int /*x*/, int /*y*/) { filledRegions.push_back(uid); }

bool FillProgress::HasCompleted(const ArtRawData* data) const {
    if (!data) return false;
    return static_cast<int>(filledRegions.size()) >= data->TotalRegionCount();
}

std::set<int>& FillProgress::UnfilledUids(std::set<int>& uids) const {
    // Works from the set, so steps added since the last ToHash stay in the argument.
    for (const int uid : hashRegions) uids.erase(uid);
    return uids;
}

void FillProgress::ClearAll() {
    filledRegions.clear();
    hashRegions.clear();
}

std::string FillProgress::ToJson() const { return nlohmann::json{{"filledRegions", filledRegions}}.dump(); }

engine::Result<FillProgress> FillProgress::FromJson(std::string_view json) {
    const nlohmann::json root = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) return engine::Error("progress: not valid JSON");
    if (!root.is_object()) return engine::Error("progress: expected an object");
    FillProgress progress;
    const auto found = root.find("filledRegions");
    // A missing or null list is a valid, empty progress, not damage.
    if (found == root.end() || found->is_null()) return progress;
    if (!found->is_array()) return engine::Error("progress: \"filledRegions\" is not an array");
    std::unordered_set<int> seen;
    for (const nlohmann::json& item : *found) {
        if (!item.is_number_integer()) return engine::Error("progress: a region uid is not an integer");
        // Non-negative numbers are compared as unsigned: 18446744073709551615 read as signed would
        // turn into -1 and pass.
        if (item.is_number_unsigned()
                ? item.get<std::uint64_t>() > 0x7FFFFFFFu
                : (item.get<std::int64_t>() < INT32_MIN || item.get<std::int64_t>() > INT32_MAX)) {
            return engine::Error("progress: a region uid is out of range");
        }
        const int uid = item.get<int>();
        // The list [12, 5, 12] is kept as [12, 5]; the set only tells whether the uid is new.
        if (seen.insert(uid).second) progress.filledRegions.push_back(uid);
    }
    progress.ToHash();
    return progress;
}

FillProgress LoadOpProgress(const std::filesystem::path& path, bool* damaged) {
    // Set first, so that every return below leaves a definite answer.
    if (damaged) *damaged = false;
    if (!engine::io::IsFile(path)) return FillProgress{};
    const engine::Result<std::string> text = engine::io::ReadText(path);
    if (!text) {
        engine::Log::Warning("progress file {} cannot be read ({}); starting without filled regions",
                             path.string(), text.GetError().Message());
        // An unreadable file stays where it is and is not reported as damaged.
        return FillProgress{};
    }
    engine::Result<FillProgress> progress = FillProgress::FromJson(*text);
    if (!progress) {
        // Moved away because the next save to this path would replace it; the time in the name
        // keeps one damaged file from landing on another.
        const std::string aside =
            fmt::format("{}.corrupt-{}", path.string(), engine::WallClock::UtcNowMilliseconds());
        const engine::Status moved = engine::io::MoveFile(path, aside);
        engine::Log::Warning("progress file {} is damaged ({}); the picture starts over{}", path.string(),
                             progress.GetError().Message(), moved ? ", the file is kept as " + aside : "");
        if (damaged) *damaged = true;
        return FillProgress{};
    }
    return std::move(progress).Value();
}

engine::Status SaveOpProgress(const std::filesystem::path& path, const FillProgress& progress) {
    engine::Status written = engine::io::WriteText(path, progress.ToJson());
    engine::Log::Info("write file to path:{}", path.string());
    return written;
}

void DeleteOpProgress(const std::filesystem::path& path) {
    const engine::Status deleted = engine::io::DeleteFile(path);
    if (!deleted) engine::Log::Warning("cannot delete {}: {}", path.string(), deleted.GetError().Message());
}
