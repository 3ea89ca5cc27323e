/*
 * Plays a picture from an input script by queueing touches as a player would make them.
 * ScriptedPainter alternates planning and playing: Poll sends one queued step per call, and when
 * the queue is empty it asks Plan (bitmap canvas) or PlanVector (vector picture) for the next
 * gesture, so each plan sees what the last one changed. A plan that queues nothing either stopped
 * the run or leaves the next Poll to try again. The registration functions connect the painter to
 * the input and the script, and add recorders for saved fills and completed pictures.
 */
#include "paint/fill/FillScriptCommands.h"

#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/gfx/Gfx.h"
#include "engine/ui/Ui.h"
#include "paint/camera/CameraDrag.h"
#include "paint/camera/CameraZoomComponent.h"
#include "paint/canvas/CardMaskController.h"
#include "paint/page/VectorPainting.h"
#include "paint/ui/PaletteController.h"
#include "platform/common/Common.h"
#include "ui/UIPage.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <tuple>

namespace {

// Frames without an open picture before "picture play" gives up.
constexpr int kPictureWaitFrames = 300;
// Taps on one region that fill nothing before it is passed over (and the run logs it).
constexpr int kAttemptsPerRegion = 4;
// Poll sends one step per call, so a larger number makes a drag slower as well as smoother.
constexpr int kDragSteps = 8;

CardMaskController* LiveCanvas() {
    engine::Object* object = CardFactory::FuzzyFindCardObj();
    return object ? object->GetComponent<CardMaskController>() : nullptr;
}

// A region's label point on the screen, through the painting camera.
engine::Vector2 LabelOnScreen(const CardMaskController& canvas, const ArtRegion& region) {
    // Pixels are measured from the picture's middle. With texWidth 2048, p.x 1536 and 100
    // unitsToPixels, the point lies (1536 - 1024) / 100 = 5.12 units right of the canvas position.
    const IntPoint p = region.ConvertedCenterPoint(canvas.texHeight);
    // The canvas may stand anywhere (the painting page lifts it): its own placement counts.
    const engine::Vector3 world =
        canvas.GetObject()->GetTransform().Position() +
        engine::Vector3{static_cast<float>(p.x - canvas.texWidth / 2) / canvas.unitsToPixels,
                        static_cast<float>(p.y - canvas.texHeight / 2) / canvas.unitsToPixels, 0.0f};
    // dragCam must be set; PressNextRegion and Plan both check it before they get here.
    return canvas.dragCam->WorldToScreenPoint(world).XY();
}

bool Inside(const engine::Rect& outer, const engine::Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

bool Inside(const engine::Rect& area, engine::Vector2 point) {
    return point.x >= area.x && point.y >= area.y && point.x <= area.x + area.width &&
           point.y <= area.y + area.height;
}

engine::Vector2 Centre(const engine::Rect& area) {
    return {area.x + area.width / 2.0f, area.y + area.height / 2.0f};
}

void PressNextRegion() {
    CardMaskController* canvas = LiveCanvas();
    engine::Input* input = engine::Input::Current();
    // The vector picture is asked only when there is no bitmap canvas.
    if (!canvas && VectorPainting::Get().HasPicture()) {
        if (!VectorPainting::Get().PressNextBlock()) engine::Log::Info("script: every block is filled");
        return;
    }
    if (!canvas || !canvas->IsReady() || !canvas->fill.artData || !canvas->dragCam || !input) {
        engine::Log::Warning("script: no picture ready to press");
        return;
    }
    for (const ArtRegion& region : canvas->fill.artData->regions) {
        const IntPoint p = region.ConvertedCenterPoint(canvas->texHeight);
        // A label point that answers with another region's uid is passed over, since the touch
        // would land on that other region.
        if (canvas->IsRegionFinished(region.uid) || canvas->tap.UidAtPoint(p.x, p.y) != region.uid) continue;
        canvas->SetSelectedColorIndex(region.palatteId);
        // Only the touch down is queued here, after the region's colour has been selected; no lift
        // follows from this function.
        input->QueueTouchDown(0, LabelOnScreen(*canvas, region));
        return;
    }
    engine::Log::Info("script: every region is filled");
}

// The whole word must be a number above zero: "12" is taken, while "12x", "0" and "-3" are
// refused. count may have been written even when the result is false, so use it only on true.
bool ParseCount(const std::string& word, int& count) {
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), count);
    return error == std::errc() && end == word.data() + word.size() && count > 0;
}

}  // namespace

