/*
 * Runs one background thread that polls the listening socket, takes one connection at a time,
 * reads its request head, looks the path up and sends the reply before closing. Test code
 * registers replies and reads counts from its own thread, so both maps are guarded by one mutex.
 * Because connections are served in turn, a delayed reply also holds up the requests behind it.
 * The destructor raises a stop flag and joins the thread before the listener is closed.
 */
#pragma once
// A small HTTP/1.1 responder on 127.0.0.1 and an ephemeral port, for the download tests: each path
// answers a fixed status and body, optionally after a delay, and every request is counted.
// (core_test links only core; the tools/ test server needs a library this target does not link.)

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace coretest {

class LoopbackResponder {
public:
    struct Reply {
        int status = 200;
        std::string body;
        std::chrono::milliseconds delay{0};
    };

    // Port 0 lets the system pick a free port, which getsockname reads back for Url. The thread
    // starts last, when the socket is listening and the members it uses are initialised.
    LoopbackResponder() {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        int yes = 1;
        ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listener, 16);
        socklen_t length = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }

    // The join comes before the close, so Serve never polls a descriptor that is already closed. A
    // client that connects but sends nothing can hold the join for up to the two-second read
    // timeout in Handle.
    ~LoopbackResponder() {
        m_stopping = true;
        m_thread.join();
        ::close(m_listener);
    }

    LoopbackResponder(const LoopbackResponder&) = delete;
    LoopbackResponder& operator=(const LoopbackResponder&) = delete;

    // Replaces an earlier reply for the path and may be called while the server runs. The path is
    // given without a query, since Handle cuts that off before the lookup.
    void Answer(const std::string& path, Reply reply) {
        std::lock_guard lock(m_mutex);
        m_replies[path] = std::move(reply);
    }

    [[nodiscard]] std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }

    [[nodiscard]] int RequestsTo(const std::string& path) const {
        std::lock_guard lock(m_mutex);
        auto found = m_counts.find(path);
        return found == m_counts.end() ? 0 : found->second;
    }

private:
    void Serve() {
        while (!m_stopping) {
            pollfd listening{m_listener, POLLIN, 0};
            // The 20 ms timeout brings the loop back to the stop flag even when no client
            // connects.
            if (::poll(&listening, 1, 20) <= 0) continue;
            const int connection = ::accept(m_listener, nullptr, nullptr);
            if (connection < 0) continue;
            Handle(connection);
            ::close(connection);
        }
    }

    void Handle(int connection) {
        std::string request;
        char buffer[4096];
        // A request head may arrive in several pieces, so reading goes on until the blank line
        // that ends it. Any request body is ignored.
        while (request.find("\r\n\r\n") == std::string::npos) {
            pollfd readable{connection, POLLIN, 0};
            if (::poll(&readable, 1, 2000) <= 0) return;
            const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
            if (got <= 0) return;
            request.append(buffer, static_cast<std::size_t>(got));
        }
        const std::size_t start = request.find(' ') + 1;
        // The path is the text between the first two spaces: "GET /a?x=1 HTTP/1.1" gives "/a?x=1",
        // and the next line leaves "/a".
        std::string path = request.substr(start, request.find(' ', start) - start);
        path = path.substr(0, path.find('?'));
        Reply reply{404, "missing", {}};
        {
            // The request is counted before any delay, and unknown paths are counted too although
            // they get the 404. The reply is copied out so that the lock is not held while
            // sleeping or sending.
            std::lock_guard lock(m_mutex);
            ++m_counts[path];
            if (auto found = m_replies.find(path); found != m_replies.end()) reply = found->second;
        }
        // A delayed answer sleeps in slices, so the destructor never waits long for it.
        for (auto waited = std::chrono::milliseconds(0); waited < reply.delay && !m_stopping;
             waited += std::chrono::milliseconds(10))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (m_stopping) return;
        const std::string head = "HTTP/1.1 " + std::to_string(reply.status) +
                                 " Reply\r\nContent-Length: " + std::to_string(reply.body.size()) +
                                 "\r\nConnection: close\r\n\r\n";
        const std::string whole = head + reply.body;
        std::size_t sent = 0;
        while (sent < whole.size()) {
            // send may take only part of the data, so the loop continues from what was sent.
            // MSG_NOSIGNAL turns a client that hung up into an error return instead of a SIGPIPE
            // that would end the test process.
            const ssize_t put = ::send(connection, whole.data() + sent, whole.size() - sent, MSG_NOSIGNAL);
            if (put <= 0) return;
            sent += static_cast<std::size_t>(put);
        }
    }

    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::map<std::string, Reply> m_replies;
    std::map<std::string, int> m_counts;
};

}  // namespace coretest
