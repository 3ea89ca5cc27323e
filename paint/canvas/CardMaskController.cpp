#include "paint/canvas/CardMaskController.h"

#include "core/FileHelper.h"
#include "core/PlayerPrefHelper.h"
#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessMemory.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/io/Io.h"
#include "engine/physics2d/Physics2D.h"
#include "imaging/pixels/ColorSpaceConstant.h"
#include "imaging/textures/BackgroundWork.h"
#include "imaging/textures/PicturePackages.h"
#include "imaging/textures/TextureCachePoolManager.h"
#include "paint/camera/CameraDrag.h"
#include "paint/camera/CameraZoomComponent.h"
#include "paint/canvas/CardNumberManager.h"
#include "services/analytics/TrackingManager.h"
#include "ui/Dialogs.h"
#include "ui/UIRoot.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <thread>

namespace {

const bool kEventsReset = engine::RegisterProcessReset(engine::ResetStage::Objects, [] {
    CardMaskController::OnImgLoadSuccess.Clear();
    CardMaskController::OnErrorOccur.Clear();
    CardMaskController::OnLoadingSlow.Clear();
    CanvasTap::OnClickImg.Clear();
    CanvasTap::OnSingleStepPaintedForActivity.Clear();
    CanvasTap::OnProgressShow.Clear();
});

const char* StepName(CardMaskController::LoadingStep step) {
    using S = CardMaskController::LoadingStep;
    switch (step) {
        case S::InitAB:
            return "InitAB";
        case S::InitLA:
            return "InitLA";
        case S::InitFinal:
            return "InitFinal";
        case S::InitArtData:
            return "InitArtData";
        case S::InitRegion:
            return "InitRegion";
        case S::InitFillProgress:
            return "InitFillProgress";
        case S::InitFilledMap:
            return "InitFilledMap";
        case S::CreatePalette:
            return "CreatePalette";
        case S::InitOP:
            return "InitOP";
        case S::InitTile:
            return "InitTile";
        case S::InitWhite:
            return "InitWhite";
        case S::InitNumbers:
            return "InitNumbers";
        case S::InitFillDict:
            return "InitFillDict";
    }
    return "?";
}

struct PngSize {
    int width = 0;
    int height = 0;
};

// The picture size a PNG's header claims; refused unless it is a PNG within the canvas's sides, so
// an oversized image costs no pixel memory.
engine::Result<PngSize> CheckPngHeader(std::span<const std::uint8_t> png) {
    static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (png.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), png.begin()) ||
        !std::equal(png.begin() + 12, png.begin() + 16, "IHDR"))
        return engine::Error("not a PNG");
    const auto word = [&png](size_t at) {
        return std::uint32_t{png[at]} << 24 | std::uint32_t{png[at + 1]} << 16 |
               std::uint32_t{png[at + 2]} << 8 | std::uint32_t{png[at + 3]};
    };
    const std::uint32_t width = word(16), height = word(20);
    const auto side = static_cast<std::uint32_t>(CardMaskController::kMaxPictureSide);
    if (width == 0 || height == 0 || width > side || height > side)
        return engine::Error(std::to_string(width) + "x" + std::to_string(height) + " is over " +
                             std::to_string(side) + " pixels a side");
    return PngSize{static_cast<int>(width), static_cast<int>(height)};
}

// The highlight tiles, each read and decoded once a run (RGB, rows from the bottom); null when
// the file is missing or broken, which is logged once.
std::map<std::string, std::optional<engine::Image>> g_tiles;
const bool kTilesReset = engine::RegisterProcessReset(engine::ResetStage::Values, [] { g_tiles.clear(); });

const engine::Image* HighlightTile(const std::string& name) {
    auto [slot, added] = g_tiles.try_emplace(name);
    if (added) {
        const std::filesystem::path path = engine::Folders::Assets() / (name + ".png");
        if (auto bytes = engine::io::ReadBytes(path)) {
            if (auto tile = engine::DecodePng(*bytes))
                slot->second = engine::ConvertImage(*tile, engine::PixelFormat::RGB24);
        }
        if (!slot->second) engine::Log::Warning("highlight tile {} is missing", path.string());
    }
    return slot->second ? &*slot->second : nullptr;
}

// What a file's job found when it read the file, published before it decodes, so the load learns
// of a failed package without waiting for the decodes.
struct FileRead {
    PackageFileStatus status = PackageFileStatus::PackageFailed;
    std::string error;    // the source's, when not loaded
    std::string refused;  // why the header was refused before decoding
    PngSize size;         // the header's, when it was taken
    std::atomic<bool> done{false};

    // Reads the file and checks its header; the bytes when they are to be decoded.
    std::optional<engine::io::Bytes> Read(const PackageFileReader& reader) {
        PackageFile file = reader();
        status = file.status;
        error = std::move(file.error);
        if (status == PackageFileStatus::Loaded) {
            if (engine::Result<PngSize> header = CheckPngHeader(file.bytes); !header)
                refused = header.GetError().Message();
            else
                size = *header;
        }
        const bool decode = status == PackageFileStatus::Loaded && refused.empty();
        done.store(true, std::memory_order_release);
        if (!decode) return std::nullopt;
        return std::move(file.bytes);
    }
    [[nodiscard]] bool Done() const { return done.load(std::memory_order_acquire); }
};

// Applies a finished read to the bundle on the frame loop: a failed package fails the bundle, and
// a file that is missing or refused has no decode.
template <typename T>
void TakeRead(const FileRead& read, std::optional<engine::Job<T>>& job, bool& failed, std::string& error,
              std::string_view what) {
    if (read.status == PackageFileStatus::PackageFailed) {
        if (!failed) error = read.error;
        failed = true;
    }
    if (read.status == PackageFileStatus::FileMissing)
        engine::Log::Error("{} is missing from the package: {}", what, read.error);
    if (read.status == PackageFileStatus::Loaded && !read.refused.empty())
        engine::Log::Error("{} is refused before decoding: {}", what, read.refused);
    if (read.status != PackageFileStatus::Loaded || !read.refused.empty()) job.reset();
}

// Begins the image's upload on the worker that made it, into the storage reserved for it.
ImageAndUpload StartUpload(engine::Image image, engine::PendingUpload storage) {
    ImageAndUpload made{std::move(image), {}};
    made.upload = engine::Texture2D::BeginUpload(made.image, std::move(storage));
    return made;
}

// Reads and decodes one image in one job on the worker pool, so the package's images decode side
// by side from the frame that asks for them.
engine::Job<ImageAndUpload> StartDecode(PackageFileReader reader, std::shared_ptr<FileRead> read,
                                        engine::AlphaDecode alpha = engine::AlphaDecode::AsStored) {
    return imaging::TexturePool().Run(
        [reader = std::move(reader), read = std::move(read), alpha]() -> engine::Result<ImageAndUpload> {
            std::optional<engine::io::Bytes> bytes = read->Read(reader);
            if (!bytes) return engine::Error("not read");
            // The texture's storage is made while the rows decode; their upload then only fills it.
            engine::PendingUpload storage;
            const auto reserve = [&storage](int width, int height, engine::PixelFormat format) {
                storage = engine::Texture2D::ReserveUpload(width, height, format);
            };
            engine::Result<engine::Image> image =
                engine::DecodePng(*bytes, {.alpha = alpha, .onHeader = reserve});
            if (!image) return image.GetError();
            return StartUpload(std::move(*image), std::move(storage));
        });
}

