#pragma once
// The one reading of a URL's scheme, host and port, through libcurl's URL parser, for every
// decision that depends on them (plain HTTP only to loopback, redirects only to the same origin).
// Header-only, so the native account library, which links nothing of the engine, decides alike.

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>

namespace engine::net {

struct UrlParts {
    std::string scheme;  // lower case
    std::string host;    // lower case; an IPv6 address in brackets ("[::1]")
    std::string port;    // as written or the scheme's default
    std::string path;    // "/" at least
    std::string url;     // the whole URL as the parser writes it back
};

namespace detail {
inline std::string UrlPart(CURLU* url, CURLUPart part, unsigned int flags = 0) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, flags) != CURLUE_OK || !text) return {};
    std::string result(text);
    curl_free(text);
    return result;
}
inline std::string Lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}
inline std::optional<UrlParts> PartsOf(CURLU* url) {
    UrlParts parts;
    parts.scheme = Lowered(UrlPart(url, CURLUPART_SCHEME));
    parts.host = Lowered(UrlPart(url, CURLUPART_HOST));
    parts.port = UrlPart(url, CURLUPART_PORT, CURLU_DEFAULT_PORT);
    parts.path = UrlPart(url, CURLUPART_PATH);
    parts.url = UrlPart(url, CURLUPART_URL);
    if (parts.scheme.empty() || parts.host.empty()) return std::nullopt;
    return parts;
}
}  // namespace detail

// An absolute URL with a host, or nothing. relativeTo, when given, resolves a relative reference
// (a redirect's Location) against it.
[[nodiscard]] inline std::optional<UrlParts> ParseUrl(std::string_view text,
                                                      std::string_view relativeTo = {}) {
    if (text.find('\0') != std::string_view::npos) return std::nullopt;
    CURLU* url = curl_url();
    if (!url) return std::nullopt;
    bool ok = true;
    if (!relativeTo.empty())
        ok = curl_url_set(url, CURLUPART_URL, std::string(relativeTo).c_str(), CURLU_NON_SUPPORT_SCHEME) ==
             CURLUE_OK;
    ok = ok &&
         curl_url_set(url, CURLUPART_URL, std::string(text).c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK;
    std::optional<UrlParts> parts = ok ? detail::PartsOf(url) : std::nullopt;
    curl_url_cleanup(url);
    return parts;
}

// 127.0.0.0/8 (as the parser writes IPv4 addresses back), "localhost" and "[::1]".
[[nodiscard]] inline bool IsLoopbackHost(std::string_view host) {
    if (host == "localhost" || host == "[::1]") return true;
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

// HTTPS, or plain HTTP to a loopback host.
[[nodiscard]] inline bool IsSecureOrLoopback(const UrlParts& parts) {
    return parts.scheme == "https" || (parts.scheme == "http" && IsLoopbackHost(parts.host));
}

[[nodiscard]] inline bool SameOrigin(const UrlParts& a, const UrlParts& b) {
    return a.scheme == b.scheme && a.host == b.host && a.port == b.port;
}

// The URL with its scheme replaced, or nothing when it does not parse.
[[nodiscard]] inline std::optional<std::string> WithScheme(std::string_view text, const char* scheme) {
    CURLU* url = curl_url();
    if (!url) return std::nullopt;
    std::optional<std::string> result;
    if (curl_url_set(url, CURLUPART_URL, std::string(text).c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK &&
        curl_url_set(url, CURLUPART_SCHEME, scheme, 0) == CURLUE_OK)
        result = detail::UrlPart(url, CURLUPART_URL);
    curl_url_cleanup(url);
    return result;
}

}  // namespace engine::net
