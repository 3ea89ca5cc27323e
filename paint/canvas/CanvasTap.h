#pragma once
// The canvas's tap path: click acceptance, the probe around the touch, the fill, its radial reveal
// and the one save step every kept fill goes through (a tap's, a bomb's, or one the page flushes
// when it leaves), with the bookkeeping after it.

#include "core/CardVO.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/core/Task.h"
#include "imaging/pixels/Point.h"
#include "paint/canvas/ArtRawData.h"
#include "paint/canvas/RegionPixelSets.h"

#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace engine {
class Texture2D;
}

class CardMaskController;
class RadialFillManager;

class CanvasTap {
public:
    static constexpr int kFillDone = 0;
    static constexpr int kFillNoMatch = 102;
    static constexpr int kFillRefused = 103;
    // Press-to-release screen distance above which the press was a move.
    static constexpr float kMoveThreshold = 10.0f;
    // Added to the camera target of the first tap, in picture units.
    static constexpr float kFirstTapLift = 1.0f;
    static constexpr std::size_t kMaxTapsAfterGlide = 8;

    // A fill made by the player; a fill this class makes (tap or bomb) raises it once.
    static inline engine::Event<> OnClickImg;
    static inline engine::Event<> OnSingleStepPaintedForActivity;
    // The picture's progress after a saved fill (0.01 .. 1), for the painting page's bar.
    static inline engine::Event<float> OnProgressShow;

    explicit CanvasTap(CardMaskController& canvas) : m_canvas(canvas) {}
    CanvasTap(const CanvasTap&) = delete;
    CanvasTap& operator=(const CanvasTap&) = delete;

    engine::Handle<RadialFillManager> radialMgr;
    engine::Vector2 pressPosition;
    bool isMoving = false;
    bool firstClick = false;
    // The fill bounds of the fill under way.
    QuilletSpace::Point minPt{4096, 4096};
    QuilletSpace::Point maxPt{0, 0};
    // Fills made on this canvas since it opened (taps and bombs).
    int paintedNum = 0;
    // Taps made while the camera glides to a point (the first tap's, a hint's), as picture pixels
    // taken where the player saw them; they are played once the glide arrives.
    struct GlideTap {
        IntPoint pixel;
        engine::Vector2 screen;
    };
    std::vector<GlideTap> tapsAfterGlide;

    void PointerDown(engine::Vector2 screen) { pressPosition = screen; }
    void PointerUp(engine::Vector2 screen);
    // A click at a screen position, as the pointer event gives it; false when it was no tap.
    bool PointerClick(engine::Vector2 screen, engine::Vector2 delta);
    void HandleSingleTap(engine::Vector2 screen);
    // The picture pixel under a screen position, through the drag camera as it stands.
    [[nodiscard]] IntPoint PixelAt(engine::Vector2 screen) const;
    void PlayTapsAfterGlide();
    // The tap at a picture pixel, after the screen conversion; a bomb's effect shows at screen.
    void TapAtPixel(IntPoint pixel, engine::Vector2 screen = {});
    [[nodiscard]] static bool IsValidPoint(IntPoint point, int width, int height);
    [[nodiscard]] std::vector<IntPoint> GetPotentialPointList(IntPoint centre) const;
    [[nodiscard]] int UidAtPoint(int x, int y) const;
    [[nodiscard]] int PalatteIndexAtPoint(int x, int y) const;
    enum class AnyColour { No, Yes };
    // The first open region the probe around the point meets, of the selected colour or any.
    void GetAttaptUid(IntPoint point, int& uid, IntPoint& foundPoint, AnyColour any = AnyColour::No) const;
    int FillBestMatchRegion(IntPoint point);
    // The region at a point (a bomb's target) filled at once and saved; no reveal.
    int FillRegionNow(IntPoint point, int uid);
    // True: the region under (x, y) is cleared in the mask and its row runs are in the engine's
    // fill runs (count: its pixels); false: nothing changed.
    bool DoFillAlgorithm(int x, int y, int& count);
    // The reveal of a fill's runs (pixel indexes of the picture), inside the fill bounds.
    void DoRadialFill(std::span<const PixelRun> runs, IntPoint fillPoint, std::function<void()> action,
                      int count);
    // The reveal's shape: a box of `size` from `low`, the runs' pixels (ascending, as a region's
    // are) in the reveal colour and the rest clear; a run is cut to the box.
    [[nodiscard]] static std::shared_ptr<engine::Texture2D> RevealTexture(std::span<const PixelRun> runs,
                                                                          int pictureWidth, IntPoint low,
                                                                          IntPoint size);

    // A fill is between its pixel change and its saved step.
    [[nodiscard]] bool IsFilling() const { return !m_unsaved.empty(); }
    // The save step of every fill still waiting for its reveal, at once (the page is leaving);
    // their reveals then save nothing more.
    void FinishPendingSaves();
    enum class Thumbnail { Write, Skip };
    // The one save of a kept fill of that colour: the progress file (a failure tells the player and
    // keeps nothing more), then the count, the picture's lists, its progress and the colour's, and
    // unless the caller writes it once later, the card's coloured thumbnail. False: not kept.
    bool SaveFill(int palatteId, Thumbnail thumbnail = Thumbnail::Write);
    // The progress file now; a failure opens the no-space page and is returned.
    engine::Status SaveOp();
    // Fills saved to the progress file; a fill whose save failed is not among them.
    [[nodiscard]] int SavedFillCount() const { return m_savedFillCount; }
    [[nodiscard]] const engine::Status& LastSaveStatus() const { return m_lastSaveStatus; }

private:
    // Multi-frame: the save of one fill, started when its reveal ends.
    engine::Task<> SaveAfterReveal(int fillSerial, int palatteId);
    void MarkPainted(int uid, IntPoint point);
    void UpdateProgress(int palatteId);

    struct Unsaved {
        int serial = 0;
        int palatteId = 0;
    };
    CardMaskController& m_canvas;
    std::vector<Unsaved> m_unsaved;
    int m_nextSerial = 0;
    bool m_packageDropped = false;
    int m_savedFillCount = 0;
    engine::Status m_lastSaveStatus;
};
