/*
 * Fetches the player's mails, claims them, grants their items and queues a reward popup;
 * separately, it sends a deep link request whose answer can add pictures. The mail path runs from
 * ReqeustGetEmails to OnMailsReply, which collects items into _emailItemList, then to
 * RequestReceiveMaills, whose successful reply grants them in OnClaimReply before ShowEmailItem
 * queues one. The deep link waits for both SetIsCanDeepLink(true) and getGAIDEvent, in either
 * order, and appends items already granted. Both paths share the list and the cursor
 * _curItemIndex.
 */
#include "data/mail/MailCenter.h"

#include "data/GameDataManager.h"
#include "data/HttpClientManager.h"
#include "data/mail/MailNeighbours.h"

#include "core/CommonUtil.h"
#include "core/DateTimeUtils.h"
#include "core/GameConfig.h"
#include "core/ItemType.h"
#include "core/PlayerPrefHelper.h"
#include "core/ServiceLookup.h"

#include "ui/PopUpManager.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "platform/common/Common.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <string_view>

namespace {

using Json = nlohmann::json;

// After the reset destroys the center, the next Instance() makes one with an empty list and all
// flags cleared.
std::unique_ptr<MailCenter> g_center;
const bool g_centerReset =
    engine::RegisterProcessReset(engine::ResetStage::Objects, [] { g_center.reset(); });

// Takes the whole text or nothing: "12" gives 12, while "", "12a", "+5", " 5" and a number too
// large for int give no value.
std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// A member as text: strings as they are, numbers written out; anything else empty.
std::string TextOf(const Json& member) {
    // A numeric 7 and the text "7" come out alike, so ids, kinds and amounts are read in either
    // form. Null, the default for an absent member in the calls below, becomes empty.
    if (member.is_string()) return member.get<std::string>();
    if (member.is_number_integer()) return std::to_string(member.get<std::int64_t>());
    if (member.is_number()) return member.dump();
    return {};
}

// Keeps empty parts: "a||b" gives "a", "" and "b", and an empty text gives one empty part. The
// deep link answer needs this to keep its two lists aligned by position.
std::vector<std::string> SplitAt(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return parts;
}

void AddUnique(std::vector<std::string>& list, const std::string& id) {
    if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
}

// A JSON value, or one held in a text.
Json Unwrapped(const Json& value) {
    // Exceptions are off, so a text that is not JSON gives a discarded value. It is neither array
    // nor object, and the callers' type checks turn it away.
    if (value.is_string()) return Json::parse(value.get<std::string>(), nullptr, false);
    return value;
}

}  // namespace

MailRewards& MailRewards::Get() { return ServiceOrStandIn<MailRewards, LoggedMailRewards>(); }

void LoggedMailRewards::GetThirdReward(const std::vector<std::string>& pictureIds) {
    engine::Log::Info("reward pictures without an activity centre: {}", pictureIds.size());
}

void LoggedMailRewards::AddToken(int amount) { engine::Log::Info("tokens without a warehouse: {}", amount); }

DeepLinkDevice& DeepLinkDevice::Get() { return ServiceOrStandIn<DeepLinkDevice, NoDeepLinkDevice>(); }

std::string NoDeepLinkDevice::AppVersionName() const { return GameConfig::AppVersion(); }

MailCenter& MailCenter::Instance() {
    (void)g_centerReset;
    if (!g_center) g_center = std::make_unique<MailCenter>();
    return *g_center;
}

std::string MailCenter::PopupData(const EmailItem& item, bool isDeeplink, bool isShowItemDesc) {
    // Key "1" and value "205" from a deep link give "1,205,1", or "1,205,1,1" with the item
    // description.
    std::string text = item.key + "," + item.value + "," + (isDeeplink ? "1" : "0");
    if (isShowItemDesc) text += ",1";
    return text;
}

std::vector<EmailItem> MailCenter::EmailItems() const {
    std::vector<EmailItem> items;
    items.reserve(_emailItemList.size());
    for (const Collected& entry : _emailItemList) items.push_back(entry.item);
    return items;
}

