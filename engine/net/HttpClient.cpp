/*
 * Runs HTTP requests on libcurl's multi interface without blocking: the Input hook calls Pump,
 * which moves the transfers along, collects finished ones and delivers the answers that are due.
 * Send validates and starts a request, and its HttpTransfer then moves through the lists in Impl,
 * from running, through decoding for a successful image reply, to answered, before its callback is
 * called. The curl callbacks OnHeader and OnBody write into that same HttpTransfer, which the
 * caller's HttpHandle shares. A frame counter, advanced by the Present hook, keeps an answer out
 * of the call that sent the request, even when the request fails at once.
 */
#include "engine/net/HttpClient.h"

#include "engine/net/Url.h"

#include "engine/core/Log.h"
#include "engine/core/Setting.h"
#include "engine/threads/WorkerPool.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <limits>
#include <mutex>
#include <thread>

namespace engine {

// All state of one request, shared between a handle and the client's lists. Curl holds raw
// pointers into it (the body, the error buffer, the transfer itself), so it must stay at one
// address, with its request unchanged, until FreeTransport has run.
struct HttpTransfer {
    HttpClient* owner = nullptr;  // null once answered or aborted, or when the client is gone
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    HttpRequest request;
    HttpCallback callback;
    HttpResponse response;
    // The frame this request counts as sent in; its answer is due once the client's frame number
    // is greater.
    std::uint64_t sentFrame = 0;
    std::chrono::steady_clock::time_point sentAt = std::chrono::steady_clock::now();
    // Counts every body byte accepted from curl, including the part of a long error page that is
    // dropped, so it can exceed the size of the response body.
    std::uint64_t received = 0;
    bool done = false;

    // File handler.
    int fd = -1;
    // Empty when there is no temporary file to delete: before CreateTempFile, and after a commit
    // or a discard.
    std::filesystem::path tempPath;
    // The cause of a stop made by OnBody or by the file steps. Complete prefers it to curl's own
    // text, which would only report a failed write.
    std::string writeError;
    // The status is looked up at the first body chunk only; bodyToMemory keeps the outcome for the
    // chunks that follow.
    bool statusChecked = false;
    bool bodyToMemory = false;

    // Filled in by Prepare from the request or from the handler's setting, and at least 1 from
    // then on.
    std::uint64_t maxBodyBytes = 0;

    // Image handler: the bytes on their way through the decoder, and its job.
    std::shared_ptr<std::vector<std::uint8_t>> decodingBody;
    // Holds a job only between StartDecode and FinishDecode; cancelling it at other times acts on
    // an empty job.
    Job<Image> decode;

