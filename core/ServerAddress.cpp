#include "core/ServerAddress.h"

#include "engine/core/Log.h"
#include "engine/net/Url.h"

std::string SecureServerAddress(std::string_view settingKey, std::string_view address) {
    if (address.empty()) return {};
    const std::optional<engine::net::UrlParts> parts = engine::net::ParseUrl(address);
    if (!parts) {
        engine::Log::Warning("{}: not a server address; no server is used", settingKey);
        return {};
    }
    // Request paths are appended to the address, so "http://host:8080" means the folder "http://host:8080/".
    std::string folder(address);
    if (folder.back() != '/') folder += '/';
    if (parts->scheme != "http" || engine::net::IsLoopbackHost(parts->host)) return folder;
    engine::Log::Warning("{}: plain HTTP is for loopback only; using HTTPS for {}", settingKey, parts->host);
    return engine::net::WithScheme(folder, "https").value_or(std::string());
}
