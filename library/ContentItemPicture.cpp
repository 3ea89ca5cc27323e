/*
 * Finds the thumbnail for the picture a card is bound to, fades it in, and answers what subclasses
 * ask about taps and reward pictures. The serial m_bind ties the parts together: InitData and
 * ScrollCellReturn raise it, the thumbnail task and its callbacks keep the value they started
 * with, and an answer with an older one is dropped. The task tries the texture pool, then the
 * painted file, then the shipped preview, server copy or thumbnail package. What it finds goes
 * through ShowTexture into m_held, and the fade comes last. Without a cardVO one frame after its
 * start, the task ends.
 */
#include "library/ContentItemPicture.h"

#include "library/LibraryNeighbours.h"

#include "activities/ActivityCenter.h"

#include "rewards/ClimbTowerActivityManager.h"

#include "imaging/textures/TextureAssetHelper.h"
#include "imaging/textures/TextureCachePoolManager.h"
#include "imaging/textures/TextureUtils.h"

#include "ui/UIRoot.h"

#include "core/ActivityCardSource.h"
#include "core/FileHelper.h"
#include "core/PathConstant.h"

#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/io/Io.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiDraw.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <memory>

namespace {

// A fade still running from an earlier picture would keep writing the alpha after it is set to 0,
// so callers stop it first. Without a tween manager there is nothing to stop.
void StopFades(engine::Graphic& graphic) {
    if (engine::TweenManager* tweens = engine::TweenManager::CurrentOrNull()) tweens->KillTweensOf(&graphic);
}

}  // namespace

void ContentItemPicture::Init() {
    engine::Object& root = *GetObject();
    activityRoot = engine::Handle<engine::Object>(root.FindChild("ActivityRoot"));
    thumbnailImg = root.FindChild<engine::RawImage>("picMask/Thumbnail");
    itemBtn = root.FindChild<engine::Button>("Mask");
    imgLoading = engine::Handle<engine::Object>(root.FindChild("Mask/Loading"));
    if (engine::Button* button = itemBtn.Get()) {
        // Init can run more than once on a card; clearing first keeps one tap from calling OnClick
        // twice.
        button->onClick.RemoveAllListeners();
        // The card dies with its view, and the button with it.
        button->onClick.AddListener([this] { OnClick(); });
    }
}

// Neither argument is read here: cardVO and the start of the load are left to the code that binds
// the card.
void ContentItemPicture::InitData(const std::string&, EContentType) {
    lastClickTS = 0.0;
    isRecyle = false;
    NextBind();
}

void ContentItemPicture::ScrollCellReturn() {
    isDisabled = false;
    isRecyle = true;
    NextBind();
    // This ends the card's own task, but a package load handed to the UIRoot runs on. Its late
    // callback is turned away by the new serial and by isRecyle, both set above.
    StopAllTasks();
    m_held.reset();
    if (engine::RawImage* image = thumbnailImg.Get()) {
        StopFades(*image);
        image->SetAlpha(0.0f);
        image->SetTexture(std::nullopt);
    }
}

// A card without an indicator counts as not loading, so its taps are not blocked.
bool ContentItemPicture::IsLoadingShown() const {
    const engine::Object* loading = imgLoading.Get();
    return loading && loading->ActiveInHierarchy();
}

// With a tap accepted at 10.0 s, one at 10.6 s is refused and one at 11.0 s passes. A refused tap
// leaves lastClickTS alone, so hurried tapping does not prolong the wait.
bool ContentItemPicture::ItemBtnClick() {
    const double now = GetObject()->GetWorld().Time().realtimeSinceStartup;
    // 0 stands for no accepted tap since the bind, even within the first second of the run.
    const bool tooSoon = lastClickTS > 0.0 && now - lastClickTS < kTapGuardSeconds;
    if (IsLoadingShown() || tooSoon) {
        engine::Log::Info("picture is unload or click protect!");
        return false;
    }
    // A tap at time 0 is stored as the smallest positive double, because 0 would read as no tap
    // yet and leave the next one unguarded.
    lastClickTS = std::max(now, std::numeric_limits<double>::min());
    return true;
}