    // Curl writes its message here while the transfer runs. A first byte of zero means that it
    // left none, and Complete then falls back to the general text for the code.
    std::array<char, CURL_ERROR_SIZE> errorBuffer{};
    std::string refusal;  // why the transfer was stopped on our side (a redirect elsewhere)
};

namespace {

constexpr long kReceiveBufferBytes = 256 * 1024;
constexpr long kMaxRedirects = 32;
// How long a reproducible run's frame waits for an answer before letting the game go on.
constexpr std::chrono::seconds kLongestAnswerWait{5};
// An error page written in place of a file download is kept for the caller, within reason.
constexpr std::size_t kMaxErrorBodyBytes = 1024 * 1024;

// 64 bits wide so that the products below do not overflow an int: 2048 * kMiB is 2,147,483,648,
// one more than a 32-bit int can hold.
constexpr std::int64_t kMiB = 1024 * 1024;
const Setting<std::int64_t> kReplyTimeoutMs{"net.replyTimeoutMs", 30'000,
                                            "time limit of a request answered into memory (ms)"};
const Setting<std::int64_t> kImageTimeoutMs{"net.imageTimeoutMs", 60'000,
                                            "time limit of an image request (ms)"};
const Setting<std::int64_t> kFileTimeoutMs{"net.fileTimeoutMs", 30 * 60'000,
                                           "time limit of a download to a file (ms)"};
const Setting<std::int64_t> kConnectTimeoutMs{"net.connectTimeoutMs", 15'000,
                                              "time limit of connecting, for every request (ms)"};
const Setting<std::int64_t> kStallSeconds{
    "net.stallSeconds", 30, "a transfer that receives under 1 byte per second this long ends (s)"};
const Setting<std::int64_t> kMaxReplyBytes{"net.maxReplyBytes", 16 * kMiB,
                                           "largest reply body taken into memory (bytes)"};
const Setting<std::int64_t> kMaxImageBytes{"net.maxImageBytes", 32 * kMiB,
                                           "largest image file taken by an image request (bytes)"};
const Setting<std::int64_t> kMaxFileBytes{"net.maxFileBytes", 2048 * kMiB,
                                          "largest download to a file, packages included (bytes)"};
const Setting<std::int64_t> kImagePixelBudget{"net.maxImagePixels", 4096 * 4096,
                                              "most pixels an image request decodes (width times height)"};

// Keeps a zero or negative setting from switching a limit off. Curl reads a zero time-out as no
// limit, and a negative size cast to unsigned would become enormous; both turn into 1 here.
std::int64_t AtLeastOne(std::int64_t value) { return std::max<std::int64_t>(1, value); }

// File leaves the switch by break and shares the final return, so the function returns a value on
// every path while the switch still names each handler.
std::chrono::milliseconds DefaultTimeout(DownloadHandler handler) {
    switch (handler) {
        case DownloadHandler::Memory:
            return std::chrono::milliseconds(AtLeastOne(kReplyTimeoutMs.Get()));
        case DownloadHandler::Image:
            return std::chrono::milliseconds(AtLeastOne(kImageTimeoutMs.Get()));
        case DownloadHandler::File:
            break;
    }
    return std::chrono::milliseconds(AtLeastOne(kFileTimeoutMs.Get()));
}

// The result is never zero, which matters because a zero maxBodyBytes in a request means "use this
// default".
std::uint64_t DefaultMaxBodyBytes(DownloadHandler handler) {
    switch (handler) {
        case DownloadHandler::Memory:
            return static_cast<std::uint64_t>(AtLeastOne(kMaxReplyBytes.Get()));
        case DownloadHandler::Image:
            return static_cast<std::uint64_t>(AtLeastOne(kMaxImageBytes.Get()));
        case DownloadHandler::File:
            break;
    }
    return static_cast<std::uint64_t>(AtLeastOne(kMaxFileBytes.Get()));
}

// Only network addresses: a server-supplied "file:" (or any other) URL must not read local files.
bool IsNetworkUrl(std::string_view url) {
    const std::optional<net::UrlParts> parts = net::ParseUrl(url);
    return parts && (parts->scheme == "http" || parts->scheme == "https");
}

// The length test has to come first: the comparison reads as many characters of the text as the
// prefix has. The casts keep bytes above 127 from reaching tolower as negative values.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

// Each header line of each response; a redirect whose target is of another origin than the URL it
// came from stops the transfer before curl follows it.
std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<HttpTransfer*>(user);
    const std::size_t bytes = size * count;
    std::string_view line(data, bytes);
    // Returning the full byte count tells curl to carry on. With followRedirects off curl follows
    // nothing, so a Location line needs no check.
    if (!transfer.request.followRedirects || !StartsWithNoCase(line, "location:")) return bytes;
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    // A Location header also occurs outside redirects, in a 201 reply for example; only a 3xx
    // status makes it a target that curl would go to.
    if (status < 300 || status >= 400) return bytes;
    // Nine is the length of "location:". From "Location: /next\r\n" this and the two trims below
    // leave "/next".
    line.remove_prefix(9);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
        line.remove_suffix(1);
    char* current = nullptr;
    // The effective URL is that of the hop now being answered, not the first one, so in a chain
    // each step is compared with the step before it.
    curl_easy_getinfo(transfer.easy, CURLINFO_EFFECTIVE_URL, &current);
    const std::optional<net::UrlParts> from = net::ParseUrl(current ? current : "");
    // The current URL is passed along because a Location may be relative. If either side does not
    // parse, the redirect is refused as well.
    const std::optional<net::UrlParts> to = net::ParseUrl(line, current ? current : "");
    if (from && to && net::SameOrigin(*from, *to)) return bytes;
    transfer.refusal = "redirect to another origin refused";
    // Any count other than the one received makes curl end the transfer with a write error;
    // Complete then reports the refusal text in place of curl's.
    return 0;
}

// curl_global_init has to run before other curl calls and is wanted once per process, while
// several clients may be constructed; the once_flag covers both.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Accepts the characters HTTP allows in a method or header name: printable ASCII without space and
// separators. "X-Id" passes; "X Id" and "X:Id" do not.
bool IsTokenChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 32 || u >= 127) return false;
    return std::string_view("()<>@,;:\\\"/[]?={}").find(c) == std::string_view::npos;
}

