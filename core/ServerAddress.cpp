#include "core/ServerAddress.h"

#include "engine/core/Log.h"

namespace {

constexpr std::string_view kPlainScheme = "http://";
constexpr std::string_view kSecureScheme = "https://";

std::string_view HostOf(std::string_view address) {
    const std::size_t end = address.find_first_of("/?#");
    return end == std::string_view::npos ? address : address.substr(0, end);
}

}  // namespace

bool IsLoopbackHost(std::string_view hostAndPort) {
    if (hostAndPort.starts_with("[::1]")) {
        const std::string_view rest = hostAndPort.substr(5);
        return rest.empty() || rest.front() == ':';
    }
    const std::size_t colon = hostAndPort.find(':');
    const std::string_view host = hostAndPort.substr(0, colon);
    if (host == "localhost") return true;
    if (!host.starts_with("127.")) return false;
    int dots = 0;
    for (const char c : host) {
        if (c == '.')
            ++dots;
        else if (c < '0' || c > '9')
            return false;
    }
    return dots == 3;
}

std::string SecureServerAddress(std::string_view settingKey, std::string_view address) {
    // Request paths are appended to the address, so "http://host:8080" means the folder "http://host:8080/".
    std::string folder(address);
    if (!folder.empty() && folder.back() != '/') folder += '/';
    if (!address.starts_with(kPlainScheme)) return folder;
    const std::string_view rest = std::string_view(folder).substr(kPlainScheme.size());
    if (IsLoopbackHost(HostOf(rest))) return folder;
    engine::Log::Warning("{}: plain HTTP is for loopback only; using HTTPS for {}", settingKey, HostOf(rest));
    return std::string(kSecureScheme) + std::string(rest);
}