// With typeStr "Animal" and id "12" this gives "Animal-12"; an unbound card gives "Animal-".
const std::string& ContentItemPicture::ShowTexKey() const {
    m_showTexKey.assign(typeStr);
    m_showTexKey.push_back('-');
    if (cardVO) m_showTexKey.append(cardVO->id);
    return m_showTexKey;
}

bool ContentItemPicture::IsCardGot() const { return cardVO && PictureAccess::Get().HaveCard(*cardVO); }

namespace {

// Shared by the two activity managers. Without a manager nothing is locked, and only the first row
// of the list is asked whether the plan is a rookie one. Otherwise an index of 0 or below is open,
// while 1 is still closed.
template <typename Manager>
bool IsOpenIn(const Manager* manager, const CardVO& card) {
    if (!manager) return true;
    const auto& rows = manager->GetCurrentActivityList();
    if (!rows.empty() && rows.front().IsRookie()) return true;
    return manager->GetIndexInCurrentActivity(card.id) <= 0;
}

}  // namespace

// The membership questions answer false without a record or a manager, whereas the IsCardOpen ones
// answer true, so missing data never shows a picture as locked.
bool ContentItemPicture::Acc_IsActivityCard() const {
    const AccumulationActivity* manager = AccumulationActivity::Instance();
    return cardVO && manager && manager->IsActivityCard(cardVO->id);
}
bool ContentItemPicture::Acc_IsCurrentActivityCard() const {
    const AccumulationActivity* manager = AccumulationActivity::Instance();
    return cardVO && manager && manager->IsCurrentActivityCard(cardVO->id);
}
bool ContentItemPicture::Acc_IsCardOpen() const {
    return !cardVO || IsOpenIn(AccumulationActivity::Instance(), *cardVO);
}
bool ContentItemPicture::Flop_IsActivityCard() const {
    const FlopActivity* manager = FlopActivity::Instance();
    return cardVO && manager && manager->IsActivityCard(cardVO->id);
}
bool ContentItemPicture::Flop_IsCurrentActivityCard() const {
    const FlopActivity* manager = FlopActivity::Instance();
    return cardVO && manager && manager->IsCurrentActivityCard(cardVO->id);
}
bool ContentItemPicture::Flop_IsCardOpen() const {
    return !cardVO || IsOpenIn(FlopActivity::Instance(), *cardVO);
}
bool ContentItemPicture::ClimbTower_IsActivityCard() const {
    const ClimbTowerActivityManager* tower = ClimbTowerActivityManager::Instance();
    return cardVO && tower && tower->IsActivityCard(cardVO->id);
}
bool ContentItemPicture::ClimbTower_IsCurrentActivityCard() const {
    return cardVO && PictureAccess::Get().IsCurrentClimbTowerCard(cardVO->id);
}

// Expired means that some activity lists the picture but the current one does not; a picture
// outside the activities is not expired.
bool ContentItemPicture::IsExpiredActivityCard() const {
    if (!cardVO) return false;
    ActivityCardSource& activities = ActivityCardSource::Get();
    return activities.IsActivityCard(cardVO->id) && !activities.IsCurrentActivityCard(cardVO->id);
}

// Stopping first leaves one thumbnail task per card; two would both write m_held and the image's
// alpha.
void ContentItemPicture::RequestThumbnailDataNow() {
    StopAllTasks();
    StartTask(RequestThumbnailData());
}

void ContentItemPicture::SetLoading(bool shown) {
    if (engine::Object* loading = imgLoading.Get()) loading->SetActive(shown);
}

// The alpha is left as it is, so a picture set during the task stays invisible until the closing
// fade. m_held is set before the fit, which reads its size; a null texture empties the image.
void ContentItemPicture::ShowTexture(TexturePtr texture) {
    m_held = std::move(texture);
    if (engine::RawImage* image = thumbnailImg.Get()) {
        image->SetTexture(m_held ? std::optional<engine::UiTexture>(engine::MakeUiTexture(m_held))
                                 : std::nullopt);
        FitThumbnail(*image);
    }
    SetLoading(false);
}

