/*
 * Answers thumbnail requests as tasks that run over several frames, and keeps a second texture
 * pool that has no bound. A request first goes through AnsweredFromPool, which ends it when the
 * callback is empty or the cache holds the picture. Otherwise the sources are tried in turn, and a
 * texture that is found is named, offered to the cache and handed to the callback a frame or more
 * later. The loaders report through callbacks, so their result travels back in a shared slot that
 * the request empties after waiting.
 */
#include "imaging/textures/TextureCachePoolManager.h"

#include "imaging/textures/BackgroundWork.h"
#include "imaging/textures/PicturePackages.h"
#include "imaging/textures/TextureAssetHelper.h"
#include "imaging/textures/TextureUtils.h"

#include "core/FileHelper.h"

#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/io/Io.h"

namespace {

// One name serves three uses: for id "12" the package is "12_thu", the file in it "12_thu.png" and
// the finished texture "12_thu".
std::string ThumbnailName(std::string_view cardId) { return std::string(cardId) + "_thu"; }

// A null texture alone cannot tell a package that failed from one that lacks the picture.
// AnswerFromPackage needs the difference, because it waits one frame for the first and two for the
// second.
struct PackageThumbnail {
    TexturePtr texture;
    bool packageFailed = false;
};

// The package's thumbnail asset: decoded on a worker; nothing (logged) when it is not there.
engine::Task<PackageThumbnail> LoadPackageThumbnail(std::string cardId) {
    PicturePackages* packages = engine::FindService<PicturePackages>();
    if (!packages) {
        engine::Log::Error("ContentItemPicture AssetBundle == null. failed.");
        co_return PackageThumbnail{nullptr, true};
    }
    const std::string name = ThumbnailName(cardId);
    auto loading = packages->LoadPackageFile(name, name + ".png");
    PackageFile file = co_await std::move(loading);
    if (file.status == PackageFileStatus::PackageFailed) {
        engine::Log::Error("ContentItemPicture Nerwork failed :{} ({})", cardId, file.error);
        co_return PackageThumbnail{nullptr, true};
    }
    if (file.status == PackageFileStatus::Loaded) {
        auto decoding = imaging::DecodeBytesInBackground(std::move(file.bytes));
        engine::Result<engine::Image> decoded = co_await std::move(decoding);
        // The worker delivers only a decoded image; the texture itself is made here, after the
        // task resumes. A file that loads but does not decode falls through to the log line below,
        // like a missing one.
        if (decoded) co_return PackageThumbnail{engine::Texture2D::FromImage(std::move(*decoded)), false};
    }
    engine::Log::Error("ContentItemPicture show failed{}asset is null", cardId);
    co_return PackageThumbnail{};
}

}  // namespace

void TextureCachePoolManager::ClearAllTexture() {
    mainTextureCachePool.ClearAllTexture();
    ClearTextureAssetPool();
}

PoolAdd TextureCachePoolManager::AddTextureAssetToPool(const std::string& key, TexturePtr texture) {
    if (!texture || _textureAssetsPool.Contains(key)) return PoolAdd::Refused;
    _textureAssetsPool.Set(key, std::move(texture));
    return PoolAdd::Stored;
}

TexturePtr TextureCachePoolManager::GetTextureAssetFromPool(const std::string& key) const {
    const TexturePtr* found = _textureAssetsPool.Find(key);
    return found && engine::IsAlive(*found) ? *found : nullptr;
}

void TextureCachePoolManager::ClearTextureAssetPool() {
    // The pool is emptied before the event is raised, so a listener that looks a texture up finds
    // nothing and can add a new one under the same key.
    for (const TexturePtr& texture : _textureAssetsPool.TakeAll())
        if (texture) texture->Destroy();
    if (taPoolClearEvent.Count() > 0) taPoolClearEvent.Raise();
}

// Both references point into the requesting task, which waits for this one and so keeps them
// alive. When the result is false the callback has not been called or moved from, and the caller
// can still use it.
engine::Task<bool> TextureCachePoolManager::AnsweredFromPool(const std::string& cardId,
                                                             ThumbnailCallback& callBack) {
    co_await engine::NextFrame();
    if (!callBack) {
        engine::Log::Error("RequestThumbnailData {} without a callback", cardId);
        co_return true;
    }
    // Looked up after the wait, so a texture another request pooled during that frame is found.
    // The local pointer then keeps the object through the second wait, even if the pool lets go of
    // its own.
    TexturePtr pooled = GetTextureFromPool(cardId);
    if (!pooled) co_return false;
    engine::Log::Info("GetTextureFromPool not null: {}", cardId);
    co_await engine::NextFrame();
    callBack(std::move(pooled));
    co_return true;
}