// The region map read and decoded on the worker pool straight into a pixel model, row by row.
// A first load (firstLoad) makes the white mask in the same job.
engine::Job<DecodedRegionMap> StartRegionDecode(PackageFileReader reader, std::shared_ptr<FileRead> read,
                                                std::shared_ptr<RegionFinish> finish, bool firstLoad) {
    return imaging::TexturePool().Run([reader = std::move(reader), read = std::move(read),
                                       finish = std::move(finish),
                                       firstLoad]() -> engine::Result<DecodedRegionMap> {
        std::optional<engine::io::Bytes> bytes = read->Read(reader);
        if (!bytes) return engine::Error("not read");
        // The mask has the map's size: its texture's storage is made while the map decodes.
        engine::PendingUpload whiteStorage;
        if (firstLoad)
            whiteStorage = engine::Texture2D::ReserveUpload(read->size.width, read->size.height,
                                                            engine::PixelFormat::RGBA32);
        auto model = std::make_shared<CardFillEngine>();
        auto survey = std::make_shared<RegionMapSurvey>();
        constexpr auto side = static_cast<std::int64_t>(CardMaskController::kMaxPictureSide);
        if (engine::Status decoded = model->DecodeRegionPng(*bytes, side * side, *survey); !decoded)
            return decoded.GetError();
        RegionFinish::Work work;
        {
            std::lock_guard lock(finish->mutex);
            finish->looked = true;
            work = std::move(finish->work);
        }
        DecodedRegionMap decodedMap{std::move(model), std::move(survey), std::nullopt, {}};
        if (!work) {
            decodedMap.whiteStorage = std::move(whiteStorage);
        } else if (engine::Result<engine::Image> white = work(*decodedMap.model, *decodedMap.survey)) {
            decodedMap.white = StartUpload(std::move(*white), std::move(whiteStorage));
        } else {
            decodedMap.white = white.GetError();
        }
        return decodedMap;
    });
}

// New textures go up on the device's upload thread. Without one, each frame of a load sends at
// most this much of a new texture to the GPU; making a 2048 x 2048 texture costs more than filling
// a band of it, so a frame then begins one texture at most, and the layers that decode together
// start going up in frames one after another.
constexpr std::size_t kUploadBytesPerFrame = std::size_t{8} << 20;

bool BeginUploadThisFrame() {
    static std::int64_t lastBegun = -1;
    const std::int64_t frame = engine::Time::FrameCount();
    if (frame == lastBegun) return false;
    lastBegun = frame;
    return true;
}

// Sends a new texture up in bands, one a frame; resumes once all of it is there.
engine::Task<> UploadOverFrames(std::shared_ptr<engine::Texture2D> texture) {
    if (!texture) co_return;
    const engine::GraphicsDevice* device = engine::GraphicsDevice::Current();
    if (!device || !device->Uploads())
        while (!BeginUploadThisFrame()) co_await engine::NextFrame();
    while (!texture->UploadInBackground(kUploadBytesPerFrame)) co_await engine::NextFrame();
}

// Resumes once the decode has finished (at once when there is none).
template <typename T>
engine::Task<> DecodeDone(const std::optional<engine::Job<T>>* job) {
    if (!*job || (*job)->IsReady()) co_return;
    auto ready = engine::WaitUntil([job] { return !*job || (*job)->IsReady(); });
    co_await ready;
}

// Resumes once the layer is on the GPU (at once when it is): in the task pass its upload ends in,
// or, when that task was stopped, once a later load's task has finished it.
engine::Task<> LayerReady(const PictureBundle::Layer* layer) {
    if (layer->ready) co_return;
    if (layer->upload.IsRunning()) co_await layer->upload;
    if (layer->ready) co_return;
    auto ready = engine::WaitUntil([layer] { return layer->ready; });
    co_await ready;
}

// A finished decode, or none when the job failed or was never started.
template <typename T>
std::optional<T> TakeImage(std::optional<engine::Job<T>>& job, std::string_view what) {
    if (!job) return std::nullopt;
    engine::Result<T> image = job->Take();
    job.reset();
    if (!image) {
        engine::Log::Error("{} does not decode: {}", what, image.GetError().Message());
        return std::nullopt;
    }
    return std::move(*image);
}

}  // namespace

// The worker's own copy of what it reads, so the canvas may drop its engine while it runs; it
// publishes the buffer first, then the flag with release order, and never after a stop.
struct CardMaskController::WhiteWork {
    CardFillEngine input;
    WhiteMode mode = WhiteMode::Plain;
    std::atomic<bool> stop{false};
    std::atomic<bool> finished{false};
    engine::Image buffer;
    engine::PendingUpload upload;  // of the buffer, when its maker began one

    static engine::Image Compute(const CardFillEngine& maps, WhiteMode mode) {
        switch (mode) {
            case WhiteMode::ProgressTransparentLines:
                return maps.CalcProgressWhiteTexBufferWhiteDecal();
            case WhiteMode::ProgressWhiteLines:
                return maps.CalcProgressWhiteTexBuffer();
            case WhiteMode::Plain:
                break;
        }
        return maps.CalcWhiteTexBuffer();
    }
    // A buffer made elsewhere off the main thread, published as the worker would.
    static std::shared_ptr<WhiteWork> Published(engine::Image buffer, engine::PendingUpload upload = {}) {
        auto work = std::make_shared<WhiteWork>();
        work->buffer = std::move(buffer);
        work->upload = std::move(upload);
        work->finished.store(true, std::memory_order_release);
        return work;
    }

    static void Run(const std::shared_ptr<WhiteWork>& work) {
        engine::Image result = Compute(work->input, work->mode);
        // Its copy of the maps is not needed any more: it goes now, not with the canvas.
        work->input.Destory();
        if (work->stop.load(std::memory_order_acquire)) return;
        work->buffer = std::move(result);
        work->finished.store(true, std::memory_order_release);
    }
};

CardMaskController::CardMaskController() = default;

CardMaskController::~CardMaskController() { AbortThreads(); }

bool CardMaskController::HasFinishStep(LoadingStep step) const {
    const auto found = m_stepResDict.find(step);
    return found != m_stepResDict.end() && found->second;
}

bool CardMaskController::CalcWhiteFinished() const {
    return m_white && m_white->finished.load(std::memory_order_acquire);
}

void CardMaskController::RecordStep(LoadingStep step) {
    m_stepResDict[step] = true;
    engine::Log::Info("LoadingStep {} done", StepName(step));
}

void CardMaskController::Fail(CardMaskError error, std::string_view why) {
    m_failed = true;
    engine::Log::Error("load of {} failed: {}", levelName, why);
    OnErrorOccur.Raise(error, levelName);
}

void CardMaskController::LogTime(std::string_view what) {
    const auto now = std::chrono::steady_clock::now();
    engine::Log::Info("{}{}", what, std::chrono::duration<double>(now - m_lastLogged).count());
    m_lastLogged = now;
}

