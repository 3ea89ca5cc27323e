#pragma once
// The mail popup (queued popup type Email): one reward the player received from outside play (a
// mail's item, a deep link's picture, the daily hint award). The reward was granted before the
// popup shows; receive closes it and queues the next received item. Payload: "kind,value,deeplink"
// with a fourth part "1" when the item's hint text is shown; kind is an ItemType (1 picture,
// 2 theme, 3 hints, 4 bombs, 5 tokens).

#include "ui/PopUpManager.h"

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/ui/Ui.h"

#include <string>
#include <string_view>

class UIEmailPopup final : public PopUpBase {
public:
    static constexpr std::string_view _iconTipsPath = "UI/Common/icon_tips";
    static constexpr std::string_view _iconTokenPath = "UI/Common/icon_token";
    static constexpr std::string_view _iconBombPath = "UI/Common/icon_bomb";
    static constexpr int kPictureText = 248;
    static constexpr int kThemeText = 249;
    static constexpr float kScaleInSeconds = 0.3f;

    void SetPopupUI(const PopUpTrigger& popupInfoID) override;
    void OnBackKey() override { OnReceiveClick(); }
    void OnReceiveClick();

    void ShowEmailContent(int type, const std::string& value);
    void SetCardInfo(const std::string& id, int type);

    [[nodiscard]] const std::string& CardId() const { return _cardID; }

protected:
    void Awake() override;

private:
    [[nodiscard]] engine::Task<> ShowCard(engine::Handle<engine::RawImage> img, std::string id, bool isLarge);
    void ScaleIn(engine::Object* view);

    engine::Handle<engine::RawImage> largeImage;
    engine::Handle<engine::RawImage> smallImage;
    engine::Handle<engine::Object> largeCardLoading;
    engine::Handle<engine::Object> smallCardLoading;
    engine::Handle<engine::Object> card;
    engine::Handle<engine::Object> item;
    engine::Handle<engine::Text> smallCardDesc;
    engine::Handle<engine::UiImage> itemIcon;
    engine::Handle<engine::Text> itemNum;
    engine::Handle<engine::Object> itemHintText;
    std::string _cardID;
    bool m_closing = false;
};
