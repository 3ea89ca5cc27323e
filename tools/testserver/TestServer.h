#pragma once
// A loopback HTTP server for tests and local runs: serves a folder, answers scripted replies per
// path, and records every request it receives with its headers in the order they arrived.
// The stand-in game server (GameServer.h) is a set of routes on it.

#include "engine/core/Result.h"

#include <httplib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tools {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct RecordedRequest {
    std::string method;
    std::string path;    // decoded, without the query
    std::string query;   // raw text after '?', empty when none
    HeaderList headers;  // as received: order, case and duplicates kept
    std::string body;
};

// What a scripted path answers. Fields combine: a delay, then the status line and headers, then the
// body, which may be generated, streamed slowly, cut short or never sent at all.
struct ScriptedReply {
    int status = 200;
    std::string body;
    HeaderList headers;
    std::chrono::milliseconds delay{0};
    // Close the connection without sending a single byte of reply.
    bool dropConnection = false;
    // Announce the full length but close after this many body bytes.
    std::optional<std::uint64_t> truncateAt;
    // When non-zero the body is this many bytes of GeneratedByte(offset), produced as it is sent,
    // so a huge download costs the server no memory.
    std::uint64_t generatedBytes = 0;
    // Pause between body chunks, to keep a transfer in flight long enough to interrupt it.
    std::chrono::milliseconds chunkDelay{0};
    // Sent with chunked transfer encoding: no length is announced.
    bool chunked = false;
    // Bytes per streamed chunk; zero takes the server's own size.
    std::size_t chunkBytes = 0;
};

// The content of generated bodies: cheap, position-dependent, so a shifted or dropped chunk shows.
[[nodiscard]] constexpr std::uint8_t GeneratedByte(std::uint64_t offset) {
    return static_cast<std::uint8_t>((offset * 7 + offset / 251) & 0xff);
}

class TestServer {
public:
    struct Options {
        std::filesystem::path root;  // served for GET paths with no script; empty serves nothing
        std::string host = "127.0.0.1";
        int port = 0;      // 0: an ephemeral port
        int threads = 64;  // concurrent connections served; tests keep many requests in flight
    };
    using Handler = std::function<void(const RecordedRequest&, httplib::Response&)>;

    // Binds and starts serving on a background thread before it returns.
    [[nodiscard]] static engine::Result<std::unique_ptr<TestServer>> Start(Options options);
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    [[nodiscard]] int Port() const;
    // "http://127.0.0.1:<port>"
    [[nodiscard]] std::string BaseUrl() const;
    // BaseUrl() + path; path starts with '/'.
    [[nodiscard]] std::string Url(std::string_view path) const;

    // Every method on this exact path answers with reply until replaced.
    void Script(const std::string& path, ScriptedReply reply);
    // Every request on any path answers with reply (a hostile server), ahead of routes and files.
    void ScriptEveryPath(ScriptedReply reply);
    void ClearScripts();
    // A handler for one method (empty: any) on an exact path; wins over files, and a script on
    // the same path wins over it.
    void Route(std::string method, std::string path, Handler handler);

    [[nodiscard]] std::vector<RecordedRequest> Requests() const;
    [[nodiscard]] std::vector<RecordedRequest> RequestsTo(std::string_view path) const;
    void ClearRequests();

    // Stops accepting, wakes scripted delays and waits for open connections to finish.
    void Stop();

private:
    class Impl;
    explicit TestServer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

}  // namespace tools
