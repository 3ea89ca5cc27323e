#pragma once
// The reward popup of a completed climb tower (popup type ClimbTowerReward, data "Card|p7",
// "Tips|5", "Bomb|3", "Token|20", "ThemeGroup|101"): the picture large or small by its shape, or the
// item's icon with its count, and the tower's achievement name. Its button grants the item, marks
// that bonus of the tower taken and closes. A bonus with nothing to show (an unknown picture or
// theme, an unknown kind) grants nothing and closes itself, so the queue goes on.

#include "ui/PopUpManager.h"

#include "core/CardVO.h"
#include "core/ItemType.h"

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"

#include <optional>
#include <string>
#include <string_view>

class TextureAssetHelper;
namespace engine {
class Button;
class RawImage;
class Text;
class Texture2D;
class UiImage;
}  // namespace engine

class UIClimbTowerRewardPopup final : public PopUpBase {
public:
    static constexpr int kDescribeText = 292;
    static constexpr float kScaleInSeconds = 0.3f;
    static constexpr std::string_view kItemBackground = "UI/LargeTexture/rewardBG";

    engine::Handle<engine::RawImage> rawImagLarge;
    engine::Handle<engine::Button> btnRewardLarge;
    engine::Handle<engine::Text> textDescribeLarge;
    engine::Handle<engine::RawImage> rawImagSmall;
    engine::Handle<engine::Button> btnRewardSmall;
    engine::Handle<engine::Text> textDescribeSmall;
    engine::Handle<engine::UiImage> rawImageProperties;
    engine::Handle<engine::UiImage> imgIcon;
    engine::Handle<engine::Text> textNumber;
    engine::Handle<engine::Button> btnRewardProperties;
    engine::Handle<engine::Text> textDescribeProperties;

    // The item kind's name and the content of the data text.
    std::string itemType;
    BonusItem bonusItem;

    void SetPopupUI(const PopUpTrigger& bonusInfo) override;
    void OnReward();
    void OnClose();
    // The data text this popup shows ("Tips|5").
    [[nodiscard]] const std::string& Payload() const { return m_payload; }
    // The icon of an item kind ("Tips", "Bomb", "Token"); empty for any other.
    [[nodiscard]] static std::string_view IconOf(std::string_view kind);

protected:
    void Awake() override;

private:
    // The picture presentation (large for a portrait picture); its description field, or null.
    engine::Text* ShowPicture(const CardVO& card);
    void LoadPicture(engine::RawImage& image, const std::string& cardId);
    void Grant();
    [[nodiscard]] engine::Task<> CloseSoon();
    [[nodiscard]] static std::optional<int> Count(std::string_view content);

    engine::Handle<engine::Object> m_large;
    engine::Handle<engine::Object> m_small;
    engine::Handle<engine::Object> m_properties;
    engine::Handle<TextureAssetHelper> m_loader;
    std::shared_ptr<engine::Texture2D> m_thumbnail;
    std::string m_payload;
    bool m_granted = false;
};

void RegisterClimbTowerPopupTypes();