void ContentItemPicture::FitThumbnail(engine::RawImage& image) {
    engine::RectTransform& rect = image.GetRectTransform();
    // The offsets are recorded once, before the first fit, and every later fit starts from them.
    // Starting from the current offsets would add each picture's margins to those of the last.
    if (!m_fitBase) m_fitBase = std::pair{rect.OffsetMin(), rect.OffsetMax()};
    const auto [low, high] = *m_fitBase;
    engine::Vector2 margin{0.0f, 0.0f};
    const engine::RectTransform* card = rect.ParentRect();
    // Without a parent, a texture or a real size the margins stay 0, which puts the original
    // offsets back and avoids a division by zero.
    if (card && m_held && m_held->Width() > 0 && m_held->Height() > 0) {
        const engine::Rect box = card->GetRect();
        const float width = box.width - low.x + high.x;
        const float height = box.height - low.y + high.y;
        const float aspect = static_cast<float>(m_held->Width()) / static_cast<float>(m_held->Height());
        if (width > 0.0f && height > 0.0f) {
            // A square picture (aspect 1) in a 400 by 300 space gets side margins of (400 - 300) /
            // 2 = 50; in a 300 by 400 space the same 50 goes above and below.
            if (width / height > aspect)
                margin.x = (width - height * aspect) * 0.5f;
            else
                margin.y = (height - width / aspect) * 0.5f;
        }
    }
    rect.SetOffsetMin({low.x + margin.x, low.y + margin.y});
    rect.SetOffsetMax({high.x - margin.x, high.y - margin.y});
}

void ContentItemPicture::OnThumbnailArrived(TexturePtr texture, const std::string& cardId,
                                            std::uint64_t bind) {
    if (!texture || bind != m_bind || isRecyle || cardId != BoundId()) return;
    if (!TextureAssetHelper::ValidateTexture(texture)) return;
    // ShowTexture gets its own reference, so the card keeps the texture after this one is moved
    // into the pool. The fade is not started here: the task does it once its download has been
    // awaited.
    ShowTexture(texture);
    static_cast<void>(TextureCachePoolManager::GetInsatnce().AddTextureToPool(cardId, std::move(texture)));
}

