/*
 * Shows a like count for one picture and sends the player's like, with the server's reply deciding
 * what is seen. Asking and liking share one path: SendLike sends the action and OnLikeReply
 * handles either answer, using isPress to tell a fresh like from one made earlier. The badge
 * starts hidden and appears only after a reply says the picture is not yet liked. A confirmed
 * press plays the animation, reports the like and later hides the badge again.
 */
#include "paint/ui/complete/UILikeInfo.h"

#include "services/analytics/TrackingManager.h"
#include "ui/ViewLookup.h"

#include "data/GameDataManager.h"
#include "data/HttpClientManager.h"

#include "core/CommonUtil.h"
#include "core/PlayerPrefHelper.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/resources/Template.h"
#include "engine/tween/Tween.h"

#include <nlohmann/json.hpp>

void UILikeInfo::Awake() {
    engine::Object& root = *GetObject();
    likeNumText = root.FindChild<engine::Text>("LikeNum");
    btnLike = root.FindChild<engine::Button>("BtnLike");
    effect = engine::Handle<engine::Object>(root.FindChild("Effect"));
    likeObj = engine::Handle<engine::Object>(root.FindChild("LikeObj"));
    const engine::Handle<UILikeInfo> self(this);
    ui_view::OnClick(root, "BtnLike", [self] {
        if (self) self.Get()->OnLikeClick();
    });
}

// The badge that comes back is still hidden, since SetLikeInfo deactivates it until the reply
// arrives.
UILikeInfo* UILikeInfo::Make(engine::Object& parent, engine::Vector2 position, const std::string& id) {
    engine::Object* badge = engine::Templates::Instantiate(parent.GetWorld(), kTemplate, &parent);
    if (!badge) return nullptr;
    // The badge's template holds UI types only; its component joins it here.
    UILikeInfo& like = badge->GetOrAddComponent<UILikeInfo>();
    badge->GetTransform().SetLocalScale({1, 1, 1});
    engine::GetRectTransform(*badge).SetAnchoredPosition(position);
    like.SetLikeInfo(id);
    return &like;
}

// Clearing isPress matters when a badge is given another picture: otherwise an earlier like
// reported by the server would play the animation as if just pressed.
void UILikeInfo::SetLikeInfo(const std::string& id) {
    picID = id;
    isPress = false;
    CommonUtil::SetActive(likeObj.Get(), false);
    CommonUtil::SetActive(GetObject(), false);
    SendLike(0);
}

void UILikeInfo::OnLikeClick() {
    // Set before the request goes out, so the flag is already right when the reply is handled.
    isPress = true;
    SendLike(1);
}

void UILikeInfo::SendLike(int action) {
    VX::HttpClientManager* client = VX::HttpClientManager::Instance();
    if (!client) {
        engine::Log::Warning("like of {}: no game-server client", picID);
        return;
    }
    const engine::Handle<UILikeInfo> self(this);
    client->PicLike(action, picID, [self](const VX::HttpResponseMessage& reply) {
        // The badge may be destroyed while the request is under way; its reply is then dropped.
        if (self) self.Get()->OnLikeReply(reply);
    });
}

void UILikeInfo::OnLikeReply(const VX::HttpResponseMessage& reply) {
    engine::Text* count = likeNumText.Get();
    // A failed request changes nothing: a badge that is still waiting for its first answer stays
    // hidden.
    if (reply.code != 0 || !count) return;
    // With exceptions turned off, bad JSON gives a discarded value that fails the is_object test
    // below. A missing key falls back to null, which fails the integer test, so the reads further
    // down cannot throw for a wrong type.
    const nlohmann::json data = nlohmann::json::parse(reply.data, nullptr, false);
    if (!data.is_object() || !data.value("status", nlohmann::json()).is_number_integer() ||
        !data.value("total", nlohmann::json()).is_number_integer()) {
        engine::Log::Error("like reply of {} is not {{status, total}}: {}", picID, reply.data);
        return;
    }
    const int status = data["status"].get<int>();
    count->SetText(std::to_string(data["total"].get<long long>()));
    if (engine::Button* button = btnLike.Get()) button->SetInteractable(status != 1);
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    // Reads the preference before the lines below can set it, so the effect is switched on until
    // this player's first known like.
    CommonUtil::SetActive(effect.Get(), !prefs.IsLike());
    if (status == 1) {
        if (!prefs.IsLike()) prefs.SetIsLike(1);
        // Status 1 without a press means the picture was liked before, so the badge is left
        // hidden.
        if (isPress) PlayLikeAnimation();
        return;
    }
    if (!GetObject()->ActiveSelf()) CommonUtil::SetActive(GetObject(), true);
}

