#pragma once
// The base of every picture card in the library's lists: one tile that shows one picture's
// thumbnail with a loading indicator while it is found, bound to a picture id by its list row and
// recycled when the row scrolls out. It owns the thumbnail task (cache, local coloured thumbnail,
// server copy, picture package or remote preview, then a 0.8 s fade) and the tap guard its
// subclasses run before they route a tap. The card never owns a texture: the thumbnail cache or
// the picture package does.

#include "imaging/textures/TextureCachePool.h"

#include "core/CardVO.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine {
class Button;
class Object;
class RawImage;
}  // namespace engine

enum class EContentType : std::int32_t { MainMenu = 0, MyArtWork = 1, ThemePage = 2 };

class ContentItemPicture : public engine::Component {
public:
    static constexpr std::string_view FlagPath = "UI/Common/Flag";
    static constexpr std::string_view AcheFlagPath = "UI/Common/AcheFlag";
    static constexpr std::string_view AccActivityFlagPath = "UI/Common/AccActivityFlag";
    static constexpr std::string_view FlopActivityFlagPath = "UI/Common/FlopActivityFlag";
    static constexpr std::string_view ActivityLockFlagPath = "UI/Common/ActivityLockFlag";
    static constexpr std::string_view CompletedFlagPath = "UI/Common/completed";
    static constexpr float kFadeSeconds = 0.8f;
    static constexpr double kTapGuardSeconds = 1.0;

    CardPtr cardVO;
    engine::Handle<engine::RawImage> thumbnailImg;
    engine::Handle<engine::Object> imgLoading;
    engine::Handle<engine::Button> itemBtn;
    engine::Handle<engine::Object> activityRoot;
    EContentType itemType = EContentType::MainMenu;
    bool isDisabled = false;
    bool isRecyle = false;
    double lastClickTS = 0.0;
    // The key of the list that holds the card; set by the row before binding.
    std::string typeStr;

    // Looks up the card's children and routes the button to the virtual OnClick.
    virtual void Init();
    virtual void ScrollCellIndex(const std::string& cardID) { InitData(cardID, EContentType::MainMenu); }
    virtual void ScrollCellReturn();
    // The base part of every bind: the tap guard's time goes back to 0.
    virtual void InitData(const std::string& cardID, EContentType type);
    virtual void OnClick() { static_cast<void>(ItemBtnClick()); }
    // The tap guard: accepted when the loading indicator is hidden and a second of real time has
    // passed since the last accepted tap. Subclasses route the tap only when it answers true.
    virtual bool ItemBtnClick();

    void RequestThumbnailDataNow();
    // typeStr + "-" + the picture id: the card's slot in the thumbnail cache's on-screen set.
    // Built in a string the card keeps (valid until the next call), as cards bind all the time.
    [[nodiscard]] const std::string& ShowTexKey() const;
    [[nodiscard]] bool IsCardGot() const;
    // Reward pictures of the activities, as their managers answer. A picture is open while the
    // current activity is a rookie plan, or when its day is today or earlier.
    [[nodiscard]] bool Acc_IsActivityCard() const;
    [[nodiscard]] bool Acc_IsCurrentActivityCard() const;
    [[nodiscard]] bool Acc_IsCardOpen() const;
    [[nodiscard]] bool Flop_IsActivityCard() const;
    [[nodiscard]] bool Flop_IsCurrentActivityCard() const;
    [[nodiscard]] bool Flop_IsCardOpen() const;
    [[nodiscard]] bool ClimbTower_IsActivityCard() const;
    [[nodiscard]] bool ClimbTower_IsCurrentActivityCard() const;
    [[nodiscard]] bool IsExpiredActivityCard() const;

    // A download's answer: shown only while the card is still bound, in the same bind, to the
    // picture the answer is for; a recycled or rebound card ignores it.
    void OnThumbnailArrived(TexturePtr texture, const std::string& cardId, std::uint64_t bind);
    [[nodiscard]] std::uint64_t BindSerial() const { return m_bind; }
    [[nodiscard]] const TexturePtr& HeldTexture() const { return m_held; }
    [[nodiscard]] bool IsLoadingShown() const;

protected:
    void Awake() override { Init(); }
    // The thumbnail task of one bind.
    engine::Task<> RequestThumbnailData();
    // The picture id of the current bind; empty when nothing is bound.
    [[nodiscard]] std::string BoundId() const { return cardVO ? cardVO->id : std::string(); }
    // Starts a new bind: answers of an earlier one are ignored from here on.
    void NextBind() { ++m_bind; }

private:
    void ShowTexture(TexturePtr texture);
    // The thumbnail inside its card in the picture's own proportions, centred.
    void FitThumbnail(engine::RawImage& image);
    void SetLoading(bool shown);

    TexturePtr m_held;
    // The thumbnail's own offsets inside its card, before any fit.
    std::optional<std::pair<engine::Vector2, engine::Vector2>> m_fitBase;
    std::uint64_t m_bind = 0;
    mutable std::string m_showTexKey;
};
