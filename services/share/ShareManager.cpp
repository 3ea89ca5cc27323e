/*
 * Renders a picture with line art and watermark into an image file, then hands it to the share
 * sheet or saves it to the gallery. The entry points lead to TakeRTT, which builds a temporary rig
 * through CreateRTT, draws it and has the file written. A social share then waits in m_pending
 * until OnShareResult or AnswerTimeout removes it and FinishShare deletes its files; a gallery
 * save is settled at once. isSharing is held for shares of a card record, marked recordBased, and
 * every way out of such a share has to clear it.
 */
#include "services/share/ShareManager.h"

#include "services/bridges/LoadJavaClassHelper.h"
#include "services/bridges/ZolvaLoginUtils.h"
#include "services/share/ShareSeams.h"

#include "imaging/textures/BackgroundWork.h"
#include "imaging/textures/PicturePackages.h"
#include "imaging/textures/TextureUtils.h"
#include "ui/Dialogs.h"

#include "core/ExceptionReports.h"
#include "core/FileHelper.h"
#include "core/PathConstant.h"

#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/core/Setting.h"
#include "engine/core/World.h"
#include "engine/io/Io.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/ui/UiDraw.h"

#include <algorithm>

namespace {

const engine::Setting<double> kAnswerSeconds{
    "share.answerSeconds", 60.0, "seconds a share waits for the share sheet's answer before it is given up"};

// 16 confirms a gallery save; 17 follows a successful share that completed no achievement stage.
constexpr int kToastSaved = 16;
constexpr int kToastNoStage = 17;

// An empty path or a missing file is ignored, so the cleanup can run for a share whose file is
// already gone.
void DeleteFileIfAny(const std::string& path) {
    if (path.empty() || !engine::io::IsFile(path)) return;
    FileHelper::DeleteSharedTexture(path);
}

// The badge image this manager wrote itself, beside the coloured thumbnails.
void DeleteBadge(const std::string& path) {
    if (path.empty() || !engine::io::IsFile(path)) return;
    if (engine::Status removed = engine::io::DeleteFile(path); !removed)
        engine::Log::Error("cannot delete {}: {}", path, removed.GetError().Message());
}

// A sprite over a whole texture.
std::shared_ptr<engine::Sprite> WholeSprite(const std::shared_ptr<engine::Texture2D>& texture,
                                            engine::Vector2 pivot, std::string name) {
    // The rectangle comes from the texture's own size, so the texture must not be null.
    auto sprite = engine::Sprite::Create(
        texture, {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())}, pivot);
    sprite->SetName(std::move(name));
    return sprite;
}

// The watermark drawn in the corner of every shared picture, made for a picture 1536 pixels wide.
std::shared_ptr<engine::Sprite> Watermark() {
    static constexpr std::string_view kWatermark = "Textures/share_print";
    engine::SpriteRef art = engine::Resources::Exists(kWatermark, engine::ResourceKind::Image)
                                ? engine::LoadUiSprite(kWatermark)
                                : nullptr;
    // Missing art gives null at either step, and the picture is then shared without a watermark.
    std::shared_ptr<engine::Texture2D> texture = art ? engine::TextureOf(art->texture) : nullptr;
    return texture ? WholeSprite(texture, {1.0f, 0.0f}, "shareprint") : nullptr;
}

// The share camera draws a single layer, so a child left on another layer would be missing from
// the picture.
void SetLayerInTree(engine::Object& object, int layer) {
    object.SetLayer(layer);
    for (engine::Transform* child : object.GetTransform().Children())
        SetLayerInTree(child->GetObject(), layer);
}

}  // namespace

double ShareManager::AnswerSeconds() { return kAnswerSeconds.Get(); }

std::string ShareManager::shareFinialImgName(std::string_view id) { return std::string(id) + "_finial"; }

