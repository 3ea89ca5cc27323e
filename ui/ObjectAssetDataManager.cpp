/*
 * Keeps downloaded data files current in a cache folder. UpdateCache compares a listed set of
 * entries with the saved one and calls UpdateAssetData for files that are missing or older; there
 * a coroutine waits for the transfer, checks and writes the file, and reports 0 or -1. The
 * language table has extra rules: it must parse before it is written, its success raises an event,
 * and its failure falls back to the table in use. Entries registered along the way are what
 * GetObjectAssetPath later turns into file paths.
 */
#include "ui/ObjectAssetDataManager.h"

#include "ui/LanguageTable.h"
#include "ui/LocalLanguageManager.h"

#include "core/ServiceLookup.h"

#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/io/Io.h"
#include "engine/net/HttpClient.h"

#include <charconv>

namespace {

constexpr std::chrono::seconds kDownloadTimeout{60};

// The whole text has to be a number: "12a", " 12", an empty text and a value too large for long
// long all give nothing, while "-3" is accepted.
std::optional<long long> Decimal(std::string_view text) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A missing or null field reads as an empty text, not as an error. With numberToo the integer 12
// becomes "12"; a fraction or a boolean is still refused.
engine::Result<std::string> Text(const engine::Json& json, const char* name, bool numberToo = false) {
    const auto it = json.find(name);
    if (it == json.end() || it->is_null()) return std::string();
    if (it->is_string()) return it->get<std::string>();
    if (numberToo && it->is_number_integer()) return std::to_string(it->get<long long>());
    return engine::Error(fmt::format("object asset: \"{}\" is not a text", name));
}

void ResetLanguage() {
    if (LocalLanguageManager* language = LocalLanguageManager::Instance()) language->ResetModel();
}

}  // namespace

std::optional<std::filesystem::path> ObjectAssetV0::LocalCachePath() const {
    const std::filesystem::path folder = engine::Folders::Persistent() / "Cache";
    auto child = engine::io::ChildPath(folder, id + "." + type);
    // An empty id would leave a bare name such as ".dat", so it is refused together with the names
    // that ChildPath turns down.
    if (!child || id.empty()) {
        engine::Log::Error("[ObjectAsset] refused cache name \"{}.{}\"", id, type);
        return std::nullopt;
    }
    // Asking for the path also creates the folder, so the later write can count on it.
    if (!engine::io::IsFolder(folder)) {
        if (engine::Status made = engine::io::CreateFolders(folder); !made) {
            engine::Log::Error("[ObjectAsset] {}", made.GetError().Message());
            return std::nullopt;
        }
    }
    return child.Value();
}

std::filesystem::path ObjectAssetV0::LocalPath() {
    return engine::Folders::Persistent() / "ObjectAsset.data";
}

engine::Result<ObjectAssetV0> ObjectAssetV0::FromJson(const engine::Json& json) {
    if (!json.is_object()) return engine::Error("object asset: not an object");
    ObjectAssetV0 asset;
    // All five fields are converted first; the loop below then returns the first error in this
    // order, so no half-filled asset gets out.
    std::pair<std::string*, engine::Result<std::string>> fields[] = {
        {&asset.id, Text(json, "id")},
        {&asset.type, Text(json, "type")},
        {&asset.path, Text(json, "path")},
        {&asset.version, Text(json, "version", true)},
        {&asset.loadTime, Text(json, "loadTime", true)},
    };
    for (auto& [target, value] : fields) {
        if (!value) return value.GetError();
        *target = std::move(value).Value();
    }
    return asset;
}

ObjectAssetSources& ObjectAssetSources::Get() {
    return ServiceOrStandIn<ObjectAssetSources, NoObjectAssetSources>();
}

ObjectAssetDataManager* ObjectAssetDataManager::Instance() {
    return engine::FindService<ObjectAssetDataManager>();
}

void ObjectAssetDataManager::AddToCacheDict(const ObjectAssetV0& objAsset) {
    // The first entry for an id stays: adding the same id again leaves the stored type and path as
    // they are.
    m_dict.try_emplace(objAsset.id, objAsset);
}

// An unknown id and a refused cache name both give no path. A returned path does not mean that the
// file is there.
std::optional<std::filesystem::path> ObjectAssetDataManager::GetObjectAssetPath(std::string_view id) const {
    engine::Log::Info("targetBuildNum =   {}", targetBuildNum);
    const auto it = m_dict.find(id);
    if (it == m_dict.end()) return std::nullopt;
    return it->second.LocalCachePath();
}

