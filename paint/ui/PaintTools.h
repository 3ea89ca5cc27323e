#pragma once
// The tools both painting pages carry beside their picture: the hint button with its count and
// add button, the double-hint offer with its daily cap, the single-hint prompt's light, the
// progress bar with up to three gifts, the token store button, and the handler of the rewarded
// videos these ask for. Each page finds them at the same paths in its template and says how its
// own picture gives a hint.

#include "core/CardVO.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "engine/ui/Ui.h"
#include "services/ads/ui/PaintRewardHost.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class RewardTip;
class DoubleRewardTip;
enum class AdsScene : std::int32_t;

// The token store page, which the rewards build and provide; without them the store button only
// logs.
// answered by rewards/: GameStorePage
class GameStorePage {
public:
    virtual ~GameStorePage() = default;
    virtual void Show() = 0;
    [[nodiscard]] static GameStorePage& Get();
};

class NoGameStorePage final : public GameStorePage {
public:
    void Show() override;
};

class PaintTools : public PaintRewardHost {
public:
    // The paint-progress bar's width; a gift sits at its threshold along it.
    static constexpr float kProgressBarWidth = 469.0f;
    static constexpr int kNoVideoText = 96;
    // The global configuration entry that switches the store button on with "1".
    static constexpr std::string_view kStoreButtonConfigId = "31";

    PaintTools() = default;
    PaintTools(const PaintTools&) = delete;
    PaintTools& operator=(const PaintTools&) = delete;
    ~PaintTools() override;

    // The hint count's text: "AD" for none, the number below 100, else "99+".
    [[nodiscard]] static std::string TipNumberText(int count);

    void SetTipNumber(int count, bool reward);
    void OnSetTipNumber(int count) { SetTipNumber(count, false); }
    void UpdateRewardTip();
    void OnTipClick();
    void OnAddTipClick();
    void UpdateSingleRewardTipUI(bool visible);
    void GetReward(AdsScene scene);
    void OnRewardProgress() override;
    void OnAddRewardVideoCallBack() override;
    [[nodiscard]] bool IsRewardADReady() const override { return isRewardADReady; }
    void OnDTState(int used, int limit, bool ready);
    void UpdateRewardTipUI(bool isMove) override;
    void OnDoubleRewardClick();
    void InitGift();
    void HideGift();
    void UpdateProgressShow(float progress, bool isUpdateProgress);
    void OnBtnGiftClick(int index);
    [[nodiscard]] bool IsDTMove() const { return isDTMove; }
    void SetIsDTMove(bool move);
    [[nodiscard]] const std::vector<float>& GiftThresholds() const { return canRewardProgresslist; }
    void InitShowGameStore();
    // The palette strip sits on the bottom edge: its anchored y is half its height.
    void UpdatePalattePos();

    engine::Handle<engine::Object> tipBtImg;
    engine::Handle<engine::Text> tipNumberText;
    engine::Handle<engine::Button> addButton;
    engine::Handle<engine::Object> doubleRewardBtn;
    engine::Handle<DoubleRewardTip> doubleRewardTip;
    engine::Handle<RewardTip> singleRewardTip;
    engine::Handle<engine::Object> board;
    engine::Handle<engine::Object> bgGray;
    engine::Handle<engine::Object> bgColor;
    engine::Handle<engine::Text> progressText;
    engine::Handle<engine::Object> paintProgessBGTrafs;
    engine::Handle<engine::UiImage> imgProgress;
    engine::Handle<engine::Text> textPro;
    engine::Handle<engine::Button> btnStore;
    engine::Handle<engine::Object> palette;
    std::vector<engine::Handle<engine::Button>> btnGiftlist;
    std::vector<float> canRewardProgresslist;
    float p = 0.0f;
    engine::Vector3 originPos;
    bool isRewardADReady = false;
    bool isDTExist = false;
    bool isDTMove = false;
    CardVO cVO;
    std::string cardId;

protected:
    // Finds the tools under the page's view and wires their buttons; `palettePath` names the strip.
    void AwakeTools(engine::Object& view, std::string_view palettePath);
    void SubscribeTools();
    void UnsubscribeTools();
    // At every show: the count, the gifts or no bar, the prompts told no interstitial is playing.
    void ShowTools();

    // The picture is open and can take a hint.
    [[nodiscard]] virtual bool HasBoard() const = 0;
    // Shows a hint and spends it, or without hints asks for the one-hint video.
    virtual void RequestHelp() = 0;
    // The page's registry name and serial, to tell whether it is still the one showing.
    [[nodiscard]] virtual std::string ToolsPageName() const = 0;
    [[nodiscard]] virtual std::uint64_t ToolsPageSerial() const = 0;

private:
    static engine::Task<> InitOriginPos(std::string name, std::uint64_t serial);
    [[nodiscard]] bool GiftsAllowed() const;
    void BindTool(const engine::Object& view, std::string_view path, std::function<void()> click);
};