void ScriptedPainter::Start(int fills) {
    m_active = true;
    m_fillLimit = fills;
    // -1 marks the baseline as not yet taken; Plan reads it from the canvas, which may not exist
    // yet when the run starts.
    m_fillsAtStart = -1;
    m_canvas = {};
    m_sawCanvas = false;
    m_playingVector = false;
    m_framesWithoutPicture = 0;
    m_target = 0;
    m_attempts = 0;
    m_givenUp.clear();
    m_steps.clear();
}

void ScriptedPainter::Stop(const char* why) {
    engine::Log::Info("script: picture play {}", why);
    m_active = false;
    // Poll and the planners test m_active and the queue after planning, so both are cleared
    // together and no step of the old plan is sent.
    m_steps.clear();
}

void ScriptedPainter::Tap(engine::Vector2 at, int settleFrames) {
    m_steps.push_back({Step::Kind::Down, at});
    m_steps.push_back({Step::Kind::Up, at});
    // The empty steps hold back the next plan, because Poll plans only on an empty queue. Tap(at,
    // 3) makes five steps.
    for (int i = 0; i < settleFrames; ++i) m_steps.push_back({});
}

void ScriptedPainter::Drag(engine::Vector2 from, engine::Vector2 to, int settleFrames) {
    m_steps.push_back({Step::Kind::Down, from});
    for (int i = 1; i <= kDragSteps; ++i) {
        // t runs from 1/8 to 1, so the last of these moves already lands on the end point. With 6
        // settle frames the whole drag is 1 down, 8 moves, 2 held moves, 1 up and 6 empty steps:
        // 18 calls of Poll.
        const float t = static_cast<float>(i) / kDragSteps;
        m_steps.push_back({Step::Kind::Move, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}});
    }
    // Held still a moment before the lift, so the release carries no flick.
    m_steps.push_back({Step::Kind::Move, to});
    m_steps.push_back({Step::Kind::Move, to});
    m_steps.push_back({Step::Kind::Up, to});
    for (int i = 0; i < settleFrames; ++i) m_steps.push_back({});
}

// A vector picture plays through its own engine, which plans the touches.
void ScriptedPainter::PlanVector() {
    std::deque<VectorPainting::Gesture> planned;
    switch (VectorPainting::Get().PlanPlay(planned)) {
        case VectorPainting::Play::NoPicture:
            // Having no picture ends the run only after one has been played; before that the run
            // goes on waiting.
            if (m_playingVector) Stop("saw the picture end");
            return;
        case VectorPainting::Play::Finished:
            Stop("finished the picture");
            return;
        case VectorPainting::Play::Waiting:
        case VectorPainting::Play::Planned:
            break;
    }
    // From here on Poll keeps asking the vector engine, even if a bitmap canvas turns up. Waiting
    // sets this too, and if it planned nothing the next Poll asks again.
    m_playingVector = true;
    for (const VectorPainting::Gesture& gesture : planned) {
        Step step;
        step.at = gesture.at;
        switch (gesture.kind) {
            case VectorPainting::Gesture::Kind::Down:
                step.kind = Step::Kind::Down;
                break;
            case VectorPainting::Gesture::Kind::Move:
                step.kind = Step::Kind::Move;
                break;
            case VectorPainting::Gesture::Kind::Up:
                step.kind = Step::Kind::Up;
                break;
            case VectorPainting::Gesture::Kind::Wait:
                step.kind = Step::Kind::Wait;
                break;
        }
        m_steps.push_back(step);
    }
}

void ScriptedPainter::Poll(engine::Input& input) {
    if (!m_active) return;
    // A run stays with the kind of picture it met first: m_sawCanvas shuts this branch for good,
    // and m_playingVector keeps it open until the run stops.
    if (m_steps.empty() && !m_sawCanvas &&
        (m_playingVector || (!LiveCanvas() && VectorPainting::Get().HasPicture()))) {
        PlanVector();
        if (!m_active || m_steps.empty()) return;
    }
    if (m_steps.empty()) {
        // Once a canvas has been seen only its handle is followed, so the end of that picture
        // stops the run instead of moving it on to another one.
        CardMaskController* canvas = m_sawCanvas ? m_canvas.Get() : LiveCanvas();
        if (!canvas) {
            if (m_sawCanvas)
                Stop("saw the picture end");
            else if (++m_framesWithoutPicture > kPictureWaitFrames)
                Stop("found no picture");
            return;
        }
        m_canvas = engine::Handle<CardMaskController>(canvas);
        m_sawCanvas = true;
        Plan(*canvas);
        // Nothing queued may just mean that the canvas or camera is not ready, or that a region
        // was given up; the next Poll plans afresh.
        if (!m_active || m_steps.empty()) return;
    }
    // Copied before the pop, which destroys the queued element.
    const Step step = m_steps.front();
    m_steps.pop_front();
    switch (step.kind) {
        case Step::Kind::Down:
            input.QueueTouchDown(0, step.at);
            break;
        case Step::Kind::Move:
            input.QueueTouchMove(0, step.at);
            break;
        case Step::Kind::Up:
            input.QueueTouchUp(0, step.at);
            break;
        case Step::Kind::Wait:
            break;
    }
}

