/*
 * Plays a game's backend over HTTP, with player state in one SQLite database and content read from
 * a folder of JSON files. Attach opens the database, creates the tables, seeds the mails and only
 * then registers the routes. A request takes the one mutex, passes CheckIdentity unless it is a
 * login or asks for the time, and runs its handler under that lock. JSON answers go out with HTTP
 * status 200 and carry their outcome in "code". The control methods share the lock and state, so
 * forced codes and time answers affect the requests that follow.
 */
#include "tools/testserver/GameServer.h"

#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <vector>

namespace tools {
namespace {

using Json = nlohmann::ordered_json;

// A database file from an earlier run keeps its rows, as existing tables are left alone. The
// two-column keys make a repeated like, finish or receipt a no-op under INSERT OR IGNORE. Several
// inserts name no columns and depend on the order here: likes starts with the user, finishes and
// entries with the picture.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS players (userid TEXT PRIMARY KEY, device TEXT UNIQUE, token TEXT, scene TEXT);
CREATE TABLE IF NOT EXISTS likes (userid TEXT, picid TEXT, PRIMARY KEY (userid, picid));
CREATE TABLE IF NOT EXISTS finishes (picid TEXT, userid TEXT, PRIMARY KEY (picid, userid));
CREATE TABLE IF NOT EXISTS entries (picid TEXT, userid TEXT, PRIMARY KEY (picid, userid));
CREATE TABLE IF NOT EXISTS achievements (achid INTEGER, userid TEXT, PRIMARY KEY (achid, userid));
CREATE TABLE IF NOT EXISTS mails (id INTEGER PRIMARY KEY, body TEXT);
CREATE TABLE IF NOT EXISTS received (mailid INTEGER, userid TEXT, PRIMARY KEY (mailid, userid));
CREATE TABLE IF NOT EXISTS deeplinks (userid TEXT, body TEXT);
CREATE TABLE IF NOT EXISTS reports (userid TEXT, body TEXT);
CREATE TABLE IF NOT EXISTS accounts (userid TEXT PRIMARY KEY, revision INTEGER, data TEXT);
CREATE TABLE IF NOT EXISTS bindings (social TEXT PRIMARY KEY, userid TEXT);
)sql";

// The names CountRows accepts. A table added to the schema must be added here too, or its count
// comes back as -1.
constexpr std::array kCountableTables = {"players",      "likes",    "finishes", "entries",
                                         "achievements", "mails",    "received", "deeplinks",
                                         "reports",      "accounts", "bindings"};

// Compact JSON. Bytes that are not valid UTF-8 are replaced, where the default handler would throw
// in the middle of a request.
std::string Dump(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Header names match without regard to case, as HTTP requires, and the first match wins. A missing
// header gives the same empty text as an empty one.
std::string HeaderOf(const RecordedRequest& request, std::string_view name) {
    for (const auto& [key, value] : request.headers) {
        if (key.size() != name.size()) continue;
        bool same = true;
        // The casts matter: tolower is undefined for negative char values.
        for (std::size_t i = 0; i < key.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(key[i])) ==
                   std::tolower(static_cast<unsigned char>(name[i]));
        if (same) return value;
    }
    return {};
}

// Null data leaves the "data" key out altogether, while an empty object or list is sent. Refusals
// use HTTP 200 as well, so a client has to read "code".
void Reply(httplib::Response& response, int code, Json data, std::string_view message) {
    Json reply;
    reply["code"] = code;
    if (!data.is_null()) reply["data"] = std::move(data);
    reply["message"] = message;
    response.status = 200;
    response.set_content(Dump(reply), "application/json");
}

// A file that cannot be opened and one that does not parse give the same empty result. Nothing is
// cached, so a file edited while the server runs is served at the next request.
std::optional<Json> ReadJsonFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    // The last argument turns parse errors into a discarded value in place of an exception.
    Json json = Json::parse(text.str(), nullptr, false);
    if (json.is_discarded()) return std::nullopt;
    return json;
}

// Resource names are file names in the folder: nothing that could leave it.
bool IsPlainName(std::string_view name) {
    // Dots and slashes fail, so "../x" is refused while "Cards_custom" passes. The limit applies
    // to the name with its suffix: a custom resource has 64 - 7 = 57 characters for its own part.
    if (name.empty() || name.size() > 64) return false;
    for (const char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
    return true;
}

using Clock = std::chrono::system_clock;

// The text is 25 characters long and fits the buffer with its terminator. gmtime_r writes to the
// caller's tm and shares no static buffer between threads.
std::string UtcText(Clock::time_point instant) {
    const std::time_t now = Clock::to_time_t(instant);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::array<char, 32> text{};
    std::strftime(text.data(), text.size(), "%Y-%m-%d %H:%M:%S+00:00", &utc);
    return text.data();
}

// A built-in activity table dates its rows relative to today ("+Nd", "-Nd"): served, such a date
// is midnight N days from the server's day, so the activities run whenever the server does.
std::string ServedDate(const std::string& text, Clock::time_point now) {
    // The shortest relative date has three characters, such as "+3d". Other text, ordinary dates
    // included, passes through unchanged.
    if (text.size() < 3 || (text.front() != '+' && text.front() != '-') || text.back() != 'd') return text;
    const std::string digits = text.substr(1, text.size() - 2);
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(c) != 0; }))
        return text;
    // "-2d" has the digits "2" and gives -2, which moves the instant back 48 hours. In UTC a day
    // has 24 hours here, so no clock change can shift the date.
    const int days = std::stoi(digits) * (text.front() == '-' ? -1 : 1);
    const std::time_t day = Clock::to_time_t(now + std::chrono::hours(24 * days));
    std::tm utc{};
    gmtime_r(&day, &utc);
    std::array<char, 32> served{};
    // The zeros are literal text in the format: the time of day is dropped, not rounded.
    std::strftime(served.data(), served.size(), "%Y-%m-%d 00:00:00", &utc);
    return served.data();
}

