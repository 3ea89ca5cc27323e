// The banner cells of each kind: what each shows and where a tap on it leads.

#include "library/LibraryNeighbours.h"
#include "library/LibraryPages.h"
#include "library/NormalContentPicture.h"
#include "library/PictureGeneralManager.h"
#include "library/RemoteTextures.h"
#include "library/TopBanner.h"
#include "library/UIPictureSelection.h"

#include "activities/AccumulationActivity.h"

#include "services/analytics/TrackingManager.h"

#include "imaging/textures/TextureAssetHelper.h"
#include "imaging/textures/TextureCachePoolManager.h"

#include "data/GameDataManager.h"

#include "ui/MiniWidgets.h"
#include "ui/ViewLookup.h"

#include "core/CommonUtil.h"
#include "core/ConstantUtils.h"
#include "core/Download.h"
#include "core/PathConstant.h"
#include "core/TextTable.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Setting.h"
#include "engine/core/WallClock.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiDraw.h"

#include <algorithm>
#include <cmath>

namespace {

// The text ids here are looked up in TextTable, so the words follow the current language.
constexpr int kDefaultTitleText = 59;
constexpr int kSecondLineText = 81;
constexpr int kNewCategoryText = 18;
constexpr int kTimeFreeLineText = 111;
// These two are ids of global configuration entries, not amounts; the number of days or hours is
// read through GetGlobalConfigById at each SetData.
constexpr int kActivityDaysConfig = 3;
constexpr int kClimbTowerHoursConfig = 36;
constexpr std::string_view kLinkConfigId = "7";
constexpr std::string_view kPinkMask = "#ffc6d3";
constexpr float kFadeSeconds = 0.8f;
constexpr float kBackgroundAlpha = 0.1f;
constexpr double kTapGuardSeconds = 1.0;
constexpr int kEnglishTitleSize = 70;

// The link banner opens pages of these hosts only, over https.
const engine::Setting<std::vector<std::string>> kLinkHosts{
    "library.bannerLinkHosts",
    {"www.oakfable.com"},
    "hosts whose https pages the link banner may open in the browser"};

// Countdowns are measured against the device's own clock, in UTC milliseconds.
std::int64_t DeviceNow() { return engine::WallClock::UtcNowMilliseconds(); }

// Rounds down, so 1500 ms left gives 1, 500 ms gives 0 and 500 ms past gives -1. The countdown
// cells treat zero or less as reached, so the last fraction of a second already counts as arrived.
int WholeSecondsUntil(std::int64_t instant) {
    return static_cast<int>(std::floor(static_cast<double>(instant - DeviceNow()) / 1000.0));
}

// Accepts null, so callers can pass the result of a child lookup unchecked, and leaves an object
// alone when it is already in the wanted state.
void SetShown(engine::Object* object, bool shown) {
    if (object && object->ActiveSelf() != shown) object->SetActive(shown);
}

// Null while there is no main menu page, so a tap handler has to test the result.
TypeBarController* MainMenuBar() {
    UIMainMenu* menu = UIPage::TryGetUIPage<UIMainMenu>();
    return menu ? menu->Bar() : nullptr;
}

// The host of an https address; empty for any other address.
std::string HttpsHost(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    // The comparison is case-sensitive and needs at least one character after the scheme; a bare
    // scheme yields an empty host.
    if (url.size() <= scheme.size() || url.substr(0, scheme.size()) != scheme) return {};
    std::string_view rest = url.substr(scheme.size());
    // The host ends at the first slash, question mark or hash. Without any of them find_first_of
    // returns npos and substr keeps the whole rest.
    rest = rest.substr(0, rest.find_first_of("/?#"));
    // A user part or a port would let the text name a host of its own choosing.
    if (rest.find_first_of("@:\\") != std::string_view::npos) return {};
    std::string host(rest);
    // Host names ignore case while the allowed list is compared exactly, so the host is lowered
    // first. The lambda takes unsigned char because std::tolower is undefined for negative values.
    std::ranges::transform(host, host.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return host;
}

}  // namespace

// Kind 0: the built-in pictures and texts; a tap turns the library to the New category.
class BannerDefault final : public TopBannerCellView {
public:
    void SetData(BannerPtr data) override {
        TopBannerCellView::SetData(std::move(data));
        // These fixed texts are written after the base has bound the banner, so they are what
        // slots 0 and 1 end up showing.
        SetText(0, TextTable::Get().GetStringById(kDefaultTitleText));
        SetText(1, TextTable::Get().GetStringById(kSecondLineText));
    }
    void InitRawImage(const TopBannerCellViewData& data) override {
        // Stops at the shortest of two pictures, the row's names and the cell's images, so a short
        // row or template is no error.
        for (std::size_t i = 0; i < 2 && i < data.pics.size() && i < rImgs.size(); ++i) {
            engine::RawImage* image = rImgs[i].Get();
            // The name becomes part of a resource path, so one that IsSafeName rejects is skipped
            // and its image stays as it was.
            if (!image || !PathConstant::IsSafeName(data.pics[i], "picture name")) continue;
            const engine::SpriteRef sprite = engine::LoadUiSprite("UI/Pictures/" + data.pics[i]);
            // A sprite that is not found clears the texture, so a reused cell does not keep
            // showing an earlier banner's picture.
            image->SetTexture(sprite ? std::optional<engine::UiTexture>(sprite->texture) : std::nullopt);
        }
    }
    void OnClick() override {
        TopBannerCellView::OnClick();
        TypeBarController* bar = MainMenuBar();
        if (!bar) return;
        const std::string name = TextTable::Get().GetStringById(kNewCategoryText);
        // When the bar already stands on that category there is nothing to move to. Tabs are
        // matched by their shown text, in the same way as MoveToType finds them.
        if (bar->CurTypeData() && bar->CurTypeData()->typeTheme == name) return;
        if (!bar->MoveToType(kNewCategoryText)) engine::Log::Info("[TopBanner] no category named {}", name);
    }
};

// Kinds 3, 4 and 5: one picture over a dimmed copy of it; a tap paints it or, once finished, opens
// its action popup.
class BannerFeatureSinglePic final : public TopBannerCellView {
public:
    // Binds in a fixed order: check the row, bind the base, find the card, write the texts,
    // register the picture as shown, then start loading its thumbnail. A row without a card id is
    // refused before anything is bound.
    void SetData(BannerPtr data) override {
        if (!data || data->cardIDs.empty() || data->cardIDs.front().empty()) {
            engine::Log::Error("data or data.cardIDs is null");
            return;
        }
        // The pointer is copied, not moved, because data is still read below.
        TopBannerCellView::SetData(data);
        const std::string& id = data->cardIDs.front();
        m_card = GameDataManager::Instance().GetCardVO(id);
        if (!m_card) {
            engine::Log::Error("cardVO is null! id:{}", id);
            return;
        }
        // Stores the card on the shared banner record, but does not replace one that is already
        // there.
        if (!data->cardVO) data->cardVO = m_card;
        ShowTexts(false);
        // Has to follow ShowTexts, which would otherwise overwrite slot 1. Server texts are left
        // as they came.
        if (!CheckServerTextAvaiable(*data)) SetText(1, TextTable::Get().GetStringById(kSecondLineText));
        if (TextTable::Get().GetCurrentLanguage() == "English" && !cellTexts.empty())
            if (engine::Text* title = cellTexts[0].Get()) title->SetFontSize(kEnglishTitleSize);
        engine::Object& root = *GetObject();
        SetShown(root.FindChild("Flag"), false);
        // The purchase type is text in the catalogue; one that cannot be read counts as 0 and
        // gives the white mask. Only type 2 gets the pink one.
        if (auto* mask = root.FindChild<engine::UiImage>("Mask").Get())
            mask->SetColor(
                CommonUtil::GetColor(CatalogueInt(m_card->purchaseType, 0) == 2 ? kPinkMask : "#FFFFFF"));
        // The key is kept in a member because Recycle must hand the same key and card id back to
        // the cache pool. A card id of "a12" gives "Banner-a12".
        m_key = "Banner-" + m_card->id;
        TextureCachePoolManager::GetInsatnce().AddToCurrentShowDic(m_key, m_card->id);
        // A load still running for the previous banner is stopped, and the new bind number makes
        // any late result of it count as stale.
        StopAllTasks();
        ++m_bind;
        StartTask(ShowThumbnail(m_card->id, m_bind));
    }
    // Picture name 1 is the background; picture name 0 is not shown.
    void InitRawImage(const TopBannerCellViewData& data) override {
        if (data.pics.size() > 1 && !rImgs.empty())
            if (engine::RawImage* image = rImgs[0].Get()) LoadRemoteTexture(*image, data.pics[1], false);
    }
    // Undoes what SetData set up: ends the thumbnail load, makes its bind number stale, takes the
    // picture off the cache pool's list of shown ones and drops both textures, so an idle cell
    // does not hold on to them.
    void Recycle(bool unload) override {
        TopBannerCellView::Recycle(unload);
        StopAllTasks();
        ++m_bind;
        if (m_card) TextureCachePoolManager::GetInsatnce().RemoveCurrentShowDic(m_key, m_card->id);
        for (const char* name : {"Mask/Thumbnail", "ThumbnailBg"})
            if (auto* image = GetObject()->FindChild<engine::RawImage>(name).Get())
                image->SetTexture(std::nullopt);
        SetShown(GetObject()->FindChild("Flag"), false);
    }
    void OnClick() override {
        TopBannerCellView::OnClick();
        if (!m_card) return;
        PlayerPictureLists& lists = PlayerPictureLists::Get();
        const bool finished = lists.IsCompleted(m_card->id);
        const bool painted = lists.Contains(ConstantUtils::PaintedPictureID, m_card->id);
        // A finished picture opens its popup from any page; one that is only painted does so just
        // on the My Work page. Everything else goes straight to painting.
        if (finished || (UIPage::GetCurrentPageType() == EUIPageType::UIMyWork && painted)) {
            const double now = GetObject()->GetWorld().Time().realtimeSinceStartup;
            // Keeps a double tap from opening the popup twice. After a tap at 10.0 s, one at 10.6
            // s is ignored and one at 11.2 s opens it again. An ignored tap does not extend the
            // wait, and 0 means no tap yet.
            if (m_lastClickTS > 0.0 && now - m_lastClickTS < kTapGuardSeconds) return;
            m_lastClickTS = now;
            UIPage::ShowPage<UIPictureSelection>(m_card);
            return;
        }
        // Set before ShowPaint, so the entry source already reads Banner when painting opens.
        ConstantUtils::enterType = static_cast<int>(BI_ENTER_PAGETYPE::Banner);
        ShowPaint(*m_card);
    }

private:
    // The id is taken by value, since the coroutine's frame must own it while it is suspended. The
    // bind number records which SetData asked for the picture.
    engine::Task<> ShowThumbnail(std::string id, std::uint64_t bind) {
        // The result lives on the heap and is shared with the callback, so a callback that comes
        // after this task was stopped still writes to live memory.
        auto arrived = std::make_shared<TexturePtr>();
        auto request = TextureCachePoolManager::GetInsatnce().RequestThumbnailData(
            id, [arrived](TexturePtr texture) { *arrived = std::move(texture); });
        co_await std::move(request);
        // The cell may have been rebound or recycled during the wait; then the numbers differ and
        // the picture is dropped. An invalid texture leaves the cell without a thumbnail.
        if (bind != m_bind || !TextureAssetHelper::ValidateTexture(*arrived)) co_return;
        for (auto [name, alpha] :
             {std::pair{"Mask/Thumbnail", 1.0f}, std::pair{"ThumbnailBg", kBackgroundAlpha}}) {
            auto* image = GetObject()->FindChild<engine::RawImage>(name).Get();
            if (!image) continue;
            image->SetTexture(engine::MakeUiTexture(*arrived));
            // Starts invisible and fades in over 0.8 s, the front picture to full opacity and the
            // background copy to 0.1.
            image->SetAlpha(0.0f);
            engine::DoFade(*image, alpha, kFadeSeconds);
        }
    }

