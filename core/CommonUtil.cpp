/*
 * Gathers helpers for separated text, numbers, colours, random draws, device checks, camera
 * switches and downloaded pictures. The list readers share one path: Split cuts the text into
 * views, and ParseInt32 or ParseFloat accepts or rejects each piece. A rejected number in a list
 * becomes an error through BadNumber, while an unknown colour falls back to a default with a
 * logged warning. Screen, camera and picture work goes through services looked up at call time,
 * and each caller copes with the service being absent. Only the picture download is a coroutine;
 * the rest runs to completion in the call.
 */
#include "core/CommonUtil.h"

#include "core/CameraLock.h"

#include "engine/core/Random.h"
#include "engine/device/Device.h"
#include "engine/device/Reachability.h"

#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"

#include <fmt/format.h>

#include <array>
#include <cctype>
#include <charconv>
#include <climits>
#include <random>
#include <set>

namespace {

// Written out rather than using std::isspace, so the result does not depend on the locale and a
// negative char is fine.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The result views the same characters as the input and is valid only as long as they are.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Keeps empty pieces and always returns at least one: "a,,b" gives "a", "" and "b", and empty text
// gives one empty piece. Callers that want no entries for empty text must test for that first. The
// pieces are views into text.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        pieces.push_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return pieces;
        start = end + 1;
    }
}

// A 32-bit integer: white space around it and one leading sign allowed, nothing else.
std::optional<int> ParseInt32(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars would accept a minus sign of its own, so without this digit test "--5" would pass
    // as 5.
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front()))) return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check rejects trailing characters: "12a" stops after "12" and fails.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // The sign is applied in 64 bits before the range test, so "-2147483648" is accepted while
    // "2147483648" is not. The value is never negative at this point, so negating it cannot
    // overflow.
    if (negative) value = -value;
    if (value < INT_MIN || value > INT_MAX) return std::nullopt;
    return static_cast<int>(value);
}

// A decimal fraction with "." as the point; white space, a sign and an exponent allowed.
std::optional<float> ParseFloat(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // One sign has already been taken off; a second one is refused here, since from_chars would
    // itself read a minus.
    if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Also refuses numbers outside float's range, which from_chars reports as an error.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return negative ? -value : value;
}

engine::Error BadNumber(std::string_view what, std::string_view text) {
    return engine::Error(fmt::format("{}: \"{}\" is not a number", what, text));
}

std::optional<engine::Color32> NamedColor(std::string_view name) {
    struct Named {
        std::string_view name;
        engine::Color32 color;
    };
    // Names in this table must be lower case, because they are compared with the lowered input.
    static constexpr Named kNames[] = {
        {"red", {255, 0, 0, 255}},       {"cyan", {0, 255, 255, 255}},        {"blue", {0, 0, 255, 255}},
        {"darkblue", {0, 0, 160, 255}},  {"lightblue", {173, 216, 230, 255}}, {"purple", {128, 0, 128, 255}},
        {"yellow", {255, 255, 0, 255}},  {"lime", {0, 255, 0, 255}},          {"fuchsia", {255, 0, 255, 255}},
        {"white", {255, 255, 255, 255}}, {"silver", {192, 192, 192, 255}},    {"grey", {128, 128, 128, 255}},
        {"gray", {128, 128, 128, 255}},  {"black", {0, 0, 0, 255}},           {"orange", {255, 165, 0, 255}},
        {"brown", {165, 42, 42, 255}},   {"maroon", {128, 0, 0, 255}},        {"green", {0, 128, 0, 255}},
        {"olive", {128, 128, 0, 255}},   {"navy", {0, 0, 128, 255}},          {"teal", {0, 128, 128, 255}},
        {"aqua", {0, 255, 255, 255}},    {"magenta", {255, 0, 255, 255}},
    };
    std::string lower(name);
    // The cast to unsigned char is needed because std::tolower is undefined for negative char
    // values.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const Named& named : kNames)
        if (named.name == lower) return named.color;
    return std::nullopt;
}

std::string DeviceModelIdentifier() { return engine::Device::Model(); }

// FIXME: stands in for the HTTP client and image codecs until they exist: every request fails.
class UnavailableNetImages final : public CommonUtil::NetImageServices {
public:
    engine::Task<NetTextureReply> RequestTexture(std::string url) override {
        (void)url;
        // The network error flag sends GetSpriteFromNet into its early return, so no callback
        // runs.
        co_return NetTextureReply{.isNetworkError = true, .error = "no HTTP client"};
    }
    engine::Result<std::vector<std::uint8_t>> Encode(const engine::Image&, ImageFileKind) override {
        return engine::Error("no image encoder");
    }
    void SaveBytesDataToLocal(const std::filesystem::path& path, std::span<const std::uint8_t>) override {
        engine::Log::Warning("SaveBytesDataToLocal: no file helper, {} not written", path.string());
    }
    std::filesystem::path PersistentDataPath() const override { return engine::Folders::Persistent(); }
};

