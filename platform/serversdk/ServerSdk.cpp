/*
 * Keeps one account for the whole process behind a set of C functions. Calls from the game lock
 * m_mutex, work on m_account in memory and write a change to the device at once, while exchanges
 * with a server run as jobs on a single worker thread that does not hold the lock as it waits.
 * Their outcome goes into an event queue, which the game empties by polling getEvent. init has to
 * come first: until a login has succeeded the data calls answer kNotStarted. A second thread stops
 * a request that passes its deadline.
 */
#include "platform/serversdk/ServerSdk.h"

#include "platform/serversdk/AccountFile.h"
#include "platform/serversdk/BufferLayout.h"

#include "engine/net/Url.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace serversdk;

// The list and key functions take no buffer size and write as if this many bytes were there, so
// the caller must hand over a buffer at least this large.
constexpr std::size_t kListBufferSize = 512000;
constexpr auto kConnectSeconds = 3;
// Bounds one wait on the socket, not a whole reply: a server that sends a byte every 9 seconds
// never reaches it, which is what kRequestDeadline is for.
constexpr auto kReadSeconds = 10;
// Every exchange with a server ends within this, however slowly the server answers.
constexpr auto kRequestDeadline = std::chrono::seconds(30);
// The largest reply body taken (the whole account's data comes in one).
constexpr std::size_t kMaxReplyBytes = 32u << 20;
constexpr std::uintmax_t kMaxUploadBytes = 32u << 20;

// A zero-ended text inside a buffer of known size, or nothing when no zero byte ends it there.
std::optional<std::string> TextInBuffer(const std::uint8_t* buffer, std::size_t size) {
    if (!buffer) return std::nullopt;
    const void* end = std::memchr(buffer, 0, size);
    if (!end) return std::nullopt;
    // Copied out, because doOfflineOperation writes its result into the same buffer afterwards.
    return std::string(reinterpret_cast<const char*>(buffer), static_cast<const std::uint8_t*>(end) - buffer);
}

// A header name or value that cannot start another header line or end the request head.
bool IsSafeHeaderText(std::string_view text) {
    // The length is given because a plain literal would end at its zero byte and leave only the
    // two line-break characters.
    constexpr std::string_view kBreaks("\r\n\0", 3);
    return text.find_first_of(kBreaks) == std::string_view::npos;
}

// No exception leaves the library into its caller's frames (a C caller cannot catch it).
template <typename Answer, typename Call>
Answer Guarded(Answer failed, Call&& call) noexcept {
    try {
        return call();
    } catch (...) {
        return failed;
    }
}

struct Result {
    std::int32_t code = kSuccess;
    std::string data;
    std::string message;
};

// A result that does not fit is replaced by kTooLarge with empty texts, never cut.
void WriteResult(std::uint8_t* buffer, std::size_t size, const Result& result) {
    if (!buffer) return;
    BufferWriter writer(buffer, size);
    writer.Int(result.code).Text(result.data).Text(result.message);
    if (writer.Ok()) return;
    // A fresh writer starts at the front again, over whatever the first one wrote. This short form
    // needs 12 bytes: the code and two zero lengths.
    BufferWriter(buffer, size).Int(kTooLarge).Text("").Text("");
}

struct Event {
    std::int32_t type = 0;
    std::int32_t code = 0;  // retCode for HTTP
    std::string data;       // resp for HTTP
    std::string message;    // url for HTTP
    std::string key;        // HTTP only
};

// The server's base address split into what httplib connects to and the path before each route.
struct ServerAddress {
    std::string origin;  // "http://host:port"
    std::string prefix;  // "" or "/some/path"
};

// Plain HTTP only to loopback: the identity headers and the game data must not cross a network
// in the clear. The URL parser is the game's own (scheme and host as libcurl reads them).
std::optional<ServerAddress> SplitAddress(const std::string& url) {
    const std::optional<engine::net::UrlParts> parts = engine::net::ParseUrl(url);
    if (!parts || !engine::net::IsSecureOrLoopback(*parts)) return std::nullopt;
    ServerAddress address{parts->scheme + "://" + parts->host + ":" + parts->port, parts->path};
    while (!address.prefix.empty() && address.prefix.back() == '/') address.prefix.pop_back();
    // A path of "/api/" is kept as "/api", so that prefix + "/account/login" has no double slash;
    // a bare "/" becomes empty and Send puts it back.
    return address;
}