// Touches only the text fields time_s and time_e of objects directly in the list; nested rows and
// other shapes stay as they are.
void ResolveRelativeDates(Json& rows, Clock::time_point now) {
    if (!rows.is_array()) return;
    for (Json& row : rows) {
        if (!row.is_object()) continue;
        for (const char* key : {"time_s", "time_e"})
            if (row.contains(key) && row[key].is_string())
                row[key] = ServedDate(row[key].get<std::string>(), now);
    }
}

// Owns one prepared statement for the length of a scope. Copying is off because two owners would
// finalize the same statement twice.
class Statement {
public:
    // When preparing fails the pointer stays null; Step then reports no row and Run does nothing.
    // SQLite reads the SQL during this call only, so a temporary string will do.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr); }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Indexes count from 1. SQLITE_TRANSIENT makes SQLite copy the text, so passing a temporary
    // such as Dump(body) works. Returning the statement lets calls be chained.
    Statement& Bind(int index, const std::string& text) {
        sqlite3_bind_text(m_statement, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int index, std::int64_t number) {
        sqlite3_bind_int64(m_statement, index, number);
        return *this;
    }
    // False means the end of the rows or an error alike; callers do not learn which.
    bool Step() { return m_statement && sqlite3_step(m_statement) == SQLITE_ROW; }
    // One step completes an INSERT or UPDATE. The outcome is dropped, so callers that need to know
    // whether a row was added ask sqlite3_changes afterwards.
    void Run() {
        if (m_statement) sqlite3_step(m_statement);
    }
    // Columns count from 0, unlike Bind's indexes. NULL reads as empty text, and the copy is
    // needed because SQLite's pointer is good only until the next step.
    [[nodiscard]] std::string Text(int column) const {
        const auto* text = sqlite3_column_text(m_statement, column);
        return text ? reinterpret_cast<const char*>(text) : "";
    }
    [[nodiscard]] std::int64_t Integer(int column) const { return sqlite3_column_int64(m_statement, column); }

private:
    sqlite3_stmt* m_statement = nullptr;
};

}  // namespace

// The public control methods and the route wrappers take m_mutex; the private methods expect it to
// be held. The mutex is not recursive, so a handler that called Login instead of LoginLocked would
// lock up.
class GameServer::Impl {
public:
    // The offset reads m_options, not the moved-from parameter, and so relies on m_options being
    // declared first. With clockStart set, in milliseconds since the epoch, the clock begins there
    // and runs at normal speed: five seconds later Now gives start plus five seconds.
    explicit Impl(Options options)
        : m_options(std::move(options)),
          m_clockOffset(m_options.clockStart
                            ? Clock::time_point(std::chrono::milliseconds(*m_options.clockStart)) -
                                  Clock::now()
                            : Clock::duration::zero()) {}
    // SQLite usually leaves a handle behind even when opening fails, and it is closed here too; a
    // null handle does nothing.
    ~Impl() { sqlite3_close(m_db); }

    // Has to succeed before AddRoutes, since the handlers use the connection and tables without
    // checking for them.
    engine::Status Open() {
        // Without a path the data lives in memory and ends with the connection.
        const std::string path = m_options.database.empty() ? ":memory:" : m_options.database.string();
        if (sqlite3_open(path.c_str(), &m_db) != SQLITE_OK)
            return engine::Error("game server: cannot open the database " + path);
        char* error = nullptr;
        if (sqlite3_exec(m_db, kSchema, nullptr, nullptr, &error) != SQLITE_OK) {
            // The message is copied before SQLite's buffer is freed.
            std::string message = error ? error : "unknown";
            sqlite3_free(error);
            return engine::Error("game server: database schema: " + message);
        }
        SeedMails();
        return {};
    }