namespace {

// Where a tap meets the picture alone: between the strip and the top bar, off every button.
struct FreeScreen {
    engine::Rect area;
    std::vector<engine::Rect> buttons;

    [[nodiscard]] bool Takes(engine::Vector2 point) const {
        if (!Inside(area, point)) return false;
        // Widens each button on all sides: one at x 100 with width 50 refuses taps from x 90 to
        // 160.
        constexpr float kClearance = 10.0f;
        return std::ranges::none_of(buttons, [&](const engine::Rect& button) {
            return Inside({button.x - kClearance, button.y - kClearance, button.width + 2 * kClearance,
                           button.height + 2 * kClearance},
                          point);
        });
    }
};

std::optional<FreeScreen> FreeScreenOf(const CardMaskController& canvas, const engine::Rect& strip) {
    const UIPage* page = UIPage::TryGetUIPage("UIPaint");
    const engine::Object* view = page ? page->viewObject.Get() : nullptr;
    // No view yet gives no free screen, which Plan treats as a reason to wait.
    if (!view) return std::nullopt;
    const auto height = static_cast<float>(canvas.dragCam->PixelHeight());
    const auto width = static_cast<float>(canvas.dragCam->PixelWidth());
    // Without a top bar that has a screen rectangle, the area reaches up to the screen's top edge,
    // less the margin.
    float top = height;
    if (const engine::Object* bar = view->FindChild("TopBar"))
        if (auto rect = engine::ScreenRectOf(*bar)) top = rect->y;
    constexpr float kMargin = 12.0f;
    const float bottom = strip.y + strip.height + kMargin;
    // On a 1080 by 1920 screen with a 300 high strip at y 0 and the bar at y 1750, the area starts
    // at (12, 312) and measures 1056 by 1426.
    FreeScreen free{{kMargin, bottom, width - 2 * kMargin, top - kMargin - bottom}, {}};
    for (const engine::Button* button : view->GetComponentsInChildren<engine::Button>())
        if (auto rect = engine::ScreenRectOf(*button->GetObject())) free.buttons.push_back(*rect);
    return free;
}

// A point of the region that a tap can reach: its label point, else the region's pixel nearest
// to it that lies on the free screen.
std::optional<engine::Vector2> TapPoint(const CardMaskController& canvas, const ArtRegion& region,
                                        const FreeScreen& free) {
    const engine::Vector2 label = LabelOnScreen(canvas, region);
    if (free.Takes(label)) return label;
    std::optional<engine::Vector2> best;
    float nearest = std::numeric_limits<float>::max();
    const engine::Vector3 origin = canvas.GetObject()->GetTransform().Position();
    // Projects every pixel of the region, so the cost grows with its size; this is reached only
    // when the label point itself is covered or off the area.
    for (const std::int32_t index : canvas.fill.fillEng.regionDict.Get(region.uid)) {
        const int x = index % canvas.texWidth;
        const int y = index / canvas.texWidth;
        const engine::Vector3 world =
            origin + engine::Vector3{static_cast<float>(x - canvas.texWidth / 2) / canvas.unitsToPixels,
                                     static_cast<float>(y - canvas.texHeight / 2) / canvas.unitsToPixels,
                                     0.0f};
        const engine::Vector2 at = canvas.dragCam->WorldToScreenPoint(world).XY();
        const float distance = std::hypot(at.x - label.x, at.y - label.y);
        // The distance is tested first, so the walk over the buttons is made only for a pixel that
        // would improve the result.
        if (distance < nearest && free.Takes(at)) {
            nearest = distance;
            best = at;
        }
    }
    return best;
}

}  // namespace