// What one exchange with a server brought back.
struct Exchange {
    bool answered = false;
    int status = 0;
    std::string body;
    std::string error;
};

// reached is true for status 200 even when the body makes no sense; code is then kBadArgument
// rather than kUnreachable. data stays null when the reply has none, and the member readers answer
// nothing for null.
struct Reply {
    bool reached = false;
    std::int32_t code = kUnreachable;
    Json data;
    std::string message;
};

Reply ReadReply(const Exchange& answer) {
    Reply reply;
    // Another status counts like no connection at all, so after a 503 a login may fall back to the
    // stored account and a sync stays pending.
    if (!answer.answered || answer.status != 200) {
        reply.message = answer.answered ? "account server status " + std::to_string(answer.status)
                                        : "account server unreachable: " + answer.error;
        return reply;
    }
    reply.reached = true;
    const std::optional<Json> parsed = ParseObject(answer.body);
    const std::optional<std::int64_t> code = parsed ? IntegerMember(*parsed, "code") : std::nullopt;
    // Checked before narrowing: 4294967296 would become 0 as a 32-bit value.
    if (!code || *code < INT32_MIN || *code > INT32_MAX) {
        reply.code = kBadArgument;
        reply.message = "unreadable account server reply";
        return reply;
    }
    reply.code = static_cast<std::int32_t>(*code);
    if (parsed->contains("data")) reply.data = (*parsed)["data"];
    reply.message = TextMember(*parsed, "message").value_or("");
    return reply;
}

std::string Hex(std::string_view text) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    return hex;
}

// The methods ending in Locked, and ReadLocal and WriteLocal, expect m_mutex to be held already;
// it is not recursive, so they must not lock it again. LoginNow and Sync follow one pattern: copy
// what is needed under the lock, release it for the exchange, lock again and check that the state
// still belongs to them.
class Account {
public:
    // At quit: a request in flight is cut off at once, so the process never waits on a server.
    ~Account() {
        {
            std::lock_guard lock(m_mutex);
            // Send tests this flag under the same lock before it registers its client. So either
            // stop() reaches the client or the request is not started.
            m_stopping = true;
            if (m_inFlight) m_inFlight->stop();
        }
        m_wake.notify_all();
        m_watch.notify_all();
        // Joined only after the lock is released, as both threads need it to see m_stopping and
        // return. Jobs still in the queue are dropped.
        if (m_worker.joinable()) m_worker.join();
        if (m_watchdog.joinable()) m_watchdog.join();
    }

    bool Init(std::int32_t type, std::string folder, std::string loginId, std::string url) {
        if (folder.empty() || loginId.empty()) return false;
        std::optional<ServerAddress> address;
        if (!url.empty()) {
            address = SplitAddress(url);
            if (!address) return false;
        }
        std::uint64_t generation = 0;
        {
            std::lock_guard lock(m_mutex);
            m_type = type;
            m_dataFolder = folder;
            m_folder = std::filesystem::path(folder) / "serversdk";
            // The key, like the folder, type and login id, has to be set before ReadLocal, which
            // builds the file name and opens the identity from them.
            m_key = ReadInstallationKey(m_dataFolder);
            m_loginId = std::move(loginId);
            m_address = std::move(address);
            m_loggedIn = false;
            m_syncStopped = false;
            m_account = ReadLocal();
            // Logins queued for an earlier init carry a lower number and are dropped: after two
            // inits in a row the job holding 1 finds 2 here and pushes no event.
            generation = ++m_generation;
            if (m_address) {
                QueueLocked([this, generation] { Login(generation); });
                return true;
            }
        }
        // Without a server the login is a local file read: done now, so its event is in the buffer
        // at the next poll whatever the machine's load (headless runs stay frame-exact).
        Login(generation);
        return true;
    }

    void Relogin() {
        std::uint64_t generation = 0;
        {
            std::lock_guard lock(m_mutex);
            if (m_loginId.empty()) return;
            generation = m_generation;
            if (m_address) {
                QueueLocked([this, generation] { Login(generation); });
                return;
            }
        }
        // Called with the lock released, because LoginNow takes it itself.
        Login(generation);
    }

