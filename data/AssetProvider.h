#pragma once
// The one component through which the game reaches the asset-package manager: it makes and
// configures the manager at start, initialises the package manifest once, and forwards every
// package request and release. The packages come from the resource server
// (HttpUrlConfig::GetBaseURI() + "Android/"), or, with UseSimulatedPath, from a local folder: by
// default the built-in pictures, so the game runs offline with no server.

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "engine/packages/PackageManager.h"

#include <functional>
#include <memory>
#include <string>

class AssetProvider final : public engine::Component {
public:
    // The running provider, or null.
    [[nodiscard]] static AssetProvider* Instance();

    void Awake() override;
    void Start() override { InitABM(); }
    void OnDestroy() override;

    // The settings' values, read at start; a test may set them before.
    std::string EditorABPath;
    bool UseSimulatedPath = false;

    // True once the manifest initialisation finished successfully; set once, at its end.
    bool InitSuccess = false;
    // The initialisation has finished, either way. The login sequence waits on this rather than on
    // InitSuccess: without a manifest the game goes on with its cached packages.
    bool InitFinished = false;

    void InitABM();
    // None when the package cannot be had; before start, none as well.
    [[nodiscard]] engine::Task<engine::PackagePtr> GetBundleAsync(std::string bundleName);
    // onComplete is called once, on the main thread, with the package or none.
    void GetBundle(std::string bundleName, std::function<void(engine::PackagePtr)> onComplete);
    [[nodiscard]] bool IsVersionCached(std::string_view bundleName) const;
    // A download of the package is cached (the shipped pictures' folder holds none).
    [[nodiscard]] bool IsDownloadCached(std::string_view bundleName) const;
    void RemoveCachedVersions(std::string_view bundleName);
    void UnloadBundle(const engine::PackagePtr& bundle);
    void ForceUnloadAll(const engine::PackagePtr& bundle);
    void ClearDownloadQueue();

    // The download cache, "<persistent>/AssetPackages".
    [[nodiscard]] static std::filesystem::path CacheFolder();
    // The local folder used when UseSimulatedPath is set and EditorABPath is empty.
    [[nodiscard]] static std::filesystem::path BuiltInPackages();

private:
    engine::Task<> InitABAsync();
    std::unique_ptr<engine::PackageManager> m_abm;
};
