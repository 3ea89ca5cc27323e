#pragma once
// The bitmap picture canvas: one component on the canvas object that shows one picture in four
// layers (final image at the back, white mask, line art, number labels), runs its load as
// multi-frame tasks on the frame loop, and owns everything it loads. Only the white mask buffer is
// computed off the main thread, on a worker the canvas never waits for.

#include "core/CardVO.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/gfx/Gfx.h"
#include "engine/image/Image.h"
#include "engine/input/Input.h"
#include "engine/threads/WorkerPool.h"
#include "paint/canvas/CardMaskFill.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class CameraDrag;
class CameraZoomComponent;
class CardNumberManager;
class PicturePackages;
enum class BI_ENTER_LEVEL;
namespace engine {
class Button;
}
class RadialFillManager;

enum class CardMaskError { NetworkError = 0, ArtworkError = 1 };
// What the canvas asks of the painting page around bombs; the page sets itself when it binds the canvas.
class CanvasPowerupHost {
public:
    virtual ~CanvasPowerupHost() = default;
    // A bomb went off: one bomb less and the badge refreshed.
    virtual void OnUsedBomb() = 0;
    // A tap in bomb mode with no bombs left.
    virtual void OpenBombShop() = 0;
    // The page object the bomb effect lives under; null: no effect is shown.
    [[nodiscard]] virtual engine::Object* BombEffectParent() = 0;
};

// The palette strip as the canvas sees it; the painting page provides it once the strip exists.
class CanvasPalette : public PaletteProgressTarget {
public:
    virtual void CreatePalette(const ArtRawData& artData) = 0;
    // Selects the palette cell at that position, which sets the canvas's selected colour.
    virtual void SetDefaultSelectedBlock(int position) = 0;
    // A colour's progress after a fill or a bomb (palette id, 0..1).
    virtual void SetProgressOfPalatte(int /*palatteId*/, float /*progress*/) {}
};

// The region map decoded straight into a pixel model, with what the decode learnt of its regions.
struct DecodedRegionMap {
    std::shared_ptr<CardFillEngine> model;
    std::shared_ptr<const RegionMapSurvey> survey;
};

// The decoded files of one picture package, decoded side by side on the worker pool.
struct PictureBundle {
    std::optional<std::string> resultJson;
    std::optional<engine::Job<DecodedRegionMap>> region;
    std::optional<engine::Job<engine::Image>> lineArt;
    std::optional<engine::Job<engine::Image>> finial;
    // A layer's texture, made as its decode finishes and sent up in bands beside the rest of the
    // load; ready once it is all on the GPU, or once its decode failed (no texture).
    struct Layer {
        std::shared_ptr<engine::Texture2D> texture;
        bool ready = false;
    };
    Layer lineArtLayer;
    Layer finialLayer;
    std::string error;  // why the package itself failed; empty when it came
    bool failed = false;
    bool done = false;
};

