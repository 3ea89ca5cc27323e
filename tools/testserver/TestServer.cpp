#include "tools/testserver/TestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

namespace tools {
namespace {

constexpr std::size_t kChunkBytes = 256 * 1024;
constexpr int kKeepAliveRequests = 100;
constexpr int kKeepAliveMilliseconds = 5000;
constexpr int kSocketTimeoutMilliseconds = 5000;
constexpr int kListenBacklog = 256;
// GeneratedByte repeats with this period, so generated bodies are copied from one table.
constexpr std::size_t kGeneratedPeriod = 251 * 256;

const std::vector<char>& GeneratedTable() {
    static const std::vector<char> table = [] {
        std::vector<char> bytes(kGeneratedPeriod);
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(GeneratedByte(i));
        return bytes;
    }();
    return table;
}

void FillGenerated(std::uint64_t offset, char* out, std::size_t count) {
    const std::vector<char>& table = GeneratedTable();
    while (count > 0) {
        const std::size_t start = static_cast<std::size_t>(offset % kGeneratedPeriod);
        const std::size_t run = std::min(count, kGeneratedPeriod - start);
        std::memcpy(out, table.data() + start, run);
        out += run;
        offset += run;
        count -= run;
    }
}

bool WaitFor(int fd, short events, int timeoutMs) {
    pollfd entry{fd, events, 0};
    int ready = 0;
    do {
        ready = ::poll(&entry, 1, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    return ready > 0;
}

void AddressOf(int fd, bool peer, std::string& ip, int& port) {
    sockaddr_storage address{};
    socklen_t length = sizeof(address);
    const int rc = peer ? ::getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length)
                        : ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    if (rc != 0) return;
    std::array<char, INET6_ADDRSTRLEN> text{};
    if (address.ss_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(&address);
        ::inet_ntop(AF_INET, &v4->sin_addr, text.data(), text.size());
        port = ntohs(v4->sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&address);
        ::inet_ntop(AF_INET6, &v6->sin6_addr, text.data(), text.size());
        port = ntohs(v6->sin6_port);
    }
    ip = text.data();
}

// A socket stream that keeps a copy of each request's head as it was sent: the parsed request
// keeps headers in a sorted map, which loses the order and case tests must check.
class CaptureStream final : public httplib::Stream {
public:
    explicit CaptureStream(int fd) : m_fd(fd) {}

    bool is_readable() const override {
        return m_begin < m_end || WaitFor(m_fd, POLLIN, kSocketTimeoutMilliseconds);
    }
    bool is_writable() const override { return WaitFor(m_fd, POLLOUT, kSocketTimeoutMilliseconds); }

    ssize_t read(char* ptr, size_t size) override {
        if (m_begin == m_end) {
            if (!WaitFor(m_fd, POLLIN, kSocketTimeoutMilliseconds)) return -1;
            const ssize_t received = ::recv(m_fd, m_buffer.data(), m_buffer.size(), 0);
            if (received <= 0) return received;
            m_begin = 0;
            m_end = static_cast<std::size_t>(received);
        }
        const std::size_t count = std::min(size, m_end - m_begin);
        std::memcpy(ptr, m_buffer.data() + m_begin, count);
        Capture(ptr, count);
        m_begin += count;
        return static_cast<ssize_t>(count);
    }

    ssize_t write(const char* ptr, size_t size) override {
        if (!WaitFor(m_fd, POLLOUT, kSocketTimeoutMilliseconds)) return -1;
        return ::send(m_fd, ptr, size, MSG_NOSIGNAL);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        AddressOf(m_fd, true, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        AddressOf(m_fd, false, ip, port);
    }
    socket_t socket() const override { return m_fd; }

    [[nodiscard]] bool HasBuffered() const { return m_begin < m_end; }
    void ResetCapture() {
        m_head.clear();
        m_headComplete = false;
    }
    [[nodiscard]] const std::string& Head() const { return m_head; }

private:
    void Capture(const char* ptr, std::size_t count) {
        if (m_headComplete) return;
        const std::size_t searchFrom = m_head.size() >= 3 ? m_head.size() - 3 : 0;
        m_head.append(ptr, count);
        const std::size_t end = m_head.find("\r\n\r\n", searchFrom);
        if (end == std::string::npos) return;
        m_head.resize(end + 2);
        m_headComplete = true;
    }

    int m_fd = -1;
    std::array<char, 16 * 1024> m_buffer{};
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    std::string m_head;
    bool m_headComplete = false;
};

// The connection being served on this worker thread, so handlers can read its raw head or drop it.
thread_local CaptureStream* t_connection = nullptr;

HeaderList ParseHeaderLines(std::string_view head) {
    HeaderList headers;
    std::size_t lineStart = head.find("\r\n");
    if (lineStart == std::string_view::npos) return headers;
    lineStart += 2;
    while (lineStart < head.size()) {
        std::size_t lineEnd = head.find("\r\n", lineStart);
        if (lineEnd == std::string_view::npos) lineEnd = head.size();
        const std::string_view line = head.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 2;
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
        headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
    }
    return headers;
}

std::string QueryOf(std::string_view target) {
    const std::size_t mark = target.find('?');
    if (mark == std::string_view::npos) return {};
    return std::string(target.substr(mark + 1));
}

std::string ContentTypeFor(const std::filesystem::path& path) {
    static const std::map<std::string, std::string> kTypes = {
        {".png", "image/png"},         {".jpg", "image/jpeg"}, {".jpeg", "image/jpeg"},
        {".json", "application/json"}, {".txt", "text/plain"}, {".svg", "image/svg+xml"},
        {".zip", "application/zip"},   {".html", "text/html"},
    };
    const auto found = kTypes.find(path.extension().string());
    return found == kTypes.end() ? "application/octet-stream" : found->second;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

bool IsSafeRelativePath(std::string_view path) {
    if (path.find('\0') != std::string_view::npos || path.find('\\') != std::string_view::npos) return false;
    const std::filesystem::path relative(path);
    return std::none_of(relative.begin(), relative.end(),
                        [](const std::filesystem::path& part) { return part == ".."; });
}

}  // namespace

class TestServer::Impl {
public:
    explicit Impl(Options options) : m_options(std::move(options)) {}

    engine::Status Listen() {
        const int threads = std::max(1, m_options.threads);
        m_server.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
        const auto dispatch = [this](const httplib::Request& request, httplib::Response& response) {
            Dispatch(request, response);
        };
        m_server.Get(".*", dispatch);
        m_server.Post(".*", dispatch);
        m_server.Put(".*", dispatch);
        m_server.Patch(".*", dispatch);
        m_server.Delete(".*", dispatch);
        m_server.Options(".*", dispatch);

        // Address reuse only: httplib's default adds SO_REUSEPORT, which lets a second server bind a
        // port that is already in use and share its connections instead of failing.
        m_server.set_socket_options([](socket_t socket) {
            int yes = 1;
            setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        });
        if (m_options.port == 0) {
            m_port = m_server.bind_to_any_port(m_options.host);
        } else if (m_server.bind_to_port(m_options.host, m_options.port)) {
            m_port = m_options.port;
        }
        if (m_port <= 0) {
            return engine::Error("test server: cannot bind " + m_options.host + ":" +
                                 std::to_string(m_options.port));
        }
        m_server.DeepenBacklog();
        m_listener = std::thread([this] { m_server.listen_after_bind(); });
        // httplib's stop() does nothing before the accept loop runs, so Stop() right after
        // Start() would otherwise leave the listener blocked for good.
        while (!m_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return {};
    }

    void Stop() {
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping) return;
            m_stopping = true;
        }
        m_wake.notify_all();
        m_server.stop();
        if (m_listener.joinable()) m_listener.join();
    }

    [[nodiscard]] int Port() const { return m_port; }
    [[nodiscard]] const std::string& Host() const { return m_options.host; }

    void Script(const std::string& path, ScriptedReply reply) {
        std::lock_guard lock(m_mutex);
        m_scripts[path] = std::move(reply);
    }
    void ClearScripts() {
        std::lock_guard lock(m_mutex);
        m_scripts.clear();
        m_everyPath.reset();
    }
    void ScriptEveryPath(ScriptedReply reply) {
        std::lock_guard lock(m_mutex);
        m_everyPath = std::move(reply);
    }
    void Route(std::string method, std::string path, Handler handler) {
        std::lock_guard lock(m_mutex);
        m_routes.push_back(RouteEntry{std::move(method), std::move(path), std::move(handler)});
    }
    [[nodiscard]] std::vector<RecordedRequest> Requests() const {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }
    void ClearRequests() {
        std::lock_guard lock(m_mutex);
        m_requests.clear();
    }

private:
    // httplib's own connection loop reads through a private stream; this one serves the same
    // keep-alive loop through CaptureStream.
    class Server final : public httplib::Server {
    public:
        void DeepenBacklog() { ::listen(svr_sock_, kListenBacklog); }

    private:
        bool process_and_close_socket(socket_t sock) override {
            CaptureStream stream(sock);
            t_connection = &stream;
            bool served = false;
            for (int left = kKeepAliveRequests; left > 0 && IsListening(); --left) {
                if (!stream.HasBuffered() && !WaitForNextRequest(sock)) break;
                stream.ResetCapture();
                bool closed = false;
                served = process_request(stream, left == 1, closed, nullptr);
                if (!served || closed) break;
            }
            t_connection = nullptr;
            ::shutdown(sock, SHUT_RDWR);
            ::close(sock);
            return served;
        }

        [[nodiscard]] bool IsListening() const { return svr_sock_ != INVALID_SOCKET; }

        // Waits in short slices so Stop() never waits out an idle keep-alive connection.
        bool WaitForNextRequest(int sock) const {
            for (int waited = 0; waited < kKeepAliveMilliseconds && IsListening(); waited += 50)
                if (WaitFor(sock, POLLIN, 50)) return true;
            return false;
        }
    };

    struct RouteEntry {
        std::string method;
        std::string path;
        Handler handler;
    };

    void Dispatch(const httplib::Request& request, httplib::Response& response) {
        RecordedRequest recorded{request.method, request.path, QueryOf(request.target),
                                 t_connection ? ParseHeaderLines(t_connection->Head()) : HeaderList{},
                                 request.body};
        Handler route;
        std::optional<ScriptedReply> script;
        {
            std::lock_guard lock(m_mutex);
            m_requests.push_back(recorded);
            for (const RouteEntry& entry : m_routes)
                if (entry.path == request.path && (entry.method.empty() || entry.method == request.method))
                    route = entry.handler;
            if (const auto found = m_scripts.find(request.path); found != m_scripts.end())
                script = found->second;
            else if (m_everyPath)
                script = m_everyPath;
        }
        // A script wins over a route, so a test can make one path of a stand-in fail.
        if (script) {
            Answer(*script, response);
        } else if (route) {
            route(recorded, response);
        } else if (!ServeFile(request, response)) {
            response.status = 404;
            response.set_content("not found", "text/plain");
        }
    }

    // Returns false when stopped first.
    bool Sleep(std::chrono::milliseconds duration) {
        std::unique_lock lock(m_mutex);
        return !m_wake.wait_for(lock, duration, [this] { return m_stopping; });
    }

    void Answer(const ScriptedReply& reply, httplib::Response& response) {
        if (reply.delay.count() > 0 && !Sleep(reply.delay)) return DropConnection();
        if (reply.dropConnection) return DropConnection();

        response.status = reply.status;
        std::string contentType = "text/plain";
        for (const auto& [name, value] : reply.headers) {
            if (EqualsIgnoringCase(name, "Content-Type"))
                contentType = value;
            else
                response.headers.emplace(name, value);
        }
        const bool streamed =
            reply.generatedBytes > 0 || reply.truncateAt || reply.chunkDelay.count() > 0 || reply.chunked;
        if (!streamed) {
            response.set_content(reply.body, contentType);
            return;
        }
        const std::uint64_t length = reply.generatedBytes > 0 ? reply.generatedBytes : reply.body.size();
        const std::size_t chunk =
            reply.chunkBytes > 0 ? std::min(reply.chunkBytes, kChunkBytes) : kChunkBytes;
        auto buffer = std::make_shared<std::vector<char>>(kChunkBytes);
        if (reply.chunked) {
            response.set_chunked_content_provider(contentType, [this, reply, buffer, length, chunk](
                                                                   size_t offset, httplib::DataSink& sink) {
                if (offset >= length) {
                    sink.done();
                    return true;
                }
                return Send(reply, *buffer, offset, std::min<std::uint64_t>(length - offset, chunk), sink);
            });
            return;
        }
        response.set_content_provider(
            static_cast<size_t>(length), contentType,
            [this, reply, buffer, chunk](size_t offset, size_t left, httplib::DataSink& sink) {
                std::uint64_t count = std::min<std::uint64_t>(left, chunk);
                if (reply.truncateAt) {
                    if (offset >= *reply.truncateAt) return false;
                    count = std::min<std::uint64_t>(count, *reply.truncateAt - offset);
                }
                return Send(reply, *buffer, offset, count, sink);
            });
    }

    // One chunk of a streamed body, then the reply's pause; false ends the stream.
    bool Send(const ScriptedReply& reply, std::vector<char>& buffer, std::uint64_t offset,
              std::uint64_t count, httplib::DataSink& sink) {
        if (reply.generatedBytes > 0)
            FillGenerated(offset, buffer.data(), count);
        else
            std::memcpy(buffer.data(), reply.body.data() + offset, count);
        if (!sink.write(buffer.data(), count)) return false;
        return reply.chunkDelay.count() <= 0 || Sleep(reply.chunkDelay);
    }

    static void DropConnection() {
        if (t_connection) ::shutdown(t_connection->socket(), SHUT_RDWR);
    }

    bool ServeFile(const httplib::Request& request, httplib::Response& response) {
        if (m_options.root.empty() || (request.method != "GET" && request.method != "HEAD")) return false;
        std::string_view relative = request.path;
        while (!relative.empty() && relative.front() == '/') relative.remove_prefix(1);
        if (relative.empty() || !IsSafeRelativePath(relative)) return false;
        const std::filesystem::path path = m_options.root / relative;
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error)) return false;
        const std::uintmax_t size = std::filesystem::file_size(path, error);
        if (error) return false;

        struct Source {
            std::ifstream in;
            std::vector<char> buffer = std::vector<char>(kChunkBytes);
        };
        auto source = std::make_shared<Source>();
        source->in.open(path, std::ios::binary);
        if (!source->in) return false;
        response.status = 200;
        response.set_content_provider(
            static_cast<size_t>(size), ContentTypeFor(path),
            [source](size_t offset, size_t left, httplib::DataSink& sink) {
                const std::size_t count = std::min(left, kChunkBytes);
                source->in.seekg(static_cast<std::streamoff>(offset));
                if (!source->in.read(source->buffer.data(), static_cast<std::streamsize>(count)))
                    return false;
                return sink.write(source->buffer.data(), count);
            });
        return true;
    }