void CardMaskController::BeginCanvas(const CardVO& picture, bool allLayer) {
    cardVO = picture;
    if (!m_loadCanvas.IsEmpty()) m_loadCanvas.Stop();
    m_failed = false;
    // The level name is known before the first step runs, so an error raised at once carries it.
    levelName = picture.categoryId + "_" + picture.id;
    m_loadCanvas = StartTask(LoadCanvas(picture.id, allLayer));
}

void CardMaskController::EndCanvas() {
    if (m_ending) return;
    m_ending = true;
    StopAllTasks();
    ManualClear();
    if (engine::Object* object = GetObject()) object->GetWorld().Destroy(*object);
}

void CardMaskController::ManualClear() {
    if (m_bundle) {
        m_bundle.reset();
        engine::Log::Info("force unload all bundle");
    }
    if (thumbnailCam && thumbnailCam->TargetTexture()) {
        thumbnailCam->TargetTexture()->Release();
        thumbnailCam->SetTargetTexture(nullptr);
    }
    thumbnailTarget.reset();
    AbortThreads();
    DestoryBuffers();
    DestoryLALayer();
    DestoryWhiteLayer();
    DestoryFinialLayer();
}

void CardMaskController::AbortThreads() {
    if (!m_white) return;
    // The worker is never waited for: it sees the flag, drops its result and ends on its own.
    m_white->stop.store(true, std::memory_order_release);
    m_white.reset();
    engine::Log::Info("AbortThreads");
}

void CardMaskController::DestoryBuffers() {
    fill.opProgress.ClearAll();
    if (fill.artData) {
        fill.artData->Destroy();
        fill.artData.reset();
        engine::Log::Info("Destory artData");
    }
    if (fill.fillEng.IndexLength() > 0) {
        fill.fillEng.Destory();
        engine::Log::Info("Destory fillEng");
    }
}

void CardMaskController::DestoryLALayer() {
    if (!laLayerGo) return;
    laLayerGo->GetWorld().Destroy(*laLayerGo);
    laLayerGo = nullptr;
    engine::Log::Info("DestoryLALayer");
}

void CardMaskController::DestoryWhiteLayer() {
    if (fill.whiteTex) {
        fill.whiteTex.reset();
        engine::Log::Info("Destory whiteTex");
    }
    if (whiteTileGo) {
        whiteTileGo->GetWorld().Destroy(*whiteTileGo);
        whiteTileGo = nullptr;
    }
}

void CardMaskController::DestoryFinialLayer() {
    if (!finialSprite) return;
    finialSprite.reset();
    if (BaseSpriteRender) {
        BaseSpriteRender->SetSprite(nullptr);
        if (engine::Object* object = BaseSpriteRender->GetObject()) object->GetWorld().Destroy(*object);
        BaseSpriteRender = nullptr;
    }
    engine::Log::Info("Destory BaseSpriteRender");
}

void CardMaskController::OnDestroy() {
    AbortThreads();
    // The picture's buffers are gone: what the allocator kept of them goes back to the system.
    engine::ReturnFreeMemory();
    engine::Log::Info("OnDestroy release memory done!");
}

void CardMaskController::SetSelectedColorIndex(int palatteId) {
    if (palatteId == fill.SelectedColorIndex()) return;
    fill.SetSelectedColorIndex(palatteId);
}

float CardMaskController::FilledProgress() const {
    if (!fill.artData || fill.artData->TotalRegionCount() == 0) return 0.0f;
    return static_cast<float>(fill.opProgress.filledRegions.size()) /
           static_cast<float>(fill.artData->TotalRegionCount());
}

int CardMaskController::GetCardTotalBlockNumber() const {
    return fill.artData ? fill.artData->TotalRegionCount() : 0;
}

bool CardMaskController::IsRegionFinished(int uid) const {
    const std::vector<int>& filled = fill.opProgress.filledRegions;
    return std::find(filled.begin(), filled.end(), uid) != filled.end();
}

bool CardMaskController::IsCompleted() const {
    if (!fill.artData || fill.artData->TotalRegionCount() == 0) return false;
    const std::set<int> uids = fill.artData->GetUids();
    std::set<int> done;
    for (const int uid : fill.opProgress.filledRegions) {
        if (uids.contains(uid)) done.insert(uid);
    }
    return static_cast<int>(done.size()) >= fill.artData->TotalRegionCount();
}

// ---- continue and restart --------------------------------------------------------------------

void CardMaskController::ContinueCanvas(std::string id) {
    completion.hasSkipedAnimation = false;
    m_isReady = false;
    completion.StopAnimation();
    // Steps whose data was freed (the completion page's unload) must run again, or the load
    // would skip them and work on buffers that are gone.
    if (!fill.artData) m_stepResDict.clear();
    auto continueLoading = [](CardMaskController* canvas, std::string pictureId) -> engine::Task<> {
        auto loaded = engine::WaitUntil([canvas] { return canvas->finishLoadCanvas; });
        co_await loaded;
        engine::Task<> load = canvas->LoadCanvas(std::move(pictureId), true);
        co_await std::move(load);
    };
    StartTask(continueLoading(this, std::move(id)));
}

void CardMaskController::ResetDataForRestart() {
    fill.opProgress.ClearAll();
    fill.fillEng.ClearFilledBuffer();
    m_stepResDict[LoadingStep::InitFillProgress] = false;
    fill.ForgetFillProgress();
}

// ---- pointer events and the per-frame update -------------------------------------------------

void CardMaskController::OnPointerDown(const engine::PointerEventData& eventData) {
    tap.PointerDown(eventData.position);
}

void CardMaskController::OnPointerUp(const engine::PointerEventData& eventData) {
    tap.PointerUp(eventData.position);
}

void CardMaskController::OnPointerClick(const engine::PointerEventData& eventData) {
    if (tap.PointerClick(eventData.position, eventData.delta)) OnClickImage.Raise();
}

void CardMaskController::Update() {
    tap.PlayTapsAfterGlide();
    UpdateNumbers();
    completion.UpdateFlowLight();
    const engine::Input* input = engine::Input::Current();
    if (!input) return;
    if (input->GetKeyDown(engine::KeyCode::Space)) {
        for (const auto& [id, progress] : fill.palProgressDict)
            engine::Log::Info("colour {}: {}", id, progress);
    }
    if (input->GetKeyDown(engine::KeyCode::W)) engine::Log::Info("picture filled: {}", FilledProgress());
}

void CardMaskController::UpdateNumbers() {
    if (initialOrthographicSize <= 0.0f || !dragCam) return;
    const float size = dragCam->OrthographicSize();
    if (size == lastOrthographicSize) return;
    lastOrthographicSize = size;
    const CameraZoomComponent* zoom = czc.Get();
    const float depth = zoom ? zoom->MaxScaleRatio() : 0.0f;
    const float scale =
        depth > 0.0f ? std::clamp((initialOrthographicSize - size) / depth, 0.0f, 1.0f) : 1.0f;
    const float screenPixelsPerUnit =
        size > 0.0f ? static_cast<float>(dragCam->PixelHeight()) / (2.0f * size) : 0.0f;
    if (NumberManager) NumberManager->UpdateNumberHideStatus(scale, screenPixelsPerUnit);
}

void CardMaskController::ChangeCameraAction(bool on) {
    if (CameraDrag* drag = dragComp.Get()) drag->SetEnabled(on);
    if (CameraZoomComponent* zoom = czc.Get()) zoom->SetEnabled(on);
}