bool IsToken(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), IsTokenChar);
}

// A value with a line break would let outside text smuggle extra headers into the request.
bool IsSafeHeaderValue(std::string_view value) {
    // The explicit length 3 makes the zero byte part of the search set; without it the literal
    // would end there. A zero byte matters because the header line goes to curl as a C string and
    // would be cut at that point.
    return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// The four-iterator form of equal also compares lengths, so a name that is merely a prefix of the
// other does not match.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

bool HasHeader(const HttpHeaders& headers, std::string_view name) {
    return std::any_of(headers.begin(), headers.end(),
                       [name](const auto& header) { return EqualsIgnoringCase(header.first, name); });
}

std::string ErrnoText(std::string_view action, const std::filesystem::path& path, int error) {
    return std::string(action) + " " + path.string() + ": " + std::strerror(error);
}

// The temporary file sits beside the target so the final rename never crosses file systems.
bool CreateTempFile(HttpTransfer& transfer) {
    const std::filesystem::path& target = transfer.request.filePath;
    std::filesystem::path folder = target.parent_path();
    // A bare file name has no parent path; "." puts the temporary file in the working directory,
    // where the target will be too.
    if (folder.empty()) folder = ".";
    std::string name = target.filename().string();
    // A target "data/pack.zip" gives the pattern "data/.pack.zip.partXXXXXX". The last six
    // characters must be X, since mkostemp replaces them.
    name.insert(0, 1, '.');
    name.append(".partXXXXXX");  // the start-up sweep knows this shape (io::SweepLeftovers)
    std::string pattern = (folder / name).string();
    // mkostemp creates the file and writes the chosen name back into pattern, which is why
    // tempPath is taken from it afterwards. O_CLOEXEC closes the descriptor in any program the
    // process executes.
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        transfer.writeError = ErrnoText("cannot create a temporary file for", target, errno);
        return false;
    }
    transfer.fd = fd;
    transfer.tempPath = pattern;
    return true;
}

// May be called repeatedly, and for transfers that never had a file: the descriptor and the path
// are each tested and then reset. A failed removal is ignored, as the request already has its
// outcome.
void DiscardTempFile(HttpTransfer& transfer) {
    if (transfer.fd >= 0) ::close(transfer.fd);
    transfer.fd = -1;
    if (!transfer.tempPath.empty()) {
        std::error_code ignored;
        std::filesystem::remove(transfer.tempPath, ignored);
    }
    transfer.tempPath.clear();
}

// Closes the temporary file and moves it onto the target; the target changes only when every
// byte was written.
bool CommitTempFile(HttpTransfer& transfer) {
    const int fd = transfer.fd;
    // Cleared before the close, so that DiscardTempFile on the error path does not close the same
    // number again, which might by then belong to another file.
    transfer.fd = -1;
    // Some file systems report a failed write only on close, so this result decides whether the
    // target may be replaced.
    if (::close(fd) != 0) {
        transfer.writeError = ErrnoText("cannot write", transfer.tempPath, errno);
        DiscardTempFile(transfer);
        return false;
    }
    std::error_code error;
    // On POSIX the rename replaces an existing target in one step; a reader sees the old file or
    // the new one, not a mixture.
    std::filesystem::rename(transfer.tempPath, transfer.request.filePath, error);
    if (error) {
        transfer.writeError =
            "cannot move the download to " + transfer.request.filePath.string() + ": " + error.message();
        DiscardTempFile(transfer);
        return false;
    }
    transfer.tempPath.clear();
    return true;
}

