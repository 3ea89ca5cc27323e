/*
 * Puts a texture named by id on an image widget, and holds the static download helpers that serve
 * as its last resort. InitData tries the built-in images and the pool, then shows a placeholder
 * and tracks ReadyToRequest, which a frame later tracks RequestTextureData. That task compares the
 * local and server records, tries the cached file and otherwise starts GetCdnTexture, whose answer
 * returns through a callback. Their handles are kept in _taskList so that ClearTasks can stop
 * them. _requestDic and _bitmapUserList are static, so all helpers share them.
 */
#include "imaging/textures/TextureAssetHelper.h"

#include "imaging/textures/BackgroundWork.h"
#include "imaging/textures/CacheManager.h"
#include "imaging/textures/TextureAssetV0.h"
#include "imaging/textures/TextureCachePoolManager.h"
#include "imaging/textures/TextureUtils.h"

#include "data/GameDataManager.h"
#include "ui/UIRoot.h"

#include "core/CommonUtil.h"

#include "core/ExceptionReports.h"

#include "engine/core/Component.h"
#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/device/Reachability.h"
#include "engine/io/Io.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UiDraw.h"

#include <algorithm>
#include <filesystem>
#include <optional>

namespace {

// The host of the task running now: the downloaded file's load is started beside it, as its own
// task, so the caller's hook can stop that load.
engine::Component* CurrentHost() {
    // Null outside a running task, or when the task's host can no longer be reached;
    // LoadDownloaded then does its work inline.
    engine::detail::TaskState* running = engine::detail::RunningTask();
    return running ? running->host.Get() : nullptr;
}

// The result of the delete is dropped on purpose: this is cleanup, and a file that cannot be
// removed does not change the answer given to the caller.
void RemoveIfPresent(const std::string& path) {
    if (engine::io::IsFile(path)) static_cast<void>(engine::io::DeleteFile(path));
}

// Ends when the request has answered or was released by a newer one.
engine::WaitAwaiter UntilSettled(const engine::HttpHandle* request) {
    // The pointer is raw, so the caller has to keep the handle alive across the wait. Both uses in
    // GetCdnTexture hold a shared_ptr in their own frame for this.
    return engine::WaitUntil([request] { return !request->IsValid() || request->IsDone(); });
}

}  // namespace

// One side of exactly 8 is enough: 8x64 is turned away, 64x64 passes. The caller's own pointer is
// reset too, which is why the callers here ignore the return value and simply pass their texture
// on, null or not. A null texture goes through without a log entry.
std::shared_ptr<engine::Texture2D> TextureAssetHelper::ValidateTexture(
    std::shared_ptr<engine::Texture2D>& tex) {
    if (!tex || (tex->Width() != 8 && tex->Height() != 8)) return tex;
    constexpr std::string_view message = "red qustion mark occur!!!";
    engine::Log::Error("{}", message);
    ExceptionReports::Get().ReportException(message, LogSeverity::LogError, CustomLogType::Download);
    tex.reset();
    return nullptr;
}

// Decodes in the background and creates the texture only after resuming. Each path that runs to
// its end calls callBack once if it is set; a failed decode and a texture refused by
// ValidateTexture both arrive as null.
engine::Task<> TextureAssetHelper::LoadTextureFromLocalAsync(std::string localPath, std::string id,
                                                             Callback callBack) {
    auto decoding = imaging::DecodeFileInBackground(localPath);
    engine::Result<engine::Image> decoded = co_await std::move(decoding);
    if (!decoded) {
        engine::Log::Error("load texture from :{} failed. error message:{}", localPath,
                           decoded.GetError().Message());
        if (callBack) callBack(nullptr, id);
        co_return;
    }
    auto texture = engine::Texture2D::FromImage(std::move(*decoded));
    ValidateTexture(texture);
    if (callBack) callBack(std::move(texture), id);
}