    CardPtr m_card;
    std::string m_key;
    // Goes up at each completed bind and each recycle; ShowThumbnail compares it to tell whether
    // its picture is still wanted.
    std::uint64_t m_bind = 0;
    double m_lastClickTS = 0.0;
};

// Kinds 7 and 8: the row's pictures, nothing more.
class BannerFeaturePictures final : public TopBannerCellView {};

// Kinds 10 and 11 show their texts with empty or "-1" ids left empty.
class BannerTrailNotice : public TopBannerCellView {
public:
    void SetData(BannerPtr data) override {
        TopBannerCellView::SetData(std::move(data));
        // Every slot is emptied first, so a slot that ShowTexts does not fill cannot keep the text
        // of an earlier banner.
        for (std::size_t i = 0; i < cellTexts.size(); ++i) SetText(i, "");
        ShowTexts(true);
    }
};

// Kind 11: the page of global configuration entry "7", when it is an https page of an allowed host.
class BannerLink final : public BannerTrailNotice {
public:
    void OnClick() override {
        TopBannerCellView::OnClick();
        const GlobalConfigVo* entry = GlobalConfigEntry(kLinkConfigId);
        if (!entry) return;
        const std::string host = HttpsHost(entry->var);
        const std::vector<std::string>& allowed = kLinkHosts.Get();
        // The host must equal an entry of the list exactly; a subdomain of a listed host is
        // refused, as is an address for which HttpsHost returned nothing.
        if (host.empty() || std::ranges::find(allowed, host) == allowed.end()) {
            engine::Log::Warning("[TopBanner] link banner refused \"{}\": not an https page of {}",
                                 entry->var, fmt::join(allowed, ", "));
            return;
        }
        engine::Log::Info("[TopBanner] link banner opens {}", entry->var);
        Ambermoss::Utils::Common::OpenUrl(entry->var);
    }
};

// A countdown on the child "Timer" and a button on the child "Button" (label "Button/Text").
class CountdownBanner : public TopBannerCellView {
public:
    // Whole seconds left until the awaited moment, worked out in SetData. Taps lead on only when
    // it is zero or less.
    int remainSeconds = 0;

protected:
    [[nodiscard]] MiniTimer* Timer() const { return GetObject()->FindChild<MiniTimer>("Timer").Get(); }
    [[nodiscard]] engine::Object* Button() const { return GetObject()->FindChild("Button"); }
    // Hooks the timer's event to HandleTimer before showing it. A template without a timer child
    // simply has no countdown.
    void StartCountdown() {
        MiniTimer* timer = Timer();
        if (!timer) return;
        // The timer's callback holds a handle instead of a raw pointer, so an event that comes
        // after the cell is destroyed does nothing.
        engine::Handle<CountdownBanner> self(this);
        timer->timerEvent = [self](int remain) {
            if (CountdownBanner* live = self.Get()) live->HandleTimer(remain);
        };
        timer->Show(remainSeconds, "");
    }
    // Chooses which of the cell's parts are visible for the seconds left; SetData calls it
    // directly and the timer calls it through its event.
    virtual void HandleTimer(int remain) = 0;
};

// Kind 9: the accumulation activity's banner; its button opens the activity's panel once the
// activity's first days have passed.
class BannerActivity final : public CountdownBanner {
public:
    int days = 1;