void ObjectAssetDataManager::UpdateCache(const std::vector<ObjectAssetV0>& list, int /*loadTime*/) {
    engine::Log::Info("targetBuildNum = {}", targetBuildNum);
    if (targetBuildNum <= 201) m_curLanguageId = kLanguageId;
    ObjectAssetSources& sources = ObjectAssetSources::Get();
    const std::vector<ObjectAssetV0> saved = sources.SavedList();
    // True once a language download is asked for. Its callback then settles the language state, by
    // the event on success or by the fallback on failure, and the end of this function leaves the
    // mark alone.
    bool languageDownloading = false;
    for (const ObjectAssetV0& listed : list) {
        AddToCacheDict(listed);
        const auto same =
            std::find_if(saved.begin(), saved.end(), [&](const auto& s) { return s.id == listed.id; });
        // An entry absent from the saved list is registered above but not downloaded.
        if (same == saved.end()) continue;
        const auto cachePath = listed.LocalCachePath();
        if (!cachePath) continue;
        const std::string url = sources.BaseUri() + listed.path;
        const bool isLanguage = listed.id == m_curLanguageId;
        // Everything is captured by value because the callback can run long after this loop has
        // ended. The two texts are kept as bare pointers, so callers have to pass string literals.
        const auto handler = [this, url, isLanguage](const char* okText, const char* failText) {
            return [this, url, isLanguage, okText, failText](int code) {
                if (code != 0) {
                    engine::Log::Error("url:{}{}", url, failText);
                    // The game goes on with the old cached file or the built-in table.
                    if (isLanguage) LanguageFallsBack();
                    return;
                }
                engine::Log::Info("url:{}{}", url, okText);
                if (isLanguage) loadDataSuccessfulEvent.Raise();
            };
        };
        // A missing file is fetched without a look at the versions, so even an unreadable version
        // does not hold it back.
        if (!engine::io::IsFile(*cachePath)) {
            engine::Log::Info("本地没有{},正在从CDN服务器下载数据", listed.path);
            languageDownloading = languageDownloading || isLanguage;
            UpdateAssetData(url, *cachePath, listed.id, handler("下载成功!", "下载失败!"));
            continue;
        }
        // Versions are compared as numbers, since as texts "9" would sort after "10".
        const auto savedVersion = Decimal(same->version);
        const auto listedVersion = Decimal(listed.version);
        if (!savedVersion || !listedVersion) {
            // One bad version skips its entry; the others still update.
            engine::Log::Error("[ObjectAsset] {}: version \"{}\" or \"{}\" is not a decimal integer",
                               listed.id, same->version, listed.version);
            continue;
        }
        // A saved version newer than the listed one counts as current too: saved 7 against listed
        // 5 downloads nothing.
        if (*savedVersion >= *listedVersion) {
            engine::Log::Info("本地verion{},服务器version{}相等，无需更新", same->version, listed.version);
            ResetLanguage();
            continue;
        }
        languageDownloading = languageDownloading || isLanguage;
        UpdateAssetData(url, *cachePath, listed.id, handler("down load success!", "down load fail!"));
        engine::Log::Info("本地已缓存{}数据，本地version：{}服务器version：{},正在从CDN服务器下载数据",
                          listed.path, same->version, listed.version);
    }
    // With no language download asked for, no callback will set the mark, so it is set here. An
    // empty list ends here as well.
    if (!languageDownloading) sources.SetLanguageLoaded();
}

// The language is marked as loaded although its download failed, so that the start does not depend
// on the network; the model is then reset if there is one.
void ObjectAssetDataManager::LanguageFallsBack() {
    ObjectAssetSources::Get().SetLanguageLoaded();
    ResetLanguage();
}

// With no client, or with the manager detached, action gets -1 before this function returns.
// Otherwise the result comes from the task once the transfer has ended, so callers must cope with
// both orders.
void ObjectAssetDataManager::UpdateAssetData(std::string url, std::filesystem::path localCachePath,
                                             std::string assetId, std::function<void(int)> action) {
    engine::HttpClient* client = engine::FindService<engine::HttpClient>();
    if (!client || !IsAttached()) {
        engine::Log::Error("[ObjectAsset] no HTTP client for {}", url);
        if (action) action(-1);
        return;
    }
    engine::HttpRequest request;
    request.url = url;
    request.timeout = kDownloadTimeout;
    engine::HttpHandle handle = client->Send(std::move(request));
    ++m_running;
    // The lambda captures nothing and takes its data as parameters, which are kept in the
    // coroutine's own frame. Captures would live in the closure object, which is gone once this
    // function returns while the task is still waiting.
    auto run = [](ObjectAssetDataManager* self, engine::HttpHandle transfer, std::string from,
                  std::filesystem::path to, std::string id, std::function<void(int)> done) -> engine::Task<> {
        while (!transfer.IsDone()) co_await engine::NextFrame();
        const engine::HttpResponse& response = transfer.Response();
        // Starts as a failure; only a complete write whose length matches the body turns it into
        // 0.
        int code = -1;
        if (!response.IsSuccess()) {
            engine::Log::Error("[ObjectAsset] {}",
                               response.error.empty() ? "download failed" : response.error);
            engine::Log::Error("[ObjectAsset] url = {}", from);
        } else if (id == ObjectAssetDataManager::kLanguageId &&
                   !LocalModels::ReadLanguageTable(response.body).status) {
            // A table that does not read cleanly never replaces the one in use.
            engine::Log::Error("[ObjectAsset] {} is not a whole language table ({} bytes)", from,
                               response.body.size());
        } else if (engine::Status written = engine::io::WriteBytes(to, response.body); !written) {
            engine::Log::Error("[ObjectAsset] {}", written.GetError().Message());
        } else {
            engine::Log::Info("成功加载并缓存文件： url = {} , size = {}", from, response.body.size());
            // The write is durable and whole; the read-back checks it landed at full size.
            const auto length = engine::io::FileLength(to);
            code = length && length.Value() == response.body.size() ? 0 : -1;
        }
        // Counted down before the callback, so a callback that reads RunningDownloads no longer
        // finds its own transfer in it.
        --self->m_running;
        if (done) done(code);
    };
    engine::Task<> task = run(this, std::move(handle), std::move(url), std::move(localCachePath),
                              std::move(assetId), std::move(action));
    (void)StartTask(std::move(task));
}
