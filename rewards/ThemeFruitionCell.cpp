/*
 * Fills the medals of the theme achievement rows and plays their progress. A row looks up its
 * medal cells and hands them the achievements' data; a cell then compares preProgress, the state
 * last shown, with the current progress. If progress is unchanged or fell, it draws the state at
 * once; if it rose, or the achievement is newly completed, it draws the old state and UpdateShow
 * animates to the new one after a short delay. UpdateState chooses the sprites for the reached and
 * unreached looks, while ShowBaseData sets the fills, the marker and the medal images.
 */
#include "rewards/ThemeFruitionCell.h"

#include "rewards/AchievementLibrary.h"
#include "rewards/AchievementViews.h"
#include "rewards/FruitionDataManager.h"
#include "rewards/FruitionManager.h"
#include "rewards/GameFruitionCell.h"

#include "imaging/textures/TextureAssetHelper.h"

#include "data/GameDataManager.h"

#include "ui/InputHelpers.h"
#include "ui/PopUpManager.h"
#include "ui/UIRoot.h"
#include "ui/ViewLookup.h"

#include "core/PlayerPrefHelper.h"

#include "engine/core/Log.h"
#include "engine/tween/Tween.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

using AchievementViews::SetShown;
using AchievementViews::SetSprite;

constexpr std::string_view kLineSuffix = "_line";

void SetFill(const engine::Handle<engine::UiImage>& image, float fill) {
    if (engine::UiImage* live = image.Get()) live->SetFillAmount(fill);
}

}  // namespace

// ---- BaseFruitionCell ----

void BaseFruitionCell::Awake() {
    engine::Object& root = *GetObject();
    nameText = root.FindChild<engine::Text>("imgName/nameText");
    textProgress = root.FindChild<engine::Text>("textProgress");
    imgIcon = root.FindChild<engine::RawImage>("imgIcon");
    imgIconMask = root.FindChild<engine::UiImage>("imgIcon/imgIconMask");
    btnFruitionCell = engine::Handle<engine::Button>(root.GetComponent<engine::Button>());
}

void BaseFruitionCell::OnDisable() {
    if (engine::RawImage* icon = imgIcon.Get()) icon->SetTexture(std::nullopt);
    SetSprite(imgIconMask, nullptr);
}

// A null achievement is stored too, which makes a tap do nothing; the texts and images of the
// earlier one stay.
void BaseFruitionCell::InitData(const FruitionDataPtr& data) {
    fruitData = data;
    if (!data) return;
    id = data->idText();
    InitCommonData();
}

void BaseFruitionCell::InitCommonData() {
    if (!fruitData) return;
    const int target = fruitData->tgNumber();
    completedNum = fruitData->currentCompletedNumber();
    progress = fruitData->progress();
    if (engine::Text* name = nameText.Get()) name->SetText(fruitData->name());
    // The count is capped at the target: 27 completed of 25 reads 25/25, while completedNum keeps
    // 27.
    if (engine::Text* count = textProgress.Get())
        count->SetText(std::to_string(std::min(completedNum, target)) + "/" + std::to_string(target));
}

std::optional<nlohmann::json> BaseFruitionCell::GetTargetThemem(const std::string& themeId) {
    // Entries that are not objects are passed over, because value() throws on them.
    for (const nlohmann::json& theme : GameDataManager::Instance().ThemeConfig)
        if (theme.is_object() && theme.value("id", std::string()) == themeId) return theme;
    return std::nullopt;
}

// The tapped achievement is handed to the manager before either road is taken. An unfinished theme
// achievement uses value1 as the theme's id and opens that theme; if the id is not in the table,
// the tap ends there. A game achievement goes to the popup whatever its progress.
void BaseFruitionCell::OnClickCell() {
    if (!fruitData) return;
    FruitionManager* manager = FruitionManager::Instance();
    if (manager) manager->SetCurrentShareFruition(fruitData);
    if (!fruitData->IsGame() && fruitData->progress() < 1.0f) {
        const std::optional<nlohmann::json> theme = GetTargetThemem(fruitData->fruitionV0.value1);
        if (!theme) return;
        AchievementLibrary::Get().ShowThemePage(*theme);
        if (manager) manager->ReleaseIconSprite();
        // The theme page's back button returns to the achievements.
        RunTimeDataPoster::sourceType = EThemeSourceType::Achievement;
        return;
    }
    OpenClickedFruitionPopup(fruitData);
}

