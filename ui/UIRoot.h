#pragma once
// The UI root: one object "UIRoot" with the root canvas drawn by its own UI camera, a scaler with
// the phone or tablet reference resolution, the three layer canvases every page and popup goes
// under (NormalRoot 0, FixedRoot 250, PopupRoot 500), the one input event system, and the host of
// the multi-frame tasks of pages and popups. Built on first use.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"

#include <functional>
#include <string>
#include <vector>

enum class UILayer { Normal, Fixed, Popup };

class UIRoot final : public engine::Component {
public:
    static constexpr int kUiLayer = 5;
    static constexpr std::uint32_t kUiCullingMask = 1u << kUiLayer;
    static constexpr int kRootSortingOrder = 10;
    static constexpr int kNormalSortingOrder = 0;
    static constexpr int kFixedSortingOrder = 250;
    static constexpr int kPopupSortingOrder = 500;

    // The root, built first when there is none (in the current world).
    [[nodiscard]] static UIRoot& Instance();
    // The root if one is built; never builds.
    [[nodiscard]] static UIRoot* Existing();

    [[nodiscard]] engine::Object* LayerRoot(UILayer layer) const;
    [[nodiscard]] engine::Object* normalRoot() const { return LayerRoot(UILayer::Normal); }
    [[nodiscard]] engine::Object* fixedRoot() const { return LayerRoot(UILayer::Fixed); }
    [[nodiscard]] engine::Object* popupRoot() const { return LayerRoot(UILayer::Popup); }
    [[nodiscard]] engine::Object* uiCamera() const { return m_uiCamera.Get(); }
    [[nodiscard]] engine::Vector2 referenceResolution() const { return m_referenceResolution; }
    [[nodiscard]] bool WideScreen() const { return m_wideScreen; }
    void SetWideScreen(bool wide) { m_wideScreen = wide; }

    // What the cache clearing reads of the account and the package cache (Parts of later folders).
    struct CacheSources {
        std::function<std::vector<std::string>()> completedIds;
        std::function<std::vector<std::string>()> paintedIds;
        std::function<bool(const std::string& package)> isVersionCached;
        std::function<void(const std::string& package)> removeCachedVersions;
        std::function<void(const std::string& cardId)> removeOpFile;
        std::function<std::string(const std::string& cardId)> thumbnailPackage;
        std::function<bool(const std::string& cardId)> colorThumbnailExists;
    };
    // One picture per frame through the completed, then the painted pictures, then the callback.
    // The indexes persist: a second run continues where the first stopped.
    [[nodiscard]] engine::Task<> ClearCache(CacheSources sources, std::function<void()> callback);
    [[nodiscard]] int complelteIndex() const { return m_complelteIndex; }
    [[nodiscard]] int paintedIndex() const { return m_paintedIndex; }

protected:
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    static UIRoot& Build();
    void KeepCameraPlane();

    engine::Handle<engine::Object> m_layers[3];
    engine::Handle<engine::Object> m_uiCamera;
    engine::Vector2 m_referenceResolution;
    bool m_wideScreen = false;
    int m_complelteIndex = 0;
    int m_paintedIndex = 0;
};

// Static screen measurements.
class ScreenUtils {
public:
    // Inches, measured at 160 dpi when the device reports none.
    [[nodiscard]] static float GetScreenSize();
    [[nodiscard]] static float ScreenDiagonal(int widthPixels, int heightPixels, float dpi);
    [[nodiscard]] static bool IsPadDesign();
    [[nodiscard]] static bool IsPadDesignDevice(float screenSize) { return screenSize > 6.9f; }
    [[nodiscard]] static float GetGameCameraOrthoSize(float texWidth, float texHeight, float unitsToPixels);
    // The portrait margins are layout units, `pixelsPerLayoutUnit` screen pixels each.
    [[nodiscard]] static float GameCameraOrthoSize(float texWidth, float texHeight, float unitsToPixels,
                                                   float screenWidth, float screenHeight, bool wideScreen,
                                                   float pixelsPerLayoutUnit = 1.0f);
    [[nodiscard]] static float AdjustCardControlHeight(float texWidth, float texHeight);
    [[nodiscard]] static float AdjustCardControlHeight(int shape);
};