// Starts the load as a separate task on the current host and waits for it, so that its handle can
// be given to newTask before the wait begins. Without a host the load is awaited directly and
// newTask is not called, as there is no handle to give.
engine::Task<> TextureAssetHelper::LoadDownloaded(std::string localPath, std::string id, Callback callBack,
                                                  TaskHook newTask) {
    auto load = LoadTextureFromLocalAsync(std::move(localPath), std::move(id), std::move(callBack));
    engine::Component* host = CurrentHost();
    if (!host) {
        co_await std::move(load);
        co_return;
    }
    const engine::TaskHandle task = host->StartTask(std::move(load));
    if (newTask) newTask(task);
    co_await task;
}

// Has two ways to an image: a file already at localPath is loaded, otherwise the download runs
// first and then the same load. Failures found before the load starts go through answerNothing,
// while later ones are answered by LoadTextureFromLocalAsync, so the two do not both call back. A
// task replaced by a newer request ends with no answer.
engine::Task<> TextureAssetHelper::GetCdnTexture(std::string url, std::string localPath, std::string id,
                                                 Callback callBack, TaskHook newTask) {
    // Capturing by reference works here because both parameters live in the coroutine frame, as
    // does the lambda itself.
    auto answerNothing = [&callBack, &id] {
        if (callBack) callBack(nullptr, id);
    };
    if (localPath.empty()) {
        engine::Log::Error("no local path for {}", url);
        answerNothing();
        co_return;
    }

    const bool present = engine::io::IsFile(localPath);
    if (present) {
        // A registered path whose file exists: that download has landed and is being read.
        if (auto registered = _requestDic.find(localPath); registered != _requestDic.end()) {
            // A copy of the shared_ptr, not a reference into the map: the entry may be erased or
            // replaced while this task waits, and the handle must outlive that.
            std::shared_ptr<engine::HttpHandle> request = registered->second;
            if (!request) {
                answerNothing();
                engine::Log::Error("request is null");
                co_return;
            }
            if (request->IsValid() && !request->IsDone()) {
                auto settled = UntilSettled(request.get());
                co_await settled;
            }
        }
        auto load = LoadDownloaded(localPath, id, callBack, newTask);
        co_await std::move(load);
        co_return;
    }

    if (engine::CurrentReachability() == engine::Reachability::None) {
        answerNothing();
        co_return;
    }
    engine::HttpClient* client = engine::FindService<engine::HttpClient>();
    if (!client) {
        engine::Log::Error("no HTTP client for {}", url);
        answerNothing();
        co_return;
    }

    const std::string partPath = PartPathOf(localPath);
    const std::filesystem::path folder = std::filesystem::path(localPath).parent_path();
    // A bare file name such as "a.png" has an empty parent path, so there is no folder to make.
    if (!folder.empty()) static_cast<void>(engine::io::CreateFolders(folder));
    engine::HttpRequest request;
    request.url = url;
    request.download = engine::DownloadHandler::File;
    request.filePath = partPath;
    auto handle = std::make_shared<engine::HttpHandle>(client->Send(std::move(request)));
    // Releasing the older request ends its UntilSettled wait; that task then sees an invalid
    // handle and returns. Because the entry is overwritten right after, the older Registration is
    // no longer current and its destructor leaves the new entry and the shared .part path alone.
    if (auto older = _requestDic.find(localPath); older != _requestDic.end() && older->second)
        older->second->Release();
    _requestDic[localPath] = handle;
    // However this task ends (answered, failed, replaced or stopped), its request goes with it.
    const Registration registration{localPath, handle};

    auto settled = UntilSettled(handle.get());
    co_await settled;
    // Replaced by a newer request for the same file: that one answers.
    if (!handle->IsValid() || !registration.IsCurrent()) co_return;

    const engine::HttpResponse& response = handle->Response();
    std::string failure;
    if (!response.IsSuccess()) {
        failure = response.error;
    } else if (auto moved = engine::io::MoveFile(partPath, localPath); !moved) {
        failure = moved.GetError().Message();
    }
    if (!failure.empty()) {
        engine::Log::Error("{}---- URL: {}", failure, url);
        RemoveIfPresent(partPath);
        answerNothing();
        co_return;
    }

    auto load = LoadDownloaded(localPath, id, callBack, newTask);
    co_await std::move(load);
}

// Compares the handle and not just the path, since a newer download of the same file is registered
// under the same key.
bool TextureAssetHelper::Registration::IsCurrent() const {
    auto entry = _requestDic.find(path);
    return entry != _requestDic.end() && entry->second == request;
}

