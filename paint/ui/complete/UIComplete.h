#pragma once
// The page shown when a picture is finished, by both painting engines: the picture on a card back
// of its shape, the completion animation (whose events bring the buttons in and start the effect
// layers), the like badge, and continue (back to the page under the painting page), save and share.

#include "paint/ui/complete/UILikeInfo.h"
#include "ui/Neighbours.h"
#include "ui/UIPage.h"

#include "core/CardVO.h"

#include "engine/core/Component.h"

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/Ui.h"

#include <cstdint>
#include <string>
#include <string_view>

class ShareManager;
enum class ShareSaveType : std::int32_t;

class UIComplete final : public UIPage, public BackKeyTarget {
public:
    static constexpr std::string_view bgPath = "UI/LargeTexture/completeBG";
    static constexpr std::string_view squareCardBackPath = "UI/LargeTexture/squareDefault";
    static constexpr std::string_view rectangleCardBackPath = "UI/LargeTexture/rectangleDefault";
    static constexpr float showBtTime = 1.2f;
    static constexpr float kButtonMoveSeconds = 0.5f;
    static constexpr engine::Vector2 squareSize{1119, 1119};
    static constexpr engine::Vector2 rectangleSize{1025, 2210};
    static constexpr engine::Vector2 rectangleXSize{1240, 2700};
    static constexpr int kNoNetworkToast = 10;

    // Raised with the picture id when the page is left by continue.
    static inline engine::Event<std::string> OnBackEvent;

    UIComplete();
    ~UIComplete() override;

    void Awake(engine::Object& view) override;
    void Refresh() override;
    void Hide() override;

    void OnContinueBtClick();
    // The back key does what continue does.
    Outcome OnBackKey() override {
        OnContinueBtClick();
        return Outcome::Removed;
    }
    void OnCloseUIComplete();
    void OnSaveBtClick();
    void OnShareBtClick();
    void BeginShowBts();
    void ShowFxLayer();
    void OnButtonsOpen();

    [[nodiscard]] bool IsBigLayout() const;
    // The animation controller of the layout: "UIComplete", "UICompleteBig" or "UICompleteBig_X".
    [[nodiscard]] std::string AnimatorControllerName() const;
    [[nodiscard]] engine::Vector2 PictureSize() const;
    [[nodiscard]] UILikeInfo* LikeInfo() const { return uiLikeInfo.Get(); }
    // Whether the fireworks loop (a picture without effects) or play once.
    [[nodiscard]] bool FireworksLoop() const { return m_fireworksLoop; }

    CardPtr cardVO;
    // The bitmap canvas (a CardMaskController); empty for vector pictures.
    engine::Handle<engine::Component> cmc;

private:
    void SetPictureData();
    void ShowVectorPicture();
    void ShareVector(ShareManager& share, ShareSaveType type);
    void SetLikeInfo();
    void MoveButtonsToMarkers();
    void Subscribe();
    void Unsubscribe();
    // Without the completion animation's events the show runs on this timeline.
    void ScheduleShowWithoutAnimation();
    [[nodiscard]] engine::Vector2 MarkerPosition(std::string_view marker) const;

    engine::Handle<engine::UiImage> bg;
    engine::Handle<engine::Object> picturePanel;
    engine::Handle<engine::RawImage> thumbnailTextureView;
    engine::Handle<engine::RawImage> svglaLayerImg;
    engine::Handle<engine::UiImage> squareCardBack;
    engine::Handle<engine::UiImage> rectangleCardBack;
    engine::Handle<engine::UiImage> rectangleXCardBack;
    engine::Handle<engine::Object> btnTf;
    engine::Handle<engine::Object> continueBtTrans;
    engine::Handle<engine::UiImage> continueBtImg;
    engine::Handle<engine::Text> continueBtText;
    engine::Handle<engine::Button> saveBt;
    engine::Handle<engine::UiImage> saveBtImg;
    engine::Handle<engine::Button> shareBt;
    engine::Handle<engine::UiImage> shareBtImg;
    engine::Handle<UILikeInfo> uiLikeInfo;
    bool m_subscribed = false;
    bool m_fireworksLoop = true;
    bool m_buttonsShown = false;
};