    bool Bind(std::string socialId, std::int32_t type) {
        std::lock_guard lock(m_mutex);
        if (m_loginId.empty() || socialId.empty()) return false;
        // The true returned below only says that the job is queued; the outcome comes later as a
        // kEventGameData event.
        QueueLocked([this, socialId = std::move(socialId), type] { BindNow(socialId, type); });
        return true;
    }

    Result LoadGameData() {
        std::lock_guard lock(m_mutex);
        if (!m_loggedIn) return {kNotStarted, "", "not logged in"};
        return {kSuccess, Dump(m_account.gameData), ""};
    }

    Result StoreRecord(const std::string& text) {
        std::lock_guard lock(m_mutex);
        if (!m_loggedIn) return {kNotStarted, "", "not logged in"};
        if (std::optional<Json> record = ParseObject(text))
            m_account.gameData[kRecordMember] = std::move(*record);
        else
            m_account.gameData[kRecordMember] = text;
        return ChangedLocked();
    }

    Result ListOperation(const std::string& key, const std::string& value, bool isAdd) {
        std::lock_guard lock(m_mutex);
        if (!m_loggedIn) return {kNotStarted, "", "not logged in"};
        // The record is refused here because the next lines would replace it with an empty list.
        if (key.empty() || key == kRecordMember) return {kBadArgument, "", "not a list name: " + key};
        Json& list = m_account.gameData[key];
        if (!list.is_array()) list = Json::array();
        // Compared as JSON strings, so "5" does not match a number 5. An entry already there is
        // not added twice, and a removal takes out the first match only.
        auto found = std::find(list.begin(), list.end(), Json(value));
        if (isAdd && found == list.end()) list.push_back(value);
        if (!isAdd && found != list.end()) list.erase(found);
        return ChangedLocked();
    }

    Result KeyOperation(const std::string& key, const std::string& value) {
        std::lock_guard lock(m_mutex);
        if (!m_loggedIn) return {kNotStarted, "", "not logged in"};
        if (key.empty()) return {kBadArgument, "", "empty key"};
        m_account.gameData[key] = value;
        return ChangedLocked();
    }

    std::int32_t StoreDefault(const std::string& data, const std::string& detail) {
        // data only has to read as an object; detail is what replaces the game data. Both are
        // parsed before anything is touched, so bad input changes nothing.
        std::optional<Json> outer = ParseObject(data);
        std::optional<Json> gameData = ParseObject(detail);
        if (!outer || !gameData) return kBadArgument;
        std::lock_guard lock(m_mutex);
        if (!m_loggedIn) return kNotStarted;
        m_account.gameData = std::move(*gameData);
        // The record may come as its JSON text; it is kept as an object when it reads as one.
        if (auto record = m_account.gameData.find(kRecordMember);
            record != m_account.gameData.end() && record->is_string()) {
            // The string is copied and parsed in full before *record is overwritten, since that
            // would destroy the text being read.
            if (std::optional<Json> object = ParseObject(record->get<std::string>()))
                *record = std::move(*object);
        }
        return ChangedLocked().code;
    }

    std::int32_t WriteIdentity(std::uint8_t* buffer, std::size_t size) {
        std::lock_guard lock(m_mutex);
        if (!m_loggedIn) return kNotStarted;
        BufferWriter writer(buffer, size);
        writer.Text(m_account.userId).Text(m_account.sceneId).Text(m_account.token);
        return writer.Ok() ? kSuccess : kTooLarge;
    }

    std::int32_t NextEvent(std::uint8_t* buffer, std::size_t size) {
        std::lock_guard lock(m_mutex);
        if (m_events.empty()) return 0;
        const Event event = std::move(m_events.front());
        // Taken off the queue before it is known to fit, so an event that is too large is not
        // offered again; the short form below reports it as kTooLarge instead.
        m_events.pop_front();
        BufferWriter writer(buffer, size);
        writer.Int(event.type);
        if (event.type == kEventHttp)
            writer.Int(event.code).Text(event.data).Text(event.message).Text(event.key);
        else
            writer.Int(event.code).Text(event.data).Text(event.message);
        if (writer.Ok()) return 1;
        BufferWriter small(buffer, size);
        // Takes 16 bytes, or 20 for an HTTP event, whose layout ends with one more text.
        small.Int(event.type).Int(kTooLarge).Text("").Text("");
        if (event.type == kEventHttp) small.Text("");
        return small.Ok() ? 1 : kTooLarge;
    }

