#include "data/HttpClientManager.h"

#include "data/HttpUrlConfig.h"

#include "core/CommonUtil.h"
#include "core/ConstantUtils.h"
#include "core/GameConfig.h"
#include "core/TextTable.h"

#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/device/Reachability.h"
#include "engine/io/JsonDepth.h"
#include "platform/sdk/Sdk.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <chrono>
#include <limits>
#include <optional>

namespace VX {
namespace {

using Json = nlohmann::ordered_json;

// Compact, and never throwing on text that is not valid UTF-8.
std::string Compact(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Secrets never reach the log: only how long they are.
std::string Hidden(std::string_view secret) {
    return "<hidden, " + std::to_string(secret.size()) + " chars>";
}

HttpResponseMessage Unsent() { return HttpResponseMessage(); }

HttpResponseMessage Failed(std::string body) {
    HttpResponseMessage message;
    message.result = std::move(body);
    return message;
}

std::optional<int> IntegerOf(const nlohmann::json& value) {
    if (value.is_number_integer()) {
        const std::int64_t number = value.get<std::int64_t>();
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
            return std::nullopt;
        return static_cast<int>(number);
    }
    if (value.is_number_unsigned()) {
        const std::uint64_t number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(number);
    }
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        int number = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
        return number;
    }
    return std::nullopt;
}

// A member's text: a text as itself, objects and arrays as compact JSON, other values as written;
// absent or null gives an empty text.
std::string TextOf(const nlohmann::json& reply, std::string_view name) {
    const auto found = reply.find(name);
    if (found == reply.end() || found->is_null()) return {};
    if (found->is_string()) return found->get<std::string>();
    return found->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

Json ResourceBody(std::string_view name) { return Json{{"resource_name", name}}; }

}  // namespace

void HttpClientManager::Awake() { MonoSingleton<HttpClientManager>::Awake(); }

engine::HttpHeaders HttpClientManager::StandardHeaders() {
    if (version.empty()) version = GameConfig::AppVersion();
    const std::string gameId(ConstantUtils::Android_GAME_DATA_ID);
    Json data;
    data["userid"] = userId;
    data["platform"] = kDataPlatform;
    data["gameid"] = gameId;
    data["protocol"] = kDataProtocol;
    data["version"] = version;
    return {{"Content-Type", "application/json"},
            {"userid", userId},
            {"scene", sceneId},
            {"token", token},
            {"gameid", gameId},
            {"data", Compact(data)}};
}

void HttpClientManager::CreateRequest(std::string url, std::string body, HttpResponseCallback callback,
                                      std::string method) {
    if (!CanHostRequests(callback)) return;
    engine::HttpHeaders headers = StandardHeaders();
    Send(CreateBaseRequest(std::move(url), std::move(body), std::move(headers), std::move(callback), false,
                           std::move(method)));
}

bool HttpClientManager::CanHostRequests(const HttpResponseCallback& callback) const {
    const engine::Object* object = GetObject();
    if (object && object->ActiveInHierarchy()) return true;
    // An inactive host would drop the task unrun, and the caller would wait for good.
    engine::Log::Error("HttpClientManager: the client's object is inactive; the request is not sent");
    if (callback) callback(Unsent());
    return false;
}

void HttpClientManager::Send(engine::Task<> request) { StartTask(std::move(request)); }

engine::Task<> HttpClientManager::CreateBaseRequest(std::string url, std::string body,
                                                    engine::HttpHeaders headers,
                                                    HttpResponseCallback callback, bool isLogin,
                                                    std::string method) {
    const auto answer = [&callback](const HttpResponseMessage& message) {
        if (callback) callback(message);
    };
    if (engine::CurrentReachability() == engine::Reachability::None) {
        answer(Unsent());
        co_return;
    }
    if (!isLogin && (userId.empty() || sceneId.empty() || token.empty())) {
        answer(Unsent());
        co_return;
    }
    engine::HttpClient* client = engine::FindService<engine::HttpClient>();
    if (!client) {
        answer(Unsent());
        co_return;
    }
    engine::HttpRequest request;
    request.method = std::move(method);
    request.url = url;
    request.headers = std::move(headers);
    request.body = std::move(body);
    request.timeout = std::chrono::seconds(std::max(0, timeOut));
    // The identity headers and the body go to the configured server only.
    request.followRedirects = false;
    const engine::HttpResponse response = co_await client->Fetch(std::move(request));
    answer(ReadReply(response, url));
}

HttpResponseMessage HttpClientManager::ReadReply(const engine::HttpResponse& response, std::string_view url) {
    std::string body(response.Text());
    if (response.IsNetworkError() || response.IsHttpError()) {
        engine::Log::Error("RF : http error: {} , request:{}", response.error, url);
        return Failed(std::move(body));
    }
    if (response.statusCode != 200) return Failed(std::move(body));
    if (!engine::io::WithinJsonDepth(body)) {
        engine::Log::Error("RF : reply nested too deep , request:{}", url);
        return Failed({});
    }
    const nlohmann::json reply = nlohmann::json::parse(body, nullptr, false);
    if (reply.is_discarded() || !reply.is_object()) {
        engine::Log::Error("RF : reply is not a JSON object , request:{}", url);
        return Failed(std::move(body));
    }
    int code = 0;
    if (const auto found = reply.find("code"); found != reply.end() && !found->is_null()) {
        const std::optional<int> number = IntegerOf(*found);
        if (!number) {
            engine::Log::Error("RF : reply code is not an integer , request:{}", url);
            return Failed(std::move(body));
        }
        code = *number;
    }
    std::string data = TextOf(reply, "data");
    std::string message = TextOf(reply, "message");
    return HttpResponseMessage(std::move(body), code, std::move(data), std::move(message));
}

void HttpClientManager::GetAllData(std::string arr, HttpResponseCallback callback) {
    const std::string url = HttpUrlConfig::GetGameAllDataURL();
    engine::Log::Info("request: server type-------{}", url);
    const Json body{{"arr", std::move(arr)}, {"language", TextTable::Get().GetCurrentLanguage()}};
    CreateRequest(url, Compact(body), std::move(callback));
}

void HttpClientManager::GetResourceData(std::string_view name, HttpResponseCallback callback) {
    CreateRequest(HttpUrlConfig::GetGameDataURL(), Compact(ResourceBody(name)), std::move(callback));
}

void HttpClientManager::GetGameStoreData(std::string_view name, HttpResponseCallback callback) {
    CreateRequest(HttpUrlConfig::GetGameDataURL(), Compact(ResourceBody(name)), std::move(callback));
}

void HttpClientManager::GetRecommendData(std::string_view name, HttpResponseCallback callback) {
    const std::string url = HttpUrlConfig::GetGameDataCustomURL();
    engine::Log::Info("request: server type-------{}", url);
    CreateRequest(url, Compact(ResourceBody(name)), std::move(callback));
}

void HttpClientManager::GetFruitionOrderData(int action, int achId, HttpResponseCallback callback) {
    const Json body{{"action", action}, {"achId", achId}};
    CreateRequest(HttpUrlConfig::GetFruitionInforUrl(), Compact(body), std::move(callback));
}

void HttpClientManager::PicLike(int action, std::string_view picId, HttpResponseCallback callback) {
    const Json body{{"action", action}, {"picId", picId}};
    CreateRequest(HttpUrlConfig::GetLikeInfoUrl(), Compact(body), std::move(callback));
}

void HttpClientManager::FirstFinishPic(std::string_view picId, HttpResponseCallback callback) {
    CreateRequest(HttpUrlConfig::GetFirstFinishPicUrl(), Compact(Json{{"picId", picId}}),
                  std::move(callback));
}

void HttpClientManager::FirstEntryPic(std::string_view picId, HttpResponseCallback callback) {
    CreateRequest(HttpUrlConfig::FirstEnterPicUrl(), Compact(Json{{"picId", picId}}), std::move(callback));
}

void HttpClientManager::GetMails(HttpResponseCallback callback) {
    CreateRequest(HttpUrlConfig::GetEmailUrl(), {}, std::move(callback), "GET");
}

void HttpClientManager::ReceiveMaills(const std::vector<int>& ids, HttpResponseCallback callback) {
    if (ids.empty()) {
        engine::Log::Error("ReceiveMaills count is 0");
        return;
    }
    const std::string body = Compact(Json(ids));
    engine::Log::Info("bodyJson.json:{}", body);
    CreateRequest(HttpUrlConfig::ReceiveMaillsUrl(), body, std::move(callback));
}

void HttpClientManager::Deeplink(std::string bodyJson, HttpResponseCallback callback) {
    CreateRequest(HttpUrlConfig::GetDeeplinkUrl(), std::move(bodyJson), std::move(callback));
}

void HttpClientManager::SendPaintedDataToServer(std::string_view pictureId, HttpResponseCallback callback) {
    if (version.empty()) version = GameConfig::AppVersion();
    const Json body{
        {"version", version},  {"userId", userId},       {"gameId", ConstantUtils::Android_GAME_DATA_ID},
        {"action", "setData"}, {"pictureId", pictureId}, {"state", "1"}};
    CreateRequest(HttpUrlConfig::ServerGameDataReport(), Compact(body), std::move(callback));
}

void HttpClientManager::CheckLogin(HttpResponseCallback callback) {
    if (!CanHostRequests(callback)) return;
    const std::string deviceId = platform::DeviceId();
    engine::Log::Info("CreateCheckLoginRequest-----deviceId---{}", Hidden(deviceId));
    engine::HttpHeaders headers{{"device", deviceId},
                                {"platform", std::string(kLoginPlatform)},
                                {"gameid", std::string(ConstantUtils::Android_GAME_DATA_ID)},
                                {"timestamp", CommonUtil::GetTimeStamp()},
                                {"scene", ClientData::m_secenid},
                                {"protocol", std::string(kLoginProtocol)},
                                {"platformkind", std::string(kLoginPlatformKind)}};
    Send(CreateBaseRequest(HttpUrlConfig::GetSdkLoginURL(), {}, std::move(headers), std::move(callback), true,
                           "POST"));
}

void HttpClientManager::GetMailsData(std::string_view name, HttpResponseCallback callback) {
    CreateRequest(HttpUrlConfig::GetMailsInforUrl(), Compact(ResourceBody(name)), std::move(callback));
}

void HttpClientManager::GetCategoryData(std::string_view name, HttpResponseCallback callback) {
    CreateRequest(HttpUrlConfig::GetGameDataURL(), Compact(ResourceBody(name)), std::move(callback));
}

void HttpClientManager::GetTopBannerConfigData(std::string_view name, HttpResponseCallback callback) {
    const Json filter{
        {"clip_row",
         Json::array({Json{{"op", "time_between_2"}, {"value", "endDate"}, {"key", "startDate"}}})}};
    const Json body{{"filter", Compact(filter)}, {"resource_name", name}};
    CreateRequest(HttpUrlConfig::GetGameDataURL(), Compact(body), std::move(callback));
}

void HttpClientManager::TestLoadServerData(std::string_view name, HttpResponseCallback callback) {
    CreateRequest(HttpUrlConfig::HelpServerLoadData(), Compact(ResourceBody(name)), std::move(callback));
}

void HttpClientManager::GetDataFromServer(HttpResponseCallback callback) {
    CreateRequest(HttpUrlConfig::ServerGetStatusFromServer(), {}, std::move(callback), "GET");
}

}  // namespace VX