UnavailableNetImages g_unavailableNetImages;

// A caller-given name becomes one file name: no separators, no parent steps.
bool IsPlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

}  // namespace

void CommonUtil::SetActive(engine::Object* object, bool visible) {
    // A null object is ignored, and nothing is called when the object's state in the hierarchy
    // already matches.
    if (!object || object->ActiveInHierarchy() == visible) return;
    object->SetActive(visible);
}

// True only if all four corners of the object's rectangle fall strictly inside the viewport, so a
// partly visible object gives false. A missing object, service or size, or a screen without area,
// also gives false.
bool CommonUtil::CheckInScreen(const engine::Object* object) {
    const ScreenSpace* space = engine::FindService<ScreenSpace>();
    if (!object || !space) return false;
    const std::optional<engine::Vector2> size = space->UiSize(*object);
    const engine::Vector2 screen = space->ScreenSizePixels();
    if (!size || screen.x <= 0 || screen.y <= 0) return false;
    // Half the size as a fraction of the screen: 200 wide on a 1000 pixel screen gives 0.1. The
    // screen test above keeps the division from being by zero.
    const float hw = size->x * 0.5f / screen.x;
    const float hh = size->y * 0.5f / screen.y;
    const engine::Vector3 position = object->GetTransform().Position();
    const engine::Vector3 corners[] = {{position.x + hw, position.y + hh, 0},
                                       {position.x + hw, position.y - hh, 0},
                                       {position.x - hw, position.y + hh, 0},
                                       {position.x - hw, position.y - hh, 0}};
    for (const engine::Vector3& corner : corners) {
        const std::optional<engine::Vector3> view = space->WorldToViewportPoint("UICamera", corner);
        if (!view || !CheckPointInScreen(*view)) return false;
    }
    return true;
}

bool CommonUtil::CheckPointInScreen(engine::Vector3 point) {
    // The borders count as outside: x = 0 or x = 1 gives false. z is not looked at.
    return point.x > 0 && point.x < 1 && point.y > 0 && point.y < 1;
}

void CommonUtil::LockCamere() {
    if (auto* lock = engine::FindService<CameraLock>()) lock->SetCameraSwitches(false, false);
}

// Turns both switches on whatever they were before. No count of LockCamere calls is kept here, so
// one unlock answers several locks.
void CommonUtil::UnlockCamera() {
    if (auto* lock = engine::FindService<CameraLock>()) lock->SetCameraSwitches(true, true);
}

std::vector<std::string> CommonUtil::StringToList(std::string_view text) {
    std::vector<std::string> list;
    // Without this test Split would return one empty piece, and the list would hold one empty
    // string.
    if (text.empty()) return list;
    for (std::string_view piece : Split(text, ',')) list.emplace_back(piece);
    return list;
}

// An empty list gives no value rather than empty text, so callers must check before use. Elements
// are not escaped: one containing a comma comes back from StringToList as two.
std::optional<std::string> CommonUtil::ListToString(const std::vector<std::string>& list) {
    if (list.empty()) return std::nullopt;
    std::string joined = list.front();
    for (std::size_t i = 1; i < list.size(); ++i) joined += "," + list[i];
    return joined;
}

std::vector<std::string> CommonUtil::ListIntToString(const std::vector<int>& list) {
    std::vector<std::string> texts;
    texts.reserve(list.size());
    for (int value : list) texts.push_back(std::to_string(value));
    return texts;
}

// All or nothing: the first entry that is not a 32-bit integer ends the call with an error, and
// the values read so far are dropped.
engine::Result<std::vector<int>> CommonUtil::ListStringToInt(const std::vector<std::string>& list) {
    std::vector<int> values;
    values.reserve(list.size());
    for (const std::string& text : list) {
        const std::optional<int> value = ParseInt32(text);
        if (!value) return BadNumber("ListStringToInt", text);
        values.push_back(*value);
    }
    return values;
}

engine::Result<std::vector<int>> CommonUtil::GetListFromString(std::string_view text) {
    std::vector<int> values;
    if (text.empty()) return values;
    // An empty piece is an error, not a zero, so "1,,2" and "1,2," both fail.
    for (std::string_view piece : Split(text, ',')) {
        const std::optional<int> value = ParseInt32(piece);
        if (!value) return BadNumber("GetListFromString", piece);
        values.push_back(*value);
    }
    return values;
}

