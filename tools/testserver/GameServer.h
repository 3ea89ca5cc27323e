#pragma once
// A stand-in of the game server, as routes on a TestServer: JSON requests with the identity
// headers (userid, scene, token, gameid, data), JSON replies {code, data, message}, and the plain
// time path. It is also the account server: /account/login, /account/sync and /account/bind keep
// one game-data object per player with a revision that every write must build on. Players, likes,
// first finishes and entries, achievement ranks, mails, deep links, accounts and data reports live
// in SQLite; the all-resource and per-resource requests are answered from the
// files of a folder: <name>.json holds a resource's data, versions.json its version ({"Cards":
// "3"}, "1" when absent), mails.json the mails every player receives and deeplink.json the deep
// link's answer.

#include "tools/testserver/TestServer.h"

#include "engine/core/Result.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace tools {

class GameServer {
public:
    // Codes of the server's own refusals.
    static constexpr int kBadToken = -401;
    static constexpr int kBadRequest = -400;
    static constexpr int kNoResource = -404;
    // The account paths' refusals: a write based on an older revision, a social id taken.
    static constexpr int kConflict = -999;
    static constexpr int kBindRefused = -209;

    struct Options {
        std::filesystem::path resources;  // the folder of resource files; empty: none served
        std::filesystem::path database;   // the SQLite file; empty keeps the data in memory
        // The first this many all-resource requests answer the account conflict (-999).
        int conflictingAllResources = 0;
        // The server's clock starts at this UTC instant (ms) and runs on from there: the time path
        // and the activities' relative dates follow it, so they agree with a game on a virtual clock.
        // None: the system clock.
        std::optional<std::int64_t> clockStart;
    };
    struct Identity {
        std::string userId;
        std::string token;
        std::string sceneId;
    };

    // Adds the routes to server, which must be stopped before the result is destroyed.
    [[nodiscard]] static engine::Result<std::unique_ptr<GameServer>> Attach(TestServer& server,
                                                                            Options options);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // The player of a device, made on first use; each call issues a new token (the old one stops
    // working), as the login path does.
    [[nodiscard]] Identity Login(const std::string& deviceId);
    // Every checked request of userId (empty: of everyone) answers this code, without data, until
    // cleared: -999 (account conflict) and -209 (failed binding) test the game's conflict paths.
    void ForceCode(const std::string& userId, int code);
    // Every checked request to one path ("/checkorder/receiveMaills") answers code, until cleared.
    void ForcePathCode(const std::string& path, int code);
    void ClearForcedCodes();
    // The time path's body as given (a trailing newline included); none: the server's now, UTC, with
    // its zone.
    void SetTimeAnswer(std::optional<std::string> body);
    // Rows of a table ("likes", "finishes", "entries", "reports", "deeplinks", ...), for tests.
    [[nodiscard]] int CountRows(const std::string& table) const;

private:
    class Impl;
    explicit GameServer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

}  // namespace tools
