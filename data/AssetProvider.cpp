/*
 * Builds one package manager and passes the game's package calls on to it. Awake registers the
 * component in a static handle and copies the settings into its fields; InitABM reads those
 * fields, so Awake has to come first, and InitABAsync then loads the manifest and sets the two
 * result flags. While no manager exists, before InitABM or after OnDestroy, the forwarding calls
 * do nothing or answer false or null.
 */
#include "data/AssetProvider.h"

#include "data/HttpUrlConfig.h"
#include "data/StaticResourceManager.h"

#include "core/PathConstant.h"

#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Setting.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/net/HttpClient.h"

namespace {

const engine::Setting<bool> kUseSimulatedPath{
    "packages.useSimulatedPath", true,
    "read asset packages from a local folder instead of the resource server (the game's offline default)"};
const engine::Setting<std::string> kSimulatedPath{
    "packages.simulatedPath", "", "the local package folder; empty: the built-in pictures (assets/pictures)"};

engine::Handle<AssetProvider> g_instance;
// Drops the handle on a process reset, so Instance cannot return a provider from before it.
const bool g_reset = engine::RegisterProcessReset(engine::ResetStage::Objects, [] { g_instance.Reset(); });

}  // namespace

AssetProvider* AssetProvider::Instance() {
    (void)g_reset;
    return g_instance.Get();
}

std::filesystem::path AssetProvider::CacheFolder() {
    return std::filesystem::path(PathConstant::PersistentDataPath()) / "AssetPackages";
}

std::filesystem::path AssetProvider::BuiltInPackages() { return engine::Folders::Assets() / "pictures"; }

void AssetProvider::Awake() {
    g_instance = engine::Handle<AssetProvider>(this);
    // Awake overwrites both fields, so a value assigned earlier is lost; one assigned between
    // Awake and Start counts, because InitABM reads the fields and not the settings.
    UseSimulatedPath = kUseSimulatedPath.Get();
    EditorABPath = kSimulatedPath.Get();
    if (engine::World* world = GetWorld(); world && GetObject()) world->DontDestroyOnLoad(*GetObject());
}

void AssetProvider::OnDestroy() {
    m_abm.reset();
    // Only the registered provider clears the handle; if another one's Awake has replaced it, that
    // registration stays.
    if (g_instance.Get() == this) g_instance.Reset();
}

void AssetProvider::InitABM() {
    // A repeated call keeps the existing manager, and the manifest is not requested again.
    if (m_abm) return;
    m_abm = std::make_unique<engine::PackageManager>(engine::PackageManager::Options{
        .cacheFolder = CacheFolder(), .http = engine::FindService<engine::HttpClient>()});
    if (UseSimulatedPath) {
        m_abm->SetLocalFolder(EditorABPath.empty() ? BuiltInPackages() : std::filesystem::path(EditorABPath));
    } else {
        std::string base = HttpUrlConfig::GetBaseURI();
        // Bases "res" and "res/" both give "res/" before the platform folder; an empty base gets
        // no slash.
        if (!base.empty() && base.back() != '/') base += '/';
        m_abm->SetBaseAddress(base + std::string(HttpUrlConfig::PlatformFolder) + "/");
    }
    StartTask(InitABAsync());
}

engine::Task<> AssetProvider::InitABAsync() {
    engine::Task<bool> init = m_abm->InitializeManifest();
    const bool success = co_await std::move(init);
    // Set before InitFinished, so whoever sees InitFinished true reads the final result here.
    InitSuccess = success;
    InitFinished = true;
    if (!success) engine::Log::Error("[AssetProvider] the package manifest could not be initialised");
    // Runs after a failed initialisation too.
    StaticResourceManager::RequestLocalPushData();
}

engine::Task<engine::PackagePtr> AssetProvider::GetBundleAsync(std::string bundleName) {
    if (!m_abm) co_return nullptr;
    engine::Task<engine::PackagePtr> request = m_abm->GetPackage(std::move(bundleName));
    co_return co_await std::move(request);
}

void AssetProvider::GetBundle(std::string bundleName, std::function<void(engine::PackagePtr)> onComplete) {
    // The lambda captures nothing: a coroutine's parameters are kept in its frame, while captures
    // would die with the closure when GetBundle returns, before the package arrives.
    auto run = [](AssetProvider* self, std::string name,
                  std::function<void(engine::PackagePtr)> done) -> engine::Task<> {
        engine::Task<engine::PackagePtr> request = self->GetBundleAsync(std::move(name));
        engine::PackagePtr package = co_await std::move(request);
        if (done) done(std::move(package));
    };
    StartTask(run(this, std::move(bundleName), std::move(onComplete)));
}

bool AssetProvider::IsVersionCached(std::string_view bundleName) const {
    return m_abm && m_abm->IsVersionCached(bundleName);
}

bool AssetProvider::IsDownloadCached(std::string_view bundleName) const {
    return m_abm && m_abm->IsDownloadCached(bundleName);
}

void AssetProvider::RemoveCachedVersions(std::string_view bundleName) {
    if (m_abm) m_abm->RemoveCachedVersions(bundleName);
}

void AssetProvider::UnloadBundle(const engine::PackagePtr& bundle) {
    if (m_abm) m_abm->Unload(bundle, false);
}

void AssetProvider::ForceUnloadAll(const engine::PackagePtr& bundle) {
    if (m_abm) m_abm->Unload(bundle, true);
}

void AssetProvider::ClearDownloadQueue() {
    if (m_abm) m_abm->ClearDownloadQueue();
}
