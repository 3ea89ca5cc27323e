/*
 * Fills texts and views for the detail panels and tallies the theme pictures among an activity's
 * rewards. Labels and panels are reached through handles, so a view that has been destroyed is
 * skipped. ShowAchievement hands the found achievement to its caller's callback, which can add
 * texts of its own, such as the reward count.
 */
#include "activities/ActivityPageParts.h"

#include "rewards/Warehouse.h"

#include "imaging/textures/TextureAssetHelper.h"

#include "data/GameDataManager.h"

#include "ui/UIPage.h"

#include "core/TextTable.h"

#include "engine/resources/Resources.h"

namespace activity_pages {

std::string Text(int id, std::initializer_list<std::string> args) {
    std::string text = TextTable::Get().GetStringById(id);
    int index = 0;
    for (const std::string& arg : args) {
        const std::string place = "{" + std::to_string(index++) + "}";
        // The search resumes behind the inserted argument, so an argument holding its own place
        // cannot loop. "{0}/{1}" with "3" and "5" becomes "3/{1}", then "3/5"; an argument that
        // contains "{1}" is itself filled by the next pass.
        for (std::size_t at = text.find(place); at != std::string::npos;
             at = text.find(place, at + arg.size()))
            text.replace(at, place.size(), arg);
    }
    return text;
}

void SetText(const engine::Handle<engine::Text>& label, const std::string& text) {
    if (engine::Text* live = label.Get()) live->SetText(text);
}

template <typename Row>
ThemeRewardCount CountThemeRewards(const std::vector<Row>& rows) {
    ThemeRewardCount count;
    GameDataManager& hub = GameDataManager::Instance();
    for (const Row& row : rows) {
        // A picture that two rows reward counts twice, in total and in owned alike.
        for (const std::string& picture : row.RewardPictures()) {
            const CardPtr card = hub.GetCardVO(picture);
            if (!card || !card->IsThemeCard()) continue;
            ++count.total;
            if (Warehouse::HaveCard(picture)) ++count.owned;
        }
    }
    return count;
}
// The template's body lives in this source file, so a further row type needs its own line here or
// its callers do not link.
template ThemeRewardCount CountThemeRewards(const std::vector<AccumulationData>& rows);
template ThemeRewardCount CountThemeRewards(const std::vector<FlopData>& rows);

bool ShowAchievement(const AchievementEntry& entry, std::string_view achievementId,
                     std::function<void(const ActivityAchievement&)> filled,
                     std::function<void(const std::string& id)> onClick) {
    const std::optional<ActivityAchievement> found =
        ActivityAchievements::Get().GetAchievement(achievementId);
    SetShown(entry.panel, found.has_value());
    if (!found) return false;
    if (engine::UiImage* medal = entry.img.Get()) {
        auto& helper = medal->GetObject()->GetOrAddComponent<TextureAssetHelper>();
        helper.isRound = true;
        helper.InitData(found->medalTexture, medal, false);
        if (auto* button = medal->GetObject()->GetComponent<engine::Button>()) {
            // The block can be filled again for another achievement; without the removal one tap
            // would run the earlier handlers too. The new handler keeps a copy of the id because
            // found ends with this call.
            button->onClick.RemoveAllListeners();
            button->onClick.AddListener([onClick, id = found->id] { onClick(id); });
        }
    }
    SetText(entry.name, TextTable::Get().GetStringById(found->nameTextId));
    if (filled) filled(*found);
    return true;
}

// A hidden page's Hide would still take the tab bar with it: only a shown popup is closed.
void OnDetailOpened() {
    if (UIPage* actions = UIPage::TryGetUIPage("UIPictureSelection"); actions && actions->isActive())
        actions->Hide();
}

void OnDetailClosed() { engine::Resources::TrimCache(); }

}  // namespace activity_pages