// The map entry and the .part path are shared by path with a possible newer request, so they are
// touched only while this one is current. Its own request is released in either case. After a
// successful download the .part file has already been moved away, and the removal finds nothing.
TextureAssetHelper::Registration::~Registration() {
    if (IsCurrent()) {
        _requestDic.erase(path);
        // Stopped after the body landed but before it was moved into place.
        RemoveIfPresent(PartPathOf(path));
    }
    request->Release();
}

// Writes no file and makes no entry in _requestDic, so calls for the same url neither wait for nor
// replace each other here. A fetch or decode error is collected in failure, and the paths meet
// again at the single callback, which gets a null texture after an error.
engine::Task<> TextureAssetHelper::GetCdnOnLineTexture(std::string url, std::string id, Callback callBack) {
    engine::HttpClient* client = engine::FindService<engine::HttpClient>();
    std::string failure;
    engine::io::Bytes body;
    if (!client) {
        failure = "no HTTP client";
    } else {
        engine::HttpRequest request;
        request.url = url;
        auto fetching = client->Fetch(std::move(request));
        engine::HttpResponse response = co_await std::move(fetching);
        if (response.IsSuccess())
            body = std::move(response.body);
        else
            failure = response.error;
    }
    std::shared_ptr<engine::Texture2D> texture;
    if (failure.empty()) {
        auto decoding = imaging::DecodeBytesInBackground(std::move(body));
        engine::Result<engine::Image> decoded = co_await std::move(decoding);
        if (decoded)
            texture = engine::Texture2D::FromImage(std::move(*decoded));
        else
            failure = "cannot decode image: " + decoded.GetError().Message();
    }
    if (!failure.empty()) engine::Log::Error("load texture from :{} failed. error message:{}", url, failure);
    ValidateTexture(texture);
    if (callBack) callBack(std::move(texture), id);
}

// ---- The component ---------------------------------------------------------------------------

namespace {

// The texture of a built-in "Textures/Activity_new/<id>", asked without logging a miss: most ids
// are not built in.
engine::SpriteRef BuiltInSprite(const std::string& id) {
    // For the id "summer" this asks for "Textures/Activity_new/summer".
    const std::string resource = std::string(TextureAssetHelper::path) + id;
    if (!engine::Resources::Exists(resource, engine::ResourceKind::Image)) return nullptr;
    return engine::LoadUiSprite(resource);
}

// A record as the helper uses it; a refused record is logged as the data error it is.
std::optional<TextureAssetV0> ReadRecord(const nlohmann::json* row) {
    // A missing row is normal and stays silent, while a row that FromJson refuses is logged.
    // Callers see nullopt for both and treat a bad record like an absent one.
    if (!row) return std::nullopt;
    auto record = TextureAssetV0::FromJson(*row);
    if (!record) {
        engine::Log::Error("[TextureAssetHelper] bad texture record: {}", record.GetError().Message());
        return std::nullopt;
    }
    return *record;
}

// TextureAssetV0::LocalPath stays empty when no path could be built, so an empty path is skipped
// here.
void DeleteIfPresent(const std::string& localPath) {
    if (!localPath.empty()) RemoveIfPresent(localPath);
}

}  // namespace

void TextureAssetHelper::Awake() {
    TextureCachePoolManager::taPoolClearEvent.Subscribe(this, &TextureAssetHelper::OnTaPoolClear);
}

void TextureAssetHelper::OnDestroy() {
    TextureCachePoolManager::taPoolClearEvent.Unsubscribe(this, &TextureAssetHelper::OnTaPoolClear);
    // The tasks run on the UI root and call back into this component: they end with it.
    ClearTasks();
}

// The UI root is preferred as host, and this component stands in only when no root exists. A task
// on the root is not tied to this component's own life, so the handle kept here is what lets
// OnDestroy end it. Handles of finished tasks stay in the list until ClearTasks.
void TextureAssetHelper::Track(engine::Task<> task) {
    UIRoot* root = UIRoot::Existing();
    engine::Component& host = root ? static_cast<engine::Component&>(*root) : *this;
    _taskList.push_back(host.StartTask(std::move(task)));
}

