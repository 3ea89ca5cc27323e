#pragma once
// Asset packages: zips listed in a manifest ({"packages":[{"name","version","size","sha256"}]},
// docs/packages.md) on a resource server, downloaded on request and kept per version in a cache
// folder (<cache>/<name>/<version>.zip), or read in place from a local folder that stands in for
// the server. Every package is checked against its manifest entry (length and SHA-256) before it
// is used; a mismatch is discarded. Main thread only; downloads run in the HTTP client.

#include "engine/core/Result.h"
#include "engine/core/Task.h"
#include "engine/io/Io.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class HttpClient;

struct PackageManifestEntry {
    std::string name;
    std::int64_t version = 0;
    std::uint64_t size = 0;
    std::string sha256;  // 64 lowercase hex digits
};

class PackageManifest {
public:
    // Refuses a manifest without a package list; an entry that breaks the format (name, version,
    // size, digest) or repeats a name is logged and skipped, the others are kept.
    [[nodiscard]] static Result<PackageManifest> Parse(std::string_view text);
    [[nodiscard]] const PackageManifestEntry* Find(std::string_view name) const;
    [[nodiscard]] const std::vector<PackageManifestEntry>& Entries() const { return m_entries; }

private:
    std::vector<PackageManifestEntry> m_entries;
};

// Lowercase a-z, 0-9 and '_', 1 to 64 characters: a package name becomes a path.
[[nodiscard]] bool IsValidPackageName(std::string_view name);
// Lowercase hex.
[[nodiscard]] std::string Sha256Hex(std::span<const std::uint8_t> bytes);

// A loaded package: its files by entry name.
class AssetPackage {
public:
    AssetPackage(std::string name, std::int64_t version, std::filesystem::path zip)
        : m_name(std::move(name)), m_version(version), m_zip(std::move(zip)) {}
    [[nodiscard]] const std::string& Name() const { return m_name; }
    [[nodiscard]] std::int64_t Version() const { return m_version; }
    [[nodiscard]] const std::filesystem::path& ZipPath() const { return m_zip; }
    // One entry's bytes; safe on a worker thread (the zip is opened per call). A package checked
    // against its manifest entry is checked again at each read, on the very bytes it reads, so a
    // file replaced on disk after the first check is refused.
    [[nodiscard]] Result<io::Bytes> ReadFile(std::string_view entry, std::uint64_t maxBytes) const;
    // False once unloaded with its assets: handles to what was loaded from it read absent.
    [[nodiscard]] bool AssetsAlive() const { return m_assetsAlive; }

private:
    friend class PackageManager;
    std::string m_name;
    std::int64_t m_version;
    std::filesystem::path m_zip;
    std::optional<PackageManifestEntry> m_checkedAgainst;
    bool m_assetsAlive = true;
};
using PackagePtr = std::shared_ptr<AssetPackage>;

class PackageManager {
public:
    struct Options {
        std::filesystem::path cacheFolder;  // the versioned download cache
        HttpClient* http = nullptr;         // none: only a local folder can serve
    };
    explicit PackageManager(Options options);

    // The server's base address (ending in "/"): manifest.json and <name>.zip below it.
    void SetBaseAddress(std::string url) { m_baseAddress = std::move(url); }
    // A local folder in place of the server; packages are read where they lie, not copied.
    void SetLocalFolder(std::filesystem::path folder) { m_localFolder = std::move(folder); }

    // Reads the manifest from the server or the local folder; answers whether it could. Run once.
    [[nodiscard]] Task<bool> InitializeManifest();
    [[nodiscard]] bool HasManifest() const { return m_manifest.has_value(); }

    // The package, loaded: from the cache when its manifest version is there, else downloaded
    // (and checked) first. Without a manifest only the newest cached version serves. None when it
    // cannot be had.
    [[nodiscard]] Task<PackagePtr> GetPackage(std::string name);
    [[nodiscard]] bool IsVersionCached(std::string_view name) const;
    // A downloaded copy of the package's manifest version is in the cache; a local folder's
    // package is none, as clearing the cache cannot remove it.
    [[nodiscard]] bool IsDownloadCached(std::string_view name) const;
    // Deletes every cached version of the package (a local folder is never touched).
    void RemoveCachedVersions(std::string_view name);
    // Forgets the loaded package; withAssets also marks what was loaded from it as gone.
    void Unload(const PackagePtr& package, bool withAssets);
    // Requests not yet answered get none; the transfers are abandoned.
    void ClearDownloadQueue() { ++m_queueGeneration; }
    [[nodiscard]] std::filesystem::path CachedPath(std::string_view name, std::int64_t version) const;

private:
    [[nodiscard]] std::optional<std::int64_t> NewestCachedVersion(std::string_view name) const;
    [[nodiscard]] PackagePtr Loaded(const std::string& name, std::int64_t version, std::filesystem::path zip,
                                    const PackageManifestEntry* checkedAgainst = nullptr);

    Options m_options;
    std::string m_baseAddress;
    std::filesystem::path m_localFolder;
    std::optional<PackageManifest> m_manifest;
    std::map<std::string, PackagePtr, std::less<>> m_loaded;
    // Local packages already checked this run, by name and version.
    std::map<std::string, std::int64_t, std::less<>> m_verifiedLocal;
    std::uint64_t m_queueGeneration = 0;
};

// Whether bytes match a manifest entry; the error names what differs.
[[nodiscard]] Status CheckAgainstManifest(std::span<const std::uint8_t> bytes,
                                          const PackageManifestEntry& entry);

}  // namespace engine