// The name comes without its extension: "42_finial", as shareFinialImgName makes it from "42", is
// looked up as share/42_finial.jpg under the persistent data path. A name that ChildPath does not
// accept counts as not existing.
bool ShareManager::IsShareTextureExist(std::string_view name) {
    auto file = engine::io::ChildPath(std::filesystem::path(PathConstant::PersistentDataPath()) / "share",
                                      std::string(name) + ".jpg");
    return file && engine::io::IsFile(*file);
}

void ShareManager::Awake() {
    // The first manager to wake is the registered one; OnDestroy clears the handle only for that
    // one.
    if (!s_instance) s_instance = engine::Handle<ShareManager>(this);
}

// Both bridges are initialized before the result event is subscribed. The bitmap class loaded here
// is what SaveToGalleryByPathOnAndroid calls later.
void ShareManager::Start() {
    ZolvaLoginUtils::Initialize("");
    ZolvaShareUtils::Initialize("");
    ZolvaShareUtils::onShareResultEvent.Subscribe(this, &ShareManager::OnShareResult);
    _AndroidObject = LoadJavaClassHelper::getBitmapUtilClass();
}

void ShareManager::OnDestroy() {
    ZolvaShareUtils::onShareResultEvent.Unsubscribe(this, &ShareManager::OnShareResult);
    if (s_instance.Get() == this) s_instance = {};
}

// ---- Entry points ----------------------------------------------------------------------------

void ShareManager::Share(const CardPtr& cvo, ShareSaveType type) {
    if (!cvo || isSharing) {
        engine::Log::Warning("share refused: {}", cvo ? "another share is running" : "no picture");
        return;
    }
    // Taken before the task starts, so a second tap is refused even while the picture is still
    // loading. From here on LoadShareData, TakeRTT, the gallery save or FinishShare must release
    // it.
    isSharing = true;
    curShareType = type;
    StartTask(LoadShareData(cvo));
}

// Takes a ready sprite and does not touch isSharing, which is why it passes recordBased as false:
// its end must not release the lock of a card share running beside it.
void ShareManager::Share(engine::Object* laimg, std::shared_ptr<engine::Sprite> finialSp,
                         ShareSaveType type) {
    if (!finialSp || !finialSp->IsAlive()) {
        engine::Log::Error("share texture is null. need check");
        return;
    }
    curShareType = type;
    StartTask(TakeRTT(engine::Handle<engine::Object>(laimg), std::move(finialSp), type, false, {}));
}

void ShareManager::ShareColoring(engine::Object* laimg, const CardPtr& cardVO, ShareSaveType type) {
    if (!cardVO) return;
    curShareType = type;
    // The load may finish after the manager or the line art is gone, so the callback holds handles
    // and checks the manager before using it. The type is captured by value, so a later share that
    // changes curShareType does not alter this one.
    const engine::Handle<ShareManager> self(this);
    const engine::Handle<engine::Object> lineArt(laimg);
    auto load = TextureUtils::LoadTextureAsyncFromLocal(
        FileHelper::ColorThumbnailPathForCard(cardVO->id), [self, lineArt, type](auto texture) {
            // A missing thumbnail shares nothing.
            if (!texture || !self) return;
            self.Get()->StartTask(
                self.Get()->TakeRTT(lineArt, WholeSprite(texture, {0.5f, 0.5f}, {}), type, false, {}));
        });
    StartTask(std::move(load));
}

void ShareManager::CreateShareRTT(const std::string& achievementId,
                                  std::shared_ptr<engine::Texture2D> badge) {
    if (!badge) {
        engine::Log::Error("share texture is null. need check");
        return;
    }
    StartTask(ShareBadge(achievementId, std::move(badge)));
}

// ---- Tasks -----------------------------------------------------------------------------------

