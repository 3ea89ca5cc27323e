#pragma once
// The achievements' shared services: the player's rank in an achievement (asked of the game server
// and shown in a text), the coloured thumbnail of a reward picture (texture pool, local file, then
// the resource server), the red-dot lists of newly reached achievements and the dots they drive,
// where the achievement page scrolls to and which form the reward picture page opens in, the
// built-in sprites of the achievement views, and the claim of a stage's reward, behind a rewarded
// video when the setting asks for one.
//
// A component on the persistent object "FruitionManager", made by rewards' module. The red-dot lists
// and the claim answer without it (they are saved state and the model); the rank request, the
// thumbnail task, the claim's video and its delayed delivery need it. Main thread only.

#include "rewards/FruitionData.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Task.h"
#include "engine/ui/Ui.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct CardVO;
class GameFruitionCellData;
enum class AdsScene : std::int32_t;

enum class GameFruitionRewardPopupType : std::int32_t { preview = 0, obtain = 1, Look = 2 };

class FruitionManager final : public engine::Component {
public:
    static constexpr std::string_view kObjectName = "FruitionManager";
    // The reward picture's remote texture, and its coloured thumbnail.
    static constexpr std::string_view kRewardTextureSuffix = "_fthu";
    static constexpr std::string_view kColouredSuffix = "_colthu";
    // A claimed picture is delivered (its reward popup, its grant) this long after the claim.
    static constexpr float kPictureDeliverySeconds = 0.5f;

    // The running component, or null.
    [[nodiscard]] static FruitionManager* Instance() { return s_instance.Get(); }

    GameFruitionRewardPopupType rewardPopupType = GameFruitionRewardPopupType::preview;
    std::map<int, GameFruitionRewardPopupType> fruitionRewardPopupDict;
    std::vector<int> canPlayWaveGameFruitionGroupIDs;
    FruitionDataPtr currentShareFruition;
    std::vector<engine::Handle<engine::Object>> psObj;

    // The achievement the achievement page scrolls to when its game or theme page is next built.
    [[nodiscard]] const std::string& curLookedToGameFruitionID() const { return m_lookedGame; }
    void SetCurLookedToGameFruitionID(std::string id) { m_lookedGame = std::move(id); }
    [[nodiscard]] const std::string& curLookedToThemeFruitionID() const { return m_lookedTheme; }
    void SetCurLookedToThemeFruitionID(std::string id) { m_lookedTheme = std::move(id); }
    [[nodiscard]] bool isJumpToThemeFruition() const { return m_jumpToTheme; }
    void SetIsJumpToThemeFruition(bool flag) { m_jumpToTheme = flag; }

    // Set when the reward popup sends the player to the main menu's reward category; the main
    // menu's list refresh keeps the page it jumped to and clears it.
    static inline bool isJumpUI = false;

    // ---- Rank ----
    // The player's rank: a stored rank (1 or more) is shown at once in `textOrder` with the text of
    // `strId` formatted with the rank + 1; otherwise the game server is asked and the answer stored
    // and shown. A text id of 0 or no text shows nothing.
    static void SendFruitionData(int action, const FruitionData& data, engine::Handle<engine::Text> textOrder,
                                 int strId);

    // ---- Reward thumbnails ----
    // Multi-frame, started by the caller on one of its components: the coloured thumbnail of the
    // picture into the image (pool, local file, download). A reward id that is not a plain name is
    // neither a file nor a URL part: the image stays as it was.
    [[nodiscard]] static engine::Task<> RequestTexture(std::string textureId,
                                                       engine::Handle<engine::RawImage> rawImage,
                                                       bool isSetNativeSize);

    // ---- Red dots ----
    static void AddCurCompletedGameFruition(const FruitionData& data);
    static void DeleteCurCompletedGameFruition(const FruitionData& data);
    static void AddCurCompletedThemeFruition(const FruitionData& data);
    static void DeletsCurCompletedThemeFruition(const FruitionData& data);
    [[nodiscard]] static std::vector<int> needCheckFruitionGroupIDs();
    static void SetNeedCheckFruitionGroupIDs(const std::vector<int>& ids);
    // The game tab's dot: a newly reached game stage, or a group waiting for its check.
    [[nodiscard]] static bool GameRedDot();
    [[nodiscard]] static bool ThemeRedDot();
    // Redraws the achievement page's tab dots and the tab bar's achievement dot (type 1 after a game
    // change, 2 after a theme change); only while the achievement page is registered.
    static void CancelRedDot(int type);