// write may take fewer bytes than asked, or be interrupted by a signal before taking any. The loop
// goes on from where it stopped; of 100 bytes with 60 taken, the next call offers 40. The error is
// set only when false is returned.
bool WriteAll(int fd, const char* data, std::size_t size, int& error) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            error = errno;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

void AppendBytes(std::vector<std::uint8_t>& body, const char* data, std::size_t size) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data);
    body.insert(body.end(), bytes, bytes + size);
}

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<HttpTransfer*>(user);
    const std::size_t bytes = size * count;
    // Checked as it streams: a reply without a length, or lying about it, stops here.
    if (bytes > transfer.maxBodyBytes - std::min(transfer.maxBodyBytes, transfer.received)) {
        transfer.writeError = fmt::format("reply larger than {} bytes", transfer.maxBodyBytes);
        return CURL_WRITEFUNC_ERROR;
    }
    if (transfer.request.download == DownloadHandler::File) {
        // An error page must not land in the target file; it goes to memory for the caller instead.
        if (!transfer.statusChecked) {
            long status = 0;
            curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
            transfer.statusChecked = true;
            transfer.bodyToMemory = status >= 400;
        }
        if (transfer.bodyToMemory) {
            // The inner min keeps the subtraction from wrapping below zero. Bytes beyond the 1 MiB
            // kept are dropped, yet the full count is still returned, so a long error page ends as
            // an HTTP error and not as a failed write.
            const std::size_t room =
                kMaxErrorBodyBytes - std::min(kMaxErrorBodyBytes, transfer.response.body.size());
            AppendBytes(transfer.response.body, data, std::min(room, bytes));
        } else {
            int error = 0;
            if (!WriteAll(transfer.fd, data, bytes, error)) {
                transfer.writeError = ErrnoText("cannot write", transfer.tempPath, error);
                return CURL_WRITEFUNC_ERROR;
            }
        }
    } else {
        AppendBytes(transfer.response.body, data, bytes);
    }
    transfer.received += bytes;
    return bytes;
}

// Sets the verb first and the body after it. Setting POSTFIELDS turns a request into a POST, so
// PUT and the like, as well as a GET with a body, need CUSTOMREQUEST to keep their own name on the
// request line.
void SetMethodAndBody(CURL* easy, const HttpRequest& request) {
    const std::string& method = request.method;
    const bool hasBody = !request.body.empty();
    if (method == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else if (method == "POST") {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
    } else if (method != "GET") {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
    } else if (hasBody) {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "GET");
    }
    // A POST without a body still sets an empty one with size 0; otherwise curl would look for the
    // data in its read callback, which is standard input by default.
    if (hasBody || method == "POST") {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        // Curl keeps this pointer and makes no copy; the string lives in the transfer's request
        // and must not change while the transfer runs. The size is given separately, so the body
        // may contain zero bytes.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.c_str());
    }
}

// Returns an error text when the request cannot be sent as given.
std::string BuildHeaderList(HttpTransfer& transfer) {
    const HttpRequest& request = transfer.request;
    const auto append = [&transfer](const std::string& line) {
        transfer.headerList = curl_slist_append(transfer.headerList, line.c_str());
    };
    for (const auto& [name, value] : request.headers) {
        if (!IsToken(name) || !IsSafeHeaderValue(value)) return "invalid header \"" + name + "\"";
        // "Name;" is how an empty value is sent; "Name:" would delete the header instead.
        append(value.empty() ? name + ";" : name + ": " + value);
    }
    // Headers the transport would add on its own and the caller did not ask for.
    const bool sendsBody = !request.body.empty() || request.method == "POST";
    // To curl, a name with a colon and no value means "leave this header out". That suppresses the
    // form content type it adds to a posted body and, on the next line, the Expect header that can
    // make it wait before sending the body.
    if (sendsBody && !HasHeader(request.headers, "Content-Type")) append("Content-Type:");
    if (!HasHeader(request.headers, "Expect")) append("Expect:");
    return {};
}