class CardMaskController : public engine::Component,
                           public engine::PointerDownHandler,
                           public engine::PointerUpHandler,
                           public engine::PointerClickHandler {
public:
    enum class LoadingStep {
        InitAB = 0,
        InitLA = 1,
        InitFinal = 2,
        InitArtData = 3,
        InitRegion = 4,
        InitFillProgress = 5,
        InitFilledMap = 6,
        CreatePalette = 7,
        InitOP = 8,
        InitTile = 9,
        InitWhite = 10,
        InitNumbers = 11,
        InitFillDict = 12,
    };
    enum class SizeRectType { Size_Square = 0, Size_Theme_Portrait = 1 };

    // The largest picture side: the pixel model's uids and the fill bounds assume it.
    static constexpr int kMaxPictureSide = 4096;
    // The largest palette id: the pixel model keeps 8 bits of it.
    static constexpr int kMaxPaletteId = 255;
    // The render layer of the number labels, which the thumbnail camera leaves out.
    static constexpr int kNumberLayer = 8;

    // Class-wide events; raising one without subscribers does nothing.
    static inline engine::Event<> OnImgLoadSuccess;
    static inline engine::Event<> OnImagePaintComplete;
    static inline engine::Event<> OnSingleStepPaintedForActivity;
    static inline engine::Event<std::string> OnCompletedBeforeSave;
    // Raised with the picture id once its completion lists are on disk.
    static inline engine::Event<std::string> OnCompletionSaved;
    static inline engine::Event<> OnReadyToDrawAnimation;
    static inline engine::Event<int> OnSetTipNumber;
    static inline engine::Event<> OnDoHint;
    static inline engine::Event<bool> OnUpdateTipUI;
    static inline engine::Event<> OnClickImg;
    static inline engine::Event<> OnCancelRewardTip;
    static inline engine::Event<CardMaskError, std::string> OnErrorOccur;
    static inline engine::Event<> OnLoadingSlow;
    // The picture's progress after a saved fill (0.01 .. 1), for the painting page's bar.
    static inline engine::Event<float> OnProgressShow;

    // Every accepted click on this canvas.
    engine::Event<> OnClickImage;

    CardMaskController();
    ~CardMaskController() override;

    // Template fields: the layer objects and the label manager, set by the factory.
    CardNumberManager* NumberManager = nullptr;
    engine::SpriteRenderer* BaseSpriteRender = nullptr;
    engine::Camera* thumbnailCam = nullptr;
    engine::Camera* dragCam = nullptr;
    engine::Object* whiteTileGo = nullptr;
    engine::Object* laLayerGo = nullptr;

    std::shared_ptr<engine::Sprite> finialSprite;
    CardMaskFill fill;
    int texWidth = 0;
    int texHeight = 0;
    float unitsToPixels = 100.0f;
    float pixelToUnit = 0.01f;
    std::string cardName;
    std::string levelName;
    CardVO cardVO;
    SizeRectType sizeRectType = SizeRectType::Size_Square;
    bool bAllLayer = false;
    int fillAlphaThreshold = 250;
    QuilletSpace::Point minPt{kMaxPictureSide, kMaxPictureSide};
    QuilletSpace::Point maxPt{0, 0};
    float initialOrthographicSize = 0.0f;
    int paintedNum = 0;
    float slowTime = 10.0f;
    bool isBundleLoaded = false;
    bool finishLoadCanvas = false;
    std::shared_ptr<engine::RenderTexture> thumbnailTarget;

    // The palette strip; found as a service when not set. Without one the first colour is selected.
    CanvasPalette* palette = nullptr;
    // Where packages come from; found as a service when not set.
    PicturePackages* packages = nullptr;

    void BeginCanvas(const CardVO& picture, bool allLayer);
    void EndCanvas();
    void ManualClear();
    void AbortThreads();
    void DestoryBuffers();
    void DestoryLALayer();
    void DestoryWhiteLayer();
    void DestoryFinialLayer();

    [[nodiscard]] bool HasFinishStep(LoadingStep step) const;
    [[nodiscard]] bool IsReady() const { return m_isReady; }
    [[nodiscard]] bool ReadyShowAnimation() const { return HasFinishStep(LoadingStep::InitWhite); }
    // The worker's buffer has been published (acquire read).
    [[nodiscard]] bool CalcWhiteFinished() const;
    [[nodiscard]] bool HoldsBundle() const { return m_bundle != nullptr; }

    [[nodiscard]] int SelectedColorIndex() const { return fill.SelectedColorIndex(); }
    // A fill is between its pixel change and its saved step; tap-to-fill and bombs set it.
    [[nodiscard]] bool IsFilling() const { return m_isFilling; }
    void SetIsFilling(bool filling) { m_isFilling = filling; }
    void SetSelectedColorIndex(int palatteId);
    [[nodiscard]] float FilledProgress() const;
    [[nodiscard]] int GetCardTotalBlockNumber() const;

    // ---- continue, restart, completion, thumbnail and replay (paint/complete/) ----
    std::shared_ptr<engine::Texture2D> progressTexture;  // the latest coloured thumbnail
    bool _isFinish = false;                              // gave way to the completion page
    bool isCompleted = false;                            // set once, at the first completion
    bool hasSkipedAnimation = false;
    std::function<void()> animStopAction;  // run once when the replay stops
    int curCounter = 0;
    bool repeatInvoking = false;
    bool isAnimating = false;
    // The light sweep after completion; the per-frame update drives it.
    bool flowLight = false;
    bool completeEffect = false;
    float timer = 1.0f;
    float completeTimer = 0.25f;
    float flowLightTime = 1.0f;
    float lightFlowScaler = 2.0f;

    void ContinueCanvas(std::string id);
    void UnloadResToFinishPage();
    void ResetDataForRestart();
    // Runs the completion sequence once per canvas when every region is filled.
    virtual void CheckCompletion();
    // The completion itself, once every reveal has ended: thumbnail, events, saves, replay.
    void RunCompletion();
    void DumpThumbnail();
    // The progress file was damaged (set aside): the card loses its colours and progress, and the
    // player is told the picture starts over.
    void StartsOverAfterDamage();
    static constexpr int kProgressLostTextId = 1076;
    [[nodiscard]] std::shared_ptr<engine::Texture2D> GetCurrentProgressTexture();
    void SavePlayerPerfs();
    void TrackCompleteEvent();
    void ReportEnterLevel(const CardVO& picture, BI_ENTER_LEVEL action) const;
    void TranlateToFinishPage();
    void FinishPicCommand();
    void TranslateToGuideEndPage();
    engine::Task<> ReadyToDrawAnimation();
    void AnimateDrawNow(std::function<void()> stopAction);
    void AnimateWithoutReset();
    engine::Task<> AnimateDraw(bool resetWhite);
    void InvokeFill();
    void ResetWhite();
    // The skip button (when given) is made non-interactable once the stop action ran.
    void StopAnimation(engine::Button* skipButton = nullptr);
    void SkipAnimation();
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    void InitBaseSetting();
    [[nodiscard]] IntPoint GetThumbnailSizeByRectType() const;
    [[nodiscard]] float GetOrthSizeByRectType() const;
    void InitDragCamera();
    [[nodiscard]] static std::string randomTilePath();

    // ---- tap-to-fill, its reveal and the save after a fill (CardMaskTap.cpp) ----
    static constexpr int kFillDone = 0;
    static constexpr int kFillNoMatch = 102;
    static constexpr int kFillRefused = 103;
    // Press-to-release screen distance above which the press was a move.
    static constexpr float kMoveThreshold = 10.0f;
    // Added to the camera target of the first tap, in picture units.
    static constexpr float kFirstTapLift = 1.0f;

    CameraDrag* dragComp = nullptr;
    CameraZoomComponent* czc = nullptr;
    RadialFillManager* radialMgr = nullptr;
    engine::Vector2 pressPosition;
    bool isMoving = false;
    bool firstClick = false;
    bool isUsedBomb = false;
    bool isClearBundleCache = false;
    bool _isPaintSave = false;
    float lastOrthographicSize = 0.0f;
    // Taps made while the camera glides to a point (the first tap's, a hint's), as picture pixels
    // taken where the player saw them; they are played once the glide arrives.
    std::vector<IntPoint> tapsAfterGlide;
    static constexpr std::size_t kMaxTapsAfterGlide = 8;

    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnPointerUp(const engine::PointerEventData& eventData) override;
    void OnPointerClick(const engine::PointerEventData& eventData) override;
    virtual void HandleSingleTap();
    // The picture pixel under the pointer, through the drag camera as it stands.
    [[nodiscard]] IntPoint PointerPixel() const;
    void PlayTapsAfterGlide();
    // The tap at a picture pixel, after the screen conversion.
    void TapAtPixel(IntPoint pixel);
    [[nodiscard]] static bool IsValidPoint(IntPoint point, int width, int height);
    [[nodiscard]] std::vector<IntPoint> GetPotentialPointList(IntPoint centre) const;
    [[nodiscard]] int UidAtPoint(int x, int y) const;
    [[nodiscard]] int PalatteIndexAtPoint(int x, int y) const;
    [[nodiscard]] bool IsRegionFinished(int uid) const;
    int FillBestMatchRegion(IntPoint point);
    void GetAttaptUid(IntPoint point, int& uid, IntPoint& foundPoint) const;
    // True: the region under (x, y) is cleared in the mask and its pixels are in the engine's
    // point buffer (count of them in count); false: nothing changed.
    virtual bool DoFillAlgorithm(int x, int y, int& count);
    [[nodiscard]] std::vector<int> GetUnfilledRegions() const { return fill.GetUnfilledRegions(); }
    void DoRadialFill(std::span<QuilletSpace::Point> points, IntPoint fillPoint, std::function<void()> action,
                      int count);
    // Multi-frame: the save of one fill of that colour, started when its reveal ends.
    engine::Task<> SaveAfterFill(int palatteId);
    // The progress file now; a failure opens the no-space page and is returned.
    engine::Status SaveOp();
    // SaveOp, and for a kept fill its count and the picture's lists; false when it was not kept.
    // Saves the progress and, unless the caller writes it once after several fills, the card's
    // coloured thumbnail with it.
    bool SaveFillStep(bool writeThumbnail = true);
    void UpdatePaintedDataList();
    // The colour's progress and the picture's, after a fill of that colour.
    void UpdateProgressBomb(int palatteId);
    [[nodiscard]] bool IsPainted() const { return !fill.opProgress.filledRegions.empty(); }
    // Every region of the picture filled, each counted once.
    [[nodiscard]] bool IsCompleted() const;
    // Fills saved to the progress file; a fill whose save failed is not among them.
    [[nodiscard]] int SavedFillCount() const { return m_savedFillCount; }
    [[nodiscard]] const engine::Status& LastSaveStatus() const { return m_lastSaveStatus; }

    // ---- per-frame update ----
    // The light sweep (fields above): its value falls from flowLightTime by lightFlowScaler a second.
    void UpdateNumbers();
    void UpdateFlowLight();
    void ResetFlowLight();
    // The burst at the end of the sweep: a child of parent at position, raised by 0.6 units.
    engine::Object* PlayFinishEffect(engine::Transform& parent, engine::Vector3 position);
    void ChangeCameraAction(bool on);

    // ---- hints and bombs (paint/powerups/) ----
    static constexpr int kBombProbeStep = 10;
    CanvasPowerupHost* powerupHost = nullptr;
    int bombRange = 100;
    std::string bombEffectTemplate = "UI/Prefabs/Bomb/BombEffect";
    engine::Handle<engine::Object> bombEffect;

    void RequestHelp() { CheckAndDoHelp(); }
    void CheckAndDoHelp();
    // False when the selected colour has nothing left to find.
    bool DoHint();
    // The last unfilled region of the colour in its list order.
    [[nodiscard]] std::optional<ArtRegion> FindFirstUnfinishedUidInPalatteIndex(int palatteId) const;
    // Where the camera goes for a region: its label point in units from the picture centre.
    [[nodiscard]] engine::Vector2 HintTarget(const ArtRegion& region) const;

    struct BombTarget {
        int uid = 0;
        IntPoint point;
    };
    // The regions a bomb at this pixel would fill, in the order it fills them.
    [[nodiscard]] std::vector<BombTarget> FindBombTargets(IntPoint pixel) const;
    engine::Task<> Bomb(IntPoint pixel);
    void StartBomb(IntPoint pixel);
    void StopBomb();
    [[nodiscard]] bool IsBombRunning() const { return m_bombTask.IsRunning(); }
    int DoFillBomb(IntPoint point, int uid);
    void SaveAfterBombFill(int palatteId);
    void PlayBombEffect();
    // Screen pixels across the bomb's reach (twice its range) at the camera's zoom now.
    [[nodiscard]] std::optional<float> BombReachOnScreen() const;
    void CloseBombEffect() {}

    // The load sequence; virtual where the vector line-art canvas differs.
    virtual engine::Task<> LoadCanvas(std::string id, bool allLayer);
    virtual engine::Task<> InitLALayer(std::string id);
    virtual engine::Task<> InitRegionTexture(std::string id);
    virtual engine::Task<> LoadCanvasArtData(std::string id);
    virtual engine::Task<> LoadCanvasCommonData(std::string id);
    virtual engine::Task<> InitLineArtTex(std::shared_ptr<engine::Texture2D> texture);
    virtual engine::Task<> InitFinialTex(std::string id);
    virtual engine::Task<> EnableFinialTex();
    engine::Task<> LoadingProgress();
    engine::Task<> InitWhiteTex();
    engine::Task<> InitPalatteBlock();
    engine::Task<> InitNumbers();
    void CalcEngineDict();
    void CalcCommonBuffer();
    // A package the player could finish as labelled: every region listed once with a label point
    // inside it and a colour that has exactly one swatch, the map agreeing with the description.
    // With the map's survey, the checks read it instead of the pixels.
    [[nodiscard]] static engine::Status CheckPictureConsistency(const ArtRawData& art,
                                                                const CardFillEngine& engine,
                                                                const RegionMapSurvey* survey = nullptr);

protected:
    void OnDestroy() override;
    void Update() override;

    // What the white worker computes from its own copy of the maps.
    enum class WhiteMode { Plain, ProgressTransparentLines, ProgressWhiteLines };
    [[nodiscard]] virtual WhiteMode WhiteBufferMode() const;
    // A load failure: the error event with the level name; the load task ends after it.
    void Fail(CardMaskError error, std::string_view why);
    void RecordStep(LoadingStep step);
    // The layer objects are made on first use when the template gave none.
    engine::Object& LayerObject(engine::Object*& slot, const char* name);
    engine::SpriteRenderer& LayerSprite(engine::Object*& slot, const char* name, int order);
    [[nodiscard]] static std::shared_ptr<engine::Sprite> WholeSprite(
        std::shared_ptr<engine::Texture2D> texture);
    [[nodiscard]] bool Failed() const { return m_failed; }
    [[nodiscard]] PictureBundle* Bundle() const { return m_bundle.get(); }

private:
    struct WhiteWork;
    engine::Task<> LoadBundle(std::string id);
    void LogTime(std::string_view what);

    std::map<LoadingStep, bool> m_stepResDict;
    std::shared_ptr<PictureBundle> m_bundle;
    std::shared_ptr<WhiteWork> m_white;
    engine::TaskHandle m_loadCanvas;
    engine::TaskHandle m_leadIn;  // the completion's lead-in to the replay
    engine::TaskHandle m_replay;
    engine::TaskHandle m_loadingProgress;
    engine::TaskHandle m_bombTask;
    std::chrono::steady_clock::time_point m_loadStart;
    std::chrono::steady_clock::time_point m_lastLogged;
    bool m_isReady = false;
    bool m_isFilling = false;
    bool m_failed = false;
    bool m_ending = false;
    bool m_regionSetsBuilt = false;
    int m_savedFillCount = 0;
    engine::Status m_lastSaveStatus;
};

// Makes and finds canvas objects by the picture's fill kind.
class CardFactory {
public:
    // The live object is named "<kind>(Clone)", as the templates are instantiated.
    [[nodiscard]] static engine::Object* CreateCardMask(const CardVO* picture);
    // The live canvas of this picture: kind and picture id both match.
    [[nodiscard]] static engine::Object* FindCardObj(const CardVO* picture);
    [[nodiscard]] static engine::Object* FuzzyFindCardObj();
};

// Keeps a subscriber on the load error event while enabled.
class CardMaskErrorHandler : public engine::Component {
protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnErrorOccur(CardMaskError error, std::string levelName);
};
