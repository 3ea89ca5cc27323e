#pragma once
// The canvas's hint and bomb: the hint glides the camera to an open region of the selected colour;
// the bomb fills every open region around the tap, a few a frame, each saved like a tap fill.

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "paint/canvas/ArtRawData.h"

#include <optional>
#include <string>
#include <vector>

class CardMaskController;
namespace engine {
class Object;
}

// What the canvas asks of the painting page around bombs; the page sets itself when it binds the canvas.
class CanvasPowerupHost {
public:
    virtual ~CanvasPowerupHost() = default;
    // A bomb went off: one bomb less and the badge refreshed.
    virtual void OnUsedBomb() = 0;
    // A tap in bomb mode with no bombs left.
    virtual void OpenBombShop() = 0;
    // The page object the bomb effect lives under; null: no effect is shown.
    [[nodiscard]] virtual engine::Object* BombEffectParent() = 0;
};

class CanvasPowerups {
public:
    static constexpr int kBombProbeStep = 10;

    static inline engine::Event<int> OnSetTipNumber;
    static inline engine::Event<> OnDoHint;
    static inline engine::Event<bool> OnUpdateTipUI;

    explicit CanvasPowerups(CardMaskController& canvas) : m_canvas(canvas) {}
    CanvasPowerups(const CanvasPowerups&) = delete;
    CanvasPowerups& operator=(const CanvasPowerups&) = delete;

    // The painting page while it binds the canvas; it clears itself when it hides.
    CanvasPowerupHost* host = nullptr;
    // The page's bomb switch: a tap sets off a bomb instead of filling.
    bool isUsedBomb = false;
    int bombRange = 100;
    std::string bombEffectTemplate = "UI/Prefabs/Bomb/BombEffect";
    engine::Handle<engine::Object> bombEffect;

    void RequestHelp() { CheckAndDoHelp(); }
    void CheckAndDoHelp();
    // False when the selected colour has nothing left to find.
    bool DoHint();
    // The last unfilled region of the colour in its list order.
    [[nodiscard]] std::optional<ArtRegion> FindFirstUnfinishedUidInPalatteIndex(int palatteId) const;
    // Where the camera goes for a region: its label point in units from the picture centre.
    [[nodiscard]] engine::Vector2 HintTarget(const ArtRegion& region) const;

    struct BombTarget {
        int uid = 0;
        IntPoint point;
    };
    // The regions a bomb at this pixel would fill, in the order it fills them.
    [[nodiscard]] std::vector<BombTarget> FindBombTargets(IntPoint pixel) const;
    // The bomb's effect shows at this screen position (the tap's).
    void StartBomb(IntPoint pixel, engine::Vector2 screen);
    void StopBomb();
    [[nodiscard]] bool IsBombRunning() const { return m_bombTask.IsRunning(); }
    void PlayBombEffect(engine::Vector2 screen);
    // Screen pixels across the bomb's reach (twice its range) at the camera's zoom now.
    [[nodiscard]] std::optional<float> BombReachOnScreen() const;

private:
    engine::Task<> Bomb(IntPoint pixel, engine::Vector2 screen);

    CardMaskController& m_canvas;
    engine::TaskHandle m_bombTask;
};