// ---- ThemeFruitionCell ----

void ThemeFruitionCell::Awake() {
    BaseFruitionCell::Awake();
    engine::Object& root = *GetObject();
    imgCircleFill = root.FindChild<engine::UiImage>("imgCircle/imgCircleFill");
    imgCircle = root.FindChild<engine::UiImage>("imgCircle");
    imgCircleEffect = root.FindChild<engine::UiImage>("imgCircleEffect");
    imgProgress = root.FindChild<engine::UiImage>("imgProgress");
    imgBg = root.FindChild<engine::UiImage>("imgBg");
    imgRing = root.FindChild<engine::UiImage>("imgIcon/imgRing");
    imgName = root.FindChild<engine::UiImage>("imgName");
    effectsWave = engine::Handle<engine::Object>(root.FindChild("effectsWave"));
    effectsGold = engine::Handle<engine::Object>(root.FindChild("effectsGold"));
    const engine::Handle<ThemeFruitionCell> self(this);
    ui_view::OnClick(&root, [self] {
        if (ThemeFruitionCell* live = self.Get()) live->OnClickCell();
    });
}

void ThemeFruitionCell::OnDisable() {
    for (const auto& image : {imgName, imgProgress, imgCircleFill, imgBg, imgRing}) SetSprite(image, nullptr);
    BaseFruitionCell::OnDisable();
}

// Draws the old state first in the two animated cases, so UpdateShow has something to start from.
// The tasks are started on the UI root and not on the cell, so they must check that the cell still
// lives.
void ThemeFruitionCell::InitData(const FruitionDataPtr& data) {
    BaseFruitionCell::InitData(data);
    if (!data) return;
    SetShown(effectsWave, false);
    SetShown(effectsGold, false);
    SetShown(imgBg, false);
    const std::vector<std::string> fresh = PlayerPrefHelper::GetInstance().currentCompletedThemeFruitionIDs();
    const engine::Handle<ThemeFruitionCell> self(this);
    if (std::ranges::find(fresh, data->idText()) != fresh.end()) {
        // Reached since the player last saw it: animated to gold; its popup and its dot entry go.
        data->isStateChanged = true;
        UpdateState(data->preProgress);
        ShowBaseData(data->preProgress, false);
        if (PopUpManager* popups = PopUpManager::Instance())
            popups->DeleteData(PopUpType::Achievement, data->idText());
        FruitionManager::DeletsCurCompletedThemeFruition(*data);
        UIRoot::Instance().StartTask(UpdateShow(progress));
    } else if (data->preProgress < progress) {
        UpdateState(data->preProgress);
        ShowBaseData(data->preProgress, false);
        UIRoot::Instance().StartTask(UpdateShow(progress));
    } else {
        // Here preProgress is at least progress. With 0.8 seen and 0.6 now, 0.6 is drawn and
        // remembered, so a later rise to 0.8 animates from 0.6. The cap at 1 matters for
        // ShowBaseData, which tests for exactly 1 to draw the finished medal.
        const float shown = std::min({progress, data->preProgress, 1.0f});
        data->preProgress = std::min(data->preProgress, progress);
        progress = shown;
        ShowBaseData(shown, false);
        UpdateState(shown);
    }
}

