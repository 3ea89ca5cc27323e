#pragma once
// Saves a finished picture (or an achievement badge) to the gallery or hands it to the share
// sheet: the sprite, and for vector pictures their line art, are put in the off-screen rig
// "ShareRTT" whose camera renders into a 4x multisampled render texture; that becomes a JPEG in
// "<persistent>/share/", which the SDK saves or shares, and which is deleted once its answer came.
//
// Every request names its own file (the sprite's name and a request number), and every share
// waiting for the share sheet keeps its file until its own answer, so two requests never delete
// each other's image. A share sheet that never answers times out ("share.answerSeconds"): its file
// is deleted and sharing is free again.

#include "services/share/ZolvaShareUtils.h"

#include "core/CardVO.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Task.h"
#include "engine/gfx/Gfx.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>

enum class ShareSaveType : std::int32_t { Share_Local = 0, Share_Social = 1 };

class ShareManager final : public engine::Component {
public:
    static constexpr std::string_view kRigTemplate = "ShareRTT";
    // The layer the rig's camera sees; line-art objects are moved into it.
    static constexpr int kShareLayer = 8;
    static constexpr std::string_view kShareMessage = "Vantrel";

    [[nodiscard]] static ShareManager* Instance() { return s_instance.Get(); }

    ShareSaveType curShareType = ShareSaveType::Share_Local;
    // The file of the last save or share.
    std::string lastSharedPath;
    engine::Handle<engine::Object> shareGo;
    engine::Handle<engine::Camera> rttCamera;
    bool isSharing = false;

    // From the picture's package: refused without a record or while another record-based request runs.
    void Share(const CardPtr& cvo, ShareSaveType type);
    // A sprite in memory; laimg, when given, is the line art put over it.
    void Share(engine::Object* laimg, std::shared_ptr<engine::Sprite> finialSp, ShareSaveType type);
    // A vector picture from its coloured thumbnail "<persistent>/<id>_colthu.png".
    void ShareColoring(engine::Object* laimg, const CardPtr& cardVO, ShareSaveType type);
    // An achievement badge, always to the share sheet. Its PNG "<id>_1_colthu.png" is written
    // first and deleted with the share's own file once the share answered.
    void CreateShareRTT(const std::string& achievementId, std::shared_ptr<engine::Texture2D> badge);

    [[nodiscard]] static std::string shareFinialImgName(std::string_view id);
    [[nodiscard]] static bool IsShareTextureExist(std::string_view name);

    // The answers (the share bridge raises the first; the gallery save is synchronous).
    void OnShareResult(bool result);
    void OnSaveAlbumResult(bool result);

    // Shares waiting for the share sheet's answer, oldest first.
    [[nodiscard]] std::size_t PendingShares() const { return m_pending.size(); }
    // Seconds a share waits for its answer.
    [[nodiscard]] static double AnswerSeconds();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    struct PendingShare {
        std::uint64_t serial = 0;
        std::string path;
        std::string badgePath;  // an achievement badge's PNG, deleted with the share
        bool recordBased = false;
    };

    [[nodiscard]] engine::Task<> LoadShareData(CardPtr cvo);
    [[nodiscard]] engine::Task<> ShareBadge(std::string achievementId,
                                            std::shared_ptr<engine::Texture2D> badge);
    [[nodiscard]] engine::Task<> TakeRTT(engine::Handle<engine::Object> laimg,
                                         std::shared_ptr<engine::Sprite> sprite, ShareSaveType type,
                                         bool recordBased, std::string badgePath);
    [[nodiscard]] engine::Task<> AnswerTimeout(std::uint64_t serial);
    [[nodiscard]] std::shared_ptr<engine::RenderTexture> CreateRTT(
        engine::Object* laimg, const std::shared_ptr<engine::Sprite>& sprite);
    void SaveToGalleryByPathOnAndroid(const std::string& path, bool recordBased);
    void FinishShare(const PendingShare& share);

    static inline engine::Handle<ShareManager> s_instance;
    platform::SdkClassHandle _AndroidObject;
    std::deque<PendingShare> m_pending;
    std::uint64_t m_nextSerial = 1;

    static inline const bool s_resetRegistered =
        engine::RegisterProcessReset(engine::ResetStage::Objects, [] { s_instance = {}; });
};