// ---- set-up ----------------------------------------------------------------------------------

void CardMaskController::StartsOverAfterDamage() {
    if (FileHelper::HasColorThumbnail(cardVO.id)) FileHelper::RemoveColorThumbnails(cardVO.id);
    TextureCachePoolManager::GetInsatnce().RemoveTexFromPool(cardVO.id);
    PlayerPrefHelper::GetInstance().SetCardProgress(cardVO.id, 0.0f);
    UIPage::ShowPage<UIToast>(UIPage::PageData(kProgressLostTextId));
}

void CardMaskController::InitBaseSetting() {
    if (texWidth == texHeight)
        sizeRectType = SizeRectType::Size_Square;
    else if (texHeight > texWidth)
        sizeRectType = SizeRectType::Size_Theme_Portrait;
    unitsToPixels = 100.0f;
    pixelToUnit = 0.01f;
    if (engine::Object* object = GetObject()) {
        auto& collider = object->GetOrAddComponent<engine::BoxCollider2D>();
        collider.SetSize({static_cast<float>(texWidth) / 100.0f, static_cast<float>(texHeight) / 100.0f});
    }
    if (thumbnailCam) {
        const IntPoint size = GetThumbnailSizeByRectType();
        thumbnailTarget =
            engine::RenderTexture::Create(size.x, size.y, 0, engine::RenderTextureFormat::ARGB32, 4);
        thumbnailCam->SetOrthographicSize(GetOrthSizeByRectType());
        thumbnailCam->SetTargetTexture(thumbnailTarget);
    }
}

IntPoint CardMaskController::GetThumbnailSizeByRectType() const {
    IntPoint box{ColorSpaceConstant::MiddleEndThumbnailSize.x, ColorSpaceConstant::MiddleEndThumbnailSize.y};
    if (sizeRectType == SizeRectType::Size_Theme_Portrait)
        box = {ColorSpaceConstant::DefaultPortraitThumbnailSize.x,
               ColorSpaceConstant::DefaultPortraitThumbnailSize.y};
    else if (texWidth == 512 && texHeight == 512)
        box = {ColorSpaceConstant::LowEndThumbnailSize.x, ColorSpaceConstant::LowEndThumbnailSize.y};
    if (texWidth <= 0 || texHeight <= 0) return box;
    // The whole picture in its own proportions, as large as the box allows: a thumbnail of the
    // box's shape would cut a portrait picture's sides off.
    const double scale =
        std::min(static_cast<double>(box.x) / texWidth, static_cast<double>(box.y) / texHeight);
    return {std::max(1, static_cast<int>(std::lround(texWidth * scale))),
            std::max(1, static_cast<int>(std::lround(texHeight * scale)))};
}

float CardMaskController::GetOrthSizeByRectType() const {
    // The target has the picture's proportions: its height fits the picture's height.
    return static_cast<float>(texHeight) / unitsToPixels * 0.5f;
}

void CardMaskController::InitDragCamera() {
    const float fitted = ScreenUtils::GetGameCameraOrthoSize(static_cast<float>(texWidth),
                                                             static_cast<float>(texHeight), unitsToPixels);
    if (!dragCam && GetObject()) {
        if (engine::Object* found = GetObject()->GetWorld().FindObject("DragCamera"))
            dragCam = found->GetComponent<engine::Camera>();
    }
    if (!dragCam) {
        engine::Log::Info("drag camera is null.");
        return;
    }
    dragCam->SetOrthographicSize(fitted);
    dragCam->SetBackgroundColor({242.0f / 255.0f, 246.0f / 255.0f, 250.0f / 255.0f, 1.0f});
    initialOrthographicSize = fitted;
    engine::Object& cameraObject = *dragCam->GetObject();
    czc = engine::Handle<CameraZoomComponent>(&cameraObject.GetOrAddComponent<CameraZoomComponent>());
    dragComp = engine::Handle<CameraDrag>(&cameraObject.GetOrAddComponent<CameraDrag>());
    czc->targetCamera = dragComp->targetCamera = dragCam;
    czc->InitCamerScope({texWidth, texHeight}, fitted);
    dragComp->InitCameraDrag(fitted);
    const float scale = GetTransform() ? std::abs(GetTransform()->LossyScale().y) : 1.0f;
    dragComp->pictureHalfSize = {static_cast<float>(texWidth) * pixelToUnit * 0.5f * scale,
                                 static_cast<float>(texHeight) * pixelToUnit * 0.5f * scale};
    dragComp->pictureCentre = GetTransform() ? GetTransform()->Position().XY() : engine::Vector2{};
    // The zoom sets a size of its own when it is first added.
    dragCam->SetOrthographicSize(fitted);
    // Taps on the picture are ray-cast through the painting camera.
    if (auto* pointer = engine::FindService<engine::WorldPointerDispatcher>()) pointer->SetCamera(dragCam);
}

std::string CardMaskController::randomTilePath() {
    return "Textures/tile" + std::to_string(engine::Random::Shared().Range(0, 3));
}

engine::Object& CardMaskController::LayerObject(engine::Object*& slot, const char* name) {
    if (!slot) slot = &GetObject()->GetWorld().CreateObject(name, GetObject());
    return *slot;
}

engine::SpriteRenderer& CardMaskController::LayerSprite(engine::Object*& slot, const char* name, int order) {
    engine::SpriteRenderer& renderer = LayerObject(slot, name).GetOrAddComponent<engine::SpriteRenderer>();
    renderer.SetSortingOrder(order);
    return renderer;
}

std::shared_ptr<engine::Sprite> CardMaskController::WholeSprite(std::shared_ptr<engine::Texture2D> texture) {
    const auto width = static_cast<float>(texture->Width());
    const auto height = static_cast<float>(texture->Height());
    return engine::Sprite::Create(std::move(texture), {0.0f, 0.0f, width, height}, {0.5f, 0.5f}, 100.0f);
}

// ---- the load --------------------------------------------------------------------------------

engine::Task<> CardMaskController::LoadingProgress() {
    float elapsed = 0.0f;
    isBundleLoaded = false;
    while (!isBundleLoaded && elapsed < slowTime) {
        co_await engine::NextFrame();
        elapsed += engine::Time::DeltaTime();
    }
    if (!isBundleLoaded && elapsed >= slowTime) {
        engine::Log::Info("picture load is slow: {} s", elapsed);
        OnLoadingSlow.Raise();
    }
}

namespace {

// Finds one file of the package and hands its reader to start, which starts its job.
engine::Task<> FindPackagePart(PicturePackages* source, std::string id, std::string file,
                               std::shared_ptr<int> pending, std::function<void(PackageFileReader)> start) {
    engine::Task<PackageFileReader> found = source->FindPackageFile(std::move(id), std::move(file));
    PackageFileReader reader = co_await std::move(found);
    start(std::move(reader));
    --*pending;
}

}  // namespace

