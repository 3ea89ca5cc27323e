#pragma once
// Opening a picture, and the overlay that covers the painting page while its picture loads.

#include "core/CardVO.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"

#include <functional>
#include <string>
#include <string_view>

class CardMaskController;
namespace engine {
class Button;
class Graphic;
class Text;
}  // namespace engine

// What a painting page is opened with: the picture's whole record, as the card (or whoever asks)
// holds it. The page paints this record; it neither copies it into loose fields nor looks it up again.
struct PaintRequest {
    CardVO picture;
};

// The one entry through which a picture is opened for painting.
class VantrelManager {
public:
    // The name of the painting page the picture opens in: "UIPaintingPanel" for a vector
    // picture, "UIPaint" for any other.
    [[nodiscard]] static std::string PaintPageFor(const CardVO& picture);
    // Shows that page with the request as its page data.
    static void ShowPaint(const CardVO& picture);
    // By id alone (an input script): the catalogue's record, or a record of the id alone when the
    // catalogue does not know it.
    static void ShowPaintById(std::string_view id);
};

// Hides itself in the first frame its canvas is ready; carries the network tip and back button
// that the page shows on a slow load.
class LoadingChecker : public engine::Component {
public:
    using AfterDataReady = std::function<void()>;

    engine::Event<> OnBackButtonClickEvent;

    void SetCardMaskController(CardMaskController* canvas);
    void SetAfterDataReady(AfterDataReady action);
    void ActiveBackButton(bool active);
    void ActiveNetTips(bool active);
    void ReSetActiveState();
    void OnBackButtonClick();
    [[nodiscard]] bool IsArmed() const { return m_loadingFinish; }

protected:
    void Awake() override;
    // After the task pass: the overlay goes in the frame the canvas becomes ready, which then
    // draws the picture.
    void LateUpdate() override;

private:
    AfterDataReady m_afterDataReady;
    bool m_loadingFinish = false;
    engine::Handle<CardMaskController> m_cmc;
    engine::Text* m_netTips = nullptr;
    engine::Button* m_backButton = nullptr;
};

// The pulsing spinner on the overlay: alpha 1 -> 0.3 -> 1, 1.5 s each way, for ever.
class Loading : public engine::Component {
public:
    static constexpr float kHalfPeriod = 1.5f;
    static constexpr float kLowAlpha = 0.3f;
    [[nodiscard]] static float AlphaAt(float seconds);

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Graphic* m_img = nullptr;
    float m_elapsed = 0.0f;
};