bool MailCenter::HasMail(int mailId) const {
    return std::any_of(_emailItemList.begin(), _emailItemList.end(),
                       [mailId](const Collected& entry) { return entry.mailId == mailId; });
}

void MailCenter::OnMainMenuRefresh() {
    if (CommonUtil::GetGlobalConfigById(kMailSwitchConfigId) == 1) ReqeustGetEmails();
}

// ---- mails ----

void MailCenter::ReqeustGetEmails() {
    // The flag covers the request in flight and stays set after a success, so repeated menu
    // refreshes fetch once. A failed fetch or claim clears it.
    if (_isGetEmail) return;
    _isGetEmail = true;
    VX::HttpClientManager* client = VX::HttpClientManager::Instance();
    if (!client) {
        _isGetEmail = false;
        engine::Log::Error("ReqeustGetEmails errorCode:{},message:{}", -1, "no game-server client");
        return;
    }
    // The callback holds this as a raw pointer, so it tests m_alive before touching any member:
    // the center owns the only lasting reference, which expires with it.
    client->GetMails([alive = std::weak_ptr<bool>(m_alive), this](const VX::HttpResponseMessage& reply) {
        if (alive.expired()) return;
        OnMailsReply(reply.code, reply.data, reply.message);
    });
}

void MailCenter::OnMailsReply(int code, const std::string& data, const std::string& message) {
    if (code != 0) {
        _isGetEmail = false;
        engine::Log::Error("ReqeustGetEmails errorCode:{},message:{}", code, message);
        return;
    }
    const Json mails = Json::parse(data, nullptr, false);
    std::vector<int> ids;
    if (mails.is_array()) {
        for (const Json& mail : mails) {
            if (!mail.is_object()) continue;
            // A missing id reads as null, then as empty text, and fails ParseInt like any other
            // non-numeric id.
            const std::optional<int> id = ParseInt(TextOf(mail.value("id", Json())));
            if (!id) {
                engine::Log::Warning("a mail without a numeric id; skipped");
                continue;
            }
            if (std::find(ids.begin(), ids.end(), *id) != ids.end()) continue;
            // Recorded before the items are looked at, so a mail collected by an earlier fetch is
            // claimed again and its waiting items can still be granted.
            ids.push_back(*id);
            // Collected by an earlier fetch whose claim failed: its items are in the list already.
            if (HasMail(*id)) continue;
            // The items come either as an array or as a text holding one.
            const Json items = Unwrapped(mail.value("items", Json()));
            if (!items.is_array()) continue;
            for (const Json& item : items) {
                if (!item.is_object()) continue;
                _emailItemList.push_back(
                    {{TextOf(item.value("key", Json())), TextOf(item.value("value", Json()))}, *id});
            }
        }
    } else {
        engine::Log::Warning("ReqeustGetEmails: the mail list is not a JSON array");
    }
    for (const Collected& entry : _emailItemList)
        engine::Log::Info("key:{},value:{}", entry.item.key, entry.item.value);
    // Whether this claim would release at least one reward. It is worked out now because
    // OnClaimReply marks the items granted before the reply callback decides about the popup.
    const bool hasUngranted =
        std::any_of(_emailItemList.begin(), _emailItemList.end(), [&ids](const Collected& entry) {
            return !entry.granted && std::find(ids.begin(), ids.end(), entry.mailId) != ids.end();
        });
    // With no ids or an empty list no claim is sent, and _isGetEmail stays set.
    if (!ids.empty() && !_emailItemList.empty()) RequestReceiveMaills(ids, hasUngranted);
}

void MailCenter::RequestReceiveMaills(const std::vector<int>& idsList, bool isHasEmailItem) {
    VX::HttpClientManager* client = VX::HttpClientManager::Instance();
    if (!client || idsList.empty()) {
        // Handled as a failed claim, so that _isGetEmail is cleared and a later refresh can fetch
        // again.
        OnClaimReply(idsList, -1);
        return;
    }
    client->ReceiveMaills(idsList, [alive = std::weak_ptr<bool>(m_alive), this, idsList,
                                    isHasEmailItem](const VX::HttpResponseMessage& reply) {
        if (alive.expired()) return;
        // Granting must come first: ShowEmailItem passes over ungranted entries, so in the
        // opposite order the new items would get no popup.
        OnClaimReply(idsList, reply.code);
        if (reply.code == 0 && isHasEmailItem && !_emailItemList.empty()) {
            if (_curItemIndex == -1) _curItemIndex = 0;
            ShowEmailItem(false, false);
        }
    });
}

