#pragma once
// The one client through which the game talks to its game server: JSON bodies over HTTP, the
// player's identity in request headers, and for every request exactly one answer, delivered on
// the main thread as an HttpResponseMessage whose code is -1 when the request failed on its way
// (or was never sent) and otherwise the server's own code. The answer to a request that cannot be
// sent (no network, no identity yet) reaches the callback before the request call returns.

#include "core/Singleton.h"

#include "engine/core/ProcessState.h"
#include "engine/core/Task.h"
#include "engine/net/HttpClient.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace VX {

struct HttpResponseMessage {
    HttpResponseMessage() = default;
    HttpResponseMessage(std::string resultText, int resultCode, std::string messageText)
        : result(std::move(resultText)), code(resultCode), message(std::move(messageText)) {}
    HttpResponseMessage(std::string resultText, int resultCode, std::string dataText, std::string messageText)
        : result(std::move(resultText)),
          data(std::move(dataText)),
          code(resultCode),
          message(std::move(messageText)) {}

    std::string result;  // the whole reply body; empty when nothing was received
    std::string data;    // the reply's "data" member as text
    int code = -1;       // the reply's "code" (0 when absent); -1 when the request failed
    std::string message;
};

// A null callback is allowed: nobody is told.
using HttpResponseCallback = std::function<void(const HttpResponseMessage&)>;

// The login identity for code outside the client, filled by the account layer.
struct ClientData {
    static inline std::string m_deviceId;
    static inline std::string m_secenid;
    static inline std::string m_userid;
    static inline std::string m_token;
    static inline std::string m_playerid;

private:
    static inline const bool s_resetRegistered = engine::RegisterProcessReset(engine::ResetStage::Values, [] {
        m_deviceId.clear();
        m_secenid.clear();
        m_userid.clear();
        m_token.clear();
        m_playerid.clear();
    });
};

class HttpClientManager : public MonoSingleton<HttpClientManager> {
public:
    static constexpr int kDefaultTimeOut = 10;
    // The check-login request's fixed header values, typed as the server expects them there.
    static constexpr std::string_view kLoginPlatform = "11";
    static constexpr std::string_view kLoginProtocol = "1.0.00";
    static constexpr std::string_view kLoginPlatformKind = "0";
    // The "data" header's fixed members.
    static constexpr int kDataPlatform = 11;
    static constexpr std::string_view kDataProtocol = "1.0.0";

    void Awake() override;

    // The identity, written by the account layer after the native login.
    std::string userId;
    std::string sceneId;
    std::string token;
    std::string version;
    // Seconds, given to every request when it is sent.
    int timeOut = kDefaultTimeOut;

    // Standard identity headers; the request starts at once on this component.
    void CreateRequest(std::string url, std::string body, HttpResponseCallback callback,
                       std::string method = "POST");
    // The request task, not started. isLogin skips the identity check.
    [[nodiscard]] engine::Task<> CreateBaseRequest(std::string url, std::string body,
                                                   engine::HttpHeaders headers, HttpResponseCallback callback,
                                                   bool isLogin, std::string method);

    // Game-server operations.
    void GetAllData(std::string arr, HttpResponseCallback callback);
    void GetResourceData(std::string_view name, HttpResponseCallback callback);
    void GetGameStoreData(std::string_view name, HttpResponseCallback callback);
    void GetRecommendData(std::string_view name, HttpResponseCallback callback);
    void GetFruitionOrderData(int action, int achId, HttpResponseCallback callback);
    void PicLike(int action, std::string_view picId, HttpResponseCallback callback);
    void FirstFinishPic(std::string_view picId, HttpResponseCallback callback);
    void FirstEntryPic(std::string_view picId, HttpResponseCallback callback);
    void GetMails(HttpResponseCallback callback);
    // An empty list sends nothing and calls nobody (logged as an error).
    void ReceiveMaills(const std::vector<int>& ids, HttpResponseCallback callback);
    // bodyJson: the JSON object text given by the caller.
    void Deeplink(std::string bodyJson, HttpResponseCallback callback);
    void SendPaintedDataToServer(std::string_view pictureId, HttpResponseCallback callback);
    void CheckLogin(HttpResponseCallback callback);
    void GetMailsData(std::string_view name, HttpResponseCallback callback);
    void GetCategoryData(std::string_view name, HttpResponseCallback callback);
    void GetTopBannerConfigData(std::string_view name, HttpResponseCallback callback);
    void TestLoadServerData(std::string_view name, HttpResponseCallback callback);
    void GetDataFromServer(HttpResponseCallback callback);

    // The standard headers in their order; fills version from the app when it is empty.
    [[nodiscard]] engine::HttpHeaders StandardHeaders();
    // Reads a finished transfer as the game server's reply.
    [[nodiscard]] static HttpResponseMessage ReadReply(const engine::HttpResponse& response,
                                                       std::string_view url);

private:
    // False, with the callback answered at once, when the client's object is inactive.
    [[nodiscard]] bool CanHostRequests(const HttpResponseCallback& callback) const;
    void Send(engine::Task<> request);
};

}  // namespace VX