engine::Task<> CardMaskController::LoadBundle(std::string id) {
    PicturePackages* source = packages ? packages : engine::FindService<PicturePackages>();
    auto bundle = std::make_shared<PictureBundle>();
    if (!source) {
        bundle->failed = true;
        bundle->error = "no picture packages";
        m_bundle = bundle;
        co_return;
    }
    m_bundle = bundle;
    // Each file is read and decoded in one job, the four side by side; a package at hand starts
    // them all in this frame.
    auto regionRead = std::make_shared<FileRead>();
    auto finialRead = std::make_shared<FileRead>();
    auto lineArtRead = std::make_shared<FileRead>();
    auto jsonRead = std::make_shared<FileRead>();
    auto json = std::make_shared<std::optional<engine::Job<engine::io::Bytes>>>();
    auto pending = std::make_shared<int>(4);
    const bool firstLoad =
        !HasFinishStep(LoadingStep::InitRegion) && !HasFinishStep(LoadingStep::InitFilledMap);
    StartTask(FindPackagePart(
        source, id, id + "_region.png", pending, [bundle, regionRead, firstLoad](auto reader) {
            bundle->region =
                StartRegionDecode(std::move(reader), regionRead, bundle->regionFinish, firstLoad);
        }));
    StartTask(FindPackagePart(source, id, id + "_finial.png", pending, [bundle, finialRead](auto reader) {
        // Opaque RGBA: its bands go up as plain copies, where RGB would be widened on the main thread.
        bundle->finial = StartDecode(std::move(reader), finialRead, engine::AlphaDecode::Opaque);
    }));
    StartTask(FindPackagePart(source, id, id + "_la.png", pending, [bundle, lineArtRead](auto reader) {
        bundle->lineArt = StartDecode(std::move(reader), lineArtRead);
    }));
    StartTask(FindPackagePart(source, id, "result.json", pending, [json, jsonRead](auto reader) {
        *json = imaging::TexturePool().Run(
            [reader = std::move(reader), jsonRead]() -> engine::Result<engine::io::Bytes> {
                PackageFile file = reader();
                jsonRead->status = file.status;
                jsonRead->error = std::move(file.error);
                jsonRead->done.store(true, std::memory_order_release);
                return std::move(file.bytes);
            });
    }));
    const auto read = [pending, json, regionRead, finialRead, lineArtRead, jsonRead] {
        return *pending == 0 && (*json)->IsReady() && regionRead->Done() && finialRead->Done() &&
               lineArtRead->Done() && jsonRead->Done();
    };
    if (!read()) {
        auto waited = engine::WaitUntil(read);
        co_await waited;
    }
    // In the order the files were asked for, so the first failed package names the error.
    TakeRead(*regionRead, bundle->region, bundle->failed, bundle->error, "region map");
    TakeRead(*finialRead, bundle->finial, bundle->failed, bundle->error, "final image");
    TakeRead(*lineArtRead, bundle->lineArt, bundle->failed, bundle->error, "line art");
    if (jsonRead->status == PackageFileStatus::PackageFailed) {
        if (!bundle->failed) bundle->error = jsonRead->error;
        bundle->failed = true;
    } else if (engine::Result<engine::io::Bytes> bytes = (*json)->Take();
               bytes && jsonRead->status == PackageFileStatus::Loaded) {
        bundle->resultJson = std::string(bytes->begin(), bytes->end());
    }
    bundle->done = true;
}

namespace {

// Takes a layer's decode as it finishes and sends the texture up in bands, beside the rest of
// the load, so the load's own steps find it on the GPU. The bundle is held for the job and the
// layer it points into.
engine::Task<> UploadLayer([[maybe_unused]] std::shared_ptr<PictureBundle> bundle,
                           std::optional<engine::Job<ImageAndUpload>>* job, PictureBundle::Layer* layer,
                           std::string what) {
    engine::Task<> decoded = DecodeDone(job);
    co_await std::move(decoded);
    if (std::optional<ImageAndUpload> decodedLayer = TakeImage(*job, what)) {
        // Drawn, never read: the CPU copy goes once it is uploaded.
        layer->texture = engine::Texture2D::FromImage(std::move(decodedLayer->image), engine::Mipmaps::No,
                                                      engine::Readable::No, std::move(decodedLayer->upload));
    }
    // Kept in the layer while it goes up: a load stopped half way (the canvas begun again) leaves
    // it to the next load's task, which finishes the upload.
    engine::Task<> uploaded = UploadOverFrames(layer->texture);
    co_await std::move(uploaded);
    layer->ready = true;
}

}  // namespace

engine::Task<> CardMaskController::LoadCanvas(std::string id, bool allLayer) {
    m_loadStart = m_lastLogged = std::chrono::steady_clock::now();
    cardName = id;
    bAllLayer = allLayer;
    if (!m_bundle) {
        if (!m_loadingProgress.IsEmpty()) m_loadingProgress.Stop();
        m_loadingProgress = StartTask(LoadingProgress());
        engine::Task<> download = LoadBundle(id);
        co_await std::move(download);
        isBundleLoaded = true;
        LogTime("assetProvider getBundleAsync time consumed: ");
    }
    if (!m_bundle || m_bundle->failed) {
        const std::string why = m_bundle ? m_bundle->error : std::string("no package");
        m_bundle.reset();
        Fail(CardMaskError::NetworkError, why);
        co_return;
    }
    RecordStep(LoadingStep::InitAB);
    if (!HasFinishStep(LoadingStep::InitLA))
        m_bundle->lineArtLayer.upload =
            StartTask(UploadLayer(m_bundle, &m_bundle->lineArt, &m_bundle->lineArtLayer, id + "_la"));
    if (!HasFinishStep(LoadingStep::InitFinal))
        m_bundle->finialLayer.upload =
            StartTask(UploadLayer(m_bundle, &m_bundle->finial, &m_bundle->finialLayer, id + "_finial"));

    engine::Task<> artData = LoadCanvasArtData(id);
    co_await std::move(artData);
    if (m_failed) co_return;
    LogTime("init LoadCanvasArtData time consumed: ");

    engine::Task<> region = InitRegionTexture(id);
    co_await std::move(region);
    if (m_failed) co_return;
    CalcEngineDict();
    CalcCommonBuffer();
    LogTime("init InitRegionTexture time consumed: ");

    engine::Task<> lineArt = InitLALayer(id);
    co_await std::move(lineArt);
    if (m_failed || m_ending) co_return;
    LogTime("init InitLALayer time consumed: ");

    engine::Task<> common = LoadCanvasCommonData(id);
    co_await std::move(common);
    if (m_failed) co_return;
    LogTime("init LoadCanvasCommonData time consumed: ");
    engine::Log::Info(
        "total init time consumed ms : {}",
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_loadStart)
            .count());
    // A picture whose progress already covers every region goes to completion now.
    completion.CheckCompletion();
    OnImgLoadSuccess.Raise();
}