engine::Task<> ContentItemPicture::RequestThumbnailData() {
    // A card that is rebound or recycled within this frame has its task stopped before any lookup,
    // which keeps fast scrolling cheap.
    co_await engine::NextFrame();
    if (!cardVO) co_return;
    // The record held, not its id copied: a bind of a shown picture allocates nothing.
    const CardPtr record = cardVO;
    // The reference stays valid across the awaits because record keeps the string alive even if
    // cardVO changes.
    const std::string& id = record->id;
    const bool vector = cardVO->IsColoring();
    const std::uint64_t bind = m_bind;
    m_held.reset();
    SetLoading(true);
    if (engine::RawImage* image = thumbnailImg.Get()) {
        StopFades(*image);
        image->SetAlpha(0.0f);
    }

    TextureCachePoolManager& cache = TextureCachePoolManager::GetInsatnce();
    TexturePtr pooled = cache.GetTextureFromPool(id);
    if (TextureAssetHelper::ValidateTexture(pooled)) {
        ShowTexture(std::move(pooled));
    } else if (const std::string localPath = FileHelper::ColorThumbnailPathForCard(id); !localPath.empty()) {
        // Most cards were never painted: their missing file is seen here without starting a load,
        // and the slot for a loaded texture is made only when a load below may fill it.
        const bool painted = engine::io::IsFileAt(localPath);
        // The slot is shared with the callback, so a load that outlives this task still has
        // somewhere to write. It is null only when the picture is neither painted nor vector, and
        // then keep is not used.
        const auto arrived = painted || vector ? std::make_shared<TexturePtr>() : nullptr;
        auto keep = [arrived](TexturePtr texture) { *arrived = std::move(texture); };
        if (painted) {
            auto local = TextureUtils::LoadTextureAsyncFromLocal(localPath, keep);
            co_await std::move(local);
        }
        // A painted file that fails validation is treated like a missing one and falls through to
        // the other sources.
        if (arrived && TextureAssetHelper::ValidateTexture(*arrived)) {
            ShowTexture(*arrived);
            static_cast<void>(cache.AddTextureToPool(id, std::move(*arrived)));
        } else {
            ThumbnailDataSources* sources = engine::FindService<ThumbnailDataSources>();
            const bool finished = sources && sources->IsCompleted(id);
            engine::Handle<ContentItemPicture> self(this);
            auto answer = [self, bind](std::shared_ptr<engine::Texture2D> texture,
                                       const std::string& answered) {
                if (ContentItemPicture* card = self.Get())
                    card->OnThumbnailArrived(std::move(texture), answered, bind);
            };
            // A vector picture of the built-in library ships its line-art preview. The path is
            // put together in a buffer kept for it (every load of a vector card asks), and only
            // read before the load below copies it: other cards reuse the buffer meanwhile.
            thread_local std::string shipped;
            shipped.clear();
            // The uid becomes part of a file path, hence the name check. A finished vector picture
            // skips the line art, as its coloured thumbnail is wanted.
            if (vector && !finished && PathConstant::IsSafeName(cardVO->uid, "picture uid")) {
                const std::string& uid = cardVO->uid;
                shipped.append(PathConstant::StreamingAssetsPath()).append("/vector/");
                shipped.append(uid).append("/").append(uid).append("_thu.png");
            }
            if (!shipped.empty() && engine::io::IsFileAt(shipped)) {
                auto preview = TextureUtils::LoadTextureAsyncFromLocal(shipped, keep);
                co_await std::move(preview);
                if (TextureAssetHelper::ValidateTexture(*arrived)) {
                    ShowTexture(*arrived);
                    static_cast<void>(cache.AddTextureToPool(id, std::move(*arrived)));
                }
            } else if (finished || vector) {
                const std::string base = sources ? sources->ResourceBaseUri() : std::string();
                if (base.empty()) co_return;  // no server copy to fetch
                // For id "77", a finished picture asks for Thumbnails/77_colthu.png, or
                // 77_colthu.jpg if it is a vector one; an unfinished vector picture asks for
                // Coloring/77/77.jpg.
                const std::string url =
                    finished ? base + "Thumbnails/" + id + (vector ? "_colthu.jpg" : "_colthu.png")
                             : base + "Coloring/" + id + "/" + id + ".jpg";
                auto download = TextureAssetHelper::GetCdnTexture(url, localPath, id, answer);
                co_await std::move(download);
            } else {
                // The picture's thumbnail package (the cache checks itself first; the painted file
                // was looked for above) and stores what it finds.
                // A failed package is logged there; the indicator then stays.
                auto fromPackage = [self, bind, id](TexturePtr texture) {
                    // The card may be gone or showing something else by now, so the handle, the
                    // serial and the copied id are all checked again.
                    ContentItemPicture* card = self.Get();
                    if (!card || !TextureAssetHelper::ValidateTexture(texture) || bind != card->m_bind ||
                        card->isRecyle || !card->cardVO || card->cardVO->id != id)
                        return;
                    card->ShowTexture(std::move(texture));
                };
                auto package =
                    TextureCachePoolManager::GetInsatnce().RequestPackageThumbnail(id, fromPackage);
                // Once begun, the load ends in the cache even when this card moves on first: a
                // quick fling would otherwise cut the same pictures' loads on every pass and never
                // keep them.
                if (UIRoot* root = UIRoot::Existing(); root && root->GetObject()->ActiveInHierarchy()) {
                    const engine::TaskHandle load = root->StartTask(std::move(package));
                    co_await load;
                } else {
                    // With no active root to run it, the load belongs to this card's task and
                    // stops with it.
                    co_await std::move(package);
                }
            }
        }
    }

    // After a rebind the image belongs to the newer bind, which does its own fade.
    if (bind != m_bind) co_return;
    if (engine::RawImage* image = thumbnailImg.Get(); image && image->Texture()) {
        StopFades(*image);
        engine::DoFade(*image, 1.0f, kFadeSeconds);
    }
    co_await engine::NextFrame();
}
