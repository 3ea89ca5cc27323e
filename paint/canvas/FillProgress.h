#pragma once
// The filled regions of one picture in fill order, and its progress file "<id>.op".

#include "engine/core/Result.h"

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

class ArtRawData;

class FillProgress {
public:
    // What the progress file holds: uids in the order they were filled.
    std::vector<int> filledRegions;

    // Rebuilds the lookup set from the list; the set is a snapshot and AddStep leaves it alone.
    void ToHash();
    [[nodiscard]] bool isValid() const { return true; }
    [[nodiscard]] bool HasFilledRegion(int uid) const { return hashRegions.contains(uid); }
    void AddStep(int uid, int x, int y);
    [[nodiscard]] bool HasCompleted(const ArtRawData* data) const;
    // Removes the uids of the lookup set from the argument and returns it.
    std::set<int>& UnfilledUids(std::set<int>& uids) const;
    void ClearAll();

    // Compact JSON, {"filledRegions":[12,5,7]}.
    [[nodiscard]] std::string ToJson() const;
    // A repeated uid is kept at its first place only, so a file can never count a region twice.
    [[nodiscard]] static engine::Result<FillProgress> FromJson(std::string_view json);

private:
    std::unordered_set<int> hashRegions;
};

// The file of a picture's progress is FileHelper::OpDataPathForCard(id), which refuses unsafe ids.
// A missing file gives an empty progress; so does one that is not a valid progress, which is
// logged, set aside ("<name>.corrupt-<ms>", kept for a look) and reported through damaged, so the
// picture can say that it starts over. The lookup set is rebuilt.
[[nodiscard]] FillProgress LoadOpProgress(const std::filesystem::path& path, bool* damaged = nullptr);
// Replaces the whole file in one step: a crash leaves the old file or the new one, never a torn one.
[[nodiscard]] engine::Status SaveOpProgress(const std::filesystem::path& path, const FillProgress& progress);
void DeleteOpProgress(const std::filesystem::path& path);