engine::Task<> CardMaskController::LoadCanvasArtData(std::string id) {
    if (!HasFinishStep(LoadingStep::InitArtData)) {
        std::optional<ArtRawData> parsed;
        if (m_bundle->resultJson) {
            engine::Result<ArtRawData> result = ArtRawData::Parse(*m_bundle->resultJson);
            if (result && !result->regions.empty()) parsed = std::move(*result);
        }
        if (!parsed) {
            engine::Log::Error("ArtData is null");
            Fail(CardMaskError::ArtworkError, "no region description");
            co_return;
        }
        fill.artData = std::move(parsed);
        engine::Log::Info("LoadCanvas 4 art data finished.");
        RecordStep(LoadingStep::InitArtData);
    }
    if (!HasFinishStep(LoadingStep::InitOP)) {
        if (bAllLayer) {
            const std::filesystem::path opPath = engine::Folders::Persistent() / (id + ".op");
            if (!fill.LoadOpCommands(opPath)) StartsOverAfterDamage();
        }
        // Progress of regions this picture does not have could never be undone or completed.
        const std::set<int> uids = fill.artData->GetUids();
        std::erase_if(fill.opProgress.filledRegions, [&uids](int uid) { return !uids.contains(uid); });
        fill.opProgress.ToHash();
        RecordStep(LoadingStep::InitOP);
        engine::Log::Info("LoadCanvas 7, load op command finished.");
    }
    if (!HasFinishStep(LoadingStep::InitFillProgress)) {
        CanvasPalette* strip = palette ? palette : engine::FindService<CanvasPalette>();
        fill.InitFillProgress(strip);
        RecordStep(LoadingStep::InitFillProgress);
    }
    std::set<int> uids = fill.artData->GetUids();
    fill.fillEng.PrebuildRegionDict(fill.opProgress.UnfilledUids(uids));
    co_return;
}

engine::Status CardMaskController::CheckPictureConsistency(const ArtRawData& art,
                                                           const CardFillEngine& engine,
                                                           const RegionMapSurvey* survey) {
    const int texWidth = engine.width;
    const int texHeight = engine.height;
    const auto uidText = [](int uid) { return "region " + std::to_string(uid); };
    // The palette id of every listed region; 0: not a region of the description.
    std::vector<int> colourOfUid(RegionPixelSets::kMaxUid + 1, 0);
    for (const ArtRegion& region : art.regions) {
        if (region.uid <= 0 || region.uid > RegionPixelSets::kMaxUid)
            return engine::Error("region uid " + std::to_string(region.uid) + " is out of range");
        if (colourOfUid[static_cast<size_t>(region.uid)] != 0)
            return engine::Error(uidText(region.uid) + " is listed twice");
        if (region.centerX < 0 || region.centerX >= texWidth || region.centerY < 0 ||
            region.centerY >= texHeight)
            return engine::Error("label point of " + uidText(region.uid) + " lies outside the picture");
        if (region.diameter < 0 || region.diameter > std::max(texWidth, texHeight))
            return engine::Error("diameter of " + uidText(region.uid) + " is out of range");
        // The pixel model keeps 8 bits of the palette id, and 0 is no colour at all.
        if (region.palatteId < 1 || region.palatteId > kMaxPaletteId)
            return engine::Error("palette id of " + uidText(region.uid) + " is out of 1.." +
                                 std::to_string(kMaxPaletteId));
        colourOfUid[static_cast<size_t>(region.uid)] = region.palatteId;
    }
    // Every colour a region needs has exactly one swatch, and each swatch lists exactly its regions:
    // otherwise a number could never be matched, or a colour never finish.
    if (art.palatte.empty()) return engine::Error("the palette is empty");
    std::vector<std::uint8_t> hasSwatch(kMaxPaletteId + 1, 0);
    std::vector<std::uint8_t> listed(RegionPixelSets::kMaxUid + 1, 0);
    for (const ArtPalatte& colour : art.palatte) {
        const std::string colourText = "colour " + std::to_string(colour.id);
        if (colour.id < 1 || colour.id > kMaxPaletteId)
            return engine::Error(colourText + " is out of 1.." + std::to_string(kMaxPaletteId));
        if (hasSwatch[static_cast<size_t>(colour.id)]) return engine::Error(colourText + " is listed twice");
        hasSwatch[static_cast<size_t>(colour.id)] = 1;
        for (const int uid : colour.regions) {
            if (uid <= 0 || uid > RegionPixelSets::kMaxUid ||
                colourOfUid[static_cast<size_t>(uid)] != colour.id)
                return engine::Error(colourText + " lists " + uidText(uid) + ", which is not of that colour");
            if (listed[static_cast<size_t>(uid)])
                return engine::Error(uidText(uid) + " is listed by two swatches");
            listed[static_cast<size_t>(uid)] = 1;
        }
    }
    for (const ArtRegion& region : art.regions) {
        if (!hasSwatch[static_cast<size_t>(region.palatteId)])
            return engine::Error(uidText(region.uid) + " has colour " + std::to_string(region.palatteId) +
                                 ", which has no swatch");
        if (!listed[static_cast<size_t>(region.uid)])
            return engine::Error(uidText(region.uid) + " is missing from its colour's list");
    }
    // The map's colour of every pixel is the one its region's number asks for; every region has
    // a pixel, or it could never be filled and the picture never completed.
    std::vector<std::uint8_t> hasPixel(RegionPixelSets::kMaxUid + 1, 0);
    if (survey && !survey->mixedColours) {
        // One colour a uid: its lowest pixel stands for all of them, and the first fault in pixel
        // order is the lowest such pixel, as the scan below would find it.
        const auto lowestWhere = [&](auto faulty) {
            int found = 0;
            for (int uid = 1; uid <= RegionPixelSets::kMaxUid; ++uid) {
                const RegionMapSurvey::Uid& seen = survey->uids[static_cast<size_t>(uid)];
                if (seen.firstPixel < 0 || !faulty(uid, seen)) continue;
                if (found == 0 || seen.firstPixel < survey->uids[static_cast<size_t>(found)].firstPixel)
                    found = uid;
            }
            return found;
        };
        if (const int unknown =
                lowestWhere([&](int uid, const auto&) { return colourOfUid[static_cast<size_t>(uid)] == 0; }))
            return engine::Error("region map uid " + std::to_string(unknown) +
                                 " is not a region of result.json");
        if (const int wrong = lowestWhere([&](int uid, const RegionMapSurvey::Uid& seen) {
                return seen.palette != colourOfUid[static_cast<size_t>(uid)];
            }))
            return engine::Error("the region map gives " + uidText(wrong) + " colour " +
                                 std::to_string(survey->uids[static_cast<size_t>(wrong)].palette) +
                                 ", result.json " + std::to_string(colourOfUid[static_cast<size_t>(wrong)]));
        for (int uid = 1; uid <= RegionPixelSets::kMaxUid; ++uid)
            hasPixel[static_cast<size_t>(uid)] =
                survey->uids[static_cast<size_t>(uid)].firstPixel >= 0 ? 1 : 0;
    } else {
        if (engine::Status uidsKnown = engine.CheckUidsAgainst(art); !uidsKnown) return uidsKnown;
        for (size_t i = 0; i < engine.uidMap.size(); ++i) {
            const std::int16_t uid = engine.uidMap[i];
            if (uid <= 0) continue;
            hasPixel[static_cast<size_t>(uid)] = 1;
            const int expected = colourOfUid[static_cast<size_t>(uid)];
            if (engine.palatteMap[i] != expected)
                return engine::Error("the region map gives " + uidText(uid) + " colour " +
                                     std::to_string(engine.palatteMap[i]) + ", result.json " +
                                     std::to_string(expected));
        }
    }
    for (const ArtRegion& region : art.regions) {
        if (!hasPixel[static_cast<size_t>(region.uid)])
            return engine::Error(uidText(region.uid) + " has no pixel in the region map");
        // Hints, bombs and the replay fill a region from its label point.
        const IntPoint label = region.ConvertedCenterPoint(texHeight);
        const int under = engine.uidMap[static_cast<size_t>(label.x + label.y * texWidth)];
        if (under != region.uid)
            return engine::Error("label point of " + uidText(region.uid) + " lies in " +
                                 (under == 0 ? std::string("the outlines") : uidText(under)));
    }
    return {};
}