// Checks the request and sets up its curl handle, returning an empty string on success. It does
// not clean up after itself on failure: Send frees whatever was already created, which works
// because each resource is stored in the transfer as soon as it exists.
std::string Prepare(HttpTransfer& transfer) {
    const HttpRequest& request = transfer.request;
    if (CurrentReachability() == Reachability::None) return "Network is not reachable";
    if (request.url.empty()) return "empty URL";
    if (!IsNetworkUrl(request.url)) return "unsupported URL scheme (http and https only)";
    if (!IsToken(request.method)) return "invalid method \"" + request.method + "\"";
    if (std::string error = BuildHeaderList(transfer); !error.empty()) return error;
    if (request.download == DownloadHandler::File) {
        if (request.filePath.empty()) return "file download without a file path";
        // Made before the transfer starts, so an unwritable folder fails the request without any
        // network traffic.
        if (!CreateTempFile(transfer)) return transfer.writeError;
    }

    CURL* easy = curl_easy_init();
    if (!easy) return "cannot create a transfer";
    transfer.easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
    // Stops curl from using signals for its time-outs, which are unreliable in a process with
    // several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorBuffer.data());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, kReceiveBufferBytes);
    const std::chrono::milliseconds timeout =
        request.timeout.count() > 0 ? request.timeout : DefaultTimeout(request.download);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(AtLeastOne(kConnectTimeoutMs.Get())));
    // Together with the next option this ends a connection that stays open but delivers nothing,
    // long before a 30-minute file limit would.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(AtLeastOne(kStallSeconds.Get())));
    transfer.maxBodyBytes =
        request.maxBodyBytes > 0 ? request.maxBodyBytes : DefaultMaxBodyBytes(request.download);
    // A declared length over the limit is refused before the body comes.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(std::min<std::uint64_t>(
                         transfer.maxBodyBytes, std::numeric_limits<curl_off_t>::max())));
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A server must not redirect the game into reading local files.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Curl does not copy the list, so it stays allocated until FreeTransport has cleaned up the
    // easy handle.
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headerList);
    SetMethodAndBody(easy, request);
    return {};
}

// The order matters: the easy handle leaves the multi handle before its cleanup, and the header
// list it points to goes last. Pass null for multi when the handle was never added. Repeated calls
// do nothing, since both pointers are cleared.
void FreeTransport(HttpTransfer& transfer, CURLM* multi) {
    if (transfer.easy) {
        if (multi) curl_multi_remove_handle(multi, transfer.easy);
        curl_easy_cleanup(transfer.easy);
        transfer.easy = nullptr;
    }
    curl_slist_free_all(transfer.headerList);
    transfer.headerList = nullptr;
}

void Fail(HttpTransfer& transfer, std::string error) {
    transfer.response.result = HttpResult::NetworkError;
    transfer.response.error = std::move(error);
}

// Turns curl's result into the response and settles the temporary file. It queries the easy
// handle, so it has to run before FreeTransport.
void Complete(HttpTransfer& transfer, CURLcode code) {
    HttpResponse& response = transfer.response;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &response.statusCode);
    if (code != CURLE_OK) {
        // Our own reasons come first: a refused redirect or a full disk reaches curl only as a
        // callback that did not take its bytes, and its message would hide the cause.
        if (!transfer.refusal.empty())
            Fail(transfer, transfer.refusal);
        else if (!transfer.writeError.empty())
            Fail(transfer, transfer.writeError);
        else if (transfer.errorBuffer[0] != '\0')
            Fail(transfer, transfer.errorBuffer.data());
        else
            Fail(transfer, curl_easy_strerror(code));
    } else if (response.statusCode >= 400) {
        response.result = HttpResult::HttpError;
        response.error = "HTTP " + std::to_string(response.statusCode);
    } else {
        response.result = HttpResult::Success;
    }

    if (transfer.request.download != DownloadHandler::File) return;
    if (response.result != HttpResult::Success) {
        // After a 404 the temporary file is empty, because OnBody sent the page to memory; an
        // existing target keeps its old content.
        DiscardTempFile(transfer);
    } else if (!CommitTempFile(transfer)) {
        Fail(transfer, transfer.writeError);
    }
}