void ScriptedPainter::Plan(CardMaskController& canvas) {
    if (canvas.completion.isCompleted) {
        Stop("finished the picture");
        return;
    }
    // Taken on the first plan, so fills saved before the run do not count. With 12 saved by then
    // and a limit of 5, the run stops at 17, once no fill is still running.
    if (m_fillsAtStart < 0) m_fillsAtStart = canvas.SavedFillCount();
    if (m_fillLimit > 0 && canvas.SavedFillCount() - m_fillsAtStart >= m_fillLimit && !canvas.IsFilling()) {
        Stop("saved the fills it was asked for");
        return;
    }
    // Screen points are worked out now but touched in later frames, so a camera still moving would
    // carry the region away from them.
    const bool cameraMoving = (canvas.czc && (canvas.czc->moving || canvas.czc->useSmooth)) ||
                              (canvas.dragComp && canvas.dragComp->doingHelp);
    PaletteController* strip = PaletteController::Instance();
    // Returning with an empty queue makes Poll plan again on its next call.
    if (!canvas.IsReady() || !canvas.fill.artData || !canvas.dragCam || cameraMoving || !strip ||
        !strip->hScroller)
        return;
    const std::optional<engine::Rect> stripArea = engine::ScreenRectOf(*strip->hScroller->GetObject());
    const std::optional<FreeScreen> free = stripArea ? FreeScreenOf(canvas, *stripArea) : std::nullopt;
    if (!free) return;
    const engine::Vector2 middle = Centre(free->area);

    // The selected colour first, then the lowest colour left; within a colour the region nearest
    // the middle of the screen, so that the picture moves little.
    const int selected = canvas.SelectedColorIndex();
    const ArtRegion* target = nullptr;
    std::tuple<bool, int, float> best{true, std::numeric_limits<int>::max(), 0.0f};
    for (const ArtRegion& region : canvas.fill.artData->regions) {
        if (canvas.IsRegionFinished(region.uid) || m_givenUp.contains(region.uid)) continue;
        const engine::Vector2 at = LabelOnScreen(canvas, region);
        // Tuples compare from the left and false sorts before true. With colour 5 selected,
        // {false, 5, 900} beats {true, 2, 10}, and {true, 2, 900} beats {true, 3, 10}; the
        // distance decides only within one colour.
        const std::tuple<bool, int, float> rank{region.palatteId != selected, region.palatteId,
                                                std::hypot(at.x - middle.x, at.y - middle.y)};
        // The first open region is taken without a comparison, so the starting value of best never
        // matters.
        if (target && rank >= best) continue;
        target = &region;
        best = rank;
    }
    if (!target) {
        Stop(m_givenUp.empty() ? "found every region filled" : "passed over regions it could not fill");
        return;
    }
    if (target->uid != m_target) {
        m_target = target->uid;
        m_attempts = 0;
    }
    // Each plan for the same region counts, whether it ends in a tap or a drag. The fifth in a row
    // gives the region up, and m_givenUp keeps it out of the choice until the next Start.
    if (++m_attempts > kAttemptsPerRegion) {
        engine::Log::Warning("script: picture play cannot fill region {}", target->uid);
        m_givenUp.insert(target->uid);
        return;
    }

    // The colour has to be selected before the region is tapped. Each path below makes at most one
    // gesture and returns, and the next plan checks whether the selection has changed.
    if (target->palatteId != selected) {
        const std::vector<ColorCellDataPtr>& colours = strip->Data();
        const auto wanted = std::ranges::find_if(colours, [&](const ColorCellDataPtr& cell) {
            // palatteId counts from 1 and cellID from 0, so colour 7 is cell 6.
            return cell && cell->cellID == target->palatteId - 1;
        });
        if (wanted == colours.end()) {
            engine::Log::Warning("script: picture play finds no palette cell for colour {}",
                                 target->palatteId);
            m_givenUp.insert(target->uid);
            return;
        }
        if (ColorCellView* cell = strip->GetColorCellByCellId(target->palatteId - 1)) {
            // A cell that is only partly within the strip is not tapped, since its centre could
            // lie outside; the strip is dragged instead.
            if (auto area = engine::ScreenRectOf(*cell->GetObject()); area && Inside(*stripArea, *area)) {
                Tap(Centre(*area), 3);
                return;
            }
        }
        // Out of the strip's view: drag the strip towards it.
        int lowestShown = std::numeric_limits<int>::max();
        // Takes in only cells that have a view at the moment. If none has one, the maximum stays
        // and the drag below goes right.
        for (const ColorCellDataPtr& cell : colours)
            if (cell && strip->GetColorCellByCellId(cell->cellID))
                lowestShown = std::min(lowestShown, cell->cellID);
        const engine::Vector2 from = Centre(*stripArea);
        // Wanted cell 20 with 8 as the lowest shown drags left, wanted cell 3 drags right. On a
        // strip 1000 wide the drag covers 450.
        const float direction = (*wanted)->cellID > lowestShown ? -1.0f : 1.0f;
        Drag(from, {from.x + direction * 0.45f * stripArea->width, from.y}, 6);
        return;
    }

    if (const std::optional<engine::Vector2> at = TapPoint(canvas, *target, *free)) {
        Tap(*at, 4);
        return;
    }
    // Nothing of it on the free screen: drag the picture to bring its label towards the middle.
    const engine::Vector2 label = LabelOnScreen(canvas, *target);
    engine::Vector2 shift{middle.x - label.x, middle.y - label.y};
    const float length = std::hypot(shift.x, shift.y);
    const float longest = 0.3f * free->area.height;
    // Shortens the drag but keeps its direction. With a free height of 1000 the limit is 300, so a
    // shift of (300, 400), length 500, becomes (180, 240); later plans make up the rest.
    if (length > longest) shift = {shift.x * longest / length, shift.y * longest / length};
    Drag(middle, {middle.x + shift.x, middle.y + shift.y}, 6);
}