void TextureAssetHelper::ClearTasks() {
    for (engine::TaskHandle& task : _taskList) task.Stop();
    _taskList.clear();
}

// The flags are read only while bitmap is empty: once loaded, the same sprite is returned until
// AfterFetchedTexture resets it. isRound matters only when the default icon is wanted, because the
// transparent sprite has no round variant.
const engine::SpriteRef& TextureAssetHelper::Placeholder(bool isShowDefaultIcon) {
    if (!bitmap) {
        const std::string_view resource =
            !isShowDefaultIcon ? kTransparentPath : (isRound ? kRoundPlaceholderPath : kPlaceholderPath);
        bitmap = engine::LoadUiSprite(resource);
    }
    return bitmap;
}

// Expects Placeholder to have filled bitmap already. A UiImage takes the sprite itself, a RawImage
// only the sprite's texture, or nothing when the sprite did not load.
void TextureAssetHelper::ShowPlaceholder(engine::Graphic& widget) {
    if (auto* image = dynamic_cast<engine::UiImage*>(&widget))
        image->SetSprite(bitmap);
    else if (auto* view = dynamic_cast<engine::RawImage*>(&widget))
        view->SetTexture(bitmap ? std::optional<engine::UiTexture>(bitmap->texture) : std::nullopt);
    const int instance = widget.GetObject()->InstanceId();
    // Keeps each widget once in the list, so showing the placeholder twice still needs only one
    // removal.
    if (std::find(_bitmapUserList.begin(), _bitmapUserList.end(), instance) == _bitmapUserList.end())
        _bitmapUserList.push_back(instance);
    CommonUtil::SetActive(widget.GetObject(), true);
}

// Goes from the cheapest source to the dearest and returns at the first hit. Built-in and pooled
// textures are set within this call; otherwise the placeholder goes up and the rest happens in
// tracked tasks. With a null img nothing is requested.
void TextureAssetHelper::InitData(const std::string& textureId, engine::UiImage* img,
                                  bool isAutoSetNativeSize, std::function<void()> callback,
                                  bool isShowDefaultIcon) {
    _isAutoSetNativeSize = isAutoSetNativeSize;
    if (engine::SpriteRef builtIn = BuiltInSprite(textureId)) {
        // Has to come before SetTextureToImage, which builds the sprite name from id.
        id = textureId;
        SetTextureToImage(engine::TextureOf(builtIn->texture), img, true);
        return;
    }
    _img = engine::Handle<engine::UiImage>(img);
    id = textureId;
    _handleCallback = std::move(callback);
    // Stops the loads of an earlier id before the pool is asked; otherwise one of them could
    // finish later and put its texture over the new one.
    ClearTasks();
    if (TexturePtr pooled = TextureCachePoolManager::GetInsatnce().GetTextureAssetFromPool(textureId)) {
        SetTextureToImage(pooled, img, false);
        return;
    }
    if (!img) return;
    (void)Placeholder(isShowDefaultIcon);
    ShowPlaceholder(*img);
    Track(ReadyToRequest(textureId, engine::Handle<engine::Graphic>(img), false));
}

// Follows the same order as the UiImage overload. It leaves _img as it is, since OnTaPoolClear
// works on a UiImage's sprite only.
void TextureAssetHelper::InitData(const std::string& textureId, engine::RawImage* img,
                                  bool isAutoSetNativeSize, std::function<void()> callback,
                                  bool isShowDefaultIcon) {
    _isAutoSetNativeSize = isAutoSetNativeSize;
    if (engine::SpriteRef builtIn = BuiltInSprite(textureId)) {
        id = textureId;
        if (img) img->SetTexture(builtIn->texture);
        return;
    }
    id = textureId;
    _handleCallback = std::move(callback);
    ClearTasks();
    if (TexturePtr pooled = TextureCachePoolManager::GetInsatnce().GetTextureAssetFromPool(textureId)) {
        SetTextureToTextureView(pooled, img, false);
        return;
    }
    if (!img) return;
    (void)Placeholder(isShowDefaultIcon);
    ShowPlaceholder(*img);
    Track(ReadyToRequest(textureId, engine::Handle<engine::Graphic>(img), true));
}

