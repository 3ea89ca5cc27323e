#include "coloring/Module.h"

#include "coloring/board/MeshFactory.h"
#include "coloring/data/ColoringProgressData.h"
#include "coloring/files/ColorFilesManager.h"
#include "coloring/page/ColorBtnManager.h"
#include "coloring/page/UIPaintingPanel.h"
#include "coloring/page/VectorBoard.h"
#include "coloring/parse/SvgParser.h"

#include "paint/page/VectorPainting.h"
#include "ui/UIPage.h"

#include "engine/core/EngineServices.h"
#include "engine/gfx/Gfx.h"
#include "engine/input/Input.h"
#include "engine/resources/TypeRegistry.h"
#include "platform/common/Common.h"

#include <algorithm>

namespace {

void RegisterColoringTypes() {
    engine::TypeRegistry& types = engine::TypeRegistry::Instance();
    types.Register<ColorFilesManager>("ColorFilesManager");
    // The board's template: ImageBorad makes its picture group and label layer when it is added.
    types.Register<Vantrel::ImageBorad>("ImageBorad");
    // The vector page's palette strip and its cell.
    types.Register<Brushvale::ColorBtnManager>("ColorBtnManager");
    types.Register<Brushvale::PaletteController>("Brushvale.PaletteController");
    types.Register<Vantrel::ImageControl>("ImageControl")
        .Field("screenRatio", &Vantrel::ImageControl::_ScreenRatio);
}

// The vector painting page and its board, for the bitmap engine's pages below.
class ColoringVectorPainting final : public VectorPainting {
public:
    std::unique_ptr<UIPage> MakePaintingPage() override { return std::make_unique<UIPaintingPanel>(); }
    std::shared_ptr<engine::Texture2D> FinishedPicture() override {
        VectorBoard* board = UIPaintingPanel::Board();
        return board ? board->FinishedPicture() : nullptr;
    }
    void EndBoard() override { UIPaintingPanel::EndBoard(); }
    void LeavePaintingPage() override {
        if (auto* page = UIPage::TryGetUIPage<UIPaintingPanel>())
            page->BackToMainMenu();
        else
            UIPaintingPanel::EndBoard();
    }
    bool HasPicture() override { return UIPaintingPanel::Board() != nullptr; }
    bool PressNextBlock() override {
        VectorBoard* board = UIPaintingPanel::Board();
        std::optional<engine::Vector2> point = board ? VisiblePoint(*board) : std::nullopt;
        engine::Input* input = engine::Input::Current();
        if (!point || !input) return false;
        input->QueueTouchDown(0, *point);
        return true;
    }
    Play PlanPlay(std::deque<Gesture>& steps) override {
        VectorBoard* board = UIPaintingPanel::Board();
        if (!board) return Play::NoPicture;
        if (board->IsFinished()) return Play::Finished;
        std::optional<engine::Vector2> point = board->IsReady() ? VisiblePoint(*board) : std::nullopt;
        if (!point) {
            steps.push_back({});
            return Play::Waiting;
        }
        steps.push_back({Gesture::Kind::Down, *point});
        steps.push_back({Gesture::Kind::Wait, *point});
        steps.push_back({Gesture::Kind::Up, *point});
        for (int frame = 0; frame < 3; ++frame) steps.push_back({Gesture::Kind::Wait, *point});
        return Play::Planned;
    }

private:
    // The next block's point when a tap there reaches the board (between the top bar and the
    // strip); otherwise the view goes back to the whole picture, which shows every block.
    static std::optional<engine::Vector2> VisiblePoint(VectorBoard& board) {
        std::optional<engine::Vector2> point = board.NextBlockPoint();
        engine::Camera* camera = VectorBoard::BoardCamera();
        if (!point || !camera) return point;
        const float height = static_cast<float>(camera->PixelHeight());
        const float width = static_cast<float>(camera->PixelWidth());
        const bool clear =
            point->x > 0 && point->x < width && point->y > height * 0.2f && point->y < height * 0.85f;
        if (clear) return point;
        if (camera->OrthographicSize() < VectorBoard::kStartCameraSize) {
            camera->SetOrthographicSize(VectorBoard::kStartCameraSize);
            board.GetObject()->GetTransform().SetPosition({0, 0, 0});
            return std::nullopt;
        }
        return point;
    }
};

void StartColoring(engine::EngineServices& services) {
    (void)services.Create<Vantrel::Data::SvgParseWorker>();
    services.Provide<VectorPainting>(services.Create<ColoringVectorPainting>());
}

// In a scripted run, each vector fill the game saved, in <logs>/vector-fills.jsonl once its record
// is on disk: the picture number and its filled blocks in fill order (the bitmap fills go to
// fills.jsonl). "wait idle" also waits for an open board to finish loading, which runs in real
// time while the script counts frames.
void RegisterScriptHooks(engine::EngineServices&, engine::ScriptedInputSource& script) {
    script.AddIdleProbe([] {
        VectorBoard* board = UIPaintingPanel::Board();
        return !board || board->IsReady();
    });
    static const platform::JsonLinesRecorder fills("vector-fills.jsonl");
    Vantrel::Data::ColoringProgressData::OnFillSaved.Unsubscribe(&fills);
    Vantrel::Data::ColoringProgressData::OnFillSaved.Subscribe(
        &fills, [](const std::string& picture, const std::vector<int>& blocks) {
            fills.Record({{"picture", picture}, {"blocks", blocks}, {"frame", engine::Time::FrameCount()}});
        });
}

}  // namespace

const engine::Module& ColoringModule() {
    static const engine::Module module{.name = "coloring",
                                       .registerTypes = &RegisterColoringTypes,
                                       .start = &StartColoring,
                                       .registerScriptVerbs = &RegisterScriptHooks};
    return module;
}