    // The lambdas keep a plain pointer to this object, so it has to outlive the requests the
    // server still passes to them.
    void AddRoutes(TestServer& server) {
        // Wraps a handler in the steps it relies on: lock, identity check, call. When the check
        // fails it has already sent the refusal, so the handler must not run. The lock is held
        // until the answer is filled in, so handlers run one at a time.
        const auto checked = [this](auto member) {
            return [this, member](const RecordedRequest& request, httplib::Response& response) {
                std::lock_guard lock(m_mutex);
                const std::optional<std::string> user = CheckIdentity(request, response);
                if (!user) return;
                (this->*member)(*user, request, response);
            };
        };
        server.Route("POST", "/gamedata/getAllResource", checked(&Impl::AllResources));
        server.Route("POST", "/gamedata/getResource", checked(&Impl::Resource));
        server.Route("POST", "/gamedata/getResourceCustom", checked(&Impl::CustomResource));
        // The same handler as getResource, so both paths give the same answers.
        server.Route("POST", "/gamedata/load", checked(&Impl::Resource));
        server.Route("GET", "/gamedata/getdata", checked(&Impl::Status));
        server.Route("POST", "/getMaills", checked(&Impl::Mails));
        server.Route("POST", "/gamedata/like", checked(&Impl::Like));
        server.Route("POST", "/gamedata/firstFinish", checked(&Impl::FirstFinish));
        server.Route("POST", "/gamedata/firstEntry", checked(&Impl::FirstEntry));
        server.Route("POST", "/gamedata/achievement", checked(&Impl::Achievement));
        server.Route("GET", "/checkorder/getMaills", checked(&Impl::Mails));
        server.Route("POST", "/checkorder/receiveMaills", checked(&Impl::ReceiveMails));
        server.Route("POST", "/deeplink/conversion", checked(&Impl::DeepLink));
        server.Route("POST", "/datareport", checked(&Impl::Report));
        server.Route("POST", "/account/sync", checked(&Impl::AccountSync));
        server.Route("POST", "/account/bind", checked(&Impl::AccountBind));
        // Both logins go round the identity check because the caller has no token yet; codes set
        // with ForceCode or ForcePathCode do not reach them either.
        server.Route("POST", "/account/login",
                     [this](const RecordedRequest& request, httplib::Response& response) {
                         std::lock_guard lock(m_mutex);
                         AccountLogin(request, response);
                     });
        // This login takes its input from the headers and ignores the body, unlike /account/login.
        server.Route("POST", "/login", [this](const RecordedRequest& request, httplib::Response& response) {
            std::lock_guard lock(m_mutex);
            const std::string device = HeaderOf(request, "device");
            if (device.empty()) return Reply(response, kBadRequest, nullptr, "no device");
            const Identity identity = LoginLocked(device, HeaderOf(request, "scene"));
            Reply(response, 0,
                  Json{{"userId", identity.userId}, {"token", identity.token}, {"sceneId", identity.sceneId}},
                  "ok");
        });
        // Plain text with no "code" around it, and no identity needed. A set time answer is sent
        // word for word, so it need not be a valid time.
        server.Route("GET", "/timezone", [this](const RecordedRequest&, httplib::Response& response) {
            std::lock_guard lock(m_mutex);
            response.status = 200;
            response.set_content(m_timeAnswer ? *m_timeAnswer : UtcText(Now()), "text/plain");
        });
    }

    // Does what a /login request without a scene does, new token included: a client already logged
    // in with this device has to use the token returned here.
    Identity Login(const std::string& device) {
        std::lock_guard lock(m_mutex);
        return LoginLocked(device, {});
    }
    // An empty userId forces the code for every player, because CheckIdentity looks that key up as
    // well.
    void ForceCode(const std::string& userId, int code) {
        std::lock_guard lock(m_mutex);
        m_forced[userId] = code;
    }
    // The path must equal the request's path exactly; there are no prefixes or patterns.
    void ForcePathCode(const std::string& path, int code) {
        std::lock_guard lock(m_mutex);
        m_forcedPaths[path] = code;
    }
    void ClearForcedCodes() {
        std::lock_guard lock(m_mutex);
        m_forced.clear();
        m_forcedPaths.clear();
    }
    // An empty optional brings back the server's own clock.
    void SetTimeAnswer(std::optional<std::string> body) {
        std::lock_guard lock(m_mutex);
        m_timeAnswer = std::move(body);
    }
    // The table name cannot be bound as a parameter and becomes part of the SQL, so only the
    // listed names get that far. An unknown table and a failed query both give -1, which keeps
    // them apart from an empty table's 0.
    int CountRows(const std::string& table) const {
        std::lock_guard lock(m_mutex);
        bool known = false;
        for (const char* name : kCountableTables) known = known || table == name;
        if (!known) return -1;
        Statement count(m_db, ("SELECT COUNT(*) FROM " + table).c_str());
        return count.Step() ? static_cast<int>(count.Integer(0)) : -1;
    }

private:
    // 32 hex digits. Drawing them changes m_random, one more reason to hold the lock.
    std::string NewToken() {
        static constexpr char kHex[] = "0123456789abcdef";
        std::uniform_int_distribution<int> digit(0, 15);
        std::string token(32, '0');
        for (char& c : token) c = kHex[digit(m_random)];
        return token;
    }