engine::Task<> ShareManager::LoadShareData(CardPtr cvo) {
    // The card is taken by value, which keeps it alive across the waits below. A missing service,
    // an unreadable file and a failed decode all end with finial still null.
    PicturePackages* packages = engine::FindService<PicturePackages>();
    std::shared_ptr<engine::Texture2D> finial;
    if (packages) {
        auto reading =
            packages->LoadPackageFile(cvo->id, FileHelper::FinialFileNameForCard(cvo->id) + ".png");
        PackageFile file = co_await std::move(reading);
        if (file.status == PackageFileStatus::Loaded) {
            auto decoding = imaging::DecodeBytesInBackground(std::move(file.bytes));
            engine::Result<engine::Image> decoded = co_await std::move(decoding);
            if (decoded) finial = engine::Texture2D::FromImage(std::move(*decoded));
        }
        // A failed package is left out of this message; the log line is for a package that opened
        // but gave no usable picture.
        if (!finial && file.status != PackageFileStatus::PackageFailed)
            engine::Log::Error("LoadShareData Load finial sprite is null");
    }
    if (!finial) {
        // TakeRTT is not reached on this path, so the lock taken in Share has to be released here.
        isSharing = false;
        co_return;
    }
    // FIXME: vector pictures (SVG_Normal) add their line-art template "<id>_la" from the package once
    // the vector engine's packages carry it; the bitmap packages have none.
    auto rendering =
        TakeRTT({}, WholeSprite(finial, {0.5f, 0.5f}, FileHelper::FinialFileNameForCard(cvo->id)),
                curShareType, true, {});
    co_await std::move(rendering);
}

// Writes the badge to its own file and then shares it like any other picture. The path goes along
// so that the file is deleted when the share ends. A failed write does not stop the share, because
// the rendering uses the texture in memory.
engine::Task<> ShareManager::ShareBadge(std::string achievementId, std::shared_ptr<engine::Texture2D> badge) {
    const std::string badgePath = FileHelper::ColorThumbnailPathForCard(achievementId + "_1");
    // A failed write is reported to the crash log and opens the no-space page.
    if (auto png = badge->EncodeToPNG(); !png || !FileHelper::SaveBytesDataToLocal(badgePath, *png))
        engine::Log::Error("cannot write the badge image {}", badgePath);
    auto oneFrame = engine::NextFrame();
    co_await oneFrame;
    auto rendering =
        TakeRTT({}, WholeSprite(badge, {0.5f, 0.5f}, {}), ShareSaveType::Share_Social, false, badgePath);
    co_await std::move(rendering);
}

// Builds the scene for one picture and returns the texture its camera draws into. Null means there
// is no world, no template or no camera node. The sprite must not be null, as its texture sets the
// output size.
std::shared_ptr<engine::RenderTexture> ShareManager::CreateRTT(
    engine::Object* laimg, const std::shared_ptr<engine::Sprite>& sprite) {
    engine::World* world = GetWorld();
    engine::Object* rig = world ? engine::Templates::Instantiate(*world, kRigTemplate) : nullptr;
    if (!rig) return nullptr;
    // Stored before anything else can fail, so TakeRTT can destroy the rig even when the camera is
    // missing.
    shareGo = engine::Handle<engine::Object>(rig);
    SetLayerInTree(*rig, kShareLayer);
    rig->GetTransform().SetPosition({100, 100, 0});
    if (engine::Object* finial = rig->FindChild("finial")) {
        auto& renderer = finial->GetOrAddComponent<engine::SpriteRenderer>();
        renderer.SetSprite(sprite);
        // The sorting orders stack the layers: picture 0, line art 2, watermark 3.
        renderer.SetSortingOrder(0);
    }
    if (laimg) {
        // The caller's line art moves into the rig, which TakeRTT destroys at the end, so it is
        // not given back.
        laimg->SetParent(rig);
        SetLayerInTree(*laimg, kShareLayer);
        if (auto* renderer = laimg->GetComponent<engine::SpriteRenderer>()) renderer->SetSortingOrder(2);
    }
    engine::Object* cameraObject = rig->FindChild("rttcamera");
    if (!cameraObject) {
        engine::Log::Error("{}: no camera \"rttcamera\"", kRigTemplate);
        return nullptr;
    }
    // Templates cannot carry cameras and sprite renderers: the rig's nodes get them here.
    engine::Camera* camera = &cameraObject->GetOrAddComponent<engine::Camera>();
    camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(engine::Color::White());
    rttCamera = engine::Handle<engine::Camera>(camera);
    // The image gets the pixel size of the source texture, so nothing is scaled on the way out.
    const int w = sprite->GetTexture().Width();
    const int h = sprite->GetTexture().Height();
    auto target = engine::RenderTexture::Create(w, h, 0, engine::RenderTextureFormat::ARGB32, 4);
    camera->SetTargetTexture(target);
    // One bit per layer: with layer 5 the mask would be 32, and objects on other layers stay out
    // of the picture.
    camera->SetCullingMask(1u << kShareLayer);
    // Half the larger side at 100 pixels to a unit: 1536 by 2048 gives 2048 / 200 = 10.24.
    const float s = static_cast<float>(std::max(w, h)) / 200.0f;
    camera->SetOrthographicSize(s);
    if (engine::Object* print = rig->FindChild("shareprint")) {
        auto& renderer = print->GetOrAddComponent<engine::SpriteRenderer>();
        // A sprite the node already has is kept; the watermark is loaded only when there is none.
        if (!renderer.GetSprite()) renderer.SetSprite(Watermark());
        renderer.SetSortingOrder(3);
        // For a square picture 1536 wide, s is 7.68 and the mark sits at 7.28, -7.28, which is 0.4
        // units in from the right and bottom edges. Portrait pictures use a fixed x instead.
        print->GetTransform().SetLocalPosition(w < h ? engine::Vector3{5.22f, 0.4f - s, 0}
                                                     : engine::Vector3{s - 0.4f, 0.4f - s, 0});
        // Keeps the mark in proportion to the picture: 1536 pixels wide gives 1, 768 gives 0.5.
        const float scale = static_cast<float>(w) / 1536.0f;
        print->GetTransform().SetLocalScale({scale, scale, 1});
    }
    return target;
}