    void HttpTask(std::string key, std::int32_t type, std::string url, std::vector<std::string> headers,
                  std::string body, std::string filename, std::int32_t retries) {
        std::lock_guard lock(m_mutex);
        // Needs no login. The texts are moved into the job, since it runs after this call has
        // returned.
        QueueLocked([this, key = std::move(key), type, url = std::move(url), headers = std::move(headers),
                     body = std::move(body), filename = std::move(filename),
                     retries] { RunHttpTask(key, type, url, headers, body, filename, retries); });
    }

private:
    void QueueLocked(std::function<void()> job) {
        m_jobs.push_back(std::move(job));
        // Both threads start with the first job, so a session without server, binding or HTTP task
        // runs neither. The new worker waits for the lock held here.
        if (!m_worker.joinable()) {
            m_worker = std::thread([this] { Work(); });
            m_watchdog = std::thread([this] { Watch(); });
        }
        m_wake.notify_all();
    }

    void PushLocked(Event event) { m_events.push_back(std::move(event)); }

    // Saved at once; a change that could not be written stays in memory (and is sent), and the
    // caller hears that the device does not hold it.
    Result ChangedLocked() {
        // Set before the write, so the file records that the server lacks this change and a login
        // after a restart can still send it.
        m_account.dirty = true;
        const bool saved = WriteLocal(m_account);
        if (m_address && !m_syncStopped) {
            // A flag rather than a job: several changes made before the worker gets to it go out
            // in one exchange. The worker exists already, as an init with an address queues a
            // login.
            m_syncWanted = true;
            m_wake.notify_all();
        }
        if (saved) return {};
        return {kNotSaved, "", "the change could not be written on the device"};
    }

