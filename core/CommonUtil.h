#pragma once
// The general-purpose helpers every subsystem calls: showing objects, the list and text formats of
// the saved state and the catalogue, item-kind names, colours, random orderings, deep component
// search, on-screen tests, the painting camera lock, device-model tests and remote images.

#include "core/DateTimeUtils.h"
#include "core/ItemType.h"

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Result.h"
#include "engine/core/Task.h"
#include "engine/image/Image.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

enum class DeviceModel { Other = 0, iPhoneX = 1, iPhoneXS = 2, iPhoneXSMax = 3, iPhoneXR = 4 };

// Picture id to count, in the order of the text.
using RecommendPicCounts = std::vector<std::pair<std::string, int>>;

// A downloaded texture and the sprite made over the whole of it, pivot at the lower-left corner.
struct NetTexture {
    std::string name;
    std::shared_ptr<const engine::Image> image;
};
struct NetSprite {
    std::string name;
    NetTexture texture;
    engine::Rect rect;
    engine::Vector2 pivot;
};

// The answer to a texture request.
struct NetTextureReply {
    bool isNetworkError = false;
    bool isHttpError = false;
    std::string error;
    std::shared_ptr<engine::Image> texture;
};

enum class ImageFileKind { Png, Jpg };

class CommonUtil {
public:
    // --- Objects and screen ---

    // Sets the object's own flag only when its shown-in-hierarchy state differs from visible.
    static void SetActive(engine::Object* object, bool visible);

    // Depth-first pre-order below transform (the start object is not searched): for each child, its
    // first T, then the same for the child's subtree. Inactive children are searched too.
    template <typename T>
    [[nodiscard]] static std::vector<T*> GetComponentsInChildrenDeep(const engine::Transform& transform) {
        std::vector<T*> found;
        CollectDeep<T>(transform, found);
        return found;
    }

    // What the on-screen test needs of the UI toolkit and the cameras.
    class ScreenSpace {
    public:
        virtual ~ScreenSpace() = default;
        [[nodiscard]] virtual engine::Vector2 ScreenSizePixels() const = 0;
        // The UI rect size of the object; nullopt when it has none.
        [[nodiscard]] virtual std::optional<engine::Vector2> UiSize(const engine::Object& object) const = 0;
        // Through the camera on the active object named cameraObject; nullopt when there is none.
        [[nodiscard]] virtual std::optional<engine::Vector3> WorldToViewportPoint(
            std::string_view cameraObject, engine::Vector3 world) const = 0;
    };
    // Borrowed; null (the default) makes every on-screen test false.
    static void SetScreenSpace(const ScreenSpace* screen);

    // All four corners of the UI object strictly inside the "UICamera" view; false for no object.
    [[nodiscard]] static bool CheckInScreen(const engine::Object* object);
    [[nodiscard]] static bool CheckPointInScreen(engine::Vector3 point);

    // The painting camera's zoom and drag switches.
    // FIXME: stand in for the painting engine's static flags until it exists; it should read these.
    static inline bool cameraZoomIsRunning = true;
    static inline bool cameraCanDrag = true;
    static void LockCamere();
    static void UnlockCamera();

    // --- Lists and texts ---

