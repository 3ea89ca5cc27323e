#pragma once
// The library's picture cards: NormalContentPicture sets the corner flags (NEW, DAILY, SPECIAL,
// the Christmas tag, FREE), the badge and the tint of a bound picture and routes a tap;
// MainMenuPicture (the category pages' grid) and MyWorkPicture (My Work) drop taps that end a drag.

#include "library/ContentItemPicture.h"

#include "ui/UIPage.h"

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/resources/Template.h"
#include "engine/ui/Ui.h"

#include <string>
#include <string_view>

class ScrollRectNested;
class ScrollRectReEx;
class BaseScrollRect;

// Where a tap on a card leads, decided from the record and the player's state alone.
enum class PictureRoute {
    None,             // no record, or nothing the player may do with it
    ActionPopup,      // UIPictureSelection
    Paint,            // the painting page
    AchievementLook,  // the achievement reward page in look mode
};
struct PictureRouteInput {
    bool onMyWork = false;
    bool finished = false;
    bool freeToday = false;
    bool owned = false;
    bool achievementReward = false;   // purchase type 6
    bool achievementEntry = false;    // it has an achievement entry
    bool achievementPending = false;  // that achievement is not reached or not claimed
};
[[nodiscard]] PictureRoute RouteOfTap(const PictureRouteInput& input);

// Records the entry page of the next painting (ConstantUtils::enterType) from the current page.
void RecordEntryPage();
// Opens the picture's painting page.
void ShowPaint(const CardVO& card);

class NormalContentPicture : public ContentItemPicture {
public:
    struct FlagStyle {
        std::string_view colour;
        engine::RectOffset padding;
    };
    static constexpr std::string_view kNewText = "NEW";
    static constexpr std::string_view kDailyText = "DAILY";
    static constexpr std::string_view kSpecialText = "SPECIAL";
    static constexpr int kFreeTextId = 185;
    static constexpr int kChristmasTextId = 261;
    static constexpr int kFlagFontSize = 32;
    static constexpr std::string_view kGoldTint = "#ffe083";  // purchase type 3
    static constexpr std::string_view kPinkTint = "#ffc6d3";  // purchase type 2

    engine::Handle<engine::UiImage> subImg;
    engine::Handle<engine::UiImage> newImg;
    engine::Handle<engine::Text> newText;
    engine::Handle<engine::UiImage> freeImg;
    engine::Handle<engine::Text> freeText;
    engine::Handle<engine::UiImage> purchaseCloseImg;
    engine::Handle<engine::UiImage> thuMask;

    void Init() override;
    void ScrollCellReturn() override;
    void InitData(const std::string& cardID, EContentType type) override;
    void OnClick() override;
    bool ItemBtnClick() override;

    void ChangeNewImg();
    void InitULFlag();
    void FreeImgScaled();

    // What a tap on the bound picture leads to now.
    [[nodiscard]] PictureRoute Route() const;
    // The label of the corner flag now shown; empty when it is hidden.
    [[nodiscard]] std::string CornerFlag() const;
    [[nodiscard]] bool FreeFlagShown() const;
    [[nodiscard]] std::string BadgeSprite() const;  // empty when hidden
    [[nodiscard]] engine::Color Tint() const;

private:
    enum class Flag { Special, Christmas, New, Daily };
    void ShowFlag(Flag flag);
    void ShowBadge(std::string_view sprite);
    void HideBadge();
    void SetTint(std::string_view colour);

    std::string m_badge;
};

class MainMenuPicture final : public NormalContentPicture {
public:
    void OnClick() override;

protected:
    void OnEnable() override;

private:
    engine::Handle<ScrollRectNested> m_srn;
    engine::Handle<ScrollRectReEx> m_srr;
    bool m_looked = false;
};

class MyWorkPicture final : public NormalContentPicture {
public:
    void OnClick() override;
};

// The card view every library list shows, without its card component: each list adds its own.
inline constexpr std::string_view kPictureCardTemplate = "UI/Prefabs/PictureCard";

// A card view from its template under parent, with the card component Card on it; null when the
// template cannot be built.
template <typename Card>
Card* InstantiatePictureCard(engine::World& world, engine::Object* parent = nullptr) {
    engine::Object* view = engine::Templates::Instantiate(world, kPictureCardTemplate, parent);
    return view ? &view->AddComponent<Card>() : nullptr;
}