// The decoder has finished: the bytes come back to the response with the picture or the error.
void FinishDecode(HttpTransfer& transfer) {
    HttpResponse& response = transfer.response;
    Result<Image> decoded = transfer.decode.Take();
    // The worker has finished with the bytes, so they can be moved back without a copy. This comes
    // before the error check so that an undecodable reply still hands its body to the caller.
    if (transfer.decodingBody) response.body = std::move(*transfer.decodingBody);
    transfer.decodingBody.reset();
    transfer.decode = {};
    if (!decoded) return Fail(transfer, "cannot decode image: " + decoded.GetError().Message());
    response.image = std::move(decoded).Value();
}

}  // namespace

// ---- HttpHandle

HttpHandle::~HttpHandle() { Release(); }

HttpHandle::HttpHandle(HttpHandle&& other) noexcept : m_transfer(std::move(other.m_transfer)) {}

HttpHandle& HttpHandle::operator=(HttpHandle&& other) noexcept {
    if (this != &other) {
        // The request this handle held until now is aborted if still pending, before the new one
        // takes its place.
        Release();
        m_transfer = std::move(other.m_transfer);
    }
    return *this;
}

bool HttpHandle::IsDone() const { return m_transfer && m_transfer->done; }

const HttpResponse& HttpHandle::Response() const {
    // An empty handle yields a fixed failed response, so a caller may read Response() without
    // testing the handle first.
    static const HttpResponse kNone{HttpResult::NetworkError, 0, "no request", {}, {}};
    return m_transfer ? m_transfer->response : kNone;
}

std::uint64_t HttpHandle::ReceivedBytes() const { return m_transfer ? m_transfer->received : 0; }

void HttpHandle::Abort() {
    // The owner is null once the client is gone, so a handle that outlives it does not call into a
    // destroyed object.
    if (m_transfer && !m_transfer->done && m_transfer->owner) m_transfer->owner->Abort(*m_transfer);
}

void HttpHandle::Release() {
    Abort();
    m_transfer.reset();
}

// ---- HttpClient

struct HttpClient::Impl {
    // A transfer sits in one of the three lists below from Send until Pump takes it out to be
    // answered; each list shares ownership, which keeps it alive while curl uses it.
    CURLM* multi = nullptr;
    std::vector<std::shared_ptr<HttpTransfer>> running;
    // Image replies being decoded on the worker, off the frame loop.
    std::vector<std::shared_ptr<HttpTransfer>> decoding;
    // Finished (or failed before leaving) and waiting for their answer frame.
    std::vector<std::shared_ptr<HttpTransfer>> answered;
    // One thread of its own, made at the first image: the client is made before the game's pool.
    std::unique_ptr<WorkerPool> decoder;
    Reachability lastReachability = Reachability::LocalNetwork;

    // Matches by address and tries all lists, as the caller does not know how far the transfer has
    // come. It may drop the lists' last reference, so the caller must hold one of its own.
    void Forget(const HttpTransfer& transfer) {
        const auto same = [&transfer](const std::shared_ptr<HttpTransfer>& entry) {
            return entry.get() == &transfer;
        };
        std::erase_if(running, same);
        std::erase_if(decoding, same);
        std::erase_if(answered, same);
    }
};

HttpClient::HttpClient(FrameHooks& hooks) : m_hooks(hooks), m_impl(std::make_unique<Impl>()) {
    InitCurlOnce();
    m_impl->multi = curl_multi_init();
    // Taken at construction so that the first pump raises no change event for the state the client
    // started in.
    m_impl->lastReachability = CurrentReachability();
    m_inputHook = m_hooks.Add(FramePhase::Input, [this] { Pump(); });
    // Moves to the next frame number and reopens the frame for sends that come before its pump.
    m_presentHook = m_hooks.Add(FramePhase::Present, [this] {
        ++m_frame;
        m_pumpedThisFrame = false;
    });
}