    // Finds the device's player or makes a new one. Each login stores a fresh token over the old
    // one, so a token handed out earlier for the same player fails from then on.
    Identity LoginLocked(const std::string& device, const std::string& scene) {
        Identity identity;
        identity.token = NewToken();
        identity.sceneId = scene.empty() ? "1" : scene;
        Statement find(m_db, "SELECT userid FROM players WHERE device = ?");
        find.Bind(1, device);
        if (find.Step()) {
            identity.userId = find.Text(0);
        } else {
            Statement count(m_db, "SELECT COUNT(*) FROM players");
            // Ids follow the number of players: the first is 100001, the third 100003. This stays
            // unique because rows are replaced but never deleted; removing players would make ids
            // repeat.
            identity.userId = std::to_string(100001 + (count.Step() ? count.Integer(0) : 0));
        }
        // For a known device the old row is replaced, which updates token and scene and leaves the
        // player count, and so the next id, unchanged.
        Statement store(m_db,
                        "INSERT OR REPLACE INTO players (userid, device, token, scene) VALUES (?, ?, ?, ?)");
        store.Bind(1, identity.userId)
            .Bind(2, device)
            .Bind(3, identity.token)
            .Bind(4, identity.sceneId)
            .Run();
        return identity;
    }

    // ---- The account server: one game-data object per player, with a revision per write ----

    // {loginId, type}: a device (type 1) is a player of its own; a social id logs in the player it
    // is bound to, or becomes a new player bound to it.
    void AccountLogin(const RecordedRequest& request, httplib::Response& response) {
        const Json body = Body(request);
        if (!body.is_object() || !body.contains("loginId") || !body["loginId"].is_string() ||
            body["loginId"].get<std::string>().empty())
            return Reply(response, kBadRequest, nullptr, "no login id");
        const std::string loginId = body["loginId"].get<std::string>();
        // A missing type counts as 1, a device; every other number is a social login.
        const bool social = body.value("type", 1) != 1;
        Identity identity;
        if (social) {
            Statement bound(m_db, "SELECT userid FROM bindings WHERE social = ?");
            bound.Bind(1, loginId);
            if (bound.Step()) {
                identity.userId = bound.Text(0);
                identity.token = NewToken();
                identity.sceneId = "1";
                // Only the token changes. LoginLocked would store the social id as the device, and
                // a player bound from a device would lose the link to it.
                Statement store(m_db, "UPDATE players SET token = ? WHERE userid = ?");
                store.Bind(1, identity.token).Bind(2, identity.userId).Run();
            } else {
                // The prefix keeps the two kinds of id apart in the device column: device "abc"
                // and social id "abc" are different players.
                identity = LoginLocked("social:" + loginId, {});
                Statement bind(m_db, "INSERT OR REPLACE INTO bindings (social, userid) VALUES (?, ?)");
                bind.Bind(1, loginId).Bind(2, identity.userId).Run();
            }
        } else {
            identity = LoginLocked(loginId, {});
        }
        // A player who has never synced gets revision 0 and an empty object, and 0 is just what
        // AccountSync expects with the first write.
        Json gameData = Json::object();
        std::int64_t revision = 0;
        Statement account(m_db, "SELECT revision, data FROM accounts WHERE userid = ?");
        account.Bind(1, identity.userId);
        if (account.Step()) {
            revision = account.Integer(0);
            Json stored = Json::parse(account.Text(1), nullptr, false);
            // Stored text that is not an object is answered as an empty one, but with its real
            // revision, so the next sync can still replace it.
            if (stored.is_object()) gameData = std::move(stored);
        }
        Reply(response, 0,
              Json{{"userId", identity.userId},
                   {"token", identity.token},
                   {"sceneId", identity.sceneId},
                   {"revision", revision},
                   {"gameData", std::move(gameData)}},
              "ok");
    }

    // {revision, gameData}: stored when revision is the account's current one, else -999.
    void AccountSync(const std::string& user, const RecordedRequest& request, httplib::Response& response) {
        // Guards against one device overwriting another's progress. If two devices hold revision
        // 4, the first to write makes it 5; the second still sends 4 and is refused until it logs
        // in again and receives revision 5 with its data.
        const Json body = Body(request);
        if (!body.is_object() || !body.contains("gameData") || !body["gameData"].is_object() ||
            !body.contains("revision") || !body["revision"].is_number_integer())
            return Reply(response, kBadRequest, nullptr, "revision and gameData expected");
        // No row counts as revision 0.
        std::int64_t current = 0;
        Statement account(m_db, "SELECT revision FROM accounts WHERE userid = ?");
        account.Bind(1, user);
        if (account.Step()) current = account.Integer(0);
        if (body["revision"].get<std::int64_t>() != current)
            return Reply(response, kConflict, nullptr, "the account changed on another device");
        Statement store(m_db, "INSERT OR REPLACE INTO accounts (userid, revision, data) VALUES (?, ?, ?)");
        // Nothing can change the revision between the check above and this write, since the lock
        // covers both.
        store.Bind(1, user).Bind(2, current + 1).Bind(3, Dump(body["gameData"])).Run();
        Reply(response, 0, Json{{"revision", current + 1}}, "ok");
    }

