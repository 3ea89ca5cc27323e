#include "platform/serversdk/ServerSdk.h"

#include "platform/serversdk/BufferLayout.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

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

using Json = nlohmann::ordered_json;
using namespace serversdk;

constexpr std::size_t kListBufferSize = 512000;
constexpr auto kConnectSeconds = 3;
constexpr auto kReadSeconds = 10;

std::string Dump(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::optional<Json> ParseObject(std::string_view text) {
    Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    return json;
}

// A zero-ended text inside a buffer of known size, or nothing when no zero byte ends it there.
std::optional<std::string> TextInBuffer(const std::uint8_t* buffer, std::size_t size) {
    if (!buffer) return std::nullopt;
    const void* end = std::memchr(buffer, 0, size);
    if (!end) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(buffer), static_cast<const std::uint8_t*>(end) - buffer);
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

std::optional<ServerAddress> SplitAddress(const std::string& url) {
    const std::size_t scheme = url.find("://");
    if (scheme == std::string::npos) return std::nullopt;
    const std::size_t slash = url.find('/', scheme + 3);
    ServerAddress address{url.substr(0, slash), slash == std::string::npos ? "" : url.substr(slash)};
    while (!address.prefix.empty() && address.prefix.back() == '/') address.prefix.pop_back();
    return address;
}

struct Reply {
    bool reached = false;
    std::int32_t code = kUnreachable;
    Json data;
    std::string message;
};

Reply PostJson(const ServerAddress& address, const std::string& route, const Json& body,
               const httplib::Headers& headers = {}) {
    httplib::Client client(address.origin);
    client.set_connection_timeout(kConnectSeconds);
    client.set_read_timeout(kReadSeconds);
    const httplib::Result answer =
        client.Post(address.prefix + route, headers, Dump(body), "application/json");
    Reply reply;
    if (!answer || answer->status != 200) {
        reply.message =
            answer ? "account server status " + std::to_string(answer->status) : "account server unreachable";
        return reply;
    }
    reply.reached = true;
    const std::optional<Json> parsed = ParseObject(answer->body);
    if (!parsed || !parsed->contains("code") || !(*parsed)["code"].is_number_integer()) {
        reply.code = kBadArgument;
        reply.message = "unreadable account server reply";
        return reply;
    }
    reply.code = (*parsed)["code"].get<std::int32_t>();
    if (parsed->contains("data")) reply.data = (*parsed)["data"];
    if (parsed->contains("message") && (*parsed)["message"].is_string())
        reply.message = (*parsed)["message"].get<std::string>();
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

// What one login id keeps on the device.
struct LocalAccount {
    std::string userId;
    std::string sceneId;
    std::string token;
    std::int64_t revision = 0;  // the server's revision this copy is based on
    bool dirty = false;         // changes the server has not acknowledged
    Json gameData = Json::object();
};

class Account {
public:
    ~Account() {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        if (m_worker.joinable()) m_worker.join();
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
            m_folder = std::filesystem::path(folder) / "serversdk";
            m_loginId = std::move(loginId);
            m_address = std::move(address);
            m_loggedIn = false;
            m_syncStopped = false;
            m_account = ReadLocal();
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
        Login(generation);
    }

    bool Bind(std::string socialId, std::int32_t type) {
        std::lock_guard lock(m_mutex);
        if (m_loginId.empty() || socialId.empty()) return false;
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
        ChangedLocked();
        return {};
    }

    Result ListOperation(const std::string& key, const std::string& value, bool isAdd) {
        std::lock_guard lock(m_mutex);
        if (!m_loggedIn) return {kNotStarted, "", "not logged in"};
        if (key.empty() || key == kRecordMember) return {kBadArgument, "", "not a list name: " + key};
        Json& list = m_account.gameData[key];
        if (!list.is_array()) list = Json::array();
        auto found = std::find(list.begin(), list.end(), Json(value));
        if (isAdd && found == list.end()) list.push_back(value);
        if (!isAdd && found != list.end()) list.erase(found);
        ChangedLocked();
        return {};
    }

    Result KeyOperation(const std::string& key, const std::string& value) {
        std::lock_guard lock(m_mutex);
        if (!m_loggedIn) return {kNotStarted, "", "not logged in"};
        if (key.empty()) return {kBadArgument, "", "empty key"};
        m_account.gameData[key] = value;
        ChangedLocked();
        return {};
    }

    std::int32_t StoreDefault(const std::string& data, const std::string& detail) {
        std::optional<Json> outer = ParseObject(data);
        std::optional<Json> gameData = ParseObject(detail);
        if (!outer || !gameData) return kBadArgument;
        std::lock_guard lock(m_mutex);
        if (!m_loggedIn) return kNotStarted;
        m_account.gameData = std::move(*gameData);
        // The record may come as its JSON text; it is kept as an object when it reads as one.
        if (auto record = m_account.gameData.find(kRecordMember);
            record != m_account.gameData.end() && record->is_string()) {
            if (std::optional<Json> object = ParseObject(record->get<std::string>()))
                *record = std::move(*object);
        }
        ChangedLocked();
        return kSuccess;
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
        m_events.pop_front();
        BufferWriter writer(buffer, size);
        writer.Int(event.type);
        if (event.type == kEventHttp)
            writer.Int(event.code).Text(event.data).Text(event.message).Text(event.key);
        else
            writer.Int(event.code).Text(event.data).Text(event.message);
        if (writer.Ok()) return 1;
        BufferWriter small(buffer, size);
        small.Int(event.type).Int(kTooLarge).Text("").Text("");
        if (event.type == kEventHttp) small.Text("");
        return small.Ok() ? 1 : kTooLarge;
    }

    void HttpTask(std::string key, std::int32_t type, std::string url, std::vector<std::string> headers,
                  std::string body, std::string filename, std::int32_t retries) {
        std::lock_guard lock(m_mutex);
        QueueLocked([this, key = std::move(key), type, url = std::move(url), headers = std::move(headers),
                     body = std::move(body), filename = std::move(filename),
                     retries] { RunHttpTask(key, type, url, headers, body, filename, retries); });
    }

private:
    void QueueLocked(std::function<void()> job) {
        m_jobs.push_back(std::move(job));
        if (!m_worker.joinable()) m_worker = std::thread([this] { Work(); });
        m_wake.notify_all();
    }

    void PushLocked(Event event) { m_events.push_back(std::move(event)); }

    void ChangedLocked() {
        m_account.dirty = true;
        WriteLocal(m_account);
        if (m_address && !m_syncStopped) {
            m_syncWanted = true;
            m_wake.notify_all();
        }
    }

    void Work() {
        std::unique_lock lock(m_mutex);
        while (true) {
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty() || m_syncWanted; });
            if (m_stopping) return;
            if (!m_jobs.empty()) {
                std::function<void()> job = std::move(m_jobs.front());
                m_jobs.pop_front();
                lock.unlock();
                job();
                lock.lock();
                continue;
            }
            m_syncWanted = false;
            lock.unlock();
            Sync();
            lock.lock();
        }
    }

    // ---- Local file ----

    std::filesystem::path LocalFile() const {
        return m_folder / (Hex(std::to_string(m_type) + ":" + m_loginId) + ".json");
    }

    LocalAccount ReadLocal() const {
        LocalAccount account;
        std::ifstream in(LocalFile(), std::ios::binary);
        if (!in) return account;
        std::stringstream text;
        text << in.rdbuf();
        const std::optional<Json> json = ParseObject(text.str());
        if (!json) return account;
        account.userId = json->value("userId", "");
        account.sceneId = json->value("sceneId", "");
        account.token = json->value("token", "");
        account.revision = json->value("revision", std::int64_t{0});
        account.dirty = json->value("dirty", false);
        if (json->contains("gameData") && (*json)["gameData"].is_object())
            account.gameData = (*json)["gameData"];
        return account;
    }

    // Written whole to a side file and moved over the old one, so a crash keeps one of the two.
    void WriteLocal(const LocalAccount& account) const {
        std::error_code error;
        std::filesystem::create_directories(m_folder, error);
        const Json json{{"userId", account.userId}, {"sceneId", account.sceneId},
                        {"token", account.token},   {"revision", account.revision},
                        {"dirty", account.dirty},   {"gameData", account.gameData}};
        const std::filesystem::path file = LocalFile();
        const std::filesystem::path side = file.string() + ".new";
        {
            std::ofstream out(side, std::ios::binary | std::ios::trunc);
            out << Dump(json);
            if (!out) return;
        }
        std::filesystem::rename(side, file, error);
    }

    // ---- Worker jobs ----

    // A login started before the latest init answers nothing: the caller waits for the new one.
    void Login(std::uint64_t generation) {
        std::unique_lock lock(m_mutex);
        if (generation != m_generation) return;
        const std::optional<ServerAddress> address = m_address;
        const Json body{{"loginId", m_loginId}, {"type", m_type}};
        LocalAccount local = m_account;
        lock.unlock();

        std::optional<Reply> reply;
        if (address) reply = PostJson(*address, "/account/login", body);

        lock.lock();
        if (generation != m_generation) return;
        if (!address || !reply->reached) {
            if (local.userId.empty() && address) {
                PushLocked({kEventLogin, kUnreachable, "", reply->message});
                return;
            }
            if (local.userId.empty()) {
                // Local only: the identity is made on the device once and kept.
                local.userId = "local-" + Hex(m_loginId).substr(0, 16);
                local.sceneId = "1";
                local.token = "local";
            }
            m_account = local;
            WriteLocal(m_account);
            m_loggedIn = true;
            PushLocked({kEventLogin, kSuccess, Dump(m_account.gameData), "offline"});
            return;
        }
        if (reply->code != kSuccess || !reply->data.is_object()) {
            PushLocked(
                {kEventLogin, reply->code == kSuccess ? kBadArgument : reply->code, "", reply->message});
            return;
        }
        const Json& data = reply->data;
        LocalAccount fresh;
        fresh.userId = data.value("userId", "");
        fresh.sceneId = data.value("sceneId", "");
        fresh.token = data.value("token", "");
        fresh.revision = data.value("revision", std::int64_t{0});
        if (data.contains("gameData") && data["gameData"].is_object()) fresh.gameData = data["gameData"];
        const bool keepLocal =
            local.dirty && local.userId == fresh.userId && local.revision == fresh.revision;
        if (keepLocal) {
            fresh.gameData = local.gameData;
            fresh.dirty = true;
        }
        m_account = std::move(fresh);
        m_loggedIn = true;
        m_syncStopped = false;
        WriteLocal(m_account);
        if (keepLocal) m_syncWanted = true;
        PushLocked({kEventLogin, kSuccess, Dump(m_account.gameData), ""});
    }

    void Sync() {
        std::unique_lock lock(m_mutex);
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
        if (reply.code == kConflict) {
            m_syncStopped = true;
            PushLocked({kEventConflict, kConflict, "", reply.message});
            return;
        }
        if (reply.code != kSuccess) return;
        if (reply.data.is_object()) m_account.revision = reply.data.value("revision", m_account.revision);
        // A change made while the send was under way is sent next.
        m_account.dirty = m_syncWanted;
        WriteLocal(m_account);
    }

    void BindNow(const std::string& socialId, std::int32_t type) {
        std::unique_lock lock(m_mutex);
        const std::optional<ServerAddress> address = m_address;
        const httplib::Headers headers{{"userid", m_account.userId}, {"token", m_account.token}};
        const bool loggedIn = m_loggedIn;
        lock.unlock();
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

    void RunHttpTask(const std::string& key, std::int32_t type, const std::string& url,
                     const std::vector<std::string>& headerLines, const std::string& body,
                     const std::string& filename, std::int32_t retries) {
        Event event{kEventHttp, -1, "", url, key};
        const std::optional<ServerAddress> address = SplitAddress(url);
        httplib::Headers headers;
        for (const std::string& line : headerLines) {
            const std::size_t colon = line.find(':');
            if (colon == std::string::npos) continue;
            const std::size_t value = line.find_first_not_of(' ', colon + 1);
            headers.emplace(line.substr(0, colon), value == std::string::npos ? "" : line.substr(value));
        }
        for (std::int32_t attempt = 0; address && attempt <= std::max(0, retries); ++attempt) {
            httplib::Client client(address->origin);
            client.set_connection_timeout(kConnectSeconds);
            client.set_read_timeout(kReadSeconds);
            const std::string path = address->prefix.empty() ? "/" : address->prefix;
            const httplib::Result answer = [&] {
                if (type == 2) return client.Post(path, headers, body, "application/json");
                if (type != 4) return client.Get(path, headers);
                std::ifstream in(filename, std::ios::binary);
                std::stringstream file;
                file << in.rdbuf();
                return client.Post(path, headers, file.str(), "application/octet-stream");
            }();
            if (!answer) continue;
            event.code = answer->status;
            if (type == 3 && answer->status == 200) {
                std::ofstream(filename, std::ios::binary | std::ios::trunc) << answer->body;
            } else {
                event.data = answer->body;
            }
            break;
        }
        std::lock_guard lock(m_mutex);
        PushLocked(std::move(event));
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::thread m_worker;
    std::deque<std::function<void()>> m_jobs;
    std::deque<Event> m_events;
    bool m_stopping = false;
    bool m_syncWanted = false;
    bool m_syncStopped = false;

    std::uint64_t m_generation = 0;  // counts inits
    std::int32_t m_type = 1;
    std::filesystem::path m_folder;
    std::string m_loginId;
    std::optional<ServerAddress> m_address;
    bool m_loggedIn = false;
    LocalAccount m_account;
};

Account& TheAccount() {
    static Account account;
    return account;
}

std::string Text(const char* text) { return text ? std::string(text) : std::string(); }

}  // namespace

extern "C" {

std::int32_t init(std::int32_t type, const char* path, std::int64_t, const char* device, std::int32_t,
                  std::int32_t, std::int32_t, const char* url) {
    if (!path || !device) return 0;
    return TheAccount().Init(type, path, device, Text(url)) ? 1 : 0;
}

void loginGameBySelf() { TheAccount().Relogin(); }

std::int32_t bindAccount(const char* device, std::int32_t type) {
    return TheAccount().Bind(Text(device), type) ? 1 : 0;
}

void doOfflineOperation(std::int32_t operationCode, std::uint8_t* buffer, std::int32_t bufferSize) {
    if (!buffer || bufferSize <= 0) return;
    const auto size = static_cast<std::size_t>(bufferSize);
    Result result;
    if (operationCode == kLoadGameData) {
        result = TheAccount().LoadGameData();
    } else if (operationCode == kStoreRecord) {
        const std::optional<std::string> json = TextInBuffer(buffer, size);
        result = json ? TheAccount().StoreRecord(*json) : Result{kBadArgument, "", "the record has no end"};
    } else {
        result = {kUnknownOperation, "", "unknown operation " + std::to_string(operationCode)};
    }
    WriteResult(buffer, size, result);
}

void doOfflineOperationByList(const char* key, const char* val, std::int32_t isAdd, std::uint8_t* buffer) {
    const Result result =
        key && val ? TheAccount().ListOperation(key, val, isAdd != 0) : Result{kBadArgument, "", "null text"};
    WriteResult(buffer, kListBufferSize, result);
}

void doOfflineOperationByKey(const char* key, const char* val, std::uint8_t* buffer) {
    const Result result =
        key && val ? TheAccount().KeyOperation(key, val) : Result{kBadArgument, "", "null text"};
    WriteResult(buffer, kListBufferSize, result);
}

std::int32_t getEvent(std::uint8_t* buffer, std::int32_t bufferSize) {
    if (!buffer || bufferSize <= 0) return 0;
    return TheAccount().NextEvent(buffer, static_cast<std::size_t>(bufferSize));
}

std::int32_t storeUserDefineData(const char* pData, const char* pDefaultDataDetail) {
    if (!pData || !pDefaultDataDetail) return kBadArgument;
    return TheAccount().StoreDefault(pData, pDefaultDataDetail);
}

std::int32_t getGameConstData(std::uint8_t* buffer, std::int32_t bufferSize) {
    if (!buffer || bufferSize <= 0) return kTooLarge;
    return TheAccount().WriteIdentity(buffer, static_cast<std::size_t>(bufferSize));
}

void addHttpTask(const char* key, std::int32_t type, const char* url, const char** headers,
                 const char* postData, const char* filename, std::int32_t retryCount) {
    std::vector<std::string> lines;
    for (const char** header = headers; header && *header; ++header) lines.emplace_back(*header);
    TheAccount().HttpTask(Text(key), type, Text(url), std::move(lines), Text(postData), Text(filename),
                          retryCount);
}
}