// Runs one share from rig to finished file. The sprite and the badge path are taken by value
// because the task goes on over several frames after its caller has returned.
engine::Task<> ShareManager::TakeRTT(engine::Handle<engine::Object> laimg,
                                     std::shared_ptr<engine::Sprite> sprite, ShareSaveType type,
                                     bool recordBased, std::string badgePath) {
    engine::Log::Info("Begin TakeRTT");
    std::shared_ptr<engine::RenderTexture> target = CreateRTT(laimg.Get(), sprite);
    auto oneFrame = engine::NextFrame();
    co_await oneFrame;

    // Starts as the error for a missing rig or camera, both of which leave target null. The
    // branches below replace it, so a single check afterwards handles every failure to get a file.
    engine::Result<std::filesystem::path> written = engine::Error("no share rig \"ShareRTT\"");
    ShareImageWriter* writer = engine::FindService<ShareImageWriter>();
    engine::Camera* camera = rttCamera.Get();
    if (target && camera && !writer) written = engine::Error("no share image writer");
    if (target && camera && writer) {
        // Drawn here as well, so the image does not hang on whether the frame drew the camera.
        camera->Render();
        // Used twice: it makes the file name distinct and identifies the share for its timeout. An
        // unnamed sprite with serial 7 is written as "share_7".
        const std::uint64_t serial = m_nextSerial++;
        const std::string name =
            (sprite->Name().empty() ? std::string("share") : sprite->Name()) + "_" + std::to_string(serial);
        written = writer->DumpShareRenderTexture(target, name);
        ZolvaShareUtils* bridge = ZolvaShareUtils::Instance();
        if (written && type == ShareSaveType::Share_Social && !bridge) {
            engine::Log::Error("Share failed.: no share bridge");
            FinishShare({serial, written->string(), badgePath, recordBased});
        } else if (written && type == ShareSaveType::Share_Social) {
            lastSharedPath = written->string();
            // Queued before the bridge is called, so an answer that comes back at once already
            // finds its entry.
            m_pending.push_back({serial, lastSharedPath, badgePath, recordBased});
            StartTask(AnswerTimeout(serial));
            bridge->ShareToSystem(1, std::string(kShareMessage), lastSharedPath);
        } else if (written) {
            // A gallery save has its answer when the call returns, so it needs no pending entry
            // and no timeout.
            SaveToGalleryByPathOnAndroid(written->string(), recordBased);
            DeleteBadge(badgePath);
        }
    }
    if (!written) {
        engine::Log::Error("share image not written: {}", written.GetError().Message());
        DeleteBadge(badgePath);
        // No pending entry exists after a failed write, so FinishShare will not run for this share
        // and the lock is released here.
        if (recordBased) isSharing = false;
    }
    auto settle = engine::NextFrame();
    co_await settle;

    if (camera) camera->SetTargetTexture(nullptr);
    target.reset();
    if (engine::Object* rig = shareGo.Get()) GetWorld()->Destroy(*rig);
    shareGo = {};
    engine::Log::Info("End TakeRTT");
    auto last = engine::NextFrame();
    co_await last;
}

