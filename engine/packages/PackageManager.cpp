/*
 * Finds asset packages by name in a cache folder, a local folder or on a server, and checks them
 * against a manifest of sizes and SHA-256 digests. InitializeManifest runs first and fills
 * m_manifest; GetPackage then tries the loaded packages, the file on disk and last a download, and
 * records the result in m_loaded. m_verifiedLocal remembers which versions were hashed this run,
 * so GetPackage need not hash them twice. A package found through the manifest carries its own
 * copy of the entry, which ReadFile uses to check the zip again.
 */
#include "engine/packages/PackageManager.h"

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <charconv>

namespace engine {

namespace {

constexpr std::size_t kMaxNameLength = 64;
constexpr std::uint64_t kMaxManifestBytes = 4u << 20;
// The largest package taken: the manifest's size is checked while the body arrives.
constexpr std::uint64_t kMaxPackageBytes = std::uint64_t{512} << 20;

// Uppercase digits are refused because Sha256Hex writes lowercase and CheckAgainstManifest
// compares the two strings exactly.
bool IsHexDigest(std::string_view text) {
    return text.size() == 64 &&
           std::ranges::all_of(text, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Returns the same bytes that were hashed, so a caller that goes on with them does not depend on
// the file staying unchanged. CheckAgainstManifest compares the length once more, as the file can
// change between FileLength and ReadBytes.
Result<io::Bytes> ReadVerified(const std::filesystem::path& zip, const PackageManifestEntry& entry) {
    auto length = io::FileLength(zip);
    if (!length) return length.GetError();
    // The length first: a wrong one is refused without reading the file.
    if (*length != entry.size)
        return Error(fmt::format("{}: {} bytes, the manifest says {}", zip.string(), *length, entry.size));
    auto bytes = io::ReadBytes(zip);
    if (!bytes) return bytes.GetError();
    if (Status checked = CheckAgainstManifest(*bytes, entry); !checked) return checked.GetError();
    return bytes;
}

}  // namespace

// Neither a dot nor a slash passes, so a name is a single path component: "..", "a/b" and "Board"
// are refused, "board_2" is accepted.
bool IsValidPackageName(std::string_view name) {
    return !name.empty() && name.size() <= kMaxNameLength && std::ranges::all_of(name, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// Returns an empty string when the digest fails; that never equals the digest of an entry from
// Parse, which has 64 digits.
std::string Sha256Hex(std::span<const std::uint8_t> bytes) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1) return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: the byte 0xa7 becomes "a7".
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 15];
    }
    return hex;
}

// The size is compared first, so bytes of the wrong length are refused without the cost of hashing
// them.
Status CheckAgainstManifest(std::span<const std::uint8_t> bytes, const PackageManifestEntry& entry) {
    if (bytes.size() != entry.size)
        return Error(
            fmt::format("package {}: {} bytes, the manifest says {}", entry.name, bytes.size(), entry.size));
    if (Sha256Hex(bytes) != entry.sha256)
        return Error(fmt::format("package {}: the SHA-256 differs from the manifest's", entry.name));
    return {};
}

Result<PackageManifest> PackageManifest::Parse(std::string_view text) {
    auto parsed = io::ParseJson(text);
    if (!parsed) return parsed.GetError();
    // A root that is not an object gives end(), the same as a missing key, so the next line
    // handles both.
    const auto packages = parsed->is_object() ? parsed->find("packages") : parsed->end();
    if (packages == parsed->end() || !packages->is_array()) return Error("manifest: no \"packages\" list");
    PackageManifest manifest;
    // One broken entry costs that package only: the rest of the library stays playable.
    const auto skip = [](std::string_view why) { Log::Error("manifest: entry skipped: {}", why); };
    for (const auto& item : *packages) {
        PackageManifestEntry entry;
        // A missing key yields a null value, which fails the type test just as a wrong type does.
        // is_object() has to come first because value() throws on anything else. A negative size
        // fails here; a negative version is an integer and is caught below.
        if (!item.is_object() || !item.value("name", nlohmann::ordered_json()).is_string() ||
            !item.value("version", nlohmann::ordered_json()).is_number_integer() ||
            !item.value("size", nlohmann::ordered_json()).is_number_unsigned() ||
            !item.value("sha256", nlohmann::ordered_json()).is_string()) {
            skip("an entry lacks name, version, size or sha256");
            continue;
        }
        entry.name = item["name"].get<std::string>();
        entry.version = item["version"].get<std::int64_t>();
        entry.size = item["size"].get<std::uint64_t>();
        entry.sha256 = item["sha256"].get<std::string>();
        if (!IsValidPackageName(entry.name)) {
            skip("bad package name \"" + entry.name + "\"");
        } else if (entry.version <= 0) {
            skip("package " + entry.name + " has no positive version");
        } else if (!IsHexDigest(entry.sha256)) {
            skip("package " + entry.name + " has no SHA-256");
        } else if (manifest.Find(entry.name)) {
            // The first listing of a name wins, as only accepted entries are in m_entries for Find
            // to see.
            skip("package " + entry.name + " listed twice");
        } else {
            manifest.m_entries.push_back(std::move(entry));
        }
    }
    return manifest;
}

// The pointer leads into m_entries, so it holds only while this manifest is neither replaced nor
// destroyed.
const PackageManifestEntry* PackageManifest::Find(std::string_view name) const {
    for (const PackageManifestEntry& entry : m_entries)
        if (entry.name == name) return &entry;
    return nullptr;
}

// With a manifest entry to check against, the whole zip is read and hashed on each call and the
// archive is opened over those bytes in memory, so even a small entry costs a read of the full
// package. Without one, the archive is opened from its path.
Result<io::Bytes> AssetPackage::ReadFile(std::string_view entry, std::uint64_t maxBytes) const {
    if (!m_checkedAgainst) {
        auto archive = io::ZipArchive::Open(m_zip);
        if (!archive) return archive.GetError();
        return archive->Extract(entry, maxBytes);
    }
    auto bytes = ReadVerified(m_zip, *m_checkedAgainst);
    if (!bytes) return bytes.GetError();
    auto archive = io::ZipArchive::OpenBytes(std::make_shared<const io::Bytes>(std::move(*bytes)));
    if (!archive) return archive.GetError();
    return archive->Extract(entry, maxBytes);
}

PackageManager::PackageManager(Options options) : m_options(std::move(options)) {}

// A local folder takes precedence over the server. m_manifest is assigned only after a successful
// parse, so a failed call leaves it as it was.
Task<bool> PackageManager::InitializeManifest() {
    if (!m_localFolder.empty()) {
        auto text = io::ReadText(m_localFolder / "manifest.json");
        // A read error is wrapped as a manifest result, so the branch below reports read and parse
        // failures alike.
        auto manifest = text ? PackageManifest::Parse(*text) : Result<PackageManifest>(text.GetError());
        if (!manifest) {
            Log::Error("packages: the local manifest does not read: {}", manifest.GetError().Message());
            co_return false;
        }
        m_manifest = std::move(*manifest);
        co_return true;
    }
    if (!m_options.http || m_baseAddress.empty()) {
        Log::Error("packages: no server to read the manifest from");
        co_return false;
    }
    HttpRequest request;
    request.url = m_baseAddress + "manifest.json";
    request.maxBodyBytes = kMaxManifestBytes;
    Task<HttpResponse> fetch = m_options.http->Fetch(std::move(request));
    const HttpResponse response = co_await std::move(fetch);
    if (!response.IsSuccess()) {
        Log::Error("packages: manifest download failed: {}", response.error);
        co_return false;
    }
    auto manifest = PackageManifest::Parse(response.Text());
    if (!manifest) {
        Log::Error("packages: the server's manifest does not read: {}", manifest.GetError().Message());
        co_return false;
    }
    m_manifest = std::move(*manifest);
    co_return true;
}

// The name goes into the path unchanged, so the callers here test it with IsValidPackageName
// beforehand. "board" with version 12 gives <cache>/board/12.zip.
std::filesystem::path PackageManager::CachedPath(std::string_view name, std::int64_t version) const {
    return m_options.cacheFolder / std::string(name) / (std::to_string(version) + ".zip");
}

// Versions are compared as numbers, so 10.zip beats 9.zip. No folder, or no usable file in it,
// gives nothing.
std::optional<std::int64_t> PackageManager::NewestCachedVersion(std::string_view name) const {
    auto files = io::ListFiles(m_options.cacheFolder / std::string(name));
    if (!files) return std::nullopt;
    std::optional<std::int64_t> newest;
    for (const std::string& file : *files) {
        if (!file.ends_with(".zip")) continue;
        std::int64_t version = 0;
        const auto [end, error] = std::from_chars(file.data(), file.data() + file.size() - 4, version);
        // The whole stem must be a positive number: "12.zip" counts as 12, while "12a.zip", ".zip"
        // and a number too large for 64 bits are passed over.
        if (error != std::errc{} || end != file.data() + file.size() - 4 || version <= 0) continue;
        if (!newest || version > *newest) newest = version;
    }
    return newest;
}

// Looks only for the file's presence; its contents are checked when GetPackage opens it.
bool PackageManager::IsVersionCached(std::string_view name) const {
    if (!IsValidPackageName(name) || !m_manifest) return false;
    const PackageManifestEntry* entry = m_manifest->Find(name);
    if (!entry) return false;
    if (!m_localFolder.empty()) return io::IsFile(m_localFolder / (std::string(name) + ".zip"));
    return io::IsFile(CachedPath(name, entry->version));
}

bool PackageManager::IsDownloadCached(std::string_view name) const {
    if (!IsValidPackageName(name) || !m_manifest) return false;
    const PackageManifestEntry* entry = m_manifest->Find(name);
    return entry && io::IsFile(CachedPath(name, entry->version));
}

void PackageManager::RemoveCachedVersions(std::string_view name) {
    if (!IsValidPackageName(name)) return;
    if (Status removed = io::DeleteFolderTree(m_options.cacheFolder / std::string(name)); !removed)
        Log::Error("packages: cannot remove the cached versions of {}: {}", name,
                   removed.GetError().Message());
    // Forgotten so that a file that later appears under this name is hashed before use. An entry
    // in m_loaded is not touched here; Unload removes that.
    m_verifiedLocal.erase(std::string(name));
}

void PackageManager::Unload(const PackagePtr& package, bool withAssets) {
    if (!package) return;
    if (withAssets) package->m_assetsAlive = false;
    const auto found = m_loaded.find(package->Name());
    // Compared by pointer, so an old handle cannot drop a newer package loaded under the same
    // name.
    if (found != m_loaded.end() && found->second == package) m_loaded.erase(found);
}

// The entry is copied into the package, which can outlive the manifest. A null checkedAgainst
// leaves ReadFile without an entry to check.
PackagePtr PackageManager::Loaded(const std::string& name, std::int64_t version, std::filesystem::path zip,
                                  const PackageManifestEntry* checkedAgainst) {
    auto package = std::make_shared<AssetPackage>(name, version, std::move(zip));
    if (checkedAgainst) package->m_checkedAgainst = *checkedAgainst;
    m_loaded[name] = package;
    return package;
}

Task<PackagePtr> PackageManager::GetPackage(std::string name) {
    if (!IsValidPackageName(name)) {
        Log::Error("packages: refused package name \"{}\"", name);
        co_return nullptr;
    }
    // Comes before the manifest lookup, so a loaded package keeps being served until it is
    // unloaded.
    if (const auto loaded = m_loaded.find(name); loaded != m_loaded.end()) co_return loaded->second;

    const PackageManifestEntry* entry = m_manifest ? m_manifest->Find(name) : nullptr;
    if (!entry) {
        if (m_manifest) {
            Log::Warning("packages: {} is not in the manifest", name);
            co_return nullptr;
        }
        // No manifest this run (no server at start-up): what was downloaded and checked before serves.
        const std::optional<std::int64_t> newest = NewestCachedVersion(name);
        if (!newest) co_return nullptr;
        co_return Loaded(name, *newest, CachedPath(name, *newest));
    }

    const std::filesystem::path zip =
        m_localFolder.empty() ? CachedPath(name, entry->version) : m_localFolder / (name + ".zip");
    if (io::IsFile(zip)) {
        // Skips hashing the file again when this version already passed during this run; ReadFile
        // still checks the bytes it reads.
        const auto verified = m_verifiedLocal.find(name);
        if (verified != m_verifiedLocal.end() && verified->second == entry->version)
            co_return Loaded(name, entry->version, zip, entry);
        if (auto checked = ReadVerified(zip, *entry); !checked) {
            Log::Error("packages: {} discarded: {}", name, checked.GetError().Message());
            // A bad cached file is deleted and control falls through to the download. A bad file
            // in the local folder stays where it is and the request ends.
            if (m_localFolder.empty()) (void)io::DeleteFile(zip);
            if (!m_localFolder.empty()) co_return nullptr;
        } else {
            m_verifiedLocal[name] = entry->version;
            co_return Loaded(name, entry->version, zip, entry);
        }
    } else if (!m_localFolder.empty()) {
        Log::Warning("packages: {} is listed but not in {}", name, m_localFolder.string());
        co_return nullptr;
    }

    if (!m_options.http || m_baseAddress.empty()) co_return nullptr;
    // A copy, because the await below can let other code replace m_manifest, and entry would then
    // dangle.
    const PackageManifestEntry wanted = *entry;
    // ClearDownloadQueue raises the counter while the request waits. Started at 3 and resumed at
    // 4, the request returns none and writes nothing to the cache.
    const std::uint64_t generation = m_queueGeneration;
    HttpRequest request;
    request.url = m_baseAddress + name + ".zip";
    // A listed size above 512 MiB does not raise the limit.
    request.maxBodyBytes = std::min(wanted.size, kMaxPackageBytes);
    Task<HttpResponse> fetch = m_options.http->Fetch(std::move(request));
    const HttpResponse response = co_await std::move(fetch);
    if (generation != m_queueGeneration) co_return nullptr;
    if (!response.IsSuccess()) {
        Log::Error("packages: download of {} failed: {}", name, response.error);
        co_return nullptr;
    }
    if (Status checked = CheckAgainstManifest(response.body, wanted); !checked) {
        Log::Error("packages: download discarded: {}", checked.GetError().Message());
        co_return nullptr;
    }
    const std::filesystem::path target = CachedPath(name, wanted.version);
    if (Status folder = io::CreateFolders(target.parent_path()); !folder) {
        Log::Error("packages: {}", folder.GetError().Message());
        co_return nullptr;
    }
    // A durable replace: a kill leaves no half package under the version's name.
    if (Status written = io::WriteBytes(target, response.body); !written) {
        Log::Error("packages: cannot cache {}: {}", name, written.GetError().Message());
        co_return nullptr;
    }
    // Older versions are no use once the current one is in.
    if (auto files = io::ListFiles(target.parent_path())) {
        // Goes by file name, not by number, so a cached version higher than the manifest's is
        // deleted too.
        for (const std::string& file : *files)
            if (file != target.filename().string()) (void)io::DeleteFile(target.parent_path() / file);
    }
    // The body was hashed above, so a later GetPackage after Unload can skip that step.
    m_verifiedLocal[name] = wanted.version;
    co_return Loaded(name, wanted.version, target, &wanted);
}

}  // namespace engine