void ThemeFruitionCell::UpdateState(float shown) {
    FruitionManager* manager = FruitionManager::Instance();
    if (!manager) return;
    const bool reached = shown >= 1.0f;
    if (reached) SetSprite(imgBg, manager->GetThemeIconBG());
    SetShown(imgBg, reached);
    SetSprite(imgRing, reached ? manager->GetSpriteGoldRing() : manager->GetSpriteSilverRing());
    SetSprite(imgName, reached ? manager->GetNameRedSprite() : manager->GetNameBlueSprite());
    SetSprite(imgProgress, reached ? manager->GetProgressRedSprite() : manager->GetProgressBlueSprite());
    SetSprite(imgCircle, reached ? nullptr : manager->GetSpriteProgressRing());
    SetSprite(imgCircleFill, reached ? nullptr : manager->GetSpriteProgressRing());
    SetShown(imgCircle, !reached);
    if (engine::UiImage* lineArt = imgIconMask.Get()) {
        lineArt->SetEnabled(!reached);
        lineArt->GetObject()->SetActive(true);
    }
    SetShown(imgIcon, true);
}

// The line art's name is the medal's name with _line added: a medal "m7" asks for "m7" and
// "m7_line". The helper is added to the image's object once and reused by later requests.
void ThemeFruitionCell::RequestMedal(bool lineArt) {
    if (!fruitData) return;
    const std::string& medal = fruitData->fruitionV0.madelIconRemote;
    if (engine::RawImage* icon = imgIcon.Get())
        icon->GetObject()->GetOrAddComponent<TextureAssetHelper>().InitData(medal, icon, false);
    if (engine::UiImage* mask = imgIconMask.Get(); mask && lineArt)
        mask->GetObject()->GetOrAddComponent<TextureAssetHelper>().InitData(medal + std::string(kLineSuffix),
                                                                            mask, false);
}

void ThemeFruitionCell::SetMarkerAngle(float degrees) {
    if (engine::UiImage* marker = imgCircleEffect.Get())
        marker->GetObject()->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, degrees});
}

float ThemeFruitionCell::MarkerAngle() const {
    engine::UiImage* marker = imgCircleEffect.Get();
    return marker ? marker->GetObject()->GetTransform().LocalEulerAngles().z : 0.0f;
}

// Draws a share of completion, at once or over kAnimSeconds. The fills of the line art and the
// ring add up to 1: at 0.25 the line art covers 0.75, the ring 0.25, and the marker stands at 270
// degrees. The action runs only at the end of an animation that reaches 1.
void ThemeFruitionCell::ShowBaseData(float shown, bool isHasAnim, std::function<void(float)> action) {
    if (isHasAnim) {
        if (engine::UiImage* mask = imgIconMask.Get())
            engine::DoFillAmount(*mask, 1.0f - shown, kAnimSeconds);
        engine::UiImage* marker = imgCircleEffect.Get();
        engine::UiImage* ring = imgCircleFill.Get();
        // The formula gives 0 for a complete medal; 359 is used there, one degree from that same
        // orientation.
        const float angle = shown >= 1.0f ? 359.0f : 360.0f * (1.0f - shown);
        if (marker)
            engine::DoLocalRotate(marker->GetObject()->GetTransform(), {0.0f, 0.0f, angle}, kAnimSeconds);
        if (!ring) return;
        engine::Tween fill = engine::DoFillAmount(*ring, shown, kAnimSeconds);
        // An animation that stops short of 1 has no end step. At 1 the action changes the look
        // before the effects are shown.
        if (shown >= 1.0f)
            fill.OnComplete(
                [self = engine::Handle<ThemeFruitionCell>(this), shown, action = std::move(action)] {
                    ThemeFruitionCell* live = self.Get();
                    if (!live) return;
                    if (action) action(shown);
                    SetShown(live->effectsGold, true);
                    SetShown(live->effectsWave, true);
                });
        return;
    }
    if (shown >= 1.0f) SetShown(effectsGold, true);
    FruitionManager* manager = FruitionManager::Instance();
    float angle = 0.0f;
    if (shown != 1.0f) {
        RequestMedal(true);
        if (shown != 0.0f) {
            SetFill(imgIconMask, 1.0f - shown);
            SetFill(imgCircleFill, shown);
            angle = (1.0f - shown) * 360.0f;
        } else {
            // Nothing completed yet: the placeholder disc under the full line art.
            if (engine::RawImage* icon = imgIcon.Get(); icon && manager) {
                // RequestMedal has just asked for the real medal; its task is dropped, so that it
                // does not arrive later and cover the placeholder.
                if (auto* helper = icon->GetObject()->GetComponent<TextureAssetHelper>())
                    helper->ClearTasks();
                icon->SetTexture(manager->GetBlankIcon());
            }
            SetFill(imgIconMask, 1.0f);
            SetFill(imgCircleFill, 0.0f);
            angle = 360.0f;
        }
    } else {
        RequestMedal(false);
        if (engine::UiImage* mask = imgIconMask.Get()) {
            // A request for line art may remain from an earlier fill of this cell. It is dropped
            // before the blank sprite is set, for its late result would replace that sprite.
            if (auto* helper = mask->GetObject()->GetComponent<TextureAssetHelper>()) helper->ClearTasks();
            if (manager) mask->SetSprite(manager->BlankIcon());
        }
        SetFill(imgIconMask, 0.0f);
        SetFill(imgCircleFill, 1.0f);
    }
    SetMarkerAngle(angle);
}

