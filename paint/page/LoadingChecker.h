#pragma once
// Opening a picture, and the overlay that covers the painting page while its picture loads.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"

#include <any>
#include <functional>
#include <string>

class CardMaskController;
struct CardVO;
namespace engine {
class Button;
class Graphic;
class Text;
}  // namespace engine

// The one entry through which a picture is opened for painting.
class VantrelManager {
public:
    struct PictureToPaint {
        std::string id;
        std::string categoryId;
        std::string isColoring;  // "1": the vector engine's picture
        std::string fillType;    // the record's fill kind as text
    };
    // The name of the painting page the picture opens in: "UIPaintingPanel" for a vector
    // picture, "UIPaint" for any other.
    [[nodiscard]] static std::string PaintPageFor(const PictureToPaint& picture);
    // Shows that page with the record as page data.
    static void ShowPaint(const PictureToPaint& picture);
    // The same with a whole picture record (the tutorial picture, which the catalogue lacks).
    static void ShowPaintRecord(const CardVO& picture);

private:
    static void ShowPaintPage(const std::string& page, std::any pageData);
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
    void Update() override;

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
