#pragma once
// HTTP requests driven by the frame loop. Transfers progress inside the Input phase of each frame,
// so every answer, callback and change event arrives on the main thread, never inside the call
// that caused it and never in a frame whose Input pass the client had already run when the
// request was sent. (Create the client before other Input hooks that send requests.) There is no queue: every
// request is in flight from the moment it is sent, and answers come in completion order.

#include "engine/core/Event.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/Task.h"
#include "engine/device/Reachability.h"
#include "engine/image/Image.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class HttpResult {
    InProgress,
    Success,       // transfer complete, status below 400
    NetworkError,  // no answer: unreachable, refused, DNS, time-out, cut short, aborted, local write failed
    HttpError,     // the server answered with status 400 or above
};

// Where the reply body goes.
enum class DownloadHandler {
    Memory,  // kept in HttpResponse::body
    File,    // streamed to a unique temporary file beside filePath, renamed onto it on success
    Image,   // kept in memory, then decoded on a worker thread into HttpResponse::image
};

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string method = "GET";
    std::string url;      // http or https only; local files have their own call (LocalFiles.h)
    HttpHeaders headers;  // sent in this order, duplicates kept
    std::string body;     // UTF-8; an empty body sends none
    // The whole transfer's limit; zero takes the handler's default setting (net.replyTimeoutMs,
    // net.imageTimeoutMs, net.fileTimeoutMs). Connecting and stalling have limits of their own.
    // Takes seconds or milliseconds: request.timeout = std::chrono::seconds(10).
    std::chrono::milliseconds timeout{0};
    // The largest reply body taken, checked while it arrives; zero takes the handler's default
    // setting (net.maxReplyBytes, net.maxImageBytes, net.maxFileBytes).
    std::uint64_t maxBodyBytes = 0;
    DownloadHandler download = DownloadHandler::Memory;
    std::filesystem::path filePath;  // the File handler's target
    // Redirects are followed only to the same scheme, host and port (a redirect elsewhere fails
    // the request, so the headers and the body never reach another host or go out in plain
    // HTTP); false follows none, for requests that carry an identity: a 3xx is then the answer.
    bool followRedirects = true;
};

struct HttpResponse {
    HttpResult result = HttpResult::InProgress;
    long statusCode = 0;  // 0 until headers arrive, and for file URLs
    std::string error;    // empty on success
    // The body for the Memory and Image handlers; for the File handler only an error page.
    std::vector<std::uint8_t> body;
    // The Image handler's picture. Undecodable bytes, or more pixels than "net.maxImagePixels",
    // fail the request as a network error ("cannot decode image: ..."), the bytes still in body.
    engine::Image image;

    [[nodiscard]] bool IsSuccess() const { return result == HttpResult::Success; }
    [[nodiscard]] bool IsNetworkError() const { return result == HttpResult::NetworkError; }
    [[nodiscard]] bool IsHttpError() const { return result == HttpResult::HttpError; }
    [[nodiscard]] std::string_view Text() const {
        return {reinterpret_cast<const char*>(body.data()), body.size()};
    }
};

using HttpCallback = std::function<void(const HttpResponse&)>;

class HttpClient;
struct HttpTransfer;

// The caller's side of one request. Move-only; destroying it releases the request, aborting it
// when still running, so a transfer never outlives everyone who could read its answer.
class [[nodiscard]] HttpHandle {
public:
    HttpHandle() = default;
    ~HttpHandle();
    HttpHandle(HttpHandle&& other) noexcept;
    HttpHandle& operator=(HttpHandle&& other) noexcept;
    HttpHandle(const HttpHandle&) = delete;
    HttpHandle& operator=(const HttpHandle&) = delete;

    [[nodiscard]] bool IsValid() const { return m_transfer != nullptr; }
    explicit operator bool() const { return IsValid(); }
    // Set in the same frame step that calls the callback.
    [[nodiscard]] bool IsDone() const;
    [[nodiscard]] const HttpResponse& Response() const;
    // Body bytes received so far (written to the file for the File handler).
    [[nodiscard]] std::uint64_t ReceivedBytes() const;

    // Ends the request now as a network error "Request aborted" and drops its callback, which is
    // never called afterwards; the File handler's partial file is deleted. No-op when done.
    void Abort();
    // Abort() when running, then forget the request.
    void Release();

private:
    friend class HttpClient;
    explicit HttpHandle(std::shared_ptr<HttpTransfer> transfer) : m_transfer(std::move(transfer)) {}
    std::shared_ptr<HttpTransfer> m_transfer;
};

class HttpClient {
public:
    // Joins hooks: transfers move and answers arrive in the Input phase; Present ends the frame.
    explicit HttpClient(FrameHooks& hooks);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts the request at once. Its single answer (callback, then done flag) comes in a later
    // frame, also when it fails before leaving: no reachability, bad URL, unsafe header.
    HttpHandle Send(HttpRequest request, HttpCallback onDone = {});
    // Shorthand for a plain GET into memory.
    HttpHandle Get(std::string url, HttpCallback onDone = {});
    // The request as a task step: co_await client.Fetch(request) ends with the answer, checked once
    // per frame. A task stopped while waiting aborts the request with it.
    [[nodiscard]] Task<HttpResponse> Fetch(HttpRequest request);

    // Requests sent and not yet answered (the headless runner waits for zero).
    [[nodiscard]] std::size_t PendingCount() const;
    // Reproducible runs: the pump waits for the image decodes it started, so an answer's frame
    // does not depend on the worker's speed.
    void SetWaitForDecodes(bool wait) { m_waitForDecodes = wait; }
    // Reproducible runs: every answer, a failure included, comes in the frame after its request,
    // the pump waiting for the transfer as long as it takes (up to a few seconds of real time, so a
    // server that never answers still leaves the game running), however fast the machine or the
    // name lookup is.
    void SetAnswerInNextFrame(bool wait) { m_answerInNextFrame = wait; }

    // Raised in the Input phase of the first frame that sees "net.reachability" changed.
    Event<Reachability> ReachabilityChanged;

private:
    friend class HttpHandle;
    struct Impl;

    void Pump();
    void StartDecode(std::shared_ptr<HttpTransfer> transfer);
    void Abort(HttpTransfer& transfer);
    void CheckReachability();
    void PerformTransfers();

    FrameHooks& m_hooks;
    FrameHooks::Id m_inputHook = 0;
    FrameHooks::Id m_presentHook = 0;
    // Frames ended so far; starts at 1 so "the frame before" always exists.
    std::uint64_t m_frame = 1;
    bool m_pumpedThisFrame = false;
    bool m_waitForDecodes = false;
    bool m_answerInNextFrame = false;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
