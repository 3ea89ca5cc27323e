#pragma once
// The vector painting page: it finds or downloads the picture's files, registers the colouring
// control for the picture, builds the board under the main camera, lists the open colours in the
// palette strip and fills the ready block under a tap. One finger drags the picture, two fingers
// (or the desktop's wheel) zoom it. When the last block is filled the completion lists are kept,
// the finished board is rendered and the shared completion page opens. Back (and the completion
// page's continue) tears the board down and leaves the registry empty.

#include "paint/ui/PaintTools.h"

#include "core/CardVO.h"
#include "ui/Neighbours.h"
#include "ui/UIPage.h"

#include "engine/core/Event.h"
#include "engine/core/Handle.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {
class Object;
class Texture2D;
}  // namespace engine

class VectorBoard;
namespace Brushvale {
class ColorBtnManager;
}

class UIPaintingPanel final : public UIPage, public BackKeyTarget, public PaintTools {
public:
    // Raised at the end of every hide (back, or the completion page opening over the page).
    static inline engine::Event<> OnCloseEvent;
    // Raised when the player leaves the picture by going back, then the click event with its id.
    static inline engine::Event<> OnBackEvent;
    static inline engine::Event<std::string> OnBackClickEvent;

    UIPaintingPanel();
    ~UIPaintingPanel() override;

    void Awake(engine::Object& view) override;
    void Refresh() override;
    void Hide() override;
    // The back key leaves as the back button does.
    Outcome OnBackKey() override;

    // The on-screen back button: a player who has finished no picture is first offered the
    // retention popup, once; everyone else leaves.
    void OnBackClick();
    // Back: the board and its colouring control go, the page under this one shows.
    void BackToMainMenu();
    // The board and its registry entries go (back, continue on the completion page).
    static void EndBoard();

    [[nodiscard]] static VectorBoard* Board();
    [[nodiscard]] const std::optional<CardVO>& Picture() const { return m_picture; }

    // The overlay's failure messages (language table rows).
    static constexpr int kCannotPaintTextId = 1245;
    static constexpr int kDownloadFailedTextId = 1246;
    // The overlay while the files and the board are being made; its message on a failure.
    void ShowLoading(bool shown);
    void ShowLoadFailure(int messageTextId, bool canRetry);
    // A load still running after a while: the overlay says so and offers back.
    void OnLoadingSlow();
    // The palette strip of this view, or null.
    [[nodiscard]] Brushvale::ColorBtnManager* Strip() const;
    // The hint button's count: the hints left, "AD" for none (a video gives one), "99+" past 99.
    void UpdateTipCount();
    // At every show: the back and hint buttons on, the bands and buttons faded in, the prompt shown.
    void ChangePaintUIElementsShowState(bool isShow);

private:
    [[nodiscard]] bool HasBoard() const override;
    void RequestHelp() override;
    [[nodiscard]] std::string ToolsPageName() const override { return Name(); }
    [[nodiscard]] std::uint64_t ToolsPageSerial() const override { return Serial(); }

    std::optional<CardVO> m_picture;
    engine::Handle<engine::Object> m_loading;
    engine::Handle<engine::UiImage> m_backImage;
    engine::Handle<engine::UiImage> m_topPatch;
    engine::Handle<engine::UiImage> m_bottomPatch;
};
