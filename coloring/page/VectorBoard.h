#pragma once
// The open vector picture behind the painting page: its files (found or downloaded), its
// colouring control in the manager registry, the board built under the main camera, the gestures
// that move, zoom and fill it, and the picture's completion. It is the palette strip's side of
// the colour bar too, passing what the colour bar decides to the page.

#include "coloring/board/MeshFactory.h"
#include "coloring/control/Coloring.h"

#include "core/CardVO.h"
#include "paint/complete/PictureBook.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <memory>
#include <optional>
#include <string>

class ColorFilesManager;
namespace Brushvale {
class ColorBtnManager;
}
class UIPaintingPanel;
namespace engine {
class Camera;
class GestureRecognizer;
class Texture2D;
struct GestureEvent;
}  // namespace engine

// The picture's progress, lists, report rows and thumbnail files go through the PictureBook the
// bitmap canvas keeps its own with.
class VectorBoard final : public engine::Component,
                          public Vantrel::Control::ColorBarView,
                          public PaintedPicture {
public:
    static constexpr float kStartCameraSize = 5.0f;
    static constexpr float kMinCameraSize = 0.01f;
    static constexpr float kMaxCameraSize = 5.0f;
    // The first touch-up zooms in to this size instead of filling.
    static constexpr float kFirstTapCameraSize = 4.5f;
    static constexpr float kFirstTapZoomTime = 0.5f;
    // The board is raised by this much once built.
    static constexpr float kBoardRaise = 0.6f;
    // Pinch and pan move towards their targets by this times the smoothed frame time.
    static constexpr float kPinchSmoothing = 10.0f;
    // The number labels hear the pinch's zoom on every this-plus-one'th pinch event.
    static constexpr int kPinchLabelEvery = 5;
    static constexpr int kThumbnailSize = 768;
    // A hint zooms in at least this far, where the numbers of most blocks show.
    static constexpr float kHintCameraSize = 1.5f;

    // Raised with the picture id when the picture is finished, before its completion lists are kept.
    static inline engine::Event<std::string> OnCompletedBeforeSave;
    // Raised after each block a tap fills, once the card's progress is kept.
    static inline engine::Event<> OnSingleStepPaintedForActivity;
    // Raised once when the board is still not built this long after the open.
    static inline engine::Event<> OnLoadingSlow;
    static constexpr float kSlowLoadSeconds = 10.0f;

    // Starts opening the picture for the page; the page hears of the load's end or failure.
    void Open(const CardVO& picture, UIPaintingPanel& page);
    // Fetches the files again after a failed download.
    void Retry();
    // Leaving a picture painted part way: the board as it stands, without the selected colour's
    // pattern and the numbers, becomes the card's thumbnail.
    void KeepProgressThumbnail();

    [[nodiscard]] bool IsReady() const { return m_ready; }
    [[nodiscard]] bool IsFinished() const { return m_finished; }
    [[nodiscard]] const CardVO& Picture() const { return m_picture; }
    [[nodiscard]] Vantrel::Control::Coloring* ColoringControl() const;
    [[nodiscard]] Vantrel::ImageBorad* ImageBoard() const { return m_board.Get(); }
    // The finished board rendered with its outlines, once the picture is complete.
    [[nodiscard]] std::shared_ptr<engine::Texture2D> FinishedPicture() const { return m_finishedPicture; }

    // A tap at a screen point: the ready block there (or next to it) filled; false for none.
    bool TapAt(engine::Vector2 screen);
    // Where a tap fills the next ready block of the selected colour (its label point on the screen);
    // nothing when no block of it is ready or its point is off the screen.
    [[nodiscard]] std::optional<engine::Vector2> NextBlockPoint() const;
    // The hint: the view moves to the next open block of the selected colour and zooms in on it;
    // false when the picture has none (nothing moves, nothing is to be spent).
    bool DoHint();
    // The hint button: a hint shown and spent, or without hints the one-hint video asked for.
    void RequestHelp();
    // Whether the first touch-up's zoom is still to come; a hint or a pinch cancels it.
    [[nodiscard]] bool isClickScale() const { return _isFirstTouchUp; }
    void cancelClickScale() { _isFirstTouchUp = false; }
    // Sets the board camera's size clamped to kMinCameraSize..kMaxCameraSize, when it differs.
    static void SetCamOrthSize(float size);
    [[nodiscard]] bool IsPinching() const { return _isPinching; }
    [[nodiscard]] bool IsDragging() const { return _isDraging; }
    [[nodiscard]] float TargetCameraZoom() const { return _targetCameraZoom; }
    // The camera that draws the board and maps taps onto it: the game's painting camera
    // ("DragCamera", in front of the main camera, which only clears the page's background), else
    // "Main Camera" in a scene without one.
    [[nodiscard]] static engine::Camera* BoardCamera();
    // The board as the board's camera draws it, whole with a small margin on white, in a square of
    // kThumbnailSize centred on centre (the board's world position); null without a camera.
    [[nodiscard]] static std::shared_ptr<engine::Texture2D> RenderFinished(const Vantrel::ImageBorad& board,
                                                                           engine::Vector3 centre);

    // ---- PaintedPicture ----
    [[nodiscard]] CardVO PaintedRecord() const override { return m_picture; }
    [[nodiscard]] int RegionCount() const override;
    // The report rows count every block of a finished vector picture as painted.
    [[nodiscard]] int PaintedCount() const override { return RegionCount(); }
    [[nodiscard]] float PaintedProgress() const override;

    // ---- the colour bar's strip ----
    void TrySetItemProgress(int groupID) override;
    void SetColorBarCtrl(Vantrel::Control::ColorBarControl* control) override;
    void TrySetItemSelected(int groupID, bool selected) override;
    void TrySetItemCompleted(int groupID) override;
    void DeleteItemData(const Vantrel::Data::MaterialInfo& data) override;

protected:
    void Update() override;
    void OnDestroy() override;
    // The card keeps the progress of a picture left by quitting the game.
    void OnApplicationQuit() override { KeepProgressThumbnail(); }

private:
    void LoadFiles();
    void StartColoring();
    void BuildBoard();
    float RecordFill();
    [[nodiscard]] std::optional<engine::Vector3> NextBlockLabel() const;
    void OnCompleted();
    void ShowCompletion();
    [[nodiscard]] bool IsAnimating() const;
    void RenderFinishedPicture();
    [[nodiscard]] bool OverUi(const engine::GestureEvent& gesture) const;
    void OnDragStart(const engine::GestureEvent& gesture);
    void OnDrag(const engine::GestureEvent& gesture);
    void OnDragEnd(const engine::GestureEvent& gesture);
    void OnPinchStart(const engine::GestureEvent& gesture);
    void OnPinch(const engine::GestureEvent& gesture);
    void OnPinchEnd(const engine::GestureEvent& gesture);
    void OnTouchUp(const engine::GestureEvent& gesture);
    void FirstTapZoom();
    void PinchStep();
    void AdTick();
    void WatchLoading();
    // The world point under a screen point at the board's depth from the camera.
    [[nodiscard]] engine::Vector3 WorldAt(engine::Vector2 screen) const;
    void Zoom(float size, engine::Vector2 aboutScreen);
    // The board's centre within half the picture's size (scaled) of the origin.
    void FixPosition();
    [[nodiscard]] UIPaintingPanel* Page() const;
    [[nodiscard]] Brushvale::ColorBtnManager* Strip() const;

    CardVO m_picture;
    PictureBook m_book{*this};
    std::uint64_t m_pageSerial = 0;
    engine::Handle<ColorFilesManager> m_files;
    engine::Handle<engine::GestureRecognizer> m_gestures;
    engine::Handle<Vantrel::ImageBorad> m_board;
    std::shared_ptr<engine::Texture2D> m_finishedPicture;
    bool m_ready = false;
    bool m_finished = false;
    bool m_filledSinceOpen = false;
    // Finished, the completion page waiting for the last fill's animation to end.
    bool m_completionDue = false;
    // Seconds since the open while the board is not built; negative once the watch has ended.
    float m_loadingFor = 0.0f;

    // ---- input ----
    engine::Vector3 _deltaPosition;
    bool _isPinching = false;
    bool _isDraging = false;
    float _startFingerDistance = 0;
    float _startCameraZoom = kStartCameraSize;
    float _targetCameraZoom = kStartCameraSize;
    engine::Vector3 _targetBoardTransformLocalPos;
    engine::Vector3 _startPinchCenterInBoardTransform;
    int _pinchCount = 0;
    bool _isExistDragOrPinch = false;
    // Touch-ups still to come from the fingers of the pinch that ended.
    int m_pinchTouchUps = 0;
    // The two-finger touch under way is the desktop wheel's.
    bool m_wheelPinch = false;
    bool _isFirstTouchUp = true;
    float _imageBoardWidth = 0;
    float _imageBoardHeight = 0;
    float _intervalTime = 0;
    bool _isCheckAds = true;
    // The completion page is open: the ad tick stops.
    bool _isFinish = false;
};