HttpClient::~HttpClient() {
    // The hooks go first, so that no pump can run on lists that are being taken apart.
    m_hooks.Remove(m_inputHook);
    m_hooks.Remove(m_presentHook);
    // Handles may outlive the client: they read a finished, failed request.
    for (auto* list : {&m_impl->running, &m_impl->decoding, &m_impl->answered}) {
        for (const auto& transfer : *list) {
            transfer->decode.Cancel();
            // A transfer already completed but not yet answered keeps its real result; only
            // unfinished ones become failures. In both cases the callback is dropped without being
            // called.
            if (!transfer->done && transfer->response.result == HttpResult::InProgress)
                Fail(*transfer, "HTTP client shut down");
            FreeTransport(*transfer, m_impl->multi);
            if (transfer->request.download == DownloadHandler::File) DiscardTempFile(*transfer);
            transfer->done = true;
            transfer->owner = nullptr;
            transfer->callback = {};
        }
    }
    // Comes after the loop, because every easy handle should be removed from the multi handle
    // before that is destroyed.
    if (m_impl->multi) curl_multi_cleanup(m_impl->multi);
}

HttpHandle HttpClient::Send(HttpRequest request, HttpCallback onDone) {
    auto transfer = std::make_shared<HttpTransfer>();
    transfer->owner = this;
    transfer->request = std::move(request);
    transfer->callback = std::move(onDone);
    // Sent before this frame's pump (between frames, say): due in the current frame's pump,
    // which has not run yet. Sent after it: due in the next frame.
    transfer->sentFrame = m_pumpedThisFrame ? m_frame : m_frame - 1;

    std::string error = Prepare(*transfer);
    if (error.empty() && curl_multi_add_handle(m_impl->multi, transfer->easy) != CURLM_OK)
        error = "cannot start the transfer";
    if (error.empty()) {
        m_impl->running.push_back(transfer);
    } else {
        // Null because the easy handle, if there is one, did not join the multi handle. The
        // failure then queues like any other answer, so the callback does not run inside Send.
        FreeTransport(*transfer, nullptr);
        DiscardTempFile(*transfer);
        Fail(*transfer, std::move(error));
        m_impl->answered.push_back(transfer);
    }
    return HttpHandle(transfer);
}

HttpHandle HttpClient::Get(std::string url, HttpCallback onDone) {
    HttpRequest request;
    request.url = std::move(url);
    return Send(std::move(request), std::move(onDone));
}

Task<HttpResponse> HttpClient::Fetch(HttpRequest request) {
    HttpHandle handle = Send(std::move(request));
    // The handle lives in the task's own frame, so destroying a waiting task destroys the handle
    // too, and that aborts the request.
    co_await WaitUntil([&handle] { return handle.IsDone(); });
    // Moved out, not copied: the handle is local and nothing else reads this response once the
    // task has ended.
    co_return std::move(handle.m_transfer->response);
}

std::size_t HttpClient::PendingCount() const {
    return m_impl->running.size() + m_impl->decoding.size() + m_impl->answered.size();
}

void HttpClient::StartDecode(std::shared_ptr<HttpTransfer> transfer) {
    Impl& impl = *m_impl;
    if (!impl.decoder) impl.decoder = std::make_unique<WorkerPool>(1);
    // The worker owns the bytes while it reads them; an abort meanwhile only drops the answer.
    auto bytes = std::make_shared<std::vector<std::uint8_t>>(std::move(transfer->response.body));
    transfer->response.body.clear();
    DecodeOptions options;
    options.maxPixels = AtLeastOne(kImagePixelBudget.Get());
    transfer->decodingBody = bytes;
    transfer->decode = impl.decoder->Run([bytes, options] { return DecodeImage(*bytes, options); });
    impl.decoding.push_back(std::move(transfer));
}

void HttpClient::CheckReachability() {
    const Reachability now = CurrentReachability();
    if (now == m_impl->lastReachability) return;
    // Stored before the event is raised, so a change is announced once even if a handler leads
    // back here.
    m_impl->lastReachability = now;
    ReachabilityChanged.Raise(now);
}