void MailCenter::OnClaimReply(const std::vector<int>& ids, int code) {
    if (code != 0) {
        _isGetEmail = false;
        engine::Log::Error("RequestReceiveMaills errorCode:{}", code);
        return;
    }
    std::vector<std::string> pictures;
    for (Collected& entry : _emailItemList) {
        if (entry.granted || std::find(ids.begin(), ids.end(), entry.mailId) == ids.end()) continue;
        // Set whatever Grant makes of the item, so one of an unknown kind also counts as granted
        // and can be shown.
        entry.granted = true;
        Grant(entry.item, pictures);
    }
    // The pictures of all items in the claim go out in one call, while Grant applies counters and
    // tokens item by item.
    if (!pictures.empty()) MailRewards::Get().GetThirdReward(pictures);
}

void MailCenter::Grant(const EmailItem& item, std::vector<std::string>& pictures) {
    const std::optional<int> kind = ParseInt(item.key);
    // Checked before the cast, so the switches below see only 1 to 5; other kinds give nothing.
    if (!kind || *kind < 1 || *kind > 5) return;
    switch (static_cast<ItemType>(*kind)) {
        case ItemType::Card:
            pictures.push_back(item.value);
            return;
        case ItemType::ThemeGroup:
            // Ids are compared as text, so a numeric id in the configuration matches too. The
            // first match supplies the pictures: cardIDs "12,,15" gives 12 and 15. An unknown
            // theme gives none.
            for (const Json& theme : GameDataManager::Instance().ThemeConfig) {
                if (!theme.is_object() || TextOf(theme.value("id", Json())) != item.value) continue;
                for (const std::string& id : SplitAt(TextOf(theme.value("cardIDs", Json())), ','))
                    if (!id.empty()) pictures.push_back(id);
                return;
            }
            return;
        default:
            break;
    }
    // Amounts below 1 are not a reward: a counter never goes down through a mail.
    const std::optional<int> amount = ParseInt(item.value);
    if (!amount || *amount < 1) return;
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    // A counter stops at the largest int instead of wrapping round to a negative count.
    const auto bounded = [amount = *amount](int count) {
        // The amount is at least 1 here, so the subtraction cannot overflow, as count + amount
        // could. With count 2147483640 and amount 10 the limit is 2147483637, so the result is
        // 2147483647.
        return count > std::numeric_limits<int>::max() - amount ? std::numeric_limits<int>::max()
                                                                : count + amount;
    };
    switch (static_cast<ItemType>(*kind)) {
        case ItemType::Tips:
            prefs.SetCurTipCount(bounded(prefs.CurTipCount()));
            break;
        case ItemType::Bomb:
            prefs.SetCurBombCount(bounded(prefs.curBombCount()));
            break;
        case ItemType::Token:
            MailRewards::Get().AddToken(*amount);
            break;
        default:
            break;
    }
}

void MailCenter::ShowEmailItem(bool isDeeplink, bool isShowItemDesc) {
    if (_curItemIndex < 0) _curItemIndex = 0;
    // Items of a failed claim wait in the list ungranted: only given rewards are shown.
    for (auto index = static_cast<std::size_t>(_curItemIndex); index < _emailItemList.size(); ++index) {
        Collected& entry = _emailItemList[index];
        if (!entry.granted || entry.shown) continue;
        entry.shown = true;
        // The cursor moves one past the item just taken, so a call queues at most one popup and
        // the next call goes on from there.
        _curItemIndex = static_cast<int>(index) + 1;
        // A negative mailId marks a deep link item, and the popup data says so even when the
        // caller passes false, as the claim reply does.
        if (PopUpManager* popups = PopUpManager::Instance())
            popups->PushPopUpData(PopUpType::Email,
                                  PopupData(entry.item, isDeeplink || entry.mailId < 0, isShowItemDesc));
        return;
    }
}