engine::Task<> ShareManager::AnswerTimeout(std::uint64_t serial) {
    auto waiting = engine::WaitRealSeconds(AnswerSeconds());
    co_await waiting;
    // Looked up by serial because the share may have been answered during the wait; then nothing
    // is found and the task ends without effect.
    auto share = std::find_if(m_pending.begin(), m_pending.end(),
                              [serial](const PendingShare& pending) { return pending.serial == serial; });
    if (share == m_pending.end()) co_return;
    engine::Log::Warning("share got no answer in {} s: given up", AnswerSeconds());
    // Copied before the erase, which destroys the entry that FinishShare still needs.
    const PendingShare expired = *share;
    m_pending.erase(share);
    FinishShare(expired);
}

// ---- Results ---------------------------------------------------------------------------------

void ShareManager::SaveToGalleryByPathOnAndroid(const std::string& path, bool recordBased) {
    // OnSaveAlbumResult takes the file from this member and not from an argument, so it must be
    // set before that call.
    lastSharedPath = path;
    const bool saved =
        _AndroidObject.CallStaticAs<bool>("saveImageToGalleryByFilePath", platform::CurrentActivity(), path);
    OnSaveAlbumResult(saved);
    if (recordBased) isSharing = false;
}

// Deletes the written image whether or not the save worked, since the gallery call is over by
// then. The failure message is built first because it needs the path cleared at the end.
void ShareManager::OnSaveAlbumResult(bool result) {
    engine::Log::Info("onSaveAlbumResultEvent: {}", result);
    if (result) {
        UIPage::ShowPage<UIToast>(kToastSaved);
    } else {
        const std::string message = "save to gallery failed: " + lastSharedPath;
        engine::Log::Error("{}", message);
        ExceptionReports::Get().ReportException(message, LogSeverity::LogError, CustomLogType::SaveData);
    }
    DeleteFileIfAny(lastSharedPath);
    lastSharedPath.clear();
}

void ShareManager::OnShareResult(bool result) {
    engine::Log::Info("onShareResultEvent: {}", result);
    if (result) {
        // Without the achievements service no stage counts as completed, and the toast is shown.
        ShareAchievements* achievements = engine::FindService<ShareAchievements>();
        const bool stageCompleted = achievements && achievements->UpdateFruitionSharePerson();
        if (!stageCompleted) UIPage::ShowPage<UIToast>(kToastNoStage);
    } else {
        engine::Log::Info("Share failed.");
    }
    // The answers come in the order of the shares: this one is the oldest waiting.
    if (m_pending.empty()) return;
    const PendingShare answered = m_pending.front();
    m_pending.pop_front();
    FinishShare(answered);
}

// The common end of a social share, whether it was answered, timed out or had no bridge.
// lastSharedPath is cleared only if it still names this share's file, because a newer share may
// have replaced it.
void ShareManager::FinishShare(const PendingShare& share) {
    DeleteFileIfAny(share.path);
    DeleteBadge(share.badgePath);
    if (lastSharedPath == share.path) lastSharedPath.clear();
    if (share.recordBased) isSharing = false;
}