    void SetData(BannerPtr data) override {
        CountdownBanner::SetData(std::move(data));
        // The base decides whether the banner was bound, so the member is tested here and not the
        // argument, which has been moved from.
        if (!thisData) return;
        days = CommonUtil::GetGlobalConfigById(kActivityDaysConfig);
        ShowTexts(false);
        std::string label;
        // The button's label is the row's second text: taken as it is from the server, or else as
        // an id in the language table. With fewer than two texts the label is empty.
        if (CheckServerTextAvaiable(*thisData)) {
            if (thisData->serverTextes.size() > 1) label = thisData->serverTextes[1];
        } else if (thisData->textes.size() > 1) {
            label = TextTable::Get().GetStringById(CatalogueInt(thisData->textes[1], 0));
        }
        if (auto* text = GetObject()->FindChild<engine::Text>("Button/Text").Get()) text->SetText(label);
        // A missing start counts as 0, which is long past, so the button shows at once.
        const std::int64_t start = thisData->startDT.value_or(0);
        // The days are widened to 64 bits before multiplying: 25 days are 2,160,000,000 ms, more
        // than a 32-bit int can hold.
        remainSeconds = WholeSecondsUntil(start + static_cast<std::int64_t>(days) * 86'400'000);
        HandleTimer(remainSeconds);
    }
    void OnClick() override {
        TopBannerCellView::OnClick();
        if (remainSeconds > 0) return;
        AccumulationActivity::ActiveDetail(true, std::nullopt);
        if (TrackingManager* tracking = TrackingManager::Instance())
            tracking->ReportPagesShow(BI_PAGESHOW_ACTION::Press, "0", BI_PAGESHOW_SCENE::AccBanner, "");
    }

protected:
    // Timer and button exclude each other: the timer shows while seconds are left, the button from
    // zero on.
    void HandleTimer(int remain) override {
        if (MiniTimer* timer = Timer()) SetShown(timer->GetObject(), remain > 0);
        SetShown(Button(), remain <= 0);
        if (remain > 0) StartCountdown();
    }
};

// Kind 12: today's free pictures; a tap opens the New page or category.
class BannerTimeFree final : public TopBannerCellView {
public:
    void SetData(BannerPtr data) override {
        TopBannerCellView::SetData(std::move(data));
        if (!thisData) return;
        ShowTexts(false);
        // Without server texts slot 1 always gets the fixed line, so this has to come after
        // ShowTexts.
        if (!CheckServerTextAvaiable(*thisData))
            SetText(1, TextTable::Get().GetStringById(kTimeFreeLineText));
    }
    void OnClick() override {
        TopBannerCellView::OnClick();
        TypeBarController* bar = MainMenuBar();
        engine::Log::Info(" curIndex =  {}", bar ? bar->CurIndex() : -1);
        // With the New page enabled the tap goes there; if the tab page does not exist, it falls
        // through to the category bar.
        if (ConstantUtils::isShowNewPage) {
            if (UITab* tabs = UIPage::TryGetUIPage<UITab>()) {
                tabs->OnClickNew();
                return;
            }
        }
        if (!bar) return;
        const std::shared_ptr<TypeCellViewData> tab = bar->GetCellViewDataByIndex(1);
        // Nothing happens when the bar has no second tab, already stands on it, or is still locked
        // by an earlier pick.
        if (!tab || tab == bar->CurTypeData() || !bar->canClickTypeCell) return;
        // Repeats the steps of TypeBarController::OnCellClicked: select, tell the listener, then
        // lock. The timer must be set along with the lock, because the bar's Update lifts the lock
        // when that timer runs out.
        bar->SetDefaultSelected(tab);
        if (bar->onTabPicked) bar->onTabPicked(tab->index);
        bar->canClickTypeCell = false;
        bar->timer = bar->hScrollerTweenTime;
    }
};

// Kind 13: the climb tower's banner: a notice while the tower is far off, a countdown in its last
// hours, then a button to the tower.
class BannerClimbTower final : public CountdownBanner {
public:
    int hours = 1;