// Waits one frame before any record, file or network is touched. Another InitData within that
// frame stops this task through ClearTasks, so a quickly changing id does not start a request for
// each value.
engine::Task<> TextureAssetHelper::ReadyToRequest(std::string textureId,
                                                  engine::Handle<engine::Graphic> widget,
                                                  bool isTextureView) {
    if (!widget) co_return;
    auto oneFrame = engine::NextFrame();
    co_await oneFrame;
    Track(RequestTextureData(std::move(textureId), widget, isTextureView));
}

// Runs the slow part of the lookup: the pool again, the records, the cached file and at last a
// download. The target is held by handle and may be destroyed during a wait, so image() and view()
// look it up anew at each use.
engine::Task<> TextureAssetHelper::RequestTextureData(std::string textureId,
                                                      engine::Handle<engine::Graphic> target,
                                                      bool isTextureView) {
    auto image = [&target] { return dynamic_cast<engine::UiImage*>(target.Get()); };
    auto view = [&target] { return dynamic_cast<engine::RawImage*>(target.Get()); };
    const bool present = isTextureView ? view() != nullptr : image() != nullptr;
    if (textureId.empty() || !present) {
        engine::Log::Error("[TextureAssetHelper] RequestTextureData: no id or no target for \"{}\"",
                           textureId);
        co_return;
    }
    TextureCachePoolManager& pool = TextureCachePoolManager::GetInsatnce();
    // Asked a second time because another helper may have pooled the same texture during the frame
    // ReadyToRequest waited.
    if (TexturePtr pooled = pool.GetTextureAssetFromPool(textureId)) {
        ApplyTexToImage(isTextureView, pooled, image(), view());
        co_return;
    }

    GameDataManager& data = GameDataManager::Instance();
    const std::optional<TextureAssetV0> server = ReadRecord(data.GetTextureServerAssetV0(textureId));
    if (!server) {
        engine::Log::Error("[TextureAssetHelper] RequestTextureData not find textureId:{}", textureId);
        if (EventHandleFailedFromTextureAsset.Count() > 0)
            EventHandleFailedFromTextureAsset.Raise(textureId, isTextureView ? view() : nullptr,
                                                    _isAutoSetNativeSize);
        co_return;
    }
    const std::optional<TextureAssetV0> local = ReadRecord(data.GetTextureAssetV0(textureId));
    TextureAssetV0 chosen = *server;
    bool isNew = true;
    // With local version 3 and server version 5 the old file is deleted and the server record
    // chosen. With 5 and 5 the local record and its file are used and isNew becomes false. With no
    // local record, a file already lying at the server record's path has no known version, so it
    // is deleted rather than read.
    if (local && local->Version() < server->Version()) {
        DeleteIfPresent(local->LocalPath());
    } else if (local) {
        chosen = *local;
        isNew = false;
    } else {
        DeleteIfPresent(server->LocalPath());
    }

    // Shared with the load, which runs as its own task and may outlive this frame's locals.
    auto loaded = std::make_shared<TexturePtr>();
    auto load = TextureUtils::LoadTextureAsyncFromLocal(
        chosen.LocalPath(),
        [loaded](std::shared_ptr<engine::Texture2D> texture) { *loaded = std::move(texture); });
    Track(std::move(load));
    // Track appends at the end, so back() is the load just started. The handle is copied because
    // the list may change or be cleared during the wait.
    const engine::TaskHandle loading = _taskList.back();
    co_await loading;
    // An empty result, for instance because the file was just deleted above, is no error here: it
    // leads on to the download.
    if (*loaded) {
        ApplyTexToImage(isTextureView, *loaded, image(), view());
        (void)pool.AddTextureAssetToPool(textureId, *loaded);
        co_return;
    }

    const engine::Handle<TextureAssetHelper> self(this);
    nlohmann::json serverRow = server->ToJson();
    // Everything is captured by value, because the download runs as its own task and answers after
    // this coroutine's frame has gone. The component and the widget are held as handles, so either
    // may be destroyed in the meantime.
    auto answered = [self, target, isTextureView, textureId, isNew, serverRow](
                        std::shared_ptr<engine::Texture2D> texture, const std::string& answerId) {
        if (!self || answerId != textureId) return;
        TextureAssetHelper& helper = *self.Get();
        helper.ApplyTexToImage(isTextureView, texture, dynamic_cast<engine::UiImage*>(target.Get()),
                               dynamic_cast<engine::RawImage*>(target.Get()));
        if (isNew) GameDataManager::Instance().UpdateTextureAsset(serverRow);
        if (texture) (void)TextureCachePoolManager::GetInsatnce().AddTextureAssetToPool(answerId, texture);
    };
    // LoadDownloaded starts the file load as a further task; adding its handle here lets
    // ClearTasks stop that one as well as the download.
    auto hook = [self](engine::TaskHandle task) {
        if (self) self.Get()->_taskList.push_back(std::move(task));
    };
    Track(GetCdnTexture(chosen.ServerPath(), chosen.LocalPath(), textureId, std::move(answered),
                        std::move(hook)));
}

