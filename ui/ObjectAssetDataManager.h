#pragma once
// Object assets: data files published on the resource server with an id, a file type, a path and a
// version. The registry compares each listed entry with the locally saved list, downloads a file
// into "<persistent>/Cache" when it is missing or older, and reports when the language table
// ("languageBytes133") is ready. The language reader asks it for the cached file's path.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Result.h"
#include "engine/resources/TypeRegistry.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct ObjectAssetV0 {
    std::string id;
    std::string type;     // the cached file's extension
    std::string path;     // below the resource base address
    std::string version;  // a decimal integer
    std::string loadTime;

    // "<persistent>/Cache/<id>.<type>", the folder made on first use; none when the id or the type
    // would name anything but a plain file in that folder.
    [[nodiscard]] std::optional<std::filesystem::path> LocalCachePath() const;
    // "<persistent>/ObjectAsset.data"
    [[nodiscard]] static std::filesystem::path LocalPath();

    // By field name; a version may also be a JSON integer.
    [[nodiscard]] static engine::Result<ObjectAssetV0> FromJson(const engine::Json& json);
};

// What the registry needs of the data folder: the saved list (or the built-in table when none is
// saved), the resource base address, and the server data hub's language mark.
// answered by data/: ObjectAssetSources
class ObjectAssetSources {
public:
    virtual ~ObjectAssetSources() = default;
    [[nodiscard]] virtual std::vector<ObjectAssetV0> SavedList() = 0;
    [[nodiscard]] virtual std::string BaseUri() = 0;
    virtual void SetLanguageLoaded() = 0;
    [[nodiscard]] static ObjectAssetSources& Get();
};

// Nothing saved, no server: nothing is ever downloaded.
class NoObjectAssetSources final : public ObjectAssetSources {
public:
    [[nodiscard]] std::vector<ObjectAssetV0> SavedList() override { return {}; }
    [[nodiscard]] std::string BaseUri() override { return {}; }
    void SetLanguageLoaded() override {}
};

class ObjectAssetDataManager final : public engine::Component {
public:
    static constexpr int targetBuildNum = 156;
    static constexpr std::string_view kLanguageId = "languageBytes133";

    // The running manager, or null.
    [[nodiscard]] static ObjectAssetDataManager* Instance();

    engine::Event<> updateObjectAssetEndEvent;
    // The language table download succeeded.
    engine::Event<> loadDataSuccessfulEvent;

    void AddToCacheDict(const ObjectAssetV0& objAsset);
    [[nodiscard]] std::optional<std::filesystem::path> GetObjectAssetPath(std::string_view id) const;
    void UpdateCache(const std::vector<ObjectAssetV0>& list, int loadTime);
    // Downloads url into localCachePath as a task on the manager; action gets 0 or -1.
    void UpdateAssetData(std::string url, std::filesystem::path localCachePath, std::string assetId,
                         std::function<void(int)> action);
    void InitTargetBuildNum() {}

    [[nodiscard]] const std::map<std::string, ObjectAssetV0, std::less<>>& objectCacheDict() const {
        return m_dict;
    }
    [[nodiscard]] const std::string& curLanguageId() const { return m_curLanguageId; }
    // Downloads still running.
    [[nodiscard]] int RunningDownloads() const { return m_running; }

private:
    void LanguageFallsBack();
    std::map<std::string, ObjectAssetV0, std::less<>> m_dict;
    std::string m_curLanguageId{kLanguageId};
    int m_running = 0;
};