    // Nothing thrown on this thread may end the process: a job that throws is dropped (a login
    // answers as failed).
    void Work() {
        std::unique_lock lock(m_mutex);
        while (true) {
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty() || m_syncWanted; });
            if (m_stopping) return;
            std::function<void()> job;
            if (!m_jobs.empty()) {
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
            } else {
                // Cleared before Sync runs. A change during the exchange sets it again, and Sync
                // reads it afterwards to decide whether the account is still dirty.
                m_syncWanted = false;
                job = [this] { Sync(); };
            }
            // Jobs take the lock themselves and may wait seconds for a server; the game's calls go
            // on meanwhile.
            lock.unlock();
            try {
                job();
            } catch (...) {
            }
            lock.lock();
        }
    }

    // Stops the request in flight once its deadline has passed.
    void Watch() {
        std::unique_lock lock(m_mutex);
        while (!m_stopping) {
            if (!m_inFlight) {
                m_watch.wait(lock);
                continue;
            }
            if (std::chrono::steady_clock::now() >= m_inFlightDeadline) {
                m_inFlight->stop();
                // Without this wait the loop would spin, as the deadline stays passed until Send
                // clears the client.
                m_watch.wait(lock);
                continue;
            }
            m_watch.wait_until(lock, m_inFlightDeadline);
        }
    }

    // One request, its reply body bounded, the whole exchange bounded in time and cut off at quit.
    Exchange Send(const ServerAddress& address, const std::string& method, const std::string& path,
                  const httplib::Headers& headers, const std::string& body, const char* contentType) {
        Exchange exchange;
        for (const auto& [name, value] : headers) {
            if (name.empty() || !IsSafeHeaderText(name) || !IsSafeHeaderText(value)) {
                exchange.error = "a header holds a line break";
                return exchange;
            }
        }
        httplib::Client client(address.origin);
        client.set_connection_timeout(kConnectSeconds);
        client.set_read_timeout(kReadSeconds);
        client.set_write_timeout(kReadSeconds);
        // SplitAddress has checked this address but not the target of a redirect; following one
        // could carry the identity headers to another host.
        client.set_follow_location(false);
        httplib::Request request;
        request.method = method;
        request.path = path.empty() ? "/" : path;
        request.headers = headers;
        if (method == "POST") {
            request.body = body;
            request.set_header("Content-Type", contentType);
        }
        bool tooLarge = false;
        // httplib hands over the body in pieces and leaves response.body empty, so the bytes are
        // gathered in exchange.body. Returning false cancels the transfer.
        request.content_receiver = [&](const char* data, std::size_t size, std::uint64_t, std::uint64_t) {
            if (exchange.body.size() + size > kMaxReplyBytes) {
                tooLarge = true;
                return false;
            }
            exchange.body.append(data, size);
            return true;
        };
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping) {
                exchange.error = "stopping";
                return exchange;
            }
            m_inFlight = &client;
            m_inFlightDeadline = std::chrono::steady_clock::now() + kRequestDeadline;
        }
        // Wakes the watchdog from its open-ended wait so that it times this request.
        m_watch.notify_all();
        httplib::Response response;
        httplib::Error error = httplib::Error::Success;
        const bool sent = client.send(request, response, error);
        {
            std::lock_guard lock(m_mutex);
            // client lives on this stack frame, and the destructor and Watch call stop() through
            // the pointer, so it is cleared under the lock before the client goes.
            m_inFlight = nullptr;
        }
        // Asked first, because a cancelled transfer also makes sent false and would be reported
        // with httplib's own error text.
        if (tooLarge) {
            exchange.error = "reply too large";
        } else if (!sent) {
            exchange.error = httplib::to_string(error);
        } else {
            exchange.answered = true;
            exchange.status = response.status;
        }
        // A reply cut off halfway must not be read as a whole one.
        if (!exchange.answered) exchange.body.clear();
        return exchange;
    }

    Reply PostJson(const ServerAddress& address, const std::string& route, const Json& body,
                   const httplib::Headers& headers = {}) {
        return ReadReply(
            Send(address, "POST", address.prefix + route, headers, Dump(body), "application/json"));
    }

    // ---- Local file ----

    std::filesystem::path LocalFile() const { return m_folder / AccountFileName(m_type, m_loginId); }
    // Where files were kept before their names were digests (the login id in hex).
    std::filesystem::path EarlierLocalFile() const {
        // Type 1 and id "ab" give "313a6162.json".
        return m_folder / (Hex(std::to_string(m_type) + ":" + m_loginId) + ".json");
    }

    // A damaged file is set aside under the engine's set-aside name and the account starts empty.
    LocalAccount ReadLocal() {
        // The first file that exists decides: a damaged one under the new name is not followed by
        // a look at the earlier name.
        for (const std::filesystem::path& file : {LocalFile(), EarlierLocalFile()}) {
            std::error_code error;
            if (!std::filesystem::exists(file, error)) continue;
            std::optional<std::string> text = ReadBoundedFile(file, kMaxReplyBytes);
            DecodedAccount decoded;
            if (text) decoded = DecodeAccountFile(*text, m_key);
            if (decoded.state == FileState::Read) {
                m_earlierFile = file == EarlierLocalFile() ? file : std::filesystem::path();
                return decoded.account;
            }
            const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
            // The name is free afterwards, so the next save does not overwrite the damaged text;
            // the time in milliseconds keeps set-aside files apart.
            std::filesystem::rename(file, file.string() + ".corrupt-" + std::to_string(now), error);
            return {};
        }
        return {};
    }

    bool WriteLocal(const LocalAccount& account) {
        std::error_code error;
        std::filesystem::create_directories(m_folder, error);
        std::filesystem::permissions(m_folder, std::filesystem::perms::owner_all, error);
        if (!WriteDurably(LocalFile(), EncodeAccountFile(account, m_key))) return false;
        // Removed only once the new file is on the disk, so a kill in between leaves both, and
        // ReadLocal prefers the new name.
        if (!m_earlierFile.empty()) {
            std::filesystem::remove(m_earlierFile, error);
            m_earlierFile.clear();
        }
        return true;
    }

    // ---- Worker jobs ----

    // A login started before the latest init answers nothing: the caller waits for the new one.
    void Login(std::uint64_t generation) {
        try {
            LoginNow(generation);
        } catch (...) {
            // The exception has unwound LoginNow and released its lock, so locking here cannot
            // deadlock.
            std::lock_guard lock(m_mutex);
            if (generation == m_generation) PushLocked({kEventLogin, kBadArgument, "", "login failed"});
        }
    }

    void LoginNow(std::uint64_t generation) {
        std::unique_lock lock(m_mutex);
        if (generation != m_generation) return;
        // Copied, because another init may replace the members while the lock is released for the
        // exchange.
        const std::optional<ServerAddress> address = m_address;
        const Json body{{"loginId", m_loginId}, {"type", m_type}};
        LocalAccount local = m_account;
        lock.unlock();

        std::optional<Reply> reply;
        if (address) reply = PostJson(*address, "/account/login", body);

        lock.lock();
        if (generation != m_generation) return;
        if (!address || !reply->reached) {
            // With a server configured, a device that holds no user id cannot start offline; one
            // with a stored user id can.
            if (local.userId.empty() && address) {
                PushLocked({kEventLogin, kUnreachable, "", reply->message});
                return;
            }
            // Login id "device-12345" gives "local-6465766963652d31", the hex of its first 8
            // bytes.
            if (local.userId.empty()) {
                // Local only: the identity is made on the device once and kept.
                local.userId = "local-" + Hex(m_loginId).substr(0, 16);
                local.sceneId = "1";
                local.token = "local";
            }
            m_account = local;
            static_cast<void>(WriteLocal(m_account));
            m_loggedIn = true;
            PushLocked({kEventLogin, kSuccess, Dump(m_account.gameData), "offline"});
            return;
        }
        const Json& data = reply->data;
        // Every member with its type, or the reply is refused whole.
        const std::optional<std::string> userId = TextMember(data, "userId");
        const std::optional<std::string> token = TextMember(data, "token");
        // User id and token later go out as header values, so line breaks are refused here. The
        // contains tests come before the const operator[], which must not be asked for a missing
        // member.
        const bool typed = userId && !userId->empty() && token && IsSafeHeaderText(*userId) &&
                           IsSafeHeaderText(*token) &&
                           (!data.contains("sceneId") || TextMember(data, "sceneId")) &&
                           (!data.contains("revision") || IntegerMember(data, "revision")) &&
                           (!data.contains("gameData") || data["gameData"].is_object());
        if (reply->code != kSuccess || !data.is_object() || !typed) {
            PushLocked({kEventLogin, reply->code == kSuccess ? kBadArgument : reply->code, "",
                        reply->code == kSuccess ? "unreadable account server reply" : reply->message});
            return;
        }
        LocalAccount fresh;
        fresh.userId = *userId;
        fresh.sceneId = TextMember(data, "sceneId").value_or("");
        fresh.token = *token;
        fresh.revision = IntegerMember(data, "revision").value_or(0);
        if (data.contains("gameData")) fresh.gameData = data["gameData"];
        // Unsent changes survive only if they build on what the server still has: dirty at
        // revision 7 against a reply of 7 keeps the local data, against 8 the server's data
        // replaces it.
        const bool keepLocal =
            local.dirty && local.userId == fresh.userId && local.revision == fresh.revision;
        if (keepLocal) {
            fresh.gameData = local.gameData;
            fresh.dirty = true;
        }
        m_account = std::move(fresh);
        m_loggedIn = true;
        m_syncStopped = false;
        static_cast<void>(WriteLocal(m_account));
        // No notify is needed: this runs on the worker, which tests the flag before it waits
        // again.
        if (keepLocal) m_syncWanted = true;
        PushLocked({kEventLogin, kSuccess, Dump(m_account.gameData), ""});
    }

    void Sync() {
        std::unique_lock lock(m_mutex);
        // Tested again here, because an init or a conflict may have come between the request for a
        // sync and its run.
        if (!m_address || !m_loggedIn || m_syncStopped || !m_account.dirty) return;
        const ServerAddress address = *m_address;
        const Json body{{"revision", m_account.revision}, {"gameData", m_account.gameData}};
        const httplib::Headers headers{{"userid", m_account.userId}, {"token", m_account.token}};
        const std::string userId = m_account.userId;
        lock.unlock();

        const Reply reply = PostJson(address, "/account/sync", body, headers);

        lock.lock();
        if (m_account.userId != userId) return;  // another login took over meanwhile
        if (!reply.reached) return;              // stays dirty: the next change or login sends it
        // Sending stops until a login at the server succeeds or init runs again; changes are still
        // saved on the device meanwhile.
        if (reply.code == kConflict) {
            m_syncStopped = true;
            PushLocked({kEventConflict, kConflict, "", reply.message});
            return;
        }
        if (reply.code != kSuccess) return;
        m_account.revision = IntegerMember(reply.data, "revision").value_or(m_account.revision);
        // A change made while the send was under way is sent next.
        m_account.dirty = m_syncWanted;
        // Without this write a restart would find the old revision and the dirty flag in the file.
        static_cast<void>(WriteLocal(m_account));
    }

    void BindNow(const std::string& socialId, std::int32_t type) {
        std::unique_lock lock(m_mutex);
        const std::optional<ServerAddress> address = m_address;
        const httplib::Headers headers{{"userid", m_account.userId}, {"token", m_account.token}};
        const bool loggedIn = m_loggedIn;
        lock.unlock();
        // Refused here rather than in Bind, because the login may still be queued ahead of this
        // job when Bind is called.
        if (!loggedIn || !address) {
            lock.lock();
            PushLocked({kEventGameData, kBindFailed, "", loggedIn ? "no account server" : "not logged in"});
            return;
        }
        const Reply reply =
            PostJson(*address, "/account/bind", Json{{"socialId", socialId}, {"type", type}}, headers);
        lock.lock();
        PushLocked({kEventGameData, reply.reached && reply.code == kSuccess ? kSuccess : kBindFailed, "",
                    reply.message});
    }

    // Types 2 and 4 are sent as POST, 4 with the content of filename as its body; the others are
    // GET, and 3 writes the reply to filename.
    void RunHttpTask(const std::string& key, std::int32_t type, const std::string& url,
                     const std::vector<std::string>& headerLines, const std::string& body,
                     const std::string& filename, std::int32_t retries) {
        // The -1 stays when the address is refused or no attempt is answered, and returns when
        // type 3 cannot write its file.
        Event event{kEventHttp, -1, "", url, key};
        const std::optional<ServerAddress> address = SplitAddress(url);
        httplib::Headers headers;
        for (const std::string& line : headerLines) {
            const std::size_t colon = line.find(':');
            if (colon == std::string::npos) continue;
            // Split at the first colon with leading spaces dropped: "X-Id:  a:7" gives the name
            // "X-Id" and the value "a:7".
            const std::size_t value = line.find_first_not_of(' ', colon + 1);
            headers.emplace(line.substr(0, colon), value == std::string::npos ? "" : line.substr(value));
        }
        std::string upload = body;
        if (type == 4) upload = ReadBoundedFile(filename, kMaxUploadBytes).value_or("");
        const bool post = type == 2 || type == 4;
        // A retries of 2 allows 3 attempts; the clamp keeps the number between 1 and 6. A refused
        // address makes none.
        for (std::int32_t attempt = 0; address && attempt <= std::clamp(retries, 0, 5); ++attempt) {
            Exchange answer = Send(*address, post ? "POST" : "GET", address->prefix, headers, upload,
                                   type == 4 ? "application/octet-stream" : "application/json");
            // Only a missing answer is tried again; a 404 or 500 is an answer.
            if (!answer.answered) continue;
            event.code = answer.status;
            if (type == 3 && answer.status == 200) {
                if (!WriteDurably(filename, answer.body)) event.code = -1;
            } else {
                event.data = std::move(answer.body);
            }
            break;
        }
        std::lock_guard lock(m_mutex);
        PushLocked(std::move(event));
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_watch;
    std::thread m_worker;
    std::thread m_watchdog;
    httplib::Client* m_inFlight = nullptr;
    std::chrono::steady_clock::time_point m_inFlightDeadline;
    std::deque<std::function<void()>> m_jobs;
    std::deque<Event> m_events;
    bool m_stopping = false;
    bool m_syncWanted = false;
    bool m_syncStopped = false;

    std::uint64_t m_generation = 0;  // counts inits
    std::int32_t m_type = 1;
    std::filesystem::path m_dataFolder;
    std::filesystem::path m_folder;
    std::filesystem::path m_earlierFile;  // the file of the earlier name, removed once the new one is written
    InstallationKey m_key{};
    std::string m_loginId;
    std::optional<ServerAddress> m_address;
    bool m_loggedIn = false;
    LocalAccount m_account;
};

