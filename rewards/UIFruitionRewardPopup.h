#pragma once
// Three small views around achievement rewards: the queued popup that presents a claimed reward
// picture (popup type 14, payload "<picture id>,<achievement id>"), the tip that previews the hints a
// stage not reached yet will give, and the share card rendered into the image an achievement share
// hands to the share sheet.

#include "rewards/FruitionData.h"
#include "rewards/FruitionManager.h"

#include "ui/PopUpManager.h"
#include "ui/UIPage.h"

#include "core/CardVO.h"

#include "engine/core/Handle.h"
#include "engine/core/Task.h"
#include "engine/gfx/Gfx.h"
#include "engine/ui/Ui.h"

#include <functional>
#include <memory>
#include <string>

class UIFruitionRewardPopup final : public PopUpBase {
public:
    // The category the look button turns the library to: the reward pictures' (text 212).
    static constexpr int kRewardCategoryText = 212;

    void SetPopupUI(const PopUpTrigger& popupInfoID) override;
    void OnClickLook();
    void OnClose();
    void InitEffectLayers(const std::string& eff);
    [[nodiscard]] bool isSmall() const { return m_isSmall; }
    [[nodiscard]] const CardPtr& card() const { return m_card; }

protected:
    void Awake() override;

private:
    void GetTexture();
    void ShowClose();

    engine::Handle<engine::Object> btnClose;
    engine::Handle<engine::Object> smallTf;
    engine::Handle<engine::Object> largeTf;
    engine::Handle<engine::Object> imgPicSmall;
    engine::Handle<engine::Object> imgPicLarge;
    engine::Handle<engine::Object> content;
    engine::Handle<engine::Object> curImage;
    CardPtr m_card;
    FruitionDataPtr m_data;
    bool m_isSmall = true;
    engine::TaskHandle m_thumbnail;
};

class UIFruitionRewardTip final : public UIPage {
public:
    UIFruitionRewardTip() : UIPage("UIFruitionRewardTip") {}

    void Awake(engine::Object& view) override;
    void Refresh() override;
    void SetData(const FruitionData& data);
    void OnClose();

private:
    engine::Handle<engine::Object> smallContentTf;
};

// The share card: name, medal, rank and completion date of an achievement.
class UIFruitionShare final : public engine::Component {
public:
    static constexpr int kRankText = 99;
    void InitShow(const FruitionDataPtr& data);
    [[nodiscard]] const FruitionDataPtr& data() const { return m_data; }

protected:
    void OnDisable() override;

private:
    FruitionDataPtr m_data;
};

// An achievement's share: the card is built off screen, filled, rendered into an image over a few
// frames, and handed to the share manager, which shares it. Runs on the UI root.
class FruitionShareCard {
public:
    static constexpr std::string_view kTemplate = "UI/Prefabs/fruition/UIFruitionShare";
    // The layer the card's own camera sees, apart from every other camera.
    static constexpr int kCardLayer = 9;

    static void Share(const FruitionDataPtr& data);
    // The card rendered into an image, or nothing (no graphics, no template).
    [[nodiscard]] static engine::Task<> Render(FruitionDataPtr data,
                                               std::function<void(std::shared_ptr<engine::Texture2D>)> done);
};