// Reads "id,count" pairs separated by "|", keeping their order: "a,3|b,5" gives (a, 3) and (b, 5).
// A piece without exactly two parts is skipped, but a bad count or a repeated id fails the whole
// text.
engine::Result<RecommendPicCounts> CommonUtil::GetRecomendPics(std::string_view text) {
    RecommendPicCounts counts;
    if (text.empty()) return counts;
    std::set<std::string, std::less<>> seen;
    for (std::string_view piece : Split(text, '|')) {
        const std::vector<std::string_view> parts = Split(piece, ',');
        if (parts.size() != 2) continue;
        const std::optional<int> count = ParseInt32(parts[1]);
        if (!count) return BadNumber("GetRecomendPics", parts[1]);
        // emplace reports false for an id already present, so one call both tests and records it.
        if (!seen.emplace(parts[0]).second)
            return engine::Error(fmt::format("GetRecomendPics: id \"{}\" given twice", parts[0]));
        counts.emplace_back(std::string(parts[0]), *count);
    }
    return counts;
}

// Reads a count, then optional fractions: "3|0.2,0.5,1" sets count to 3 and returns the three
// fractions. The count is not compared with the number of fractions, and anything after a second
// "|" is ignored.
engine::Result<std::vector<float>> CommonUtil::GetCanRewardProgressList(std::string_view inGameVar,
                                                                        int& count) {
    // Cleared first, so the early returns for empty text, "0" and a bad count all leave 0.
    count = 0;
    std::vector<float> fractions;
    if (inGameVar.empty() || inGameVar == "0") return fractions;
    const std::vector<std::string_view> pieces = Split(inGameVar, '|');
    const std::optional<int> parsedCount = ParseInt32(pieces[0]);
    if (!parsedCount) return BadNumber("GetCanRewardProgressList", pieces[0]);
    count = *parsedCount;
    // A count alone is valid: "3" gives count 3 and no fractions. "3|" is an error, because its
    // second piece splits into one empty item.
    if (pieces.size() < 2) return fractions;
    for (std::string_view item : Split(pieces[1], ',')) {
        const std::optional<float> fraction = ParseFloat(item);
        if (!fraction) {
            // count was already set from the first piece, so it is taken back to keep a failed
            // call from leaving a usable number.
            count = 0;
            return BadNumber("GetCanRewardProgressList", item);
        }
        fractions.push_back(*fraction);
    }
    return fractions;
}

bool CommonUtil::IsNumberic(std::optional<std::string_view> text) {
    if (!text) return true;
    // Tests for a 32-bit integer, so "12.5" and "3000000000" give false.
    return ParseInt32(*text).has_value();
}

// The match is exact and case sensitive; any other name gives -1, which GetPropertyrType turns
// into Card.
int CommonUtil::getPropertyrType(std::string_view name) {
    if (name == "Card") return 1;
    if (name == "Tips") return 3;
    if (name == "Bomb") return 4;
    if (name == "Token") return 5;
    return -1;
}

ItemType CommonUtil::GetPropertyrType(std::string_view name) {
    const int kind = getPropertyrType(name);
    // The cast passes the code on as the enum's number, so the codes above and ItemType's values
    // have to change together.
    return kind < 0 ? ItemType::Card : static_cast<ItemType>(kind);
}

// Text starting with "#" is read as hex digits, the rest as a colour name in any letter case. Text
// that fits neither, empty text included, gives white and a warning, so callers always get a
// colour.
engine::Color CommonUtil::GetColor(std::string_view text) {
    std::optional<engine::Color32> color =
        !text.empty() && text.front() == '#'
            ? engine::ParseHexColor(text.substr(1), engine::HexDigits::ShortOrLong)
            : NamedColor(text);
    if (!color) {
        engine::Log::Warning("GetColor: \"{}\" is not a colour", text);
        return engine::Color::White();
    }
    return color->ToColor();
}

int CommonUtil::RandomRange(int minInclusive, int maxExclusive) {
    return engine::Random::Shared().Range(minInclusive, maxExclusive);
}

// Seeds the same shared generator that RandomRange draws from, so it affects every other user of
// that generator too.
void CommonUtil::SetRandomSeed(std::uint32_t seed) { engine::Random::Shared().Seed(seed); }

DateTime CommonUtil::GetLocalDateTime() {
    return DateTime::LocalFromUtcMilliseconds(engine::WallClock::UtcNowMilliseconds());
}

DeviceModel CommonUtil::GetDeviceModel() {
    const std::string model = DeviceModelIdentifier();
    if (model == "iPhone10,3" || model == "iPhone10,6") return DeviceModel::iPhoneX;
    if (model == "iPhone11,2") return DeviceModel::iPhoneXS;
    if (model == "iPhone11,6") return DeviceModel::iPhoneXSMax;
    if (model == "iPhone11,8") return DeviceModel::iPhoneXR;
    return DeviceModel::Other;
}

