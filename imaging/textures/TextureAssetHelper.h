#pragma once
// The component that fills an image widget with a remote UI texture named by id: a texture built
// into the app ("Textures/Activity_new/<id>"), else the texture-asset pool, else the file cached
// on the device once its record's version is checked against the server's, else a download; a
// placeholder shows meanwhile. Its tasks run on the UI root and stop when it is destroyed.
//
// Below it, the static helpers for images from the resource server: a download into a local file with one
// download in flight per file (a newer request for the same file cancels and replaces the older one, which
// then ends without calling back), followed by a load of that file; a download straight into memory; and the
// check that turns away the placeholder of undecodable data.
//
// A download streams into "<path>.part" and is moved onto the path only when the whole body came
// with a good status, so an HTTP error or a short body never leaves a file that later reads as
// cached. A file already present is used as it is, online or not: reachability is asked only when
// a download is needed. Every callback given is called at most once and always gets the caller's id.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Task.h"
#include "engine/gfx/Gfx.h"
#include "engine/net/HttpClient.h"
#include "engine/ui/Ui.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TextureAssetHelper : public engine::Component {
public:
    // The suffix of the sprites made here, and the folder of the built-in textures.
    static constexpr std::string_view _tahFlag = "_tahUnique";
    static constexpr std::string_view path = "Textures/Activity_new/";
    static constexpr std::string_view kPlaceholderPath = "UI/Pictures/bitmap";
    static constexpr std::string_view kRoundPlaceholderPath = "UI/Pictures/bitmap_round";
    static constexpr std::string_view kTransparentPath = "UI/Pictures/transparent_icon";

    // Instance ids of the widgets showing a placeholder now.
    static inline std::vector<int> _bitmapUserList;

    std::string id;
    engine::SpriteRef bitmap;
    bool _isAutoSetNativeSize = true;
    std::function<void()> _handleCallback;
    bool isRound = false;
    engine::Handle<engine::UiImage> _img;
    std::vector<engine::TaskHandle> _taskList;
    // (texture id, the raw-image target or null, auto native size): no server record for the id.
    engine::Event<std::string, engine::RawImage*, bool> EventHandleFailedFromTextureAsset;

    void InitData(const std::string& textureId, engine::UiImage* img, bool isAutoSetNativeSize = true,
                  std::function<void()> callback = {}, bool isShowDefaultIcon = true);
    void InitData(const std::string& textureId, engine::RawImage* img, bool isAutoSetNativeSize = true,
                  std::function<void()> callback = {}, bool isShowDefaultIcon = true);
    void ClearTasks();
    // The texture-asset pool was cleared: the image widget drops its sprite.
    void OnTaPoolClear();

    using Callback = std::function<void(std::shared_ptr<engine::Texture2D>, const std::string& id)>;
    // Given the task that loads the downloaded file, so the caller can stop it.
    using TaskHook = std::function<void(engine::TaskHandle)>;

    // Local file path -> the request downloading into it now.
    static inline std::unordered_map<std::string, std::shared_ptr<engine::HttpHandle>> _requestDic;

    // Multi-frame: loads localPath and calls callBack (texture or nothing, id); a missing file is
    // an error answer.
    [[nodiscard]] static engine::Task<> LoadTextureFromLocalAsync(std::string localPath, std::string id,
                                                                  Callback callBack);
    // Multi-frame: brings url into localPath unless it is there, then loads it.
    [[nodiscard]] static engine::Task<> GetCdnTexture(std::string url, std::string localPath, std::string id,
                                                      Callback callBack, TaskHook newTask = {});
    // Multi-frame: url into memory only, decoded on a worker.
    [[nodiscard]] static engine::Task<> GetCdnOnLineTexture(std::string url, std::string id,
                                                            Callback callBack);
    // A texture exactly 8 pixels wide or high is the placeholder of undecodable data: logged,
    // reported as a download error, and both tex and the answer become nothing.
    static std::shared_ptr<engine::Texture2D> ValidateTexture(std::shared_ptr<engine::Texture2D>& tex);

    // "<path>.part": where a download lands before it replaces the file.
    [[nodiscard]] static std::string PartPathOf(const std::string& localPath) { return localPath + ".part"; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    [[nodiscard]] engine::Task<> ReadyToRequest(std::string textureId, engine::Handle<engine::Graphic> widget,
                                                bool isTextureView);
    [[nodiscard]] engine::Task<> RequestTextureData(std::string textureId,
                                                    engine::Handle<engine::Graphic> target,
                                                    bool isTextureView);
    void ApplyTexToImage(bool isTextureView, const std::shared_ptr<engine::Texture2D>& texture,
                         engine::UiImage* image, engine::RawImage* view);
    void SetTextureToImage(const std::shared_ptr<engine::Texture2D>& texture, engine::UiImage* img,
                           bool isLoadFromLocal);
    void SetTextureToTextureView(const std::shared_ptr<engine::Texture2D>& texture, engine::RawImage* img,
                                 bool isLoadFromLocal);
    void AfterFetchedTexture(engine::Graphic& widget);
    [[nodiscard]] const engine::SpriteRef& Placeholder(bool isShowDefaultIcon);
    void ShowPlaceholder(engine::Graphic& widget);
    void Track(engine::Task<> task);

    // A download's entry in _requestDic, dropped (and its request released) with the task's frame.
    struct Registration {
        std::string path;
        std::shared_ptr<engine::HttpHandle> request;
        Registration(std::string localPath, std::shared_ptr<engine::HttpHandle> handle)
            : path(std::move(localPath)), request(std::move(handle)) {}
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;
        ~Registration();
        [[nodiscard]] bool IsCurrent() const;
    };

    static engine::Task<> LoadDownloaded(std::string localPath, std::string id, Callback callBack,
                                         TaskHook newTask);

    static inline const bool s_resetRegistered =
        engine::RegisterProcessReset(engine::ResetStage::Objects, [] {
            _requestDic.clear();
            _bitmapUserList.clear();
        });
};
