#pragma once
// The open vector picture behind the painting page: its files (found or downloaded), its
// colouring control in the manager registry, the board built under the main camera, the gestures
// that move, zoom and fill it, and the picture's completion. It is the palette strip's side of
// the colour bar too, passing what the colour bar decides to the page.

#include "coloring/board/MeshFactory.h"
#include "coloring/control/Coloring.h"

#include "core/CardVO.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <memory>
#include <optional>
#include <string>

class ColorFilesManager;
class UIPaintingPanel;
namespace engine {
class Camera;
class GestureRecognizer;
class Texture2D;
struct GestureEvent;
}  // namespace engine

class VectorBoard final : public engine::Component, public Vantrel::Control::ColorBarView {
public:
    static constexpr float kStartCameraSize = 5.0f;
    static constexpr float kMinCameraSize = 0.3f;
    static constexpr float kMaxCameraSize = 5.0f;
    static constexpr int kThumbnailSize = 768;

    // Starts opening the picture for the page; the page hears of the load's end or failure.
    void Open(const CardVO& picture, UIPaintingPanel& page);
    // Fetches the files again after a failed download.
    void Retry();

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
    // The camera that draws the board and maps taps onto it: the game's painting camera
    // ("DragCamera", in front of the main camera, which only clears the page's background), else
    // "Main Camera" in a scene without one.
    [[nodiscard]] static engine::Camera* BoardCamera();
    // The board as the board's camera draws it, whole with a small margin on white, in a square of
    // kThumbnailSize centred on centre (the board's world position); null without a camera.
    [[nodiscard]] static std::shared_ptr<engine::Texture2D> RenderFinished(const Vantrel::ImageBorad& board,
                                                                           engine::Vector3 centre);

    // ---- the colour bar's strip ----
    void TrySetItemProgress(int groupID) override;
    void SetColorBarCtrl(Vantrel::Control::ColorBarControl* control) override;
    void TrySetItemSelected(int groupID, bool selected) override;
    void TrySetItemCompleted(int groupID) override;
    void DeleteItemData(const Vantrel::Data::MaterialInfo& data) override;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void LoadFiles();
    void StartColoring();
    void BuildBoard();
    void OnCompleted();
    void ShowCompletion();
    [[nodiscard]] bool IsAnimating() const;
    void RenderFinishedPicture();
    void OnDrag(const engine::GestureEvent& gesture);
    void OnPinch(const engine::GestureEvent& gesture);
    void OnTap(const engine::GestureEvent& gesture);
    void Zoom(float size, engine::Vector2 aboutScreen);
    void ClampBoard();
    [[nodiscard]] UIPaintingPanel* Page() const;

    CardVO m_picture;
    std::uint64_t m_pageSerial = 0;
    engine::Handle<ColorFilesManager> m_files;
    engine::Handle<engine::GestureRecognizer> m_gestures;
    engine::Handle<Vantrel::ImageBorad> m_board;
    std::shared_ptr<engine::Texture2D> m_finishedPicture;
    bool m_ready = false;
    bool m_finished = false;
    // Finished, the completion page waiting for the last fill's animation to end.
    bool m_completionDue = false;
};