void UILikeInfo::PlayLikeAnimation() {
    CommonUtil::SetActive(likeObj.Get(), true);
    CommonUtil::SetActive(effect.Get(), false);
    if (CardPtr card = GameDataManager::Instance().GetCardVO(picID))
        ReportEnterLevel(*card);
    else
        engine::Log::Warning("like of {}: no picture record to report", picID);
    // The like pops, then after a while the badge scales out and hides.
    engine::Transform& transform = GetObject()->GetTransform();
    engine::DoScale(transform, 1.15f, 0.15f).OnComplete([handle = engine::Handle<UILikeInfo>(this)] {
        if (handle) engine::DoScale(handle.Get()->GetObject()->GetTransform(), 1.0f, 0.15f);
    });
    // The wait runs from the start of the pop, which itself takes 0.15 + 0.15 seconds. With the
    // 0.3 second scale-out the badge is gone after about 4.3 seconds.
    Invoke("HideLike", kHideSeconds, [this] {
        engine::DoScale(GetObject()->GetTransform(), 0.0f, 0.3f)
            .SetEase(engine::Ease::InBack)
            .OnComplete([handle = engine::Handle<UILikeInfo>(this)] {
                if (handle) handle.Get()->ScaleOutAnimComplete();
            });
    });
}

// The scale-out leaves the scale at 0, and SetLikeInfo does not restore it, so without this reset
// a badge shown again would be invisible. It is deactivated first so that the jump back to full
// size is not seen.
void UILikeInfo::ScaleOutAnimComplete() {
    CommonUtil::SetActive(GetObject(), false);
    GetObject()->GetTransform().SetLocalScale({1, 1, 1});
}

namespace {
// FIXME: a themed picture's step in its theme, once the picture record carries it.
constexpr int kThemeStep = 0;
}  // namespace

// The purchase type gives at most one row and the theme check can add another. A theme card of
// purchase type 1 gives Free and then 4; a card of type 2 gives 6 in a theme and 5 outside one. A
// card outside a theme whose type is not listed gives an empty list, and then nothing is reported.
std::vector<int> UILikeInfo::LikeRowTypes(const CardVO& card) {
    std::vector<int> types;
    const int purchase = CatalogueInt(card.purchaseType, 0);
    switch (purchase) {
        case 1:
            types.push_back(static_cast<int>(BI_PIC_TYPE::Free));
            break;
        case 4:
            types.push_back(static_cast<int>(BI_PIC_TYPE::NoramlPic));
            break;
        case 3:
            types.push_back(4);
            break;
        case 6:
            types.push_back(static_cast<int>(BI_PIC_TYPE::acheRewardPic));
            break;
        default:
            break;
    }
    if (!card.IsThemeCard()) {
        if (purchase == 2) types.push_back(5);
    } else if (kThemeStep > 0) {
        types.push_back(static_cast<int>(BI_PIC_TYPE::ThmePic));
    } else {
        types.push_back(purchase == 2 ? 6 : 4);
    }
    return types;
}

void UILikeInfo::ReportEnterLevel(const CardVO& card) {
    TrackingManager* tracking = TrackingManager::Instance();
    if (!tracking) return;
    for (const int type : LikeRowTypes(card))
        tracking->ReportEnterLevel(BI_ENTER_LEVEL::LIKE, 0, 0, card.id, type);
}