engine::Task<> TextureCachePoolManager::RequestThumbnailData(std::string cardId, ThumbnailCallback callBack) {
    engine::Task<bool> pool = AnsweredFromPool(cardId, callBack);
    if (co_await std::move(pool)) co_return;

    // The id names files: one that is not a plain file name (logged by the path check) has none.
    const std::string localFile = FileHelper::ColorThumbnailPathForCard(cardId);
    if (localFile.empty()) {
        co_await engine::NextFrame();
        callBack(nullptr);
        co_return;
    }

    // Shared with the loads: the server copy's file load runs as a task of its own and may answer
    // after this task was stopped.
    auto arrived = std::make_shared<TexturePtr>();
    // A picture never painted has no file: seen without starting a load.
    if (engine::io::IsFileAt(localFile)) {
        auto local = TextureUtils::LoadTextureAsyncFromLocal(
            localFile, [arrived](TexturePtr texture) { *arrived = std::move(texture); });
        co_await std::move(local);
    }
    // Null when there was no file and also when the load gave nothing; both go on to the next
    // source.
    TexturePtr found = std::move(*arrived);
    if (found) {
        found->SetName(ThumbnailName(cardId));
        // Refused (a second request for the same picture got there first): ours goes to the caller.
        static_cast<void>(AddTextureToPool(cardId, found));
        co_await engine::NextFrame();
        callBack(std::move(found));
        co_return;
    }

    ThumbnailDataSources* sources = engine::FindService<ThumbnailDataSources>();
    // Without a provider, or for a picture that is not completed, the package is asked instead. A
    // completed picture ends in this branch either way: if the download yields nothing, the
    // callback gets null and the package is not tried.
    if (sources && sources->IsCompleted(cardId)) {
        const std::string url = sources->ResourceBaseUri() + "Thumbnails/" + cardId + "_colthu.png";
        // Holds its own copies of the slot and the id, so it can still run after this task has
        // gone. An answer for another id, or one without a texture, leaves the slot empty.
        auto accept = [arrived, cardId](TexturePtr texture, const std::string& id) {
            if (id != cardId || !texture) return;
            texture->SetName(ThumbnailName(cardId));
            *arrived = std::move(texture);
        };
        auto download = TextureAssetHelper::GetCdnTexture(url, localFile, cardId, accept);
        co_await std::move(download);
        found = std::move(*arrived);
        if (found) static_cast<void>(AddTextureToPool(cardId, found));
        co_await engine::NextFrame();
        callBack(std::move(found));
        co_return;
    }

    // Both arguments are moved away here, so nothing after this line may use the id or the
    // callback.
    auto package = AnswerFromPackage(std::move(cardId), std::move(callBack));
    co_await std::move(package);
}

engine::Task<> TextureCachePoolManager::RequestPackageThumbnail(std::string cardId,
                                                                ThumbnailCallback callBack) {
    engine::Task<bool> pool = AnsweredFromPool(cardId, callBack);
    if (co_await std::move(pool)) co_return;
    auto package = AnswerFromPackage(std::move(cardId), std::move(callBack));
    co_await std::move(package);
}

engine::Task<> TextureCachePoolManager::AnswerFromPackage(std::string cardId, ThumbnailCallback callBack) {
    // Passes a copy of the id, which is needed again below for the texture's name and the pool
    // key.
    auto package = LoadPackageThumbnail(cardId);
    PackageThumbnail thumbnail = co_await std::move(package);
    TexturePtr found = std::move(thumbnail.texture);
    if (thumbnail.packageFailed) {
        // The caller is still told, so a cell waiting for its picture can show its placeholder.
        co_await engine::NextFrame();
        callBack(nullptr);
        co_return;
    }
    if (found) {
        found->SetName(ThumbnailName(cardId));
        // Goes into the package pool, so it counts against abSize and cannot push out a made
        // thumbnail. If the add is refused, the caller still gets the texture.
        static_cast<void>(AddAbTextureToPool(cardId, found));
    }
    // Two frames, as the package release between them needs; the folder stand-in holds nothing open.
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    callBack(std::move(found));
}