    // {socialId}: bound to the player, unless it belongs to another one (-209).
    void AccountBind(const std::string& user, const RecordedRequest& request, httplib::Response& response) {
        const Json body = Body(request);
        if (!body.is_object() || !body.contains("socialId") || !body["socialId"].is_string())
            return Reply(response, kBadRequest, nullptr, "no social id");
        const std::string social = body["socialId"].get<std::string>();
        Statement bound(m_db, "SELECT userid FROM bindings WHERE social = ?");
        bound.Bind(1, social);
        // Binding the same id to the same player again succeeds and rewrites the same row. The
        // social id is the key, so one player can have several.
        if (bound.Step() && bound.Text(0) != user)
            return Reply(response, kBindRefused, nullptr, "the social account belongs to another player");
        Statement bind(m_db, "INSERT OR REPLACE INTO bindings (social, userid) VALUES (?, ?)");
        bind.Bind(1, social).Bind(2, user).Run();
        Reply(response, 0, nullptr, "ok");
    }

    // The player of the request when its userid and token match; otherwise the refusal is sent.
    std::optional<std::string> CheckIdentity(const RecordedRequest& request, httplib::Response& response) {
        const std::string user = HeaderOf(request, "userid");
        const std::string token = HeaderOf(request, "token");
        Statement find(m_db, "SELECT token FROM players WHERE userid = ?");
        find.Bind(1, user);
        // The order counts: Text needs the row that Step fetches. The test for an empty token
        // keeps a player without a stored token from matching a request without one.
        if (user.empty() || token.empty() || !find.Step() || find.Text(0) != token) {
            Reply(response, kBadToken, nullptr, "token check failed");
            return std::nullopt;
        }
        // Forced codes apply only after the token has matched, so a bad token is still reported as
        // such. The player's own code comes before the one for everybody, and both before the
        // path's.
        for (const std::string& key : {user, std::string()}) {
            if (const auto forced = m_forced.find(key); forced != m_forced.end()) {
                Reply(response, forced->second, nullptr, "forced");
                return std::nullopt;
            }
        }
        if (const auto forced = m_forcedPaths.find(request.path); forced != m_forcedPaths.end()) {
            Reply(response, forced->second, nullptr, "forced");
            return std::nullopt;
        }
        return user;
    }

    // Text that does not parse becomes null, which fails the is_object or is_array test in each
    // handler and ends as a bad request.
    static Json Body(const RecordedRequest& request) {
        Json body = Json::parse(request.body, nullptr, false);
        return body.is_discarded() ? Json() : body;
    }

    // A version that is not text is used in its JSON form, so the number 3 becomes "3". Without
    // versions.json, or a line for this name, the version is "1".
    std::string VersionOf(const std::string& name) const {
        const std::optional<Json> versions = ReadJsonFile(m_options.resources / "versions.json");
        if (versions && versions->is_object()) {
            const auto found = versions->find(name);
            if (found != versions->end())
                return found->is_string() ? found->get<std::string>() : found->dump();
        }
        return "1";
    }

    // The name is checked before it becomes part of a path; a refused name looks like a missing
    // file to the caller.
    std::optional<Json> ResourceData(const std::string& name) const {
        if (m_options.resources.empty() || !IsPlainName(name)) return std::nullopt;
        return ReadJsonFile(m_options.resources / (name + ".json"));
    }