    // Split at ","; empty items stay; an empty text gives an empty list.
    [[nodiscard]] static std::vector<std::string> StringToList(std::string_view text);
    // Joined with ","; an empty list gives no text at all.
    [[nodiscard]] static std::optional<std::string> ListToString(const std::vector<std::string>& list);
    [[nodiscard]] static std::vector<std::string> ListIntToString(const std::vector<int>& list);
    // Outside text: a malformed number is an error for the caller, never a crash.
    [[nodiscard]] static engine::Result<std::vector<int>> ListStringToInt(
        const std::vector<std::string>& list);
    [[nodiscard]] static engine::Result<std::vector<int>> GetListFromString(std::string_view text);
    // Pairs "id,count" joined by "|"; other pieces are skipped; a repeated id or a bad count is an error.
    [[nodiscard]] static engine::Result<RecommendPicCounts> GetRecomendPics(std::string_view text);
    // From a picture's inGameVar ("count|f1,f2,..."): count, and the progress fractions in order.
    [[nodiscard]] static engine::Result<std::vector<float>> GetCanRewardProgressList(
        std::string_view inGameVar, int& count);
    template <typename Card>
    requires requires(const Card& card) { std::string_view(card.inGameVar); }
    [[nodiscard]] static engine::Result<std::vector<float>> GetCanRewardProgressList(const Card& picture,
                                                                                     int& count) {
        return GetCanRewardProgressList(std::string_view(picture.inGameVar), count);
    }
    template <typename T>
    static void RemoveFromList(std::vector<T>& list, const T& item) {
        auto found = std::find(list.begin(), list.end(), item);
        if (found != list.end()) list.erase(found);
    }
    // A 32-bit integer with optional surrounding white space and sign; no text at all counts (as 0).
    [[nodiscard]] static bool IsNumberic(std::optional<std::string_view> text);
    // "Card" 1, "Tips" 3, "Bomb" 4, "Token" 5, else -1.
    [[nodiscard]] static int getPropertyrType(std::string_view name);
    // The same names as an ItemType; any other text is Card.
    [[nodiscard]] static ItemType GetPropertyrType(std::string_view name);
    // "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a colour name; white (with a warning) otherwise.
    [[nodiscard]] static engine::Color GetColor(std::string_view text);

    // --- Random orderings ---

    // A uniform shuffle in place, drawing from the shared generator.
    template <typename T>
    static void RandomOrder(std::vector<T>& array) {
        for (std::size_t i = array.size(); i > 1; --i)
            std::swap(array[i - 1], array[static_cast<std::size_t>(RandomRange(0, static_cast<int>(i)))]);
    }
    // The shared generator: uniform in [minInclusive, maxExclusive); minInclusive for an empty range.
    [[nodiscard]] static int RandomRange(int minInclusive, int maxExclusive);
    static void SetRandomSeed(std::uint32_t seed);

    // --- Device, clock and network ---

    [[nodiscard]] static DateTime GetLocalDateTime();
    [[nodiscard]] static DeviceModel GetDeviceModel();
    [[nodiscard]] static bool DeviceModelLikeIPhoneX();
    [[nodiscard]] static bool IsIphone11();
    [[nodiscard]] static bool IsiPad() { return false; }
    [[nodiscard]] static bool IsNetReachable();

    // --- Remote image ---

    // What the remote image download needs of the HTTP client, the image codecs and the file helper.
    class NetImageServices {
    public:
        virtual ~NetImageServices() = default;
        // Sends a texture request and ends with its answer; the request is released by then.
        virtual engine::Task<NetTextureReply> RequestTexture(std::string url) = 0;
        [[nodiscard]] virtual engine::Result<std::vector<std::uint8_t>> Encode(const engine::Image& image,
                                                                               ImageFileKind kind) = 0;
        // A failed write is handled inside (the no-space page); the caller carries on.
        virtual void SaveBytesDataToLocal(const std::filesystem::path& path,
                                          std::span<const std::uint8_t> bytes) = 0;
        [[nodiscard]] virtual std::filesystem::path PersistentDataPath() const = 0;
    };
    // Borrowed; null goes back to the built-in stand-in, whose requests all fail.
    static void SetNetImageServices(NetImageServices* services);

    // Downloads url, stores it under localPath (default: persistent folder / name + ".png"), and hands
    // the texture to call, the sprite to img and to action. Host it with StartTask.
    static engine::Task<> GetSpriteFromNet(std::string url, std::string name,
                                           std::function<void(const NetSprite&)> img,
                                           std::function<void(const NetSprite&)> action,
                                           std::string localPath,
                                           std::function<void(const NetTexture&)> call);

    // True when path lies inside folder once both are resolved ("..", links).
    [[nodiscard]] static bool IsInsideFolder(const std::filesystem::path& folder,
                                             const std::filesystem::path& path);

private:
    template <typename T>
    static void CollectDeep(const engine::Transform& transform, std::vector<T*>& found) {
        for (const engine::Transform* child : transform.Children()) {
            if (T* component = child->GetObject().GetComponent<T>()) found.push_back(component);
            CollectDeep<T>(*child, found);
        }
    }
};
