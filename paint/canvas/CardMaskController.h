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
#include "paint/canvas/CanvasTap.h"
#include "paint/canvas/CardMaskFill.h"
#include "paint/complete/CanvasCompletion.h"
#include "paint/powerups/CanvasPowerups.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class CameraDrag;
class CameraZoomComponent;
class CardNumberManager;
class PicturePackages;

enum class CardMaskError { NetworkError = 0, ArtworkError = 1 };
// The palette strip as the canvas sees it; the painting page provides it once the strip exists.
class CanvasPalette : public PaletteProgressTarget {
public:
    virtual void CreatePalette(const ArtRawData& artData) = 0;
    // Selects the palette cell at that position, which sets the canvas's selected colour.
    virtual void SetDefaultSelectedBlock(int position) = 0;
    // A colour's progress after a fill or a bomb (palette id, 0..1).
    virtual void SetProgressOfPalatte(int /*palatteId*/, float /*progress*/) {}
};

// An image made on the worker pool (a decoded layer, the white mask), its texture's upload begun
// there as soon as it had its pixels. The upload is dropped (after it has read them) before the
// pixels go.
struct ImageAndUpload {
    engine::Image image;
    engine::PendingUpload upload;
};

// The region map decoded straight into a pixel model, with what the decode learnt of its regions.
struct DecodedRegionMap {
    std::shared_ptr<CardFillEngine> model;
    std::shared_ptr<const RegionMapSurvey> survey;
    // The white mask with its upload begun, or why the picture is refused, when the job finished
    // the model itself.
    std::optional<engine::Result<ImageAndUpload>> white;
    // The mask texture's storage, when the load was too late to hand the job the rest of the model.
    engine::PendingUpload whiteStorage;
};

// The rest of a first load's pixel model, handed to the region job by the load: a job that finds
// it when its decode ends finishes the model in the same job, a frame sooner than a job of its own.
struct RegionFinish {
    using Work = std::function<engine::Result<engine::Image>(CardFillEngine&, const RegionMapSurvey&)>;
    std::mutex mutex;
    Work work;
    bool looked = false;  // the decode has ended: work handed over later is left to the load
};

// The decoded files of one picture package, decoded side by side on the worker pool.
struct PictureBundle {
    std::optional<std::string> resultJson;
    std::optional<engine::Job<DecodedRegionMap>> region;
    std::shared_ptr<RegionFinish> regionFinish = std::make_shared<RegionFinish>();
    std::optional<engine::Job<ImageAndUpload>> lineArt;
    std::optional<engine::Job<ImageAndUpload>> finial;
    // A layer's texture, made as its decode finishes and sent up in bands beside the rest of the
    // load; ready once it is all on the GPU, or once its decode failed (no texture).
    struct Layer {
        std::shared_ptr<engine::Texture2D> texture;
        bool ready = false;
        engine::TaskHandle upload;  // the task sending it up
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

    // Class-wide events of the load; raising one without subscribers does nothing. The tap path,
    // the completion and the power-ups raise theirs (CanvasTap, CanvasCompletion, CanvasPowerups).
    static inline engine::Event<> OnImgLoadSuccess;
    static inline engine::Event<CardMaskError, std::string> OnErrorOccur;
    static inline engine::Event<> OnLoadingSlow;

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
    // The parts that work on this model: the tap and its fills, the completion, hints and bombs.
    CanvasTap tap{*this};
    CanvasCompletion completion{*this};
    CanvasPowerups powerups{*this};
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
    float initialOrthographicSize = 0.0f;
    float lastOrthographicSize = 0.0f;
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
    // A fill is between its pixel change and its saved step.
    [[nodiscard]] bool IsFilling() const { return tap.IsFilling(); }
    void SetSelectedColorIndex(int palatteId);
    [[nodiscard]] float FilledProgress() const;
    [[nodiscard]] int GetCardTotalBlockNumber() const;
    [[nodiscard]] bool IsRegionFinished(int uid) const;
    [[nodiscard]] std::vector<int> GetUnfilledRegions() const { return fill.GetUnfilledRegions(); }
    [[nodiscard]] bool IsPainted() const { return !fill.opProgress.filledRegions.empty(); }
    // Every region of the picture filled, each counted once.
    [[nodiscard]] bool IsCompleted() const;
    // Fills saved to the progress file; a fill whose save failed is not among them.
    [[nodiscard]] int SavedFillCount() const { return tap.SavedFillCount(); }

    // The painting camera's drag and zoom, added to the camera at load.
    engine::Handle<CameraDrag> dragComp;
    engine::Handle<CameraZoomComponent> czc;

    void ContinueCanvas(std::string id);
    void ResetDataForRestart();
    // The progress file was damaged (set aside): the card loses its colours and progress, and the
    // player is told the picture starts over.
    void StartsOverAfterDamage();
    static constexpr int kProgressLostTextId = 1076;
    void OnApplicationPause(bool paused) override { completion.OnApplicationPause(paused); }
    void OnApplicationQuit() override { completion.OnApplicationPause(true); }

    void InitBaseSetting();
    [[nodiscard]] IntPoint GetThumbnailSizeByRectType() const;
    [[nodiscard]] float GetOrthSizeByRectType() const;
    void InitDragCamera();
    [[nodiscard]] static std::string randomTilePath();

    // The pointer events go to the tap path, with the position they carry.
    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnPointerUp(const engine::PointerEventData& eventData) override;
    void OnPointerClick(const engine::PointerEventData& eventData) override;

    // ---- per-frame update ----
    void UpdateNumbers();
    void ChangeCameraAction(bool on);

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
    // A first load's pixel model finished from its decode: checked against the description, the
    // progress applied, the region sets laid out; answers the white mask.
    [[nodiscard]] static engine::Result<engine::Image> FinishFirstModel(CardFillEngine& model,
                                                                        const RegionMapSurvey& survey,
                                                                        const ArtRawData& art,
                                                                        const FillProgress& progress,
                                                                        WhiteMode mode);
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
    // The palette strip's first colour, once the mask and the region sets are there.
    void SelectDefaultColour();
    void LogTime(std::string_view what);

    std::map<LoadingStep, bool> m_stepResDict;
    std::shared_ptr<PictureBundle> m_bundle;
    std::shared_ptr<WhiteWork> m_white;
    engine::TaskHandle m_loadCanvas;
    engine::TaskHandle m_loadingProgress;
    std::chrono::steady_clock::time_point m_loadStart;
    std::chrono::steady_clock::time_point m_lastLogged;
    bool m_isReady = false;
    bool m_failed = false;
    bool m_ending = false;
    bool m_regionSetsBuilt = false;
    bool m_defaultColourPending = false;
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