    // Every resource file's version, and the data of each of Cards, Category and TopBanner whose
    // version differs from the one the client sent.
    void AllResources(const std::string&, const RecordedRequest& request, httplib::Response& response) {
        // Counts down with each refusal: with 2 set, the first two calls get the conflict and the
        // third is answered. It comes before the body is looked at, so malformed requests use it
        // up too.
        if (m_options.conflictingAllResources > 0) {
            --m_options.conflictingAllResources;
            return Reply(response, kConflict, nullptr, "account conflict");
        }
        const Json body = Body(request);
        if (!body.is_object() || !body.contains("arr") || !body["arr"].is_string())
            return Reply(response, kBadRequest, nullptr, "arr must be a JSON text");
        // The list arrives as JSON text inside the JSON body and is parsed a second time. If that
        // text is no list, the client counts as having no versions and gets all three resources
        // below.
        const Json sent = Json::parse(body["arr"].get<std::string>(), nullptr, false);
        std::map<std::string, std::string> clientVersions;
        if (sent.is_array())
            for (const Json& item : sent)
                if (item.is_object() && item.contains("name") && item["name"].is_string())
                    clientVersions[item["name"].get<std::string>()] =
                        item.contains("version") && item["version"].is_string()
                            ? item["version"].get<std::string>()
                            : "";
        Json data;
        data["arr"] = Json::array();
        // Given an error code, these calls report a folder that cannot be read through it, and the
        // list stays empty.
        std::error_code error;
        if (!m_options.resources.empty() && std::filesystem::is_directory(m_options.resources, error)) {
            std::vector<std::string> names;
            for (const auto& entry : std::filesystem::directory_iterator(m_options.resources, error)) {
                const std::string stem = entry.path().stem().string();
                // versions.json and mails.json serve the server itself and are not offered as
                // resources.
                if (entry.path().extension() == ".json" && IsPlainName(stem) && stem != "versions" &&
                    stem != "mails")
                    names.push_back(stem);
            }
            // A directory is listed in no fixed order; sorting makes the answer repeatable.
            std::sort(names.begin(), names.end());
            // Each entry is JSON text within the list, not an object, matching how the client
            // sends its own. The resources below are packed the same way.
            for (const std::string& name : names)
                data["arr"].push_back(Dump(Json{{"dataName", name}, {"version", VersionOf(name)}}));
        }
        for (const char* name : {"Cards", "Category", "TopBanner"}) {
            const auto client = clientVersions.find(name);
            // If the client sends "3" for Cards and versions.json says "4", the data goes along;
            // with equal versions it is left out. A name the client did not send is always out of
            // date.
            if (client != clientVersions.end() && client->second == VersionOf(name)) continue;
            // A resource without a readable file is silently omitted, not reported as an error.
            if (std::optional<Json> resource = ResourceData(name)) data[name] = Dump(*resource);
        }
        Reply(response, 0, std::move(data), "ok");
    }

    void ServeResource(const RecordedRequest& request, httplib::Response& response, std::string_view suffix) {
        const Json body = Body(request);
        if (!body.is_object() || !body.contains("resource_name") || !body["resource_name"].is_string())
            return Reply(response, kBadRequest, nullptr, "resource_name missing");
        const std::string name = body["resource_name"].get<std::string>();
        // The suffix goes on before the name check, so "Cards" from getResourceCustom reads
        // Cards_custom.json.
        std::optional<Json> resource = ResourceData(name + std::string(suffix));
        if (!resource) return Reply(response, kNoResource, nullptr, "no such resource");
        // Compares the name without its suffix, so the custom tables get their dates too. Now
        // includes the clock offset, so the dates follow a clock set through clockStart.
        if (name == "Activity" || name == "ActivityFlip") ResolveRelativeDates(*resource, Now());
        Reply(response, 0, std::move(*resource), "ok");
    }
    void Resource(const std::string&, const RecordedRequest& request, httplib::Response& response) {
        ServeResource(request, response, "");
    }
    void CustomResource(const std::string&, const RecordedRequest& request, httplib::Response& response) {
        ServeResource(request, response, "_custom");
    }
    // The answer is empty; what a client learns is whether its identity passes or a forced code
    // applies.
    void Status(const std::string&, const RecordedRequest&, httplib::Response& response) {
        Reply(response, 0, Json::object(), "ok");
    }

    // action 0 asks, action 1 likes; the answer is whether this player likes the picture
    // ("status" 1) and how many players do ("total").
    void Like(const std::string& user, const RecordedRequest& request, httplib::Response& response) {
        // value() gives null for a missing key, so one type test covers both missing and wrongly
        // typed fields.
        const Json body = Body(request);
        if (!body.is_object() || !body.value("picId", Json()).is_string() ||
            !body.value("action", Json()).is_number_integer())
            return Reply(response, kBadRequest, nullptr, "action and picId required");
        const std::string picture = body["picId"].get<std::string>();
        // Liking twice changes nothing. Any other action only reads, and nothing here takes a like
        // back.
        if (body["action"].get<int>() == 1)
            Statement(m_db, "INSERT OR IGNORE INTO likes VALUES (?, ?)").Bind(1, user).Bind(2, picture).Run();
        // Both counts run after the insert, so a like just made is in the answer.
        Statement mine(m_db, "SELECT COUNT(*) FROM likes WHERE userid = ? AND picid = ?");
        mine.Bind(1, user).Bind(2, picture);
        const bool liked = mine.Step() && mine.Integer(0) > 0;
        Statement count(m_db, "SELECT COUNT(*) FROM likes WHERE picid = ?");
        count.Bind(1, picture);
        Reply(response, 0, Json{{"status", liked ? 1 : 0}, {"total", count.Step() ? count.Integer(0) : 0}},
              "ok");
    }