// True for exactly the models GetDeviceModel names. Those in IsIphone11 are not among them, so a
// caller that wants both groups must ask both.
bool CommonUtil::DeviceModelLikeIPhoneX() { return GetDeviceModel() != DeviceModel::Other; }

bool CommonUtil::IsIphone11() {
    const std::string model = DeviceModelIdentifier();
    engine::Log::Info("[-------]DeviceModel =  {}", model);
    // Apple's hardware numbers run ahead of the product names: the iPhone 11 family identifies
    // itself as iPhone12.
    return model == "iPhone12,1" || model == "iPhone12,3" || model == "iPhone12,5";
}

bool CommonUtil::IsNetReachable() { return engine::CurrentReachability() != engine::Reachability::None; }

// Compares whole path components after resolving "..", and links where the path exists, so
// "/data/ab" is not inside "/data/a" although the text starts the same. weakly_canonical accepts a
// missing tail, which a file about to be created needs. The folder does not count as inside
// itself, and a path that cannot be resolved gives false.
bool CommonUtil::IsInsideFolder(const std::filesystem::path& folder, const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::path base =
        std::filesystem::weakly_canonical(std::filesystem::absolute(folder), error);
    if (error) return false;
    const std::filesystem::path target =
        std::filesystem::weakly_canonical(std::filesystem::absolute(path), error);
    if (error) return false;
    auto baseIt = base.begin();
    auto targetIt = target.begin();
    for (; baseIt != base.end(); ++baseIt, ++targetIt) {
        if (baseIt->empty()) continue;  // a trailing separator
        if (targetIt == target.end() || *baseIt != *targetIt) return false;
    }
    return targetIt != target.end();
}

// Downloads a picture, stores it on disk if its path allows, then hands it to the callbacks. The
// strings and callbacks are taken by value because they must outlive the suspension at the
// request.
engine::Task<> CommonUtil::GetSpriteFromNet(std::string url, std::string name,
                                            std::function<void(const NetSprite&)> img,
                                            std::function<void(const NetSprite&)> action,
                                            std::string localPath,
                                            std::function<void(const NetTexture&)> call) {
    NetImageServices* found = engine::FindService<NetImageServices>();
    NetImageServices& services = found ? *found : g_unavailableNetImages;
    // The service reference is used again after this suspension, so the service must stay alive
    // until the task ends.
    NetTextureReply reply = co_await services.RequestTexture(url);
    // On failure the task ends with a log line only: none of the callbacks runs, so a caller
    // waiting on one gets no signal. Past this point the texture is present.
    if (reply.isNetworkError || reply.isHttpError || !reply.texture) {
        engine::Log::Error("{} ,, {}=====    url = {}", reply.error, name, url);
        co_return;
    }
    const std::filesystem::path persistent = services.PersistentDataPath();
    bool writable = true;
    if (localPath.empty()) {
        // The name comes from the catalogue or the server: it must stay one file inside the folder.
        writable = IsPlainFileName(name);
        localPath = (persistent / (name + ".png")).string();
    }
    // Applies to a path given by the caller as well as to the one built from name.
    writable = writable && IsInsideFolder(persistent, localPath);
    // The path's text picks the encoding, png before jpg. With neither in it, nothing is written,
    // and the callbacks still run.
    const bool png = localPath.find("png") != std::string::npos;
    const bool jpg = !png && localPath.find("jpg") != std::string::npos;
    if ((png || jpg) && !writable) {
        engine::Log::Error("GetSpriteFromNet: {} is outside the data folder, not written", localPath);
    } else if (png || jpg) {
        engine::Result<std::vector<std::uint8_t>> bytes =
            services.Encode(*reply.texture, png ? ImageFileKind::Png : ImageFileKind::Jpg);
        if (bytes)
            services.SaveBytesDataToLocal(localPath, *bytes);
        else
            engine::Log::Error("GetSpriteFromNet: {} not encoded: {}", name, bytes.GetError().Message());
    }
    // The image is moved only now because Encode above still reads it through reply. A refused or
    // failed save does not stop this part.
    const NetTexture texture{name, std::move(reply.texture)};
    // Callbacks run in a fixed order, call, img, action, and each may be empty.
    if (call) call(texture);
    const NetSprite sprite{name, texture,
                           engine::Rect{0, 0, static_cast<float>(texture.image->width),
                                        static_cast<float>(texture.image->height)},
                           engine::Vector2{0, 0}};
    if (img) img(sprite);
    if (action) action(sprite);
}