    // ---- Stages ----
    [[nodiscard]] static FruitionDataPtr GetFirstCanGetRewardFruition(const FruitionDataPtr& data);
    [[nodiscard]] static FruitionDataPtr GetMinUnCompletedFruition(const FruitionDataPtr& data);
    // Removes the queued automatic popups of every stage of the achievement's group.
    static void DeletePopup(const FruitionData& data);
    void SetFruitionPoptype(int id, GameFruitionRewardPopupType popType) {
        fruitionRewardPopupDict[id] = popType;
    }
    [[nodiscard]] GameFruitionRewardPopupType GetFruitionPoptype(int id) const;
    void SetCurrentShareFruition(FruitionDataPtr data) { currentShareFruition = std::move(data); }
    [[nodiscard]] static FruitionDataPtr GetFruitionDataById(std::string_view id);
    [[nodiscard]] static std::optional<FruitionV0> GetAchievement(std::string_view id);
    // The picture is an achievement reward (unlock kind 6) of an achievement whose reward has
    // been claimed.
    [[nodiscard]] static bool IsGotAchievementRewardCard(const CardVO& cardVO);
    static void PushConstellationCard(const std::string& cardID);

    // ---- Claims ----
    // The claim button of a reached, unclaimed stage with a reward: with the video setting at 1 a
    // rewarded video of scene 16 plays first and the claim waits for its reward, wherever the player
    // goes meanwhile; otherwise the claim runs at once. False when the stage cannot be claimed.
    // The slot that asked for it plays the claim when the reward comes while it still shows the stage.
    bool RequestClaim(const FruitionDataPtr& stage, engine::Handle<GameFruitionCellData> slot = {});
    // The claim waiting for its video, or null.
    [[nodiscard]] const FruitionDataPtr& curRewardFruitionCellData() const { return m_waitingClaim; }
    // A rewarded video's reward: scene 16 with a claim waiting grants it.
    void GetReward(AdsScene scene);
    // Grants the stage's reward and records the claim (the reward kinds' table): Picture (delivered
    // half a second later: its reward page form, popup 14, the grant, the reward texture list), Tip
    // (hints), TokenMoney (tokens into the warehouse). False, and nothing changes, for a stage
    // without a reward, not reached, or claimed already.
    // Quiet: a Picture reward is granted at once, without its reward popup (the player goes on to
    // paint it). ByCell: the claim's game cell plays it (stamp, slide), so the page's lists are not
    // redrawn.
    enum class Delivery { Announced, Quiet };
    enum class Redraw { Page, ByCell };
    bool GrantReward(const FruitionDataPtr& stage, Delivery delivery = Delivery::Announced,
                     Redraw redraw = Redraw::Page);
    // Raised after a claim was granted (the page redraws its lists).
    static inline engine::Event<const FruitionDataPtr&> OnRewardGranted;

    // ---- Built-in sprites and textures, cached until ReleaseIconSprite ----
    [[nodiscard]] engine::SpriteRef GetSpriteSilverRing();
    [[nodiscard]] engine::SpriteRef GetSpriteGoldRing();
    [[nodiscard]] engine::SpriteRef GetSpriteProgressRing();
    [[nodiscard]] engine::SpriteRef GetNameBlueSprite();
    [[nodiscard]] engine::SpriteRef GetNameRedSprite();
    [[nodiscard]] engine::SpriteRef GetProgressBlueSprite();
    [[nodiscard]] engine::SpriteRef GetProgressRedSprite();
    [[nodiscard]] engine::SpriteRef GetThemeIconBG();
    [[nodiscard]] engine::SpriteRef BlankIcon();
    [[nodiscard]] std::optional<engine::UiTexture> GetBlankIcon();
    [[nodiscard]] std::optional<engine::UiTexture> GetTextureBitmap();
    [[nodiscard]] std::optional<engine::UiTexture> GetWhiteIcon();
    [[nodiscard]] engine::SpriteRef GetGameStarWhite();
    [[nodiscard]] engine::SpriteRef GetGameStarFinished();
    [[nodiscard]] engine::SpriteRef GetRewardBgUncompleted();
    [[nodiscard]] engine::SpriteRef GetRewardBgcompleted();
    [[nodiscard]] engine::SpriteRef GetRewardSprite();
    void AddPsObjs(engine::Object& obj);
    void DestroyAllPsObj();
    void ReleaseIconSprite();
    // The slide of a game cell from one stage to the next: 1392 on the tablet layout, else 1150.
    [[nodiscard]] static float gameFruitionCellSize();

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void DeliverPictureReward(const FruitionDataPtr& stage, GameFruitionRewardPopupType popType,
                              Delivery delivery);
    [[nodiscard]] engine::SpriteRef Cached(std::string_view path);

    std::string m_lookedGame;
    std::string m_lookedTheme;
    bool m_jumpToTheme = false;
    FruitionDataPtr m_waitingClaim;
    engine::Handle<GameFruitionCellData> m_waitingSlot;
    std::map<std::string, engine::SpriteRef, std::less<>> m_sprites;
    std::optional<engine::UiTexture> m_blankTexture;
    std::optional<engine::UiTexture> m_whiteIcon;

    static inline engine::Handle<FruitionManager> s_instance;
    static inline const bool s_resetRegistered =
        engine::RegisterProcessReset(engine::ResetStage::Objects, [] {
            s_instance = {};
            isJumpUI = false;
            OnRewardGranted.Clear();
        });
};