void RegisterFillScriptCommands(engine::ScriptedInputSource& script, ScriptedPainter& painter) {
    // Raised once a fill's progress file is written, whichever page opened the picture; a failed
    // save raises nothing.
    static const platform::JsonLinesRecorder fills("fills.jsonl");
    // Removing the subscription first means that registering twice still gives one line per fill.
    // The recorder is static because its address is the subscription key and the handler uses it
    // long after this function returns.
    CanvasTap::OnSingleStepPaintedForActivity.Unsubscribe(&fills);
    CanvasTap::OnSingleStepPaintedForActivity.Subscribe(&fills, [] {
        CardMaskController* canvas = LiveCanvas();
        if (!canvas) return;
        // What the player sees of the colours: those finished, and those the strip still offers.
        std::vector<int> finished;
        for (const auto& [id, progress] : canvas->fill.palProgressDict)
            if (progress >= 1.0f) finished.push_back(id);
        std::vector<int> strip;
        // Adding 1 to cellID gives the numbering of palatteId.
        if (const PaletteController* palette = PaletteController::Instance())
            for (const ColorCellDataPtr& cell : palette->Data())
                if (cell) strip.push_back(cell->cellID + 1);
        fills.Record({{"picture", canvas->cardVO.id},
                      {"regions", canvas->fill.opProgress.filledRegions},
                      {"frame", engine::Time::FrameCount()},
                      {"finished", finished},
                      {"strip", strip}});
    });
    // Raised once a finished picture's lists are on disk.
    static const platform::JsonLinesRecorder completions("completions.jsonl");
    PictureBook::OnCompletionSaved.Unsubscribe(&completions);
    PictureBook::OnCompletionSaved.Subscribe(&completions, [](const std::string& picture) {
        completions.Record({{"completed", picture}});
    });
    // The command only starts a run and returns; the touches go out from later calls of Poll. The
    // painter is captured by reference, so it must live as long as the command can be called.
    script.RegisterCommand("picture", [&painter](std::span<const std::string> words) {
        if (words.size() == 1 && words[0] == "press") {
            PressNextRegion();
        } else if (words.size() == 1 && words[0] == "play") {
            painter.Start();
        } else if (int fills = 0; words.size() == 2 && words[0] == "play" && ParseCount(words[1], fills)) {
            painter.Start(fills);
        } else {
            engine::Log::Error("script: picture takes press, play or play COUNT (a count above 0)");
        }
    });
}

// An overload of the RegisterPaintScriptVerbs without arguments: that one registers "paint", this
// one "picture".
void RegisterPaintScriptVerbs(engine::EngineServices& services, engine::ScriptedInputSource& script) {
    // Created in the services because the input source, the idle probe and the command all go on
    // using it after this function ends.
    ScriptedPainter& painter = services.Create<ScriptedPainter>();
    if (engine::Input* input = services.Find<engine::Input>()) input->AddSource(painter);
    // Makes the painter's run count as activity, so the script is not taken for idle while touches
    // are still to come.
    script.AddIdleProbe([&painter] { return !painter.Busy(); });
    RegisterFillScriptCommands(script, painter);
}
