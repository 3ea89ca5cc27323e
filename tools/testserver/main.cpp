// testserver --root DIR [--port N] [--host ADDRESS] [--resources DIR [--database FILE]
//            [--conflicts N] [--clock MS]] [--lay-built-in ASSETS] [--hostile MODE
//            [--redirect-to ORIGIN]]: serves DIR over HTTP until SIGINT or SIGTERM; with
// --resources, also answers as the stand-in game server; with --lay-built-in, first lays DIR out
// as the resource server of the game's shipped content (ResourceFolder.h) and, unless --resources
// is given, answers as the game server with DIR/gamedata; with --hostile, answers every request
// with that hostile reply (HostileReplies.h).

#include "tools/testserver/GameServer.h"
#include "tools/testserver/HostileReplies.h"
#include "tools/testserver/ResourceFolder.h"
#include "tools/testserver/TestServer.h"

#include <charconv>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr const char* kUsage =
    "usage: testserver --root DIR [--port N] [--host ADDRESS] [--resources DIR [--database FILE]\n"
    "                  [--conflicts N] [--clock MS]] [--lay-built-in ASSETS] [--hostile MODE\n"
    "                  [--redirect-to ORIGIN]]\n"
    "  --resources DIR  answer as the stand-in game server, with the resource files of DIR\n"
    "  --database FILE  keep the game server's players and records in this SQLite file\n"
    "  --conflicts N    answer the first N all-resource requests with the account conflict (-999)\n"
    "  --clock MS       the game server's clock starts at this UTC instant in milliseconds (a game\n"
    "                   on a virtual clock starts at one) and runs on; default: the system clock\n"
    "  --lay-built-in ASSETS  first lay DIR out from the game's assets folder ASSETS, the packages,\n"
    "                   thumbnails and data tables the game ships, and serve them\n"
    "  --hostile MODE   answer every request with a hostile reply: huge, chunked, drip, silent,\n"
    "                   truncated, garbage, wrong-types, deep, redirect-host, redirect-scheme, gzip-bomb\n"
    "  --redirect-to ORIGIN  where the redirect replies point (default http://127.0.0.1:9)\n";

int Refuse(const std::string& message) {
    std::fprintf(stderr, "testserver: %s\n%s", message.c_str(), kUsage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    tools::TestServer::Options options;
    bool rootGiven = false;
    tools::GameServer::Options game;
    std::filesystem::path layFrom;
    std::string hostile;
    std::string redirectTo = "http://127.0.0.1:9";
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            std::printf("%s", kUsage);
            return 0;
        }
        if (argument != "--root" && argument != "--port" && argument != "--host" &&
            argument != "--resources" && argument != "--database" && argument != "--lay-built-in" &&
            argument != "--conflicts" && argument != "--clock" && argument != "--hostile" &&
            argument != "--redirect-to")
            return Refuse("unknown option " + std::string(argument));
        if (i + 1 >= argc) return Refuse(std::string(argument) + " takes a value");
        const std::string_view value = argv[++i];
        if (argument == "--root") {
            options.root = std::string(value);
            rootGiven = true;
        } else if (argument == "--port") {
            int port = -1;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), port);
            if (error != std::errc() || end != value.data() + value.size() || port < 0 || port > 65535)
                return Refuse("--port takes a number from 0 (any free port) to 65535, not \"" +
                              std::string(value) + "\"");
            options.port = port;
        } else if (argument == "--resources") {
            game.resources = std::string(value);
        } else if (argument == "--lay-built-in") {
            layFrom = std::string(value);
        } else if (argument == "--hostile") {
            hostile = std::string(value);
        } else if (argument == "--redirect-to") {
            redirectTo = std::string(value);
        } else if (argument == "--database") {
            game.database = std::string(value);
        } else if (argument == "--conflicts") {
            const auto [end, error] =
                std::from_chars(value.data(), value.data() + value.size(), game.conflictingAllResources);
            if (error != std::errc() || end != value.data() + value.size() ||
                game.conflictingAllResources < 0)
                return Refuse("--conflicts takes a count, not \"" + std::string(value) + "\"");
        } else if (argument == "--clock") {
            std::int64_t start = -1;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), start);
            if (error != std::errc() || end != value.data() + value.size() || start < 0)
                return Refuse("--clock takes a UTC instant in milliseconds, not \"" + std::string(value) +
                              "\"");
            game.clockStart = start;
        } else {
            options.host = std::string(value);
        }
    }
    std::error_code error;
    if (!rootGiven) return Refuse("--root is required");
    if (!layFrom.empty()) {
        if (engine::Status laid = tools::LayResourceFolder(layFrom, options.root); !laid)
            return Refuse("--lay-built-in: " + laid.GetError().Message());
        if (game.resources.empty()) game.resources = options.root / "gamedata";
    }
    if (!std::filesystem::is_directory(options.root, error))
        return Refuse("--root " + options.root.string() + " is not a folder");
    if (!game.resources.empty() && !std::filesystem::is_directory(game.resources, error))
        return Refuse("--resources " + game.resources.string() + " is not a folder");
    if (game.resources.empty() && !game.database.empty()) return Refuse("--database needs --resources");

    std::optional<tools::ScriptedReply> hostileReply;
    if (!hostile.empty()) {
        auto made = tools::HostileReply(hostile, redirectTo);
        if (!made) return Refuse("--hostile: " + made.GetError().Message());
        hostileReply = std::move(made).Value();
    }

    // Blocked before the server starts, so its threads inherit the mask and sigwait gets them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    auto server = tools::TestServer::Start(options);
    if (!server) {
        std::fprintf(stderr, "testserver: %s\n", server.GetError().Message().c_str());
        return 1;
    }
    std::unique_ptr<tools::GameServer> gameServer;
    if (!game.resources.empty()) {
        auto attached = tools::GameServer::Attach(**server, game);
        if (!attached) {
            std::fprintf(stderr, "testserver: %s\n", attached.GetError().Message().c_str());
            return 1;
        }
        gameServer = std::move(attached).Value();
    }
    if (hostileReply) (*server)->ScriptEveryPath(*hostileReply);
    std::printf("listening on %s%s%s\n", (*server)->BaseUrl().c_str(), gameServer ? " (game server)" : "",
                hostileReply ? (" (hostile: " + hostile + ")").c_str() : "");
    std::fflush(stdout);

    int received = 0;
    sigwait(&stopSignals, &received);
    (*server)->Stop();
    return 0;
}