// Sends the texture to the setter for the widget type. A null texture changes nothing: the
// placeholder stays up and the InitData callback is not called.
void TextureAssetHelper::ApplyTexToImage(bool isTextureView,
                                         const std::shared_ptr<engine::Texture2D>& texture,
                                         engine::UiImage* image, engine::RawImage* view) {
    if (!texture) {
        engine::Log::Info("ApplyTexToImage");
        return;
    }
    if (texture->Width() == 8 || texture->Height() == 8) engine::Log::Error("red qustion mark occur!!!");
    if (isTextureView) {
        if (!view)
            engine::Log::Error("targetTextureView is NULL!!!");
        else
            SetTextureToTextureView(texture, view, false);
    } else if (!image) {
        engine::Log::Error("targetImage is NULL!!!");
    } else {
        SetTextureToImage(texture, image, false);
    }
}

void TextureAssetHelper::SetTextureToImage(const std::shared_ptr<engine::Texture2D>& texture,
                                           engine::UiImage* img, bool isLoadFromLocal) {
    if (!img) return;
    // The name marks which id a sprite was made for: "summer" becomes "summer_tahUnique". A widget
    // already showing a sprite of that name keeps it, which avoids building the same sprite again.
    const std::string spriteName = id + std::string(_tahFlag);
    const engine::SpriteRef& current = img->GetSprite();
    if (!current || current->name != spriteName)
        img->SetSprite(CacheManager::Texture2DToSprite(texture, spriteName));
    if (_isAutoSetNativeSize) img->SetNativeSize();
    // InitData passes true for a built-in texture, which leaves out the placeholder bookkeeping
    // and the callback.
    if (isLoadFromLocal) return;
    AfterFetchedTexture(*img);
}

void TextureAssetHelper::SetTextureToTextureView(const std::shared_ptr<engine::Texture2D>& texture,
                                                 engine::RawImage* img, bool isLoadFromLocal) {
    if (!img) return;
    // MakeUiTexture is called only with a texture; a null one clears the widget instead.
    img->SetTexture(texture ? std::optional<engine::UiTexture>(engine::MakeUiTexture(texture))
                            : std::nullopt);
    if (_isAutoSetNativeSize) img->SetNativeSize();
    if (isLoadFromLocal) return;
    AfterFetchedTexture(*img);
}

void TextureAssetHelper::AfterFetchedTexture(engine::Graphic& widget) {
    // Does nothing for a widget that is not listed, as when a pooled texture is set without a
    // placeholder. It must come before the empty check, or the last widget would still count as a
    // user and bitmap would be kept.
    std::erase(_bitmapUserList, widget.GetObject()->InstanceId());
    // No widget shows a placeholder any more.
    if (_bitmapUserList.empty()) bitmap.reset();
    // Called last, so the callback finds the texture set and the placeholder list up to date.
    if (_handleCallback) _handleCallback();
}

void TextureAssetHelper::OnTaPoolClear() {
    // Empty when the widget has been destroyed or InitData never stored a UiImage; there is no
    // sprite to drop then.
    engine::UiImage* img = _img.Get();
    if (!img) return;
    // The sprite goes with the cleared pool's texture, whichever sprite it was.
    img->SetSprite(nullptr);
}