engine::Result<engine::Image> CardMaskController::FinishFirstModel(CardFillEngine& model,
                                                                   const RegionMapSurvey& survey,
                                                                   const ArtRawData& art,
                                                                   const FillProgress& progress,
                                                                   WhiteMode mode) {
    if (engine::Status consistent = CheckPictureConsistency(art, model, &survey); !consistent)
        return consistent.GetError();
    model.DecodeFilledMap({}, progress);
    std::set<int> uids = art.GetUids();
    model.PrebuildRegionDict(progress.UnfilledUids(uids));
    // A filled region has no entry, so the runs of the rest are its unfilled pixels.
    model.regionDict.AddRuns(survey.runs);
    return WhiteWork::Compute(model, mode);
}

engine::Task<> CardMaskController::InitRegionTexture(std::string id) {
    const bool firstLoad =
        !HasFinishStep(LoadingStep::InitRegion) && !HasFinishStep(LoadingStep::InitFilledMap);
    if (firstLoad && m_bundle->region) {
        // Handed to the decode while it runs: it finishes the model without waiting for a frame.
        std::lock_guard lock(m_bundle->regionFinish->mutex);
        if (!m_bundle->regionFinish->looked) {
            m_bundle->regionFinish->work = [art = *fill.artData, progress = fill.opProgress,
                                            mode = WhiteBufferMode()](CardFillEngine& model,
                                                                      const RegionMapSurvey& survey) {
                return FinishFirstModel(model, survey, art, progress, mode);
            };
        }
    }
    engine::Task<> decoded = DecodeDone(&m_bundle->region);
    co_await std::move(decoded);
    std::optional<DecodedRegionMap> decodedMap = TakeImage(m_bundle->region, id + "_region");
    if (!decodedMap && !HasFinishStep(LoadingStep::InitRegion)) {
        // Without pixel data the canvas could never become playable: the package is broken.
        Fail(CardMaskError::ArtworkError, "no region map");
        co_return;
    }
    if (!decodedMap) co_return;
    std::shared_ptr<CardFillEngine> model = std::move(decodedMap->model);
    std::shared_ptr<const RegionMapSurvey> survey = std::move(decodedMap->survey);
    texWidth = model->width;
    texHeight = model->height;
    InitBaseSetting();
    if (firstLoad) {
        // A first load finishes the pixel model on the worker pool, beside the other decodes (in
        // the decode's own job when it was handed over in time); the canvas takes it over once it
        // is done. The white mask comes from the same job, from the maps it has just made.
        std::optional<engine::Result<ImageAndUpload>> white = std::move(decodedMap->white);
        if (!white) {
            // As the decode's job would have: the mask's upload begins in the job, into the storage
            // the decode reserved.
            auto built = std::make_shared<engine::Job<ImageAndUpload>>(imaging::TexturePool().Run(
                [model, survey, art = *fill.artData, progress = fill.opProgress, mode = WhiteBufferMode(),
                 storage = std::move(decodedMap->whiteStorage)]() mutable -> engine::Result<ImageAndUpload> {
                    engine::Result<engine::Image> mask =
                        FinishFirstModel(*model, *survey, art, progress, mode);
                    if (!mask) return mask.GetError();
                    return StartUpload(std::move(*mask), std::move(storage));
                }));
            const engine::Job<ImageAndUpload>* watched = built.get();
            if (!watched->IsReady()) {
                auto ready = engine::WaitUntil([watched] { return watched->IsReady(); });
                co_await ready;
            }
            white = built->Take();
        }
        survey.reset();
        if (!*white) {
            Fail(CardMaskError::ArtworkError, white->GetError().Message());
            co_return;
        }
        fill.fillEng = std::move(*model);
        model.reset();
        AbortThreads();
        m_white = WhiteWork::Published(std::move((*white)->image), std::move((*white)->upload));
        m_regionSetsBuilt = true;
        RecordStep(LoadingStep::InitRegion);
        RecordStep(LoadingStep::InitFilledMap);
        engine::Log::Info("LoadCanvas InitFilledMap finished. ");
        co_return;
    }
    if (!HasFinishStep(LoadingStep::InitRegion)) {
        fill.fillEng = std::move(*model);
        if (engine::Status consistent = CheckPictureConsistency(*fill.artData, fill.fillEng, survey.get());
            !consistent) {
            Fail(CardMaskError::ArtworkError, consistent.GetError().Message());
            co_return;
        }
        RecordStep(LoadingStep::InitRegion);
        co_await engine::NextFrame();
    }
    if (!HasFinishStep(LoadingStep::InitFilledMap)) {
        fill.fillEng.DecodeFilledMap({}, fill.opProgress);
        RecordStep(LoadingStep::InitFilledMap);
        co_await engine::NextFrame();
        engine::Log::Info("LoadCanvas InitFilledMap finished. ");
    }
}

void CardMaskController::CalcEngineDict() {
    if (!m_regionSetsBuilt) fill.fillEng.BuildRegionDictByProgress();
    m_regionSetsBuilt = false;
    RecordStep(LoadingStep::InitFillDict);
    engine::Log::Info("CalcEngineDict done");
}

CardMaskController::WhiteMode CardMaskController::WhiteBufferMode() const {
    return bAllLayer ? WhiteMode::ProgressTransparentLines : WhiteMode::Plain;
}

void CardMaskController::CalcCommonBuffer() {
    if (const engine::Image* tile = HighlightTile(randomTilePath()))
        fill.SetTile(std::vector<std::uint8_t>(tile->pixels.begin(), tile->pixels.end()), tile->width,
                     tile->height);
    // A first load's pixel-model job has published the mask already (its buffer is taken over by
    // a work of this load, so a mask task of an earlier load gives way); any other load starts the
    // worker on its own copy of the maps.
    const std::shared_ptr<WhiteWork> made =
        CalcWhiteFinished() && !m_white->buffer.pixels.empty() ? m_white : nullptr;
    AbortThreads();
    if (made) {
        m_white = WhiteWork::Published(std::move(made->buffer), std::move(made->upload));
        engine::Log::Info("CalcWhiteTex done");
    } else {
        auto work = std::make_shared<WhiteWork>();
        work->mode = WhiteBufferMode();
        work->input.Init(texWidth, texHeight);
        work->input.uidMap = fill.fillEng.uidMap;
        work->input.filledMap = fill.fillEng.filledMap;
        m_white = work;
        std::thread([work] {
            WhiteWork::Run(work);
            if (work->finished.load(std::memory_order_acquire)) engine::Log::Info("CalcWhiteTex done");
        }).detach();
    }
    StartTask(InitWhiteTex());
}

