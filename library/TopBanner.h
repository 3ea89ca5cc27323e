#pragma once
// The banner carousel at the top of the main menu: a horizontal looping list of banner cells that
// advances by itself every 5 s with a snap, checks every 30 s for banners whose end date passed,
// and shows only the banners the player may see now, from the data hub's banner records
// (GameDataManager::topBanners, read from the "TopBanner" rows when the catalogue loads). Each
// kind of banner has its own cell (TopBannerCells.cpp). Main thread only.

#include "data/CatalogueQueries.h"

#include "ui/ScrollViews.h"

#include "core/Singleton.h"

#include "engine/core/Handle.h"
#include "engine/core/ProcessState.h"
#include "engine/scroller/Scroller.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Button;
class RawImage;
class Text;
}  // namespace engine

using BannerPtr = std::shared_ptr<TopBannerCellViewData>;

enum class ETopBannerType : std::int32_t {
    Default = 0,
    FeatureFree = 3,
    FeatureReward = 4,
    FeatureSingle = 5,
    FeatureTwo = 7,
    FeatureTheme = 8,
    ActivityEaster = 9,
    TrailNotice = 10,
    Link = 11,
    TimeLimitFree = 12,
    ClimbTower = 13,
};

// The kinds that have a cell.
[[nodiscard]] bool BannerKindHasCell(int kind);

// The base of every banner cell: binds a banner, loads its remote pictures, clears them when the
// cell is recycled and reports a tap. Its parts are the template's children "Text0", "Text1", ...
// (texts), "Image0", "Image1", ... (raw images) and its button on the root.
class TopBannerCellView : public engine::CellView {
public:
    TopBannerCellView() = default;
    // A copy binds nothing; its parts are found again at its Awake.
    TopBannerCellView(const TopBannerCellView& other) : engine::CellView(other) {}

    BannerPtr thisData;
    std::vector<engine::Handle<engine::Text>> cellTexts;
    std::vector<engine::Handle<engine::RawImage>> rImgs;
    engine::Handle<engine::Button> bt;

    virtual void SetData(BannerPtr data);
    virtual void InitRawImage(const TopBannerCellViewData& data);
    virtual void Recycle(bool unload);
    virtual void OnClick();
    [[nodiscard]] static bool CheckServerTextAvaiable(const TopBannerCellViewData& data);

    // The text of a text slot; empty when the slot is missing.
    [[nodiscard]] std::string TextOf(std::size_t slot) const;

protected:
    void Awake() override;
    void SetText(std::size_t slot, const std::string& text);
    // Server texts as they are, else the language table's texts of the ids; `blankIds` leaves an
    // empty or "-1" id empty.
    void ShowTexts(bool blankIds);
};

class TopBannerController final : public Singleton<TopBannerController>,
                                  public engine::ScrollerDataSource,
                                  public BannerCarousel {
public:
    static constexpr float kCellSize = 1242.0f;
    static constexpr float kWideCellSize = 1342.0f;
    static constexpr float kAutoChangeSeconds = 5.0f;
    static constexpr float kWideFirstChangeSeconds = 0.2f;
    static constexpr float kEndCheckSeconds = 30.0f;

    TopBannerController() = default;
    TopBannerController(const TopBannerController& other)
        : Singleton<TopBannerController>(other), templates(other.templates) {}

    // The cell template of each kind; kinds without one are not shown.
    std::map<int, engine::Handle<TopBannerCellView>> templates;
    engine::Handle<engine::Scroller> scroller;
    float hScrollerTweenTime = 0.5f;
    float colorCellSize = kCellSize;
    float scrollerOffset = 0.5f;
    bool useSpacing = true;
    BannerPtr curData;
    int curIndex = 0;
    int curRemoveType = 0;
    float autoChangeTime = kAutoChangeSeconds;
    float timer = 0.0f;
    float banerEndCheckTime = kEndCheckSeconds;
    float bannerCheckTimer = 0.0f;

    static inline bool pauseTopBanner = false;
    static inline bool needReloadData = false;

    // Rebuilds the list and starts at the first banner (main menu refresh).
    void LoadData();
    // Empties the list and recycles every cell with unload (main menu hide).
    void CleanData();
    void ChangeDataAndView(int index, std::function<void()> action) override;
    void RemoveBanner(int type);
    void RemoveAndReload(int type);
    [[nodiscard]] int CurIndex() const override { return curIndex; }
    [[nodiscard]] int BannerCount() const override { return static_cast<int>(_data.size()); }
    [[nodiscard]] bool TopbannerCanMove() const override { return !pauseTopBanner; }
    static void SetPauseTopBanner(bool flag) { pauseTopBanner = flag; }
    static void WakeUpTopBanner() { SetPauseTopBanner(false); }

    // The banners shown, in order (repeats included).
    [[nodiscard]] const std::vector<BannerPtr>& Banners() const { return _data; }
    [[nodiscard]] const std::vector<engine::Handle<TopBannerCellView>>& CellViews() const {
        return cellViews;
    }

    // The banners the player may see now, in the hub's order.
    [[nodiscard]] static std::vector<BannerPtr> ReloadData();
    // One or two banners are repeated: A -> A A A, A B -> A B A B.
    static void SuppleBanner(std::vector<BannerPtr>& banners);

    int GetNumberOfCells(engine::Scroller& list) override;
    float GetCellViewSize(engine::Scroller& list, int dataIndex) override;
    engine::CellView* GetCellView(engine::Scroller& list, int dataIndex, int cellIndex) override;

    void RecycleCellView(engine::CellView& cell);

protected:
    void Awake() override;
    void Update() override;

private:
    void Rebuild(int showIndex);
    [[nodiscard]] int HandleIndex(int index) const;

    std::vector<BannerPtr> _data;
    std::vector<engine::Handle<TopBannerCellView>> cellViews;
};

inline const bool kTopBannerReset = engine::RegisterProcessReset(engine::ResetStage::Values, [] {
    TopBannerController::pauseTopBanner = false;
    TopBannerController::needReloadData = false;
});

// Adds the cell component of the kind to a template object; null for a kind without a cell.
TopBannerCellView* AddBannerCell(engine::Object& object, int kind);
// The carousel on the banner's place (its child "Container" holds the cells), with the cell
// templates of every kind ("UI/Prefabs/Banner/<cell class>") under `holder`.
TopBannerController& MakeTopBanner(engine::Object& place, engine::Object& holder);