    // first: whether this player is the picture's first to finish (or enter); count: how many have.
    void FirstOf(const char* table, const std::string& user, const RecordedRequest& request,
                 httplib::Response& response) {
        const Json body = Body(request);
        if (!body.is_object() || !body.value("picId", Json()).is_string())
            return Reply(response, kBadRequest, nullptr, "picId required");
        const std::string picture = body["picId"].get<std::string>();
        // The table name is put into the SQL because it cannot be bound; it comes from the two
        // callers below as a fixed word, never from the request.
        Statement count(m_db, (std::string("SELECT COUNT(*) FROM ") + table + " WHERE picid = ?").c_str());
        count.Bind(1, picture);
        // Has to be read before the insert: a count taken later would include this player and
        // never be 0.
        const std::int64_t before = count.Step() ? count.Integer(0) : 0;
        Statement add(m_db, (std::string("INSERT OR IGNORE INTO ") + table + " VALUES (?, ?)").c_str());
        add.Bind(1, picture).Bind(2, user).Run();
        // 1 for a new row, 0 when the player was already there. It reports on the latest insert,
        // so no other write may come in between.
        const bool added = sqlite3_changes(m_db) > 0;
        // The first player gets first true and count 1. The same player again has before 1 and
        // adds nothing: false and 1. A second player gets false and 2.
        Reply(response, 0,
              Json{{"picId", picture}, {"first", added && before == 0}, {"count", before + (added ? 1 : 0)}},
              "ok");
    }
    void FirstFinish(const std::string& user, const RecordedRequest& request, httplib::Response& response) {
        FirstOf("finishes", user, request, response);
    }
    void FirstEntry(const std::string& user, const RecordedRequest& request, httplib::Response& response) {
        FirstOf("entries", user, request, response);
    }

    // action 1 records the achievement; every action answers the player's place among its holders,
    // counted from 0 as "order" (the game shows it from 1); a player who does not hold it has none.
    void Achievement(const std::string& user, const RecordedRequest& request, httplib::Response& response) {
        const Json body = Body(request);
        if (!body.is_object() || !body.value("achId", Json()).is_number_integer() ||
            !body.value("action", Json()).is_number_integer())
            return Reply(response, kBadRequest, nullptr, "action and achId required");
        const std::int64_t achievement = body["achId"].get<std::int64_t>();
        // Recording again is ignored and keeps the old row, so a player's place does not move.
        if (body["action"].get<int>() == 1) {
            Statement add(m_db, "INSERT OR IGNORE INTO achievements VALUES (?, ?)");
            add.Bind(1, achievement).Bind(2, user).Run();
        }
        // Row ids grow as rows are added, so counting the holders up to the player's row gives the
        // place. With holders in rows 4, 7 and 9, the player in row 7 counts 2, sent as order 1.
        Statement rank(
            m_db,
            "SELECT (SELECT COUNT(*) FROM achievements a WHERE a.achid = b.achid AND a.rowid <= b.rowid) "
            "FROM achievements b WHERE achid = ? AND userid = ?");
        rank.Bind(1, achievement).Bind(2, user);
        Json data{{"achId", achievement}};
        // Without a row the "order" key is missing, which tells a non-holder from the first
        // holder's 0.
        if (rank.Step()) data["order"] = rank.Integer(0) - 1;
        Reply(response, 0, std::move(data), "ok");
    }

    // Runs each time the database is opened. An id already in the table is skipped, so with a
    // database file an edited mail shows up only under a new id.
    void SeedMails() {
        if (m_options.resources.empty()) return;
        const std::optional<Json> mails = ReadJsonFile(m_options.resources / "mails.json");
        if (!mails || !mails->is_array()) return;
        std::int64_t id = 1;
        for (const Json& mail : *mails) {
            Statement add(m_db, "INSERT OR IGNORE INTO mails (id, body) VALUES (?, ?)");
            add.Bind(1, mail.is_object() && mail.value("id", Json()).is_number_integer()
                            ? mail["id"].get<std::int64_t>()
                            : id)
                .Bind(2, Dump(mail))
                .Run();
            // Advances for every mail, with or without an id of its own: a mail lacking one gets
            // its position in the list, counted from 1.
            ++id;
        }
    }

    // Lists what the player has not received yet. Reading the list marks nothing; that is left to
    // ReceiveMails.
    void Mails(const std::string& user, const RecordedRequest&, httplib::Response& response) {
        Json list = Json::array();
        Statement mails(
            m_db,
            "SELECT id, body FROM mails WHERE id NOT IN (SELECT mailid FROM received WHERE userid = ?) "
            "ORDER BY id");
        mails.Bind(1, user);
        while (mails.Step()) {
            Json mail = Json::parse(mails.Text(1), nullptr, false);
            // Only an object can take the id set next, so any other stored body is replaced by an
            // empty one. The table's id overrides one in the body.
            if (mail.is_discarded() || !mail.is_object()) mail = Json::object();
            mail["id"] = mails.Integer(0);
            list.push_back(std::move(mail));
        }
        Reply(response, 0, std::move(list), "ok");
    }