// target is the progress at the time of the fill, and it becomes preProgress once the animation
// has been started. If the cell is gone after the wait, preProgress keeps its old value and the
// next fill animates again.
engine::Task<> ThemeFruitionCell::UpdateShow(float target) {
    const engine::Handle<ThemeFruitionCell> self(this);
    RequestMedal(true);
    co_await engine::WaitSeconds(kAnimDelaySeconds);
    // From here the code works through live, since the cell may have been destroyed during the
    // wait.
    ThemeFruitionCell* live = self.Get();
    // A row recycled meanwhile shows another medal: its own fill drew it.
    if (!live || !live->fruitData) co_return;
    live->ShowBaseData(live->progress, true, [self](float shown) {
        if (ThemeFruitionCell* cell = self.Get()) cell->UpdateState(shown);
    });
    FruitionDataManager::Instance().SetIsShowPreFruition(false);
    FruitionManager::CancelRedDot(2);
    live->fruitData->preProgress = target;
}

// ---- Rows ----

void FruitionVarCellView::SetDataBase(const std::string& fruition1, const std::string& fruition2) {
    // The base row has no medals to fill, so it just logs the ids; ThemeFruition2 overrides this.
    engine::Log::Warning("f1 = {} , f2 = {}", fruition1, fruition2);
}

// GetOrAddComponent makes repeated calls on a recycled row return the same cell. A missing child
// gives an empty handle, which HandleFruitionShow passes over.
engine::Handle<ThemeFruitionCell> ThemeFruition2::MedalCell(std::string_view name) {
    engine::Object* cell = GetObject()->FindChild(name);
    return engine::Handle<ThemeFruitionCell>(cell ? &cell->GetOrAddComponent<ThemeFruitionCell>() : nullptr);
}

void ThemeFruition2::SetData(const std::string& f1, const std::string& f2) {
    fruition1 = f1;
    fruition2 = f2;
    themeFruition1 = MedalCell("themeFruition_1");
    themeFruition2 = MedalCell("themeFruition_2");
    HandleFruitionShow(f1, f2);
}

// The two places differ: without data the first medal is left as it stands, while the second is
// hidden, as in the last row of a list with an odd count. The second is made active again before
// its fill because an earlier use of the row may have hidden it.
void ThemeFruition2::HandleFruitionShow(const std::string& f1, const std::string& f2) {
    FruitionDataManager& model = FruitionDataManager::Instance();
    if (const FruitionDataPtr first = model.GetFruitionData(f1))
        if (ThemeFruitionCell* cell = themeFruition1.Get()) {
            cell->GetObject()->SetActive(true);
            cell->InitData(first);
        }
    ThemeFruitionCell* second = themeFruition2.Get();
    if (!second) return;
    const FruitionDataPtr data = model.GetFruitionData(f2);
    second->GetObject()->SetActive(data != nullptr);
    if (data) second->InitData(data);
}

void ThemeFruition3::SetData(const std::string& f1, const std::string& f2) {
    themeFruition3 = MedalCell("themeFruition_3");
    ThemeFruition2::SetData(f1, f2);
}