Account& TheAccount() {
    // Built at first use; at process exit its destructor ends the two threads.
    static Account account;
    return account;
}

std::string Text(const char* text) { return text ? std::string(text) : std::string(); }

}  // namespace

extern "C" {

// The unnamed parameters are ignored. A null url means no server: the account then lives on the
// device only.
std::int32_t init(std::int32_t type, const char* path, std::int64_t, const char* device, std::int32_t,
                  std::int32_t, std::int32_t, const char* url) {
    if (!path || !device) return 0;
    return Guarded(0, [&] { return TheAccount().Init(type, path, device, Text(url)) ? 1 : 0; });
}

void loginGameBySelf() {
    Guarded(0, [] {
        TheAccount().Relogin();
        return 0;
    });
}

std::int32_t bindAccount(const char* device, std::int32_t type) {
    return Guarded(0, [&] { return TheAccount().Bind(Text(device), type) ? 1 : 0; });
}

void doOfflineOperation(std::int32_t operationCode, std::uint8_t* buffer, std::int32_t bufferSize) {
    if (!buffer || bufferSize <= 0) return;
    const auto size = static_cast<std::size_t>(bufferSize);
    // The return type is spelled out because one branch returns a braced list, from which a lambda
    // cannot deduce one.
    const Result result = Guarded(Result{kBadArgument, "", "failed"}, [&]() -> Result {
        if (operationCode == kLoadGameData) return TheAccount().LoadGameData();
        if (operationCode == kStoreRecord) {
            const std::optional<std::string> json = TextInBuffer(buffer, size);
            return json ? TheAccount().StoreRecord(*json) : Result{kBadArgument, "", "the record has no end"};
        }
        return {kUnknownOperation, "", "unknown operation " + std::to_string(operationCode)};
    });
    WriteResult(buffer, size, result);
}

void doOfflineOperationByList(const char* key, const char* val, std::int32_t isAdd, std::uint8_t* buffer) {
    const Result result = Guarded(Result{kBadArgument, "", "failed"}, [&] {
        return key && val ? TheAccount().ListOperation(key, val, isAdd != 0)
                          : Result{kBadArgument, "", "null text"};
    });
    WriteResult(buffer, kListBufferSize, result);
}

void doOfflineOperationByKey(const char* key, const char* val, std::uint8_t* buffer) {
    const Result result = Guarded(Result{kBadArgument, "", "failed"}, [&] {
        return key && val ? TheAccount().KeyOperation(key, val) : Result{kBadArgument, "", "null text"};
    });
    WriteResult(buffer, kListBufferSize, result);
}

std::int32_t getEvent(std::uint8_t* buffer, std::int32_t bufferSize) {
    if (!buffer || bufferSize <= 0) return 0;
    return Guarded(0, [&] { return TheAccount().NextEvent(buffer, static_cast<std::size_t>(bufferSize)); });
}

std::int32_t storeUserDefineData(const char* pData, const char* pDefaultDataDetail) {
    if (!pData || !pDefaultDataDetail) return kBadArgument;
    return Guarded(kBadArgument, [&] { return TheAccount().StoreDefault(pData, pDefaultDataDetail); });
}

std::int32_t getGameConstData(std::uint8_t* buffer, std::int32_t bufferSize) {
    if (!buffer || bufferSize <= 0) return kTooLarge;
    return Guarded(kBadArgument,
                   [&] { return TheAccount().WriteIdentity(buffer, static_cast<std::size_t>(bufferSize)); });
}

void addHttpTask(const char* key, std::int32_t type, const char* url, const char** headers,
                 const char* postData, const char* filename, std::int32_t retryCount) {
    Guarded(0, [&] {
        std::vector<std::string> lines;
        // The array ends with a null pointer, and a null array means no headers.
        for (const char** header = headers; header && *header; ++header) lines.emplace_back(*header);
        TheAccount().HttpTask(Text(key), type, Text(url), std::move(lines), Text(postData), Text(filename),
                              retryCount);
        return 0;
    });
}
}