    // Answers only the ids newly received by this call. For [1, 1, 99] with mail 1 waiting and no
    // mail 99, the answer is [1]: the repeat adds no row and the unknown id is passed over.
    void ReceiveMails(const std::string& user, const RecordedRequest& request, httplib::Response& response) {
        const Json body = Body(request);
        if (!body.is_array()) return Reply(response, kBadRequest, nullptr, "a list of mail ids required");
        Json received = Json::array();
        for (const Json& id : body) {
            if (!id.is_number_integer()) continue;
            Statement known(m_db, "SELECT 1 FROM mails WHERE id = ?");
            known.Bind(1, id.get<std::int64_t>());
            // Skipping unknown ids keeps a mail added later under that id from counting as
            // received already.
            if (!known.Step()) continue;
            Statement add(m_db, "INSERT OR IGNORE INTO received VALUES (?, ?)");
            add.Bind(1, id.get<std::int64_t>()).Bind(2, user).Run();
            if (sqlite3_changes(m_db) > 0) received.push_back(id);
        }
        Reply(response, 0, std::move(received), "ok");
    }

    // The table has no key, so each call adds a row and repeats show up in CountRows.
    void DeepLink(const std::string& user, const RecordedRequest& request, httplib::Response& response) {
        const Json body = Body(request);
        if (!body.is_object()) return Reply(response, kBadRequest, nullptr, "a JSON object required");
        Statement add(m_db, "INSERT INTO deeplinks VALUES (?, ?)");
        add.Bind(1, user).Bind(2, Dump(body)).Run();
        // deeplink.json: the conversion's answer ({"gameEventType": "1|2", "gameEventVar": "a|b"}).
        std::optional<Json> answer;
        if (!m_options.resources.empty()) answer = ReadJsonFile(m_options.resources / "deeplink.json");
        // Without a usable deeplink.json the client still gets a success, with a stand-alone
        // "converted" flag.
        Reply(response, 0, answer && answer->is_object() ? *answer : Json{{"converted", true}}, "ok");
    }

    // Stored like a deep link, once per call, but answered without any "data".
    void Report(const std::string& user, const RecordedRequest& request, httplib::Response& response) {
        const Json body = Body(request);
        if (!body.is_object()) return Reply(response, kBadRequest, nullptr, "a JSON object required");
        Statement add(m_db, "INSERT INTO reports VALUES (?, ?)");
        add.Bind(1, user).Bind(2, Dump(body)).Run();
        Reply(response, 0, nullptr, "ok");
    }

    // The server's time, not the machine's: served dates and /timezone both go through it and so
    // agree.
    Clock::time_point Now() const { return Clock::now() + m_clockOffset; }

    // Not constant after the start: AllResources counts down conflictingAllResources in here. It
    // must stay above m_clockOffset, whose initial value is computed from it.
    Options m_options;
    Clock::duration m_clockOffset;
    // One connection for every server thread, used under the lock.
    mutable std::mutex m_mutex;
    sqlite3* m_db = nullptr;
    // By userid, with the empty key standing for all players.
    std::map<std::string, int> m_forced;
    std::map<std::string, int> m_forcedPaths;
    std::optional<std::string> m_timeAnswer;
    // Seeded afresh for each server, so tokens differ from run to run and must be taken from a
    // login.
    std::mt19937 m_random{std::random_device{}()};
};

// If opening fails, the server has no routes yet and the Impl is simply destroyed. The Impl lives
// on the heap, so the pointer held by the routes stays good when ownership moves into the
// GameServer; the caller must keep that object for as long as requests can arrive.
engine::Result<std::unique_ptr<GameServer>> GameServer::Attach(TestServer& server, Options options) {
    auto impl = std::make_unique<Impl>(std::move(options));
    engine::Status opened = impl->Open();
    if (!opened) return opened.GetError();
    impl->AddRoutes(server);
    return std::unique_ptr<GameServer>(new GameServer(std::move(impl)));
}

GameServer::GameServer(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
// Defaulted here, where Impl is complete, because the unique_ptr has to be able to delete it.
GameServer::~GameServer() = default;

GameServer::Identity GameServer::Login(const std::string& deviceId) { return m_impl->Login(deviceId); }
void GameServer::ForceCode(const std::string& userId, int code) { m_impl->ForceCode(userId, code); }
void GameServer::ForcePathCode(const std::string& path, int code) { m_impl->ForcePathCode(path, code); }
void GameServer::ClearForcedCodes() { m_impl->ClearForcedCodes(); }
void GameServer::SetTimeAnswer(std::optional<std::string> body) { m_impl->SetTimeAnswer(std::move(body)); }
int GameServer::CountRows(const std::string& table) const { return m_impl->CountRows(table); }

}  // namespace tools