void HttpClient::PerformTransfers() {
    Impl& impl = *m_impl;
    if (impl.running.empty()) return;
    int stillRunning = 0;
    if (const CURLMcode code = curl_multi_perform(impl.multi, &stillRunning); code != CURLM_OK)
        Log::EngineError("HTTP: transfers stalled: {}", curl_multi_strerror(code));
    int queued = 0;
    // One perform call can finish several transfers, so the message queue is read until it is
    // empty.
    while (CURLMsg* message = curl_multi_info_read(impl.multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        const auto found =
            std::find_if(impl.running.begin(), impl.running.end(),
                         [easy = message->easy_handle](const auto& t) { return t->easy == easy; });
        if (found == impl.running.end()) continue;
        // This copy keeps the transfer alive once it is erased from the list.
        std::shared_ptr<HttpTransfer> transfer = *found;
        impl.running.erase(found);
        // The result must be read before FreeTransport, because removing the easy handle
        // invalidates the message.
        Complete(*transfer, message->data.result);
        FreeTransport(*transfer, impl.multi);
        // Only a successful reply is worth decoding; an error page for an image request goes
        // straight to the answers with its body untouched.
        if (transfer->request.download == DownloadHandler::Image && transfer->response.IsSuccess())
            StartDecode(std::move(transfer));
        else
            impl.answered.push_back(std::move(transfer));
    }
}

void HttpClient::Pump() {
    // Set before anything else, so that a request sent from a reachability handler or a callback
    // in this pass counts as sent after the pump.
    m_pumpedThisFrame = true;
    CheckReachability();
    Impl& impl = *m_impl;
    PerformTransfers();
    if (m_answerInNextFrame) {
        const auto dueNow = [this](const std::shared_ptr<HttpTransfer>& transfer) {
            return transfer->sentFrame < m_frame &&
                   std::chrono::steady_clock::now() - transfer->sentAt < kLongestAnswerWait;
        };
        // Requests sent in this frame are not waited for. One older than kLongestAnswerWait,
        // counted from its creation, stops holding up the frame but keeps running and is answered
        // in a later one.
        while (std::ranges::any_of(impl.running, dueNow)) {
            int ready = 0;
            // Sleeps until a socket has activity or 5 ms have passed, so the loop neither spins
            // nor overshoots its limit by much.
            curl_multi_wait(impl.multi, nullptr, 0, 5, &ready);
            PerformTransfers();
        }
    }
    if (m_waitForDecodes) {
        for (const auto& transfer : impl.decoding)
            while (!transfer->decode.IsReady()) std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    std::erase_if(impl.decoding, [&impl](const std::shared_ptr<HttpTransfer>& transfer) {
        if (!transfer->decode.IsReady()) return false;
        FinishDecode(*transfer);
        // Joins the answers before they are sorted out below, so a picture that is ready now can
        // be delivered in this same pass.
        impl.answered.push_back(transfer);
        return true;
    });

    // Answers wait for the frame after the send, however fast the transfer was.
    std::vector<std::shared_ptr<HttpTransfer>> due;
    // Due transfers are moved to a local list first, because a callback may send or abort requests
    // and so change impl.answered while it would be walked.
    std::erase_if(impl.answered, [&due, this](const std::shared_ptr<HttpTransfer>& transfer) {
        if (transfer->sentFrame >= m_frame) return false;
        due.push_back(transfer);
        return true;
    });
    for (const auto& transfer : due) {
        // An earlier callback in this pass may have aborted it.
        if (transfer->done) continue;
        // Marked done and cut off from the client before the callback runs, so inside it IsDone is
        // true and aborting or releasing the handle does nothing to the client.
        transfer->done = true;
        transfer->owner = nullptr;
        // Moved to a local so that whatever the callback captured is released right after the
        // call, not when the last handle goes. The due list keeps the response alive even if the
        // callback destroys its handle.
        HttpCallback callback = std::move(transfer->callback);
        transfer->callback = {};
        if (callback) callback(transfer->response);
    }
}

// Reached only through a handle, whose reference keeps the transfer alive when Forget takes it off
// the lists. It works at any stage: steps for resources the transfer does not have do nothing.
void HttpClient::Abort(HttpTransfer& transfer) {
    transfer.decode.Cancel();
    transfer.decode = {};
    transfer.decodingBody.reset();
    FreeTransport(transfer, m_impl->multi);
    // Removes a partial download only. A file already moved onto its target but not yet answered
    // stays there, since the commit cleared tempPath.
    DiscardTempFile(transfer);
    transfer.response =
        HttpResponse{HttpResult::NetworkError, transfer.response.statusCode, "Request aborted", {}, {}};
    transfer.done = true;
    transfer.owner = nullptr;
    transfer.callback = {};
    m_impl->Forget(transfer);
}

}  // namespace engine
