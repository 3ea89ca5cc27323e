#pragma once
// The stand-in game, account and resource server (tools/testserver) as its own process, laid out
// from the game's shipped assets, on a loopback port nobody used; stopped when it goes.

#include "tests/support/RunProgram.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>

namespace test_support {

// A loopback port nobody listens on now.
inline int FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return -1;
    ::close(fd);
    return ntohs(address.sin_port);
}

class StandInServers {
public:
    // The UTC instant (ms) the headless game's virtual clock starts at
    // (app.virtualClockStartUtcMilliseconds).
    static constexpr std::int64_t kVirtualClockStart = 1798459200000;

    // server: the testserver program; assets: the game's assets folder; root: an empty folder;
    // conflicts: how many all-data requests answer the account conflict (-999) first.
    StandInServers(const std::string& server, const std::string& assets, const std::filesystem::path& root,
                   int conflicts = 0)
        : m_port(FreePort()) {
        // The game server answers from the laid-out game data (root/gamedata), its clock starting
        // where the game's virtual clock does, so both see the same day of the dated activities.
        m_child =
            StartQuietProgram(server, {"--root", root.string(), "--port", std::to_string(m_port),
                                       "--lay-built-in", assets, "--conflicts", std::to_string(conflicts),
                                       "--clock", std::to_string(kVirtualClockStart)});
        // Up once it answers: a connect to its port succeeds.
        for (int attempt = 0; attempt < 100 && !Listening(); ++attempt)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ~StandInServers() {
        if (m_child <= 0) return;
        ::kill(m_child, SIGTERM);
        ::waitpid(m_child, nullptr, 0);
    }
    StandInServers(const StandInServers&) = delete;
    StandInServers& operator=(const StandInServers&) = delete;

    [[nodiscard]] std::string Address() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }
    [[nodiscard]] bool Listening() const {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(m_port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        return connected;
    }

private:
    int m_port;
    pid_t m_child = -1;
};

}  // namespace test_support
