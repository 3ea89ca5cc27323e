#pragma once
// A vector picture opened the way the painting page opens one: the colouring control registered
// in the manager registry, its load run to the end, and (on a headless 540 x 960 screen under a
// main camera of size 5) the board built from it. Fills go through the board: a ray at the block's
// label point, the first ready block it meets, its touch point, its scatter animation and its tap.

#include "tests/coloring/ColoringFixture.h"

#include "coloring/board/MeshFactory.h"
#include "coloring/board/NumberControl.h"
#include "coloring/control/Coloring.h"

#include "core/PlayerPrefHelper.h"
#include "core/SystemManagerContex.h"

#include "engine/core/Settings.h"
#include "engine/gfx/Gfx.h"
#include "engine/physics2d/Physics2D.h"

#include <fmt/format.h>

#include <filesystem>
#include <string>
#include <vector>

namespace coloringtest {

// The palette strip's side, written down in the log it is given.
class RecordingStrip final : public Vantrel::Control::ColorBarView {
public:
    explicit RecordingStrip(std::vector<std::string>& log) : calls(log) {}
    void TrySetItemProgress(int groupID) override { calls.push_back(fmt::format("progress {}", groupID)); }
    void SetColorBarCtrl(Vantrel::Control::ColorBarControl*) override { calls.emplace_back("strip"); }
    void TrySetItemSelected(int groupID, bool selected) override {
        calls.push_back(fmt::format("{} {}", selected ? "select" : "unselect", groupID));
    }
    void TrySetItemCompleted(int groupID) override { calls.push_back(fmt::format("completed {}", groupID)); }
    void DeleteItemData(const Vantrel::Data::MaterialInfo& data) override {
        calls.push_back(fmt::format("delete {}", data.groupID));
    }
    std::vector<std::string>& calls;
};

// One row of squares, one block each, of these colours ("#rrggbb"), each with a black outline.
inline std::string RowOfSquares(const std::vector<std::string>& colours) {
    std::string svg = fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="100" )"
                                  R"(viewBox="0 0 {0} 100"><g id="art">)",
                                  colours.size() * 100);
    for (std::size_t i = 0; i < colours.size(); ++i)
        svg += fmt::format(
            R"(<rect x="{}" y="10" width="80" height="80" fill="{}" stroke="#000" stroke-width="2"/>)",
            i * 100 + 10, colours[i]);
    return svg + "</g></svg>";
}

class BoardTest : public ColoringTest {
protected:
    void SetUp() override {
        ColoringTest::SetUp();
        // The game's shaders and textures.
        engine::Settings::Instance().Set("folders.assets",
                                         (std::filesystem::path(svgtest::FixturePath("")) / "../../../assets")
                                             .lexically_normal()
                                             .string());
    }
    void TearDown() override {
        world.DestroyAllObjects();
        device.reset();
        ColoringTest::TearDown();
    }

    void OpenScreen() {
        auto created = engine::GraphicsDevice::CreateHeadless(540, 960);
        ASSERT_TRUE(created) << created.GetError().Message();
        device = std::move(created.Value());
        engine::InstallRenderHooks(world, *device);
        AddCamera();
    }
    // The main camera at the board's start zoom (again after DestroyAllObjects).
    void AddCamera() {
        engine::Object& object = world.CreateObject("Main Camera");
        object.SetTag("MainCamera");
        object.GetTransform().SetPosition({0, 0, -10});
        camera = &object.AddComponent<engine::Camera>();
        camera->SetOrthographicSize(5);
        camera->SetBackgroundColor({0.93f, 0.93f, 0.93f, 1});
    }

    // The registered colouring control with the picture loaded; false when it could not load.
    bool Load(const std::string& id, std::optional<std::string> svg) {
        coloring =
            ApplicationState::SystemManagerContex::Instance().AddSystemManager<Vantrel::Control::Coloring>();
        std::optional<Vantrel::Data::SvgInfo> info;
        if (svg) info = Vantrel::Data::SvgInfo{id, id, std::move(svg), Vantrel::Data::SvgInfo::TYPE_EXTEND};
        bool loaded = false, failed = false;
        coloring->LoadFailed = [&](const std::string& reason) {
            failed = true;
            loadError = reason;
        };
        coloring->init(
            std::move(info), &strip, [&] { loaded = true; },
            [this](int blockID) {
                events.push_back(fmt::format("label {}", blockID));
                if (board) board->numberControl().FilledBlock(blockID);
            });
        EXPECT_TRUE(RunUntil([&] { return loaded || failed; }));
        return loaded;
    }

    // The board of the loaded picture, built; the first colour selected as the page does.
    void Build(std::shared_ptr<engine::Texture2D> texture = nullptr) {
        engine::Object& object = world.CreateObject("ImageBoard");
        board = &object.AddComponent<Vantrel::ImageBorad>();
        bool built = false;
        board->Init(&coloring->getPaintInfo(), &coloring->getBlocksStatusControl(), std::move(texture),
                    [&] { built = true; });
        ASSERT_TRUE(RunUntil([&] { return built; }));
        coloring->colorBarControl().ExcuteFirstSelect();
        // The labels are made a frame or more later.
        ASSERT_TRUE(RunUntil([&] { return board->numberControl().IsCreated(); }));
        world.Tick();
    }

    [[nodiscard]] std::string Record(const std::string& id) const {
        return PlayerPrefHelper::GetInstance().VectorFillRecord(id);
    }
    void StoreRecord(const std::string& id, const std::string& text) {
        PlayerPrefHelper::GetInstance().SetVectorFillRecord(id, text);
    }

    [[nodiscard]] Vantrel::Control::BlockStatus* Block(int blockID) const {
        for (const auto& handle : board->meshFactory().blockObjStatus())
            if (handle.Get() && handle->blockID() == blockID) return handle.Get();
        return nullptr;
    }
    // The world point of a block's label.
    [[nodiscard]] engine::Vector3 LabelPoint(int blockID) const {
        const Vantrel::Data::ColorNumInfo& label =
            board->meshFactory().NumInfos()[static_cast<std::size_t>(blockID)];
        engine::Transform& layer = *board->numberControl().GetTransform();
        return layer.TransformPoint(board->imageControl().ImagePosToBoardPos({label.x, label.y, 0}));
    }
    // A tap at a world point as the board runs it; the block it filled, or null.
    Vantrel::Control::BlockStatus* TapAt(engine::Vector3 point) {
        engine::Physics2D::SyncTransforms(world);
        for (const engine::RaycastHit2D& hit :
             engine::Physics2D::RaycastAll(engine::Vector2{point.x, point.y}, world)) {
            auto* block = hit.object ? hit.object->GetComponent<Vantrel::Control::BlockStatus>() : nullptr;
            if (!block || block->status() != Vantrel::Control::BlockStatus::Status::readyfill) continue;
            block->SetTouchPoint(point);
            block->ShowFillScatterAnim();
            block->onClick(false);
            return block;
        }
        return nullptr;
    }
    Vantrel::Control::BlockStatus* Tap(int blockID) { return TapAt(LabelPoint(blockID)); }

    std::unique_ptr<engine::GraphicsDevice> device;
    engine::Camera* camera = nullptr;
    Vantrel::Control::Coloring* coloring = nullptr;
    Vantrel::ImageBorad* board = nullptr;
    // What the strip was told, the block labels hidden and whatever the test adds, in order.
    std::vector<std::string> events;
    RecordingStrip strip{events};
    std::string loadError;
};

}  // namespace coloringtest