engine::Task<> CardMaskController::InitWhiteTex() {
    const std::shared_ptr<WhiteWork> work = m_white;
    const WhiteWork* watched = work.get();
    if (!watched->finished.load(std::memory_order_acquire)) {
        auto published =
            engine::WaitUntil([watched] { return watched->finished.load(std::memory_order_acquire); });
        co_await published;
    }
    if (work != m_white) co_return;  // a later load replaced this worker
    // The worker's buffer becomes the mask texture's pixels, which the engine then works in once
    // they are on the GPU (the upload reads them meanwhile; the worker may have begun it).
    auto texture = engine::Texture2D::FromImage(std::move(work->buffer), engine::Mipmaps::No,
                                                engine::Readable::Yes, std::move(work->upload));
    engine::Task<> uploaded = UploadOverFrames(texture);
    co_await std::move(uploaded);
    if (work != m_white) co_return;
    if (!fill.fillEng.AttachWhiteMap(texture)) {
        engine::Log::Error("InitWhiteTex Failed.");
        co_return;
    }
    fill.whiteTex = texture;
    engine::SpriteRenderer& white = LayerSprite(whiteTileGo, "WhiteTile", 1);
    white.SetSprite(WholeSprite(fill.whiteTex));
    RecordStep(LoadingStep::InitWhite);
    if (m_defaultColourPending && HasFinishStep(LoadingStep::InitFillDict)) SelectDefaultColour();
    engine::Log::Info("Init white finished : {}", fill.fillEng.whiteMapBuffer.size());
}

engine::Task<> CardMaskController::InitLALayer(std::string /*id*/) {
    if (HasFinishStep(LoadingStep::InitLA)) co_return;
    engine::Task<> uploaded = LayerReady(&m_bundle->lineArtLayer);
    co_await std::move(uploaded);
    std::shared_ptr<engine::Texture2D> texture = m_bundle->lineArtLayer.texture;
    if (!texture) {
        // Without its outlines the picture cannot be played: the page shows the error and leaves.
        Fail(CardMaskError::ArtworkError, "no line art");
        co_return;
    }
    if (texture->Width() != texWidth || texture->Height() != texHeight) {
        Fail(CardMaskError::ArtworkError, "line art size differs from the region map");
        co_return;
    }
    if (texture->Format() != engine::TextureFormat::RGBA32) {
        // Opaque line art would cover the whole picture in black.
        Fail(CardMaskError::ArtworkError, "line art has no transparency");
        co_return;
    }
    engine::Task<> shown = InitLineArtTex(std::move(texture));
    co_await std::move(shown);
    RecordStep(LoadingStep::InitLA);
}

engine::Task<> CardMaskController::InitLineArtTex(std::shared_ptr<engine::Texture2D> texture) {
    engine::SpriteRenderer& lineArt = LayerSprite(laLayerGo, "LineArt", 2);
    lineArt.SetSprite(WholeSprite(texture));
    engine::Log::Info("Init lineart success:{}, {}", texture->Width(), texture->Height());
    RecordStep(LoadingStep::InitLA);
    co_return;
}

engine::Task<> CardMaskController::LoadCanvasCommonData(std::string id) {
    if (!HasFinishStep(LoadingStep::InitFinal)) {
        engine::Task<> finial = InitFinialTex(id);
        co_await std::move(finial);
        if (m_failed) co_return;
    }
    if (bAllLayer) InitDragCamera();
    tap.paintedNum = 0;
    m_isReady = true;
    engine::Log::Info("isReady OK.");
    // The palette and the labels follow in the same frame: the picture shows whole a frame sooner.
    m_bundle.reset();
    finishLoadCanvas = true;
    StartTask(EnableFinialTex());
    if (bAllLayer) {
        if (CanvasPalette* strip = palette ? palette : engine::FindService<CanvasPalette>())
            strip->CreatePalette(*fill.artData);
        RecordStep(LoadingStep::CreatePalette);
        engine::Log::Info("LoadCanvas 6, create palatte finished.");
    }
    engine::Log::Info("LoadCanvas 10 EnableFinialTex");
    if (bAllLayer) {
        StartTask(InitNumbers());
        StartTask(InitPalatteBlock());
    }
}

engine::Task<> CardMaskController::InitFinialTex(std::string /*id*/) {
    engine::Task<> uploaded = LayerReady(&m_bundle->finialLayer);
    co_await std::move(uploaded);
    std::shared_ptr<engine::Texture2D> texture = m_bundle->finialLayer.texture;
    if (!texture) {
        engine::Log::Error("LoadCanvas load finial texture. failed, sprite null, need to check.");
        Fail(CardMaskError::ArtworkError, "no final image");
        co_return;
    }
    if (texture->Width() != texWidth || texture->Height() != texHeight) {
        Fail(CardMaskError::ArtworkError, "final image size differs from the region map");
        co_return;
    }
    finialSprite = WholeSprite(std::move(texture));
    engine::Object* slot = BaseSpriteRender ? BaseSpriteRender->GetObject() : nullptr;
    BaseSpriteRender = &LayerSprite(slot, "Finial", 0);
    BaseSpriteRender->SetSprite(finialSprite);
    BaseSpriteRender->SetEnabled(false);
    engine::Log::Info("LoadCanvas load finial texture. finished.");
    RecordStep(LoadingStep::InitFinal);
    co_return;
}

engine::Task<> CardMaskController::EnableFinialTex() {
    if (!CalcWhiteFinished()) {
        auto published = engine::WaitUntil([this] { return CalcWhiteFinished(); });
        co_await published;
    }
    if (BaseSpriteRender) BaseSpriteRender->SetEnabled(true);
}

engine::Task<> CardMaskController::InitPalatteBlock() {
    const auto ready = [this] {
        return HasFinishStep(LoadingStep::InitWhite) && HasFinishStep(LoadingStep::InitFillDict);
    };
    if (!ready()) {
        // The mask's last band selects it in its own frame; this wait is the fallback.
        m_defaultColourPending = true;
        auto waited = engine::WaitUntil([this, ready] { return !m_defaultColourPending || ready(); });
        co_await waited;
        if (!m_defaultColourPending) co_return;
    }
    SelectDefaultColour();
}

void CardMaskController::SelectDefaultColour() {
    m_defaultColourPending = false;
    if (CanvasPalette* strip = palette ? palette : engine::FindService<CanvasPalette>()) {
        strip->SetDefaultSelectedBlock(0);
    } else if (fill.artData && !fill.artData->palatte.empty()) {
        // Without a strip the first colour is the one the strip would select.
        SetSelectedColorIndex(fill.artData->palatte.front().id);
    }
    engine::Log::Info("default colour selected: {}", SelectedColorIndex());
}

engine::Task<> CardMaskController::InitNumbers() {
    if (NumberManager && fill.artData) {
        NumberManager->InitNumbers(*fill.artData, pixelToUnit, fill.opProgress, texWidth, texHeight);
        // The labels are the canvas's child: their corner is relative to the canvas already.
        NumberManager->GetTransform()->SetLocalPosition(
            {-static_cast<float>(texWidth) / (unitsToPixels * 2.0f),
             -static_cast<float>(texHeight) / (unitsToPixels * 2.0f), -3.0f});
    }
    engine::Log::Info("InitNumbers. {}", GetCardTotalBlockNumber());
    co_await engine::NextFrame();
    // The painting page shows or hides its gift button itself once the canvas is ready.
    completion.book.ReportEnterLevel(BI_ENTER_LEVEL::ENTER);
}