// ---- deep link ----

void MailCenter::SetIsCanDeepLink(bool value) {
    _isCanDeepLink = value;
    // This and getGAIDEvent both try the request; whichever comes second gets past the first
    // check.
    if (value) ReqeustDeeplink();
}

void MailCenter::getGAIDEvent(const std::string& gaid) {
    engine::Log::Info("gaid:{}", platform::MaskId(gaid));
    _isGetGAID = true;
    rdID = gaid;
    ReqeustDeeplink();
}

void MailCenter::ReqeustDeeplink() {
    if (!_isGetGAID || !_isCanDeepLink || _isDeeplinkSent) return;
    if (PlayerPrefHelper::GetInstance().IsPingDLFirtOpenApp() != 0) return;
    DeepLinkDevice& device = DeepLinkDevice::Get();
    // The advertising id leaves the device only with the player's stored agreement.
    if (!device.HasAgreement()) return;
    VX::HttpClientManager* client = VX::HttpClientManager::Instance();
    if (!client) return;
    const std::string version = device.AppVersionName();
    // ordered_json writes members in the order they are added here; plain json would sort them by
    // name.
    nlohmann::ordered_json body;
    body["rdid"] = rdID;
    body["id_type"] = "advertisingid";
    body["app_version"] = version;
    body["os_version"] = device.AndroidVersion();
    body["sdk_version"] = version;
    body["os"] = "android";
    body["timestamp"] = DateTimeUtils::GetCurUTCMicrosecond();
    engine::Log::Info("[deeplink] rdid:{} id_type:advertisingid app_version:{} os_version:{} os:android",
                      platform::MaskId(rdID), version, body["os_version"].get<std::string>());
    // Set after all the checks, so a call that stops for lack of agreement or client leaves a
    // later one free to try.
    _isDeeplinkSent = true;
    client->Deeplink(body.dump(),
                     [alive = std::weak_ptr<bool>(m_alive), this](const VX::HttpResponseMessage& reply) {
                         if (alive.expired()) return;
                         OnDeeplinkReply(reply.code, reply.data);
                     });
}

void MailCenter::OnDeeplinkReply(int code, const std::string& data) {
    if (code != 0) {
        engine::Log::Error("Deeplink code： {}", code);
        return;
    }
    engine::Log::Info("[deeplink] r.data:{}", data);
    // Stored once the server answers with code 0, before the data is read, so an empty or unusable
    // answer also stops later requests.
    PlayerPrefHelper::GetInstance().SetIsPingDLFirtOpenApp(1);
    DeepLinkDevice::Get().ReportDeepLinkStart();
    if (data.empty()) return;
    const Json answer = Unwrapped(Json(data));
    if (!answer.is_object() || !answer.contains("gameEventType") || !answer.contains("gameEventVar")) return;
    // The two texts are parallel lists: types "1|2|1" with vars "205|7|310" give pictures 205 and
    // 310. Lists of different length cannot be paired and give nothing.
    const std::vector<std::string> types = SplitAt(TextOf(answer["gameEventType"]), '|');
    const std::vector<std::string> vars = SplitAt(TextOf(answer["gameEventVar"]), '|');
    if (types.size() != vars.size()) return;
    std::vector<std::string> pictures;
    bool appended = false;
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (ParseInt(types[i]) != 1) continue;
        // Granted from the start because no claim follows: the pictures are handed out below in
        // this same call. A picture named twice gets two entries here but is given once.
        _emailItemList.push_back({{"1", vars[i]}, -1, true});
        AddUnique(pictures, vars[i]);
        appended = true;
    }
    if (!pictures.empty()) MailRewards::Get().GetThirdReward(pictures);
    if (appended) {
        if (_curItemIndex == -1) _curItemIndex = 0;
        ShowEmailItem(true, false);
    }
}