    Options m_options;
    Server m_server;
    std::thread m_listener;
    int m_port = -1;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::map<std::string, ScriptedReply> m_scripts;
    std::optional<ScriptedReply> m_everyPath;
    std::vector<RouteEntry> m_routes;
    std::vector<RecordedRequest> m_requests;
};

engine::Result<std::unique_ptr<TestServer>> TestServer::Start(Options options) {
    auto impl = std::make_unique<Impl>(std::move(options));
    engine::Status listening = impl->Listen();
    if (!listening) return listening.GetError();
    return std::unique_ptr<TestServer>(new TestServer(std::move(impl)));
}

TestServer::TestServer(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
TestServer::~TestServer() { Stop(); }

int TestServer::Port() const { return m_impl->Port(); }
std::string TestServer::BaseUrl() const { return "http://" + m_impl->Host() + ":" + std::to_string(Port()); }
std::string TestServer::Url(std::string_view path) const { return BaseUrl() + std::string(path); }

void TestServer::Script(const std::string& path, ScriptedReply reply) {
    m_impl->Script(path, std::move(reply));
}
void TestServer::ClearScripts() { m_impl->ClearScripts(); }
void TestServer::ScriptEveryPath(ScriptedReply reply) { m_impl->ScriptEveryPath(std::move(reply)); }
void TestServer::Route(std::string method, std::string path, Handler handler) {
    m_impl->Route(std::move(method), std::move(path), std::move(handler));
}

std::vector<RecordedRequest> TestServer::Requests() const { return m_impl->Requests(); }
std::vector<RecordedRequest> TestServer::RequestsTo(std::string_view path) const {
    std::vector<RecordedRequest> matching = Requests();
    std::erase_if(matching, [path](const RecordedRequest& request) { return request.path != path; });
    return matching;
}
void TestServer::ClearRequests() { m_impl->ClearRequests(); }
void TestServer::Stop() { m_impl->Stop(); }

}  // namespace tools