    void SetData(BannerPtr data) override {
        CountdownBanner::SetData(std::move(data));
        if (!thisData) return;
        hours = CommonUtil::GetGlobalConfigById(kClimbTowerHoursConfig);
        ShowTexts(false);
        if (const std::optional<std::int64_t> start =
                PictureAccess::Get().ClimbTowerStartForBanner(thisData->startDT, thisData->endDT))
            remainSeconds = WholeSecondsUntil(*start);
        else
            engine::Log::Error("数据错误，无法获取当前有效活动 ");
        HandleTimer(remainSeconds);
    }
    void OnClick() override {
        TopBannerCellView::OnClick();
        if (remainSeconds <= 0) PictureAccess::Get().ActiveClimbTowerDetail(true);
    }

protected:
    // Exactly one of three states applies. With hours at 2 the limit is 7200 s: 9000 s left shows
    // the notice, 7200 s the countdown and 0 s the button. The timer is started only inside the
    // limit.
    void HandleTimer(int remain) override {
        // The notice is the third text slot; a template without it gives null, which SetShown
        // accepts.
        engine::Object* notice =
            cellTexts.size() > 2 && cellTexts[2] ? cellTexts[2].Get()->GetObject() : nullptr;
        MiniTimer* timer = Timer();
        engine::Object* countdown = timer ? timer->GetObject() : nullptr;
        const int far = hours * 3600;
        SetShown(notice, remain > far);
        SetShown(countdown, remain > 0 && remain <= far);
        SetShown(Button(), remain <= 0);
        if (remain > 0 && remain <= far) StartCountdown();
    }
};

// Several kinds share a class where only their rows differ. The enum has a fixed underlying type,
// so any int may be cast to it, and a value without a case reaches the null return.
TopBannerCellView* AddBannerCell(engine::Object& object, int kind) {
    switch (static_cast<ETopBannerType>(kind)) {
        case ETopBannerType::Default:
            return &object.AddComponent<BannerDefault>();
        case ETopBannerType::FeatureFree:
        case ETopBannerType::FeatureReward:
        case ETopBannerType::FeatureSingle:
            return &object.AddComponent<BannerFeatureSinglePic>();
        case ETopBannerType::FeatureTwo:
        case ETopBannerType::FeatureTheme:
            return &object.AddComponent<BannerFeaturePictures>();
        case ETopBannerType::ActivityEaster:
            return &object.AddComponent<BannerActivity>();
        case ETopBannerType::TrailNotice:
            return &object.AddComponent<BannerTrailNotice>();
        case ETopBannerType::Link:
            return &object.AddComponent<BannerLink>();
        case ETopBannerType::TimeLimitFree:
            return &object.AddComponent<BannerTimeFree>();
        case ETopBannerType::ClimbTower:
            return &object.AddComponent<BannerClimbTower>();
    }
    return nullptr;
}
