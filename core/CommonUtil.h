#pragma once
// The general-purpose helpers every subsystem calls: showing objects, the list and text formats of
// the saved state and the catalogue, item-kind names, colours, random orderings, deep component
// search, on-screen tests, the painting camera lock, device-model tests and remote images.

#include "core/CardVO.h"
#include "core/ConfigRecords.h"
#include "core/DateTimeUtils.h"
#include "core/ItemType.h"

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Result.h"
#include "engine/core/Task.h"
#include "engine/image/Image.h"
#include "engine/io/Io.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <exception>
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

    // What the on-screen test needs of the UI toolkit and the cameras, found through the service
    // owner; without one every on-screen test is false.
    // answered by ui/: CommonUtil::ScreenSpace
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

    // All four corners of the UI object strictly inside the "UICamera" view; false for no object.
    [[nodiscard]] static bool CheckInScreen(const engine::Object* object);
    [[nodiscard]] static bool CheckPointInScreen(engine::Vector3 point);

    // The painting camera's zoom and drag switches, through the CameraLock service (paint's module).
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

    // What the remote image download needs of the HTTP client, the image codecs and the file helper,
    // found through the service owner; without one a built-in stand-in fails every request.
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

    // --- Dates, server time and play-time limits ---
    // Catalogue date texts ("MM-dd-yy", "MM-dd-yy:HH") carry no zone and are read as device-local;
    // eligibility compares instants against the player clock (Player::GetTimeStamp).

    // Requests the server time from the production game server and sets the player clock. Every
    // failure leaves the clock on device time. Host it with StartTask; started once at start-up.
    static engine::Task<> GetServerTime();
    // Applies a time answer's body to the player clock; false (nothing changed) when it is empty or
    // does not parse.
    static bool ApplyServerTime(std::string_view body);
    // The device's UTC time in whole seconds (halves to even), as decimal text.
    [[nodiscard]] static std::string GetTimeStamp();

    // The general date-time parser: "yyyy-M-d" or "yyyy/M/d" (or "M/d/yyyy"), optionally followed
    // by " " or "T" and "H:mm[:ss[.fff]]", optionally followed by a zone ("Z", "+08:00", "+0800",
    // "+08", " GMT", " UTC"). A zoned text gives a UTC value; one without a zone a device-local one.
    [[nodiscard]] static engine::Result<DateTime> ParseDateTimeText(std::string_view text);
    // "MM-dd-yy:HH" (device-local) of a general date-time text; "" when it does not parse, the first
    // such failure of a run also reported ("DateFormat").
    [[nodiscard]] static std::string DateFormat(std::string_view date);
    // Exactly "MM-dd-yy", or "MM-dd-yy:HH" when the text holds a ":"; the minimum date otherwise.
    [[nodiscard]] static DateTime StringToDateTime(std::string_view date);
    [[nodiscard]] static engine::Result<DateTime> StringToDateTimeSecond(std::string_view dateTime);
    // 0001-01-01 00:00, earlier than every date the game reads.
    [[nodiscard]] static DateTime MinDate();

    [[nodiscard]] static bool CheckInDate(std::string_view startDT, std::string_view endDT);
    [[nodiscard]] static bool CheckAfterDateCards(std::string_view releaseDT, double day);
    [[nodiscard]] static bool CheckAfterDateCards(std::string_view releaseDT);
    [[nodiscard]] static bool CheckAfterDate(std::string_view releaseDT);

    static void SaveFirstLoginTime();
    [[nodiscard]] static int GetCurrentHalfDays();
    [[nodiscard]] static int GetCurrentDays();

    static void CheckPreventionData();
    static void ClearPreventionData();

    // Set by the first DateFormat failure of a run.
    static inline bool isDecodeError = false;

    // --- Local notifications ---
    // The daily reminder (id 1) and the reminder to finish the last painted picture (id 2),
    // scheduled through the maker SDK with the entries of the notification table.

    static constexpr int kDailyNotificationId = 1;
    static constexpr int kUnPaintNotificationId = 2;
    static constexpr std::int64_t kDailyIntervalMilliseconds = 86400000;

    // Cancels and schedules the daily reminder again, at a new random evening minute.
    static void InitLocalPush();
    // Copies the last painted picture's coloured thumbnail for the SDK and schedules reminder 2.
    static void ShowUnPaintCompletePush();
    // Whether another reminder 2 may be scheduled today; starts a new day's count.
    [[nodiscard]] static bool isCanUnPaintedCompletePush();
    // A random entry of type "1" (logged when there is none) or "2"; every entry can be drawn.
    [[nodiscard]] static std::optional<PushInfoVo> GetPushInfo();
    [[nodiscard]] static std::optional<PushInfoVo> GetUnPaintCompletePushInfo();
    // "yyyy-MM-dd/HH:mm:ss" device-local: 19:00:00 to 20:59:59 on the first evening still ahead.
    [[nodiscard]] static std::string RandomTime();
    [[nodiscard]] static std::string GetUnPaintCompleteTime();
    static void ShowPushPrivilege() {}
    // The time text of a local wall time.
    [[nodiscard]] static std::string NotificationTimeText(const engine::LocalDateTime& local);

    // --- Catalogue and configuration queries (over CatalogueSource) ---
    // A value that does not read as a number is skipped or answered as "none" with a log line
    // rather than failing the caller: the table comes from outside.

    // ---- Global configuration ----
    // The value of the first entry whose id reads as `id`; 0 when there is none or its value does
    // not read as an integer.
    [[nodiscard]] static int GetGlobalConfigById(int id);
    // The completed-history count against entry 2.
    [[nodiscard]] static bool CheckCanFeatureThmInMM(int completedHistoryCount);
    static void InitIsRewardAchievementAds();
    static void InitIsOpenBomb();
    // The completion count at which the rating prompt is due now, if one is: entry "27" (kept in
    // ConstantUtils::showGradeRule), the completed count and the prompt index of the saved state.
    // Opening the rating page is the caller's (ui).
    [[nodiscard]] static std::optional<int> DueAppReviewCount();
    // Starts the store's rating flow through the maker SDK.
    static void RateOnGP();

    // ---- Catalogue ----
    [[nodiscard]] static CardPtr GetCardVoById(std::string_view id);
    [[nodiscard]] static std::vector<std::string> IdToCategory(const std::vector<std::string>& ids);
    [[nodiscard]] static std::optional<std::string> GetTypeByCategoryID(std::string_view id);
    // Sets an empty purchaseCount to "1" first.
    [[nodiscard]] static bool CheckCardPlayVideoTimeEnough(const CardPtr& picture);
    [[nodiscard]] static std::optional<nlohmann::json> GetThemeGeneralCellViewDataByCardVO(
        const CardPtr& picture);

    // ---- Versions of the server data kinds (each setter saves the list, unless a batch of
    // changes asks to save once at its end) ----
    static void SetResNewVersion(std::string_view name, std::string_view version, bool save = true);
    static void SetResCurVersion(std::string_view name, std::string_view version);
    static void SetResNewVersionToCurVersion(std::string_view name, bool save = true);
    [[nodiscard]] static bool CheckResIsNew(std::string_view name);

    // ---- Player state ----
    [[nodiscard]] static bool isNewInstialAdProtected(int completedHistoryCount);
    static void SetPlayerReportState();

    // --- JSON text and whole files ---
    // Records map through nlohmann's to_json/from_json on nlohmann::json (declare them with the
    // NLOHMANN_DEFINE_TYPE_* macros); members keep their declared names. Paths are full
    // paths; writes, renames and deletes outside the data folders are refused with a logged error.

    // "" when serialisation fails for any reason.
    template <typename T>
    [[nodiscard]] static std::string ObjectToJson(const T& object) {
        try {
            const nlohmann::json json = object;
            return engine::io::DumpJson(json);
        } catch (...) {
            return {};
        }
    }
    template <typename T>
    [[nodiscard]] static std::string ObjectToJsonByJsonDot(const T& object) {
        return ObjectToJson(object);
    }
    template <typename T>
    [[nodiscard]] static engine::Result<T> JsonToObject(std::string_view json) {
        try {
            return nlohmann::json::parse(json).template get<T>();
        } catch (const std::exception& error) {
            return engine::Error(error.what());
        }
    }
    // Absent for a missing file (quietly) or one that does not map (logged).
    template <typename T>
    [[nodiscard]] static std::optional<T> LoadDataToObject(const std::string& fileName) {
        if (!engine::io::IsFile(fileName)) return std::nullopt;
        engine::Result<T> object = [&]() -> engine::Result<T> {
            auto text = LoadDataToLocal(fileName);
            if (!text) return text.GetError();
            return JsonToObject<T>(*text);
        }();
        if (!object) {
            LogLoadDataError(object.GetError().Message());
            return std::nullopt;
        }
        return std::move(*object);
    }
    // Durable replace: a failed write keeps the old file, is logged with the free space, reported
    // (log type SaveData) and answers false.
    static bool SaveDataToLocal(std::string_view data, const std::string& fileName);
    // Durable replace; a failure is logged with the free space and handed back.
    static engine::Status SaveBytesToLocal(std::span<const std::uint8_t> bytes, const std::string& path);
    [[nodiscard]] static engine::Result<std::string> LoadDataToLocal(const std::string& fileName);
    static void DeleteLocalFile(const std::string& fileName);
    // Deletes P, "/Cache" with everything in it.
    static void DeleteAllObjectCache();
    // Replaces newName in one step; a missing oldName does nothing; failures are logged and reported.
    static void ReFileName(const std::string& oldName, const std::string& newName);

private:
    static void LogLoadDataError(const std::string& message);

    static inline const bool s_decodeResetRegistered =
        engine::RegisterProcessReset(engine::ResetStage::Values, [] { isDecodeError = false; });

    template <typename T>
    static void CollectDeep(const engine::Transform& transform, std::vector<T*>& found) {
        for (const engine::Transform* child : transform.Children()) {
            if (T* component = child->GetObject().GetComponent<T>()) found.push_back(component);
            CollectDeep<T>(*child, found);
        }
    }
};
